/*
 * Pure decision functions for a free-text field, with no state between calls. One path picks the
 * window style and size from the character limit. The other turns the option's flags into a
 * filter, decides whether the toolkit's validator is used and translates the filter into the
 * toolkit's own constant. The remaining helpers serve the minimum-length check and build the
 * character list for that kind of validator.
 */
#include "EditTextRules.h"

#include "TextEntryRules.h"

#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {

constexpr int NarrowFieldWidth = 180;
constexpr int MultiLineRows = 6;

bool IsJapaneseOrChinese(wxLanguage language)
{
    return language == wxLANGUAGE_JAPANESE || language == wxLANGUAGE_CHINESE ||
           language == wxLANGUAGE_CHINESE_SIMPLIFIED || language == wxLANGUAGE_CHINESE_TRADITIONAL;
}

} // namespace

EditTextField ChooseEditTextField(int limit, bool password, int style, int charWidth,
                                  int charHeight, int scrollBarWidth)
{
    const bool wide = limit >= EditTextWideLimit;
    if (password)
        return {wxTE_PASSWORD, wxSize(wide ? charWidth * limit : NarrowFieldWidth, -1)};
    if (!wide)
        return {0, wxSize(NarrowFieldWidth, -1)};
    // With a limit of 40 and 8-pixel characters this field is 320 pixels wide. Without the style
    // bit the same limit gives a six-row field of 180 pixels plus the scroll bar.
    if ((style & EditTextLimitWide) != 0)
        return {0, wxSize(charWidth * limit, -1)};
    return {wxTE_MULTILINE, wxSize(NarrowFieldWidth + scrollBarWidth, MultiLineRows * charHeight)};
}

long FilterFromFlags(const std::function<bool(const wchar_t* flag)>& hasFlag)
{
    const bool numeric = hasFlag(L"Numeric");
    const bool alpha = hasFlag(L"Alpha");
    // The combined case must come first, or either single test would return before it.
    if (numeric && alpha)
        return FilterAlphaNumeric;
    if (numeric)
        return FilterNumeric;
    if (alpha)
        return FilterAlpha;
    if (hasFlag(L"LCD"))
        return FilterIncludeCharList;
    return FilterNone;
}

bool UsesTextValidator(wxLanguage language, long filter)
{
    if (filter == FilterNone)
        return false;
    return !IsJapaneseOrChinese(language) || filter == FilterIncludeCharList;
}

long ToValidatorStyle(long filter)
{
    switch (filter) {
    case FilterAlpha:
        return wxFILTER_ALPHA;
    case FilterAlphaNumeric:
        return wxFILTER_ALPHANUMERIC;
    case FilterNumeric:
        return wxFILTER_DIGITS;
    case FilterIncludeCharList:
        return wxFILTER_INCLUDE_CHAR_LIST;
    default:
        return wxFILTER_NONE;
    }
}

int MinimumLengthOf(const wxString& token)
{
    // Walks back over the trailing digits: for "MinLength12" start moves from 11 to 9 and "12" is
    // converted.
    std::size_t start = token.length();
    while (start > 0 && token[start - 1] >= '0' && token[start - 1] <= '9')
        --start;
    long minimum = 0;
    // A digit run too large for a long fails to convert and counts as no minimum.
    if (start < token.length() && !token.Mid(start).ToLong(&minimum))
        return 0;
    return static_cast<int>(minimum);
}

bool IsUnchangedEntry(const wxString& text, const wxString& jobDefault, bool uiTypeOne)
{
    return uiTypeOne ? text == jobDefault : text.empty();
}

void GetConsecutiveListOfChars(wxArrayString* list, wchar_t first, wchar_t last)
{
    if (first > last)
        return;
    for (wchar_t c = first;; ++c) {
        list->Add(wxString(c));
        if (c == last)
            return; // before the increment: `last` may be the largest code
    }
}

wxArrayString LcdCharacterList()
{
    wxArrayString list;
    for (const wchar_t* mark : {L"_", L"-", L",", L"."})
        list.Add(mark);
    GetConsecutiveListOfChars(&list, L'a', L'z');
    GetConsecutiveListOfChars(&list, L'A', L'Z');
    GetConsecutiveListOfChars(&list, L'0', L'9');
    return list;
}
