#pragma once

#include "BmGroupControlBase.h"

#include <vector>

// The booklet maker's advanced page: every booklet setting on one page (the type and binding
// control, the paper size and page alignment with the preview, the cover block and the subset
// size), with the items shown that the current type and cover content call for. It owns the
// dialog's JPUIBMMaker, which the dialog hands to the wizard pages. When the job names no
// booklet type and writing the default "TwoUp" fails, the page is failed and builds nothing more.
// Its items are marked as a dialog's. GUI thread only.
class BmUIAdvanced : public BmGroupControlBase
{
public:
    // Builds the items at once unless `defer`.
    BmUIAdvanced(long session, wxWindow* parent, bool defer);

    // The type control writes "TwoUp" when the job's setting names no booklet type; false when
    // that write was refused or its conflict cancelled.
    bool SetTypeSetting(JPUIBMMaker* typeControl);
    wxSizer* CreateCoverTitleUI();
    // The cover items into the combined block's columns.
    void CreateCoverUI(long session, wxSizer* combined);
    bool IsFailed() const { return m_failed; }
    // Whether the current type may have a cover; false without a type control.
    bool IsCoverEnabled() const;
    // The cover size, the automatic spine, the spine width, the spine content and the simplex
    // box.
    bool IsPerfectCoverUIOnly(const UIBase* item) const;
    void ShowCoverUIs(bool showCover, bool perfectCover);
    // The front and back covers for separate pages, "Content for" for a spread.
    void ShowCoverContentUIs(UIBase* coverInput);
    wxSizer* GetSubsetSizer() const { return m_subsetSizer; }
    wxSizer* GetCoverTitleSizer() const { return m_coverTitleSizer; }

    // --- BmGroupControlBase ---

    void CreateUIs(long session) override;
    bool IsAdvancedUI() override;
    void UpdateBitmaps(UIBase* item) override;
    void BmAddUIBase(UIBase* item) override;
    void UpdateCoverContent(UIBase* item) override;
    void ResetCoverContentItems() override;
    bool ShowUIs(UIBase* item) override;
    // No band: the dialog's notebook frames the page.
    void OnPaint(wxPaintEvent& event) override;

    // --- JPUIContainer and wxWindow ---

    void SetUISettings() override;
    // The sizer's minimum without the subset block and the creep row, which the dialog does not
    // reserve room for.
    wxSize GetMinSize() const override;

private:
    void PlaceCoverItems(const std::vector<UIBase*>& created, wxSizer* left, wxSizer* right);

    wxSizer* m_coverTitleSizer = nullptr; // in the sizer tree
    wxSizer* m_combinedSizer = nullptr;   // in the sizer tree
    wxSizer* m_subsetSizer = nullptr;     // in the sizer tree
    UIBase* m_creepBox = nullptr;         // child window: "Compensate creep"
    std::vector<UIBase*> m_coverItems;    // child windows, in placement order
    bool m_failed = false;
};
