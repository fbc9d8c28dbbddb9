#pragma once

#include <wx/gdicmn.h>

// The metrics of a thumbnail view: its client size and scroll offsets as last seen, and the
// height of a row with the parts that make it up. A member of the view; GUI thread only.
class UIInfo
{
public:
    virtual ~UIInfo() = default;

    // The text height under the bitmaps (one title line for titles, one for media names) and
    // the row height: bitmaps, the space above them, the text and 8 pixels.
    void UpdateRowHeight(int vspace, int titleHeight);

    wxSize m_szClient{-1, -1};
    int m_iScrollX = 0; // pixels (scroll position x 10)
    int m_iScrollY = 0;
    int m_iRowHeight = 0;
    int m_iBitmapHeight = 110; // the owner may set it before UpdateRowHeight
    int m_iTextHeight = 0;
    bool m_bTitles = true;
    bool m_bMediaNames = false;
};
