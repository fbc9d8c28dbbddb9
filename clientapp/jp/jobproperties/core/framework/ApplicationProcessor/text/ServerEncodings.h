#pragma once

#include "CStdString.h"

#include <string_view>

namespace quarn_ap_internal_framework {

// The character set (an iconv name) of a server's encoding name as its localization service
// reports it: "ISO8859_1" ISO-8859-1, "UTF8" UTF-8, "SJIS" CP932, "GBK" CP936, any other name
// the Mac Roman set MACINTOSH.
const char* ServerEncodingCharset(std::string_view name);

// The encoding name as wide text, decoded with its own character set.
CStdStr<wchar_t> ServerEncodingName(std::string_view name);

} // namespace quarn_ap_internal_framework
