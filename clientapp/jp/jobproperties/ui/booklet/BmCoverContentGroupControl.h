#pragma once

#include "BmGroupControlBase.h"

class wxFlexGridSizer;
class wxStaticBitmap;

// The booklet maker wizard's cover content page: how the cover content is prepared ("Content
// input"), and a grid of cover pictures beside the controls of what is printed on the covers.
// Separate cover pages without spine ("MultiPageNoSpine") show the front and the back cover
// controls; the other input types show "Content for" in the front cell and no back row; a
// pre-printed cover hides the grid. "Content for" and the front cover control take turns in the
// grid's front cell: the one out of the grid is the hidden reserve. The controls and pictures
// are child windows; the grid belongs to the sizer tree. GUI thread only.
class BmCoverContentGroupControl : public BmGroupControlBase
{
public:
    BmCoverContentGroupControl(long session, wxWindow* parent);

    // The binding's offset into the cover pictures: 0 left, 8 right, 16 top.
    int GetBitmapIndexFromCurrentType() const;
    void CreateCovers(long session, wxSizer* sizer, int first);
    void AddCoverUIs(wxSizer* sizer, int first);
    // The picture of one cover control's value.
    void UpdateInputBitmaps(UIBase* control);
    UIBase* GetReserveControl() const { return m_reserve; }
    wxFlexGridSizer* GetCoverGrid() const { return m_coverGrid; }
    wxStaticBitmap* GetFrontPicture() const { return m_frontPicture; }
    wxStaticBitmap* GetBackPicture() const { return m_backPicture; }

    // --- BmGroupControlBase ---

    void CreateUIs(long session) override;
    void UpdateUI(UIBase* item, bool userChange) override;
    void SetUISettings() override;
    // Writes the content input's type, then shows the grid's layout for it.
    void UpdateCoverContent(UIBase* item) override;
    void ResetCoverContentItems() override;

private:
    void SwapFrontCell(bool multiPage);

    UIBase* m_reserve = nullptr;              // child window, hidden, out of the grid
    wxFlexGridSizer* m_coverGrid = nullptr;   // in the sizer tree
    wxStaticBitmap* m_frontPicture = nullptr; // child window
    wxStaticBitmap* m_backPicture = nullptr;  // child window
};
