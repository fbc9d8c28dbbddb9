#pragma once

#include "JPDlgMixedMedia.h"

// The editor of a job's covers: whether the front and the back cover are on, and the media of
// each (the property sets of kinds 1 and 2), with "Same", which makes the back cover copy the
// front. Nothing reaches the mixed-media model before OK, which writes both covers for every
// selected job and rebuilds the owner's cover rows.
//
// Ids run: "Same", front box, "Front", front properties, back box, "Back", back properties, so a
// front control with id i has its back counterpart at back box + (i - front box). GUI thread
// only.
class JPDlgMMCover : public JPDlgMixedMedia
{
public:
    // Update rules of the dialog's own check boxes.
    enum CoverRule
    {
        RuleSame = 4,
        RuleFront = 7,
        RuleBack = 8,
    };

    JPDlgMMCover(long session, wxWindow* parent, JPUIMixedMedia* owner);

    // --- JPDlgMixedMedia ---

    void SetBackCoverBoxId(int id) override { m_nBackBoxId = id; }
    int GetBackCoverBoxId() const override { return m_nBackBoxId; }
    int GetBackCoverUIIndex() const override { return m_nBackUIIndex; }
    void SetBackCoverUIIndex(int index) override { m_nBackUIIndex = index; }
    std::vector<KeyValue> GetBackCoverPropertiesSettings() const override
    {
        return m_backProperties;
    }
    void SetBackCoverPropertiesSettings(const std::vector<KeyValue>& properties) override
    {
        m_backProperties = properties;
    }
    void CreateUI(long session) override;
    void EnableButtons(UIBase* changed) override;
    bool SaveSettings() override;
    void CheckSame(int id) override;
    void SaveLocation(const wxPoint& pos) override;
    void UpdateUI(UIBase* ui, bool userChange) override;
    void SetUISettings() override;
    void PopulatePaperCatalog(long session, const CStdStr<wchar_t>& mediaId, JPUIBase* ui) override;
    // 1 for a control of the back cover, else 0.
    int GetUIGroupNum(JPUIBase* ui) override;

    void SetUISelection(const CStdStr<wchar_t>& key, long n);
    // 0 when the dialog has no item with the key.
    long GetUISelection(const CStdStr<wchar_t>& key);
    void MakeFrontBackSame(bool same, bool userChange);
    void MakeSameSetting(UIBase* front, UIBase* back);
    void EnableProperties(bool enable, bool back);

    int GetSameId() const { return m_nSameId; }

private:
    static wxPoint StoredPlace(long session);
    // The "Front" or "Back" check box and its set's properties in a static-box sizer.
    wxSizer* CreateCoverUI(long session, bool back);
    UIBase* BackCounterpart(int frontId);

    int m_nSameId = -1;
    int m_nBackBoxId = -1;
    int m_nBackUIIndex = -1;
    std::vector<KeyValue> m_backProperties;
};
