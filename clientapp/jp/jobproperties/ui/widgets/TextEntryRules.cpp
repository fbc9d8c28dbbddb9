/*
 * Tests single characters by class and whole texts by length, spaces and line breaks.
 */
#include "TextEntryRules.h"

#include <cwctype>

namespace {

constexpr wchar_t FirstPrintable = 32;
constexpr wchar_t DeleteCharacter = 127;

} // namespace

bool PassesTextFilter(unsigned filter, wchar_t character)
{
    // Only these exact values let everything through; combined with a class bit,
    // FilterIncludeCharList no longer does.
    if (filter == FilterNone || filter == FilterIncludeCharList)
        return true;
    const auto c = static_cast<wint_t>(character);
    if (((filter & FilterAlpha) && std::iswalpha(c)) ||
        ((filter & FilterAlphaNumeric) && std::iswalnum(c)) ||
        ((filter & FilterNumeric) && std::iswdigit(c)))
        return true;
    // Keeps editing keys such as Backspace working under a filter.
    return character < FirstPrintable || character == DeleteCharacter;
}

bool BreaksTextRules(const wxString& text, unsigned long maxLength, unsigned filter, bool multiLine)
{
    if (text.length() > maxLength)
        return true;
    if (filter != FilterNone && text.Contains(" "))
        return true;
    return !multiLine && (text.Contains("\r") || text.Contains("\n"));
}
