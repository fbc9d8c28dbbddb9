#pragma once

#include "JPDlgMixedMedia.h"

// The editor of blank inserts: a blank sheet before or after the first page, a page number or
// the last page, with the property controls of kind 4. Each press of "Insert" (or, for the
// insert the owner edits, "Modify") stores one insert in the model and the owner's list at
// once; the dialog stays open until "&Close". GUI thread only.
class JPDlgMMBlank : public JPDlgMixedMedia
{
public:
    static constexpr long FirstPage = 0;
    static constexpr long PageNumber = 1;
    static constexpr long LastPage = 2;

    JPDlgMMBlank(long session, wxWindow* parent, JPUIMixedMedia* owner);

    void CreateUI(long session) override;
    void SetUISettings() override;
    void EnableButtons(UIBase* changed) override;
    bool OnUIEvents(int id) override;
    void SaveLocation(const wxPoint& pos) override;

    void CreateSettingsUI(long session);
    // The insert as shown: "1", the page field's text or "-1"; before unless "After".
    void GetSettings(CStdStr<wchar_t>& range, std::vector<KeyValue>& properties, bool& before);
    // False only while "Page Number" is chosen and the field is empty.
    bool IsPageEnabled();

    int GetActionButtonId() const { return m_nActionId; }

private:
    static wxPoint StoredPlace(long session);
    static CStdStr<wchar_t> Title(JPUIMixedMedia* owner);
    bool IsEditing() const;
    // The first id after the page field: the first property's.
    int FirstPropertyId();
    void OnAction();

    int m_nActionId = -1;
};
