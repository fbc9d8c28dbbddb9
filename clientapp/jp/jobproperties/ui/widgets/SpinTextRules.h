#pragma once

#include <wx/string.h>

#include <optional>

// What an integer spin field accepts while the user types, and how an arrow click pulls an
// out-of-range number back. Display-free.

// No longer than `maxLength` characters (-1: any length); nothing but decimal digits and, when
// `minimum` is negative, minus signs. Where a minus sign stands is not checked here: the text
// is read as a number only when an arrow is used. The empty text is valid.
bool IsValidSpinText(const wxString& text, int maxLength, int minimum);

// The number at the start of the text (0 when there is none), clamped to the nearer bound of
// [min, max]; none when it already lies within.
std::optional<int> ClampSpinText(const wxString& text, int min, int max);
