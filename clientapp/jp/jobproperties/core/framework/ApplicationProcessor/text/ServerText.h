#pragma once

#include "CStdString.h"

#include <string_view>

namespace quarn_ap_internal_framework {

// Wide form of a server's narrow text that later goes back to the server as UTF-8: decoded as
// UTF-8 whatever the process's locale, each byte that is not part of a UTF-8 character becoming
// U+FFFD (what the locale conversion gives under the UTF-8 locale our hosts set).
CStdStr<wchar_t> ServerTextToWide(std::string_view bytes);

} // namespace quarn_ap_internal_framework
