#pragma once

#include "BmGroupControlBase.h"

#include "PageAlignPictures.h"

// The booklet maker wizard's page-alignment page: the page-alignment and creep controls, and
// beside each page-alignment option a picture of what it does, captioned ("Gutter" or "Margin",
// and the same followed by "=0"), turned and marked to match the booklet type and binding
// (PageAlignPictures). The pictures follow each change of the option and each showing of the
// page; they sit in the base's two static bitmaps. A printer without an alignment option gets
// the creep block alone, with no pictures. GUI thread only.
class BmPageAlignGroupControl : public BmGroupControlBase
{
public:
    BmPageAlignGroupControl(long session, wxWindow* parent, const CStdStr<wchar_t>& subtitle);

    // Both pictures for the current type and binding, in the order of the centring options.
    void UpdateBitmaps();
    wxBitmap GetFinalBitmap(const wxBitmap& picture, const wxString& caption, int flags,
                            PageAlignPictures::GuideKind kind, const wxColour& background);
    // A quarter turn counter-clockwise, at the bitmap's scale; an unchanged copy when the bitmap
    // cannot be turned.
    static wxBitmap RotateBitmap90(const wxBitmap& bitmap);

    // --- BmGroupControlBase ---

    void CreateUIs(long session) override;
    // The pictures follow the centring control before the base reacts.
    void UpdateUI(UIBase* item, bool userChange) override;
    void SetUISettings() override;
    using BmGroupControlBase::UpdateBitmaps;
};
