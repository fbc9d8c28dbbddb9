/*
 * Makes narrow, NUL-terminated copies of text in blocks that the caller owns.
 */
#include "gateway/AllocateStringCopy.h"

#include "StrFmt.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

void AllocateStringCopy(char*& copy, const std::string& text)
{
    // Zero-filling supplies the terminator wherever the text is cut: "ab\0c" gives a, b and three
    // zero bytes.
    copy = new char[text.size() + 1]();
    const auto end = std::find(text.begin(), text.end(), '\0');
    std::copy(text.begin(), end, copy);
}

void AllocateUtf8Copy(char*& copy, std::wstring_view text)
{
    AllocateStringCopy(copy, StrFmt::String2string(text, false));
}

} // namespace quarn_ap_internal_framework
