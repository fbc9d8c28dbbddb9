#pragma once

#include <wx/string.h>

// What a filtered text field lets through: typed characters by class, and whole texts by
// length, blanks and line breaks. Display-free; the character classes are the C library's, so
// they need a UTF-8 LC_CTYPE for letters beyond ASCII.

// Character classes of a field, in the values of the toolkit's text validator styles. Other
// values are tested bit by bit; IncludeCharList leaves the list to a validator.
enum TextFilter : unsigned
{
    FilterNone = 0,
    FilterAlpha = 2,            // wxFILTER_ALPHA
    FilterAlphaNumeric = 4,     // wxFILTER_ALPHANUMERIC
    FilterNumeric = 8,          // wxFILTER_NUMERIC
    FilterIncludeCharList = 64, // wxFILTER_INCLUDE_CHAR_LIST
};

// Whether a typed character passes the field's filter: any under FilterNone or
// FilterIncludeCharList alone; else letters, letters and digits, or digits as the filter's bits
// say, and control characters and Delete whatever the filter.
bool PassesTextFilter(unsigned filter, wchar_t character);

// Whether a whole text breaks the field's rules: longer than `maxLength`, a blank in a field
// with a filter, or a carriage return or line feed in a single-line field. The character class
// is not tested again: a pasted text keeps its letters.
bool BreaksTextRules(const wxString& text, unsigned long maxLength, unsigned filter,
                     bool multiLine);
