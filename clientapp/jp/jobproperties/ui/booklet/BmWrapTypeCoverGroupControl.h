#pragma once

#include "BmTypeGroupControl.h"

// The booklet maker wizard's cover page: whether a cover is prepared for the booklet. Two
// picture buttons, each beside a line of text: the current type's picture with a cover arrow
// (button 0, "Cover is prepared for the booklet") and the plain picture (button 1, "Cover is not
// prepared"). A click writes "*QnBookCoverEnabled" through the type control. The buttons'
// bitmaps are rebuilt from the model on every SetUISettings and SetUISelection. GUI thread only.
class BmWrapTypeCoverGroupControl : public BmTypeGroupControl
{
public:
    // The subtitle is always the type page's; `subtitle` is not used.
    BmWrapTypeCoverGroupControl(long session, wxWindow* parent, const CStdStr<wchar_t>& subtitle);

    // Both buttons' bitmaps from the current type and cover switch.
    void UpdateButtons();
    // The picture with the cover arrow of the cell's binding drawn in, at the picture's scale.
    wxBitmap GetArrowBitmap(const wxBitmap& picture, int cell);
    // The same composed once per display scale.
    wxBitmapBundle GetArrowBundle(const wxBitmapBundle& picture, int cell);

    // --- BmTypeGroupControl ---

    void CreateUIs(long session) override;
    // 0 while a cover is defined, else 1.
    int GetUISelection() override;
    // 0 switches the cover on, 1 off. A refused switch opens the constraint dialog and answers
    // its result; the buttons show the model afterwards either way.
    bool SetUISelection(int index) override;
    void SetUISettings() override;
};
