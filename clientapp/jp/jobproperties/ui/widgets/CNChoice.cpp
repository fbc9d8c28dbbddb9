/*
 * Checks an insertion before the toolkit sees it, since wxWidgets takes no positional insert into
 * a sorted choice or past the end: with three items, 3 appends and 4 gives wxNOT_FOUND.
 */
#include "CNChoice.h"

CNChoice::CNChoice(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                   int count, const wxString choices[], long style, const wxValidator& validator,
                   const wxString& name)
    : wxChoice(parent, id, position, size, count, choices, style, validator, name)
{}

int CNChoice::Insert(const wxString& text, int position)
{
    const int count = static_cast<int>(GetCount());
    if (IsSorted() || position < 0 || position > count)
        return wxNOT_FOUND;
    if (position == count)
        return Append(text);
    return wxChoice::Insert(text, static_cast<unsigned int>(position));
}
