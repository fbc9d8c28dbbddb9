#pragma once

#include <wx/colour.h>
#include <wx/listbox.h>

#include <vector>

// One item of a CNListBox's own list.
struct CNListData
{
    bool m_bEnabled = true;
    wxString m_strText;
    wxColour m_colour; // null when appended
};

// The list box that option items drop down below a text field. It keeps a list of its own
// (text, enabled flag, colour) beside the toolkit's and copies the texts into the toolkit's list
// in one step; the enabled flags and colours do not change how an item shows. It also finds the
// size and place of the list when it drops down, and tells whether the mouse is inside a window.
// GUI thread only.
class CNListBox : public wxListBox
{
public:
    CNListBox(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);

    // Appends an enabled item to the own list only.
    void AppendItem(const wxString& text);
    // Replaces the own list, then SetStrings.
    void Init(const std::vector<CNListData>& items, int selection);
    // Appends every own text to the toolkit's list (which is not emptied first), selecting and
    // showing the item at `selection` (-1: none).
    void SetStrings(int selection);

    // These two answer from the own list and hide the toolkit's forms on purpose: a caller of
    // CNListBox never reaches the toolkit's list by them.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    // In the own list: the first item with exactly this text, or -1.
    int FindString(const wxString& text) const;
    // In the own list: the item's text; empty outside the list.
    wxString GetString(int index) const;
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    // In the own list; nothing outside it.
    void EnableItem(int index, bool enable);

    // The height of a row as the toolkit draws it: the tallest text of the own list (at least
    // a character) in the list's font, and the row's padding.
    int GetItemHeight();
    using wxListBox::GetBestSize;
    // On entry `size` holds the least width and an extra height, `position` the text field's
    // top left on the screen and `limit` its height; on return the list's size and place below
    // (or above) the field, kept on the screen (CNTextArrow::AdjustPositionX, AdjustPositionY).
    void GetBestSize(wxPoint& position, wxSize& size, int limit);

    // Whether the mouse pointer is inside the window's client area.
    static bool IsMouseInside(wxWindow* window);

    wxColour m_disabledColour;       // for disabled items; set by the creator, not painted with
    std::vector<CNListData> m_items; // its own list, in display order
};
