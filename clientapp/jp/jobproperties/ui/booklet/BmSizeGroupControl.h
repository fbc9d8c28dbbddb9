#pragma once

#include "BmGroupControlBase.h"

// The booklet maker wizard's size page: the booklet's paper-size controls beside a drawing of
// the printed sheet (BookletSheetLayout) and, for a nested saddle booklet, the subset-size
// controls. The title and the drawing follow the type and binding each time the page is shown.
// The drawing sits in the base's first static bitmap. GUI thread only.
class BmSizeGroupControl : public BmGroupControlBase
{
public:
    BmSizeGroupControl(long session, wxWindow* parent, const CStdStr<wchar_t>& subtitle);

    // "Paper Size", with " & Subset Size" and the subset block shown for nested saddle.
    void UpdateTitle();
    // binding: 0 left, 1 top, 2 right. The drawing at a display scale, marked with it.
    static wxBitmap GetBitmap(bool cover, int binding, double scale = 1.0);
    // The drawing for the page's static bitmap, drawn anew for each display scale.
    static wxBitmapBundle GetBundle(bool cover, int binding);
    // Sets every other pixel along the run in the DC's pen colour.
    static void DrawDottedLine(wxDC& dc, int from, int to, int position, int orientation);
    wxSizer* GetSubsetSizer() const { return m_subsetSizer; }

    // --- BmGroupControlBase ---

    void CreateUIs(long session) override;
    // The title, the names and the drawing; the item is not used.
    void UpdateBitmaps(UIBase* item) override;

private:
    wxSizer* m_subsetSizer = nullptr; // in the sizer tree
};
