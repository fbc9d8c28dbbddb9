#pragma once

#include "MediaStripLayout.h"
#include "PageCaption.h"

#include "CStdString.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class JPJobPageInfo;
struct PAGEINFO;
class wxDC;
class wxMemoryDC;

// Draws the pages of one job as small schematic pictures: the page overview (one picture of the
// job's document page) and the mixed-media strip (one picture per mixed-media entry with its
// caption). A picture is the sheet's outline in proportion to its paper, with a folded corner
// for duplex, a tab for tabs and tab stock, marks of the media type, the page content with its
// image-shift marks, staples and holes. The shapes come from PageSheetGeometry, StapleMarks,
// PunchHoles and ImageShiftMarks; this class only draws them. Pictures are drawn anew on every
// paint; only the strip's layout is kept. Changes no setting. GUI thread only.
class JPJobMediaView
{
public:
    // `pageInfo` is not owned: the job view that owns both outlives this view.
    JPJobMediaView(long session, JPJobPageInfo* pageInfo);
    virtual ~JPJobMediaView() = default;

    // Forwarded to the page info.
    bool UpdateMediaViewSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value);
    bool UpdateMediaViewSettings();
    bool NeedsUpdateOnKey(const CStdStr<wchar_t>& key);

    // --- Strip layout and hit tests (the mixed-media job view) ---

    // Lays the strip out anew from the page info's mixed-media entries. Moves its cursor.
    void SetMixedMediaViewSize();
    static wxSize GetPageBitmapSize(const PAGEINFO& page);
    wxSize GetStripSize() const { return m_layout.GetStripSize(); }
    // See MediaStripLayout::GetExtraSpace; with `hasScrollBar` less the height of a horizontal
    // scroll bar.
    wxPoint GetExtraSpace(const wxSize& client, bool hasScrollBar) const;
    int GetIndexFromScrollPos(int scrollX) const;
    bool GetBitmapRect(int index, const wxPoint& origin, wxRect& rect) const;
    const MediaStripLayout& GetLayout() const { return m_layout; }

    // --- Drawing ---

    // The strip's entries from the first visible at `scrollX` to the last that starts inside
    // the client width, in logical coordinates (the caller's DC applies the scroll offset); "none
    // defined" in grey in the middle when no entry was drawn. Answers the strip width. Moves the
    // page info's cursor.
    int DrawMixedMediaView(wxDC& dc, const wxSize& client, int scrollX, bool hasScrollBar);
    // The job's page picture in the middle of the client area, at least 2 pixels from its top
    // left; its rectangle goes to `rect`. Answers the picture's right edge.
    int DrawPageOverview(wxDC& dc, const wxSize& client, wxRect& rect);
    // One entry at `origin`: front, back for duplex, and the caption under them.
    void DrawPage(wxDC& dc, const wxPoint& origin, const PAGEINFO& page);
    // The picture of one side, drawn in logical units onto pixels of `scale`.
    wxBitmap GetPageBitmap(const PAGEINFO& page, bool back, double scale = 1.0) const;
    // Draws the bitmap at `position` (through its mask, when it has one) and moves `position`
    // past its logical width.
    static void DrawPageBitmap(wxDC& dc, const wxBitmap& bitmap, wxPoint& position);
    // PageCaption::FitWidth in the context's present font.
    static int SetStringFitWidth(wxDC& dc, int maxWidth, wxString& text);
    // The caption of a strip entry with a caption range.
    PageCaption GetCaption(const PAGEINFO& page) const;

private:
    void DrawSide(wxMemoryDC& dc, const wxSize& side, const PAGEINFO& page, bool back,
                  double scale) const;

    JPJobPageInfo* m_pageInfo; // not owned
    long m_session;
    MediaStripLayout m_layout;
    wxString m_emptyText;
};
