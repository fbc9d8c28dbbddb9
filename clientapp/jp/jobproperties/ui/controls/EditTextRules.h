#pragma once

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <functional>

// The rules of the text entry of free-text options: the field's size and kind from the option's
// character limit, masking and style word; the character filter from its flags; whether the
// toolkit's validator joins the field's own filter; the minimum length a "MinLength" flag asks
// for and which entries it leaves alone. Display-free.

// Style bit of the text entry: a single-line field as wide as the character limit.
constexpr int EditTextLimitWide = 0x10000;
// Below this limit every field is 180 pixels wide.
constexpr int EditTextWideLimit = 32;

struct EditTextField
{
    long style = 0; // 0, wxTE_PASSWORD or wxTE_MULTILINE
    wxSize size;    // a height of -1 is the toolkit's default
};

// Size and kind of the field: a character cell of charWidth x charHeight pixels and a vertical
// scroll bar of scrollBarWidth pixels.
EditTextField ChooseEditTextField(int limit, bool password, int style, int charWidth,
                                  int charHeight, int scrollBarWidth);

// The field's filter (a TextFilter value) for the option's flags: alphanumeric for "Numeric"
// with "Alpha", then numeric, alphabetic, the character list for "LCD", else none.
long FilterFromFlags(const std::function<bool(const wchar_t* flag)>& hasFlag);

// Whether a wxTextValidator joins the field's own key filter: not without a filter, and in a
// Japanese or Chinese UI only for the character list.
bool UsesTextValidator(wxLanguage language, long filter);

// The toolkit's validator style of a filter: its numbers differ from the filter's, and
// "Numeric" takes digits only, as the field's own filter does.
long ToValidatorStyle(long filter);

// The decimal digits that end a "MinLength" token; 0 when it ends without digits.
int MinimumLengthOf(const wxString& token);

// Whether the minimum-length check leaves the entry alone: in UI type 1 an entry equal to the
// job's default, elsewhere the empty entry.
bool IsUnchangedEntry(const wxString& text, const wxString& jobDefault, bool uiTypeOne);

// Appends one one-character string for each character code from first to last inclusive;
// nothing when first is greater than last.
void GetConsecutiveListOfChars(wxArrayString* list, wchar_t first, wchar_t last);

// The characters a field filtered by the character list takes: "_", "-", ",", ".", then the ASCII
// letters and digits.
wxArrayString LcdCharacterList();
