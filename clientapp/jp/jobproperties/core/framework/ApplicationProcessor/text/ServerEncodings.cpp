/*
 * Picks an iconv character set for a server's encoding name by exact, case-sensitive comparison,
 * and decodes the name itself with the set it picked.
 */
#include "text/ServerEncodings.h"

#include "Charset.h"

#include <string>

namespace quarn_ap_internal_framework {

const char* ServerEncodingCharset(std::string_view name)
{
    if (name == "ISO8859_1")
        return "ISO-8859-1";
    if (name == "UTF8")
        return "UTF-8";
    if (name == "SJIS")
        return "CP932";
    if (name == "GBK")
        return "CP936";
    // An empty name ends here, and so does "utf8" in lower case.
    return "MACINTOSH";
}

CStdStr<wchar_t> ServerEncodingName(std::string_view name)
{
    // No character set of the table makes more characters than bytes.
    std::wstring text(name.size(), L'\0');
    text.resize(DecodeCharset(ServerEncodingCharset(name), name, text.data(), text.size()));
    return CStdStr<wchar_t>(text);
}

} // namespace quarn_ap_internal_framework
