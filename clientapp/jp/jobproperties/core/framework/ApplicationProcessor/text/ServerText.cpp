#include "text/ServerText.h"

#include "Charset.h"

namespace quarn_ap_internal_framework {

CStdStr<wchar_t> ServerTextToWide(std::string_view bytes)
{
    // Every character takes at least one byte.
    CStdStr<wchar_t> text(bytes.size(), L'\0');
    text.resize(DecodeCharset("UTF-8", bytes, text.data(), text.size()));
    return text;
}

} // namespace quarn_ap_internal_framework
