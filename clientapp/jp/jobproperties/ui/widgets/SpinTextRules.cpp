/*
 * Checks characters during typing and leaves the numeric range to the clamp.
 */
#include "SpinTextRules.h"

#include <cwchar>
#include <cwctype>

bool IsValidSpinText(const wxString& text, int maxLength, int minimum)
{
    if (maxLength != -1 && static_cast<long>(text.length()) > maxLength)
        return false;
    for (const wxUniChar c : text) {
        if (c == '-' ? minimum >= 0 : !std::iswdigit(static_cast<wint_t>(c.GetValue())))
            return false;
    }
    return true;
}

std::optional<int> ClampSpinText(const wxString& text, int min, int max)
{
    // Reading stops at the first character that does not fit: with bounds 1 and 59, "75" gives 59
    // and an empty text, read as 0, gives 1.
    const long number = std::wcstol(text.wc_str(), nullptr, 10);
    if (number >= min && number <= max)
        return std::nullopt;
    return number < min ? min : max;
}
