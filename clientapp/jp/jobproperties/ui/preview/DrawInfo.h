#pragma once

#include "ThumbnailView.h"

#include <wx/font.h>
#include <wx/gdicmn.h>

class UIInfo;
class wxWindow;

// What a thumbnail view has on screen: the first and last visible item, the groups that hold
// them and where drawing of the first visible group starts; and the font of titles and media
// names. Computing the visible range also sets the groups' draw ranges. An empty range is
// (-1, -1). A member of the view; GUI thread only.
class DrawInfo
{
public:
    explicit DrawInfo(const wxFont& font = wxNullFont) : m_font(font) {}
    virtual ~DrawInfo() = default;

    // The character height of the title font in a client DC of the window.
    int GetTitleHeight(wxWindow* window) const;
    // The first and last visible item for the metrics' scroll offsets and the view's client
    // size; sets the groups' draw ranges and m_ptOrigin.
    wxSize GetStartEndIndex(ThumbnailView& view, const UIInfo& metrics, bool vertical);
    // One row of all items from x = 0; the screen spans range.x ... range.y. Only the first
    // group gets a draw range: a horizontal view has one group.
    wxSize GetHorizontalStartEndIndex(GroupList& groups, const ThumbnailView& view,
                                      const wxSize& range);
    // Groups stacked from their tops; the screen spans y = range.x ... range.y. With no group
    // reaching the screen, the empty range and no draw range in any group.
    wxSize GetVerticalStartEndIndex(GroupList& groups, const wxSize& range, int rowHeight);

    int m_iStartIndex = 0;
    int m_iEndIndex = -1;
    int m_iFirstGroup = 0;
    int m_iLastGroup = -1;
    wxPoint m_ptOrigin{-1, -1}; // where drawing of the first visible group starts
    wxFont m_font;              // the owner of the view may replace it
};
