#pragma once

#include "JPDlgMixedMedia.h"

// The editor of page (in sheet mode sheet) range definitions: a range field with its hint and
// the property controls of kind 3. In range mode the mixed-media control opens it to add one
// definition after another ("Add Definition") or to change the one it edits ("Modify"); each
// press stores at once and the dialog stays open until "&Close". In job-wide mode the job window
// opens it for the job's media of all pages: "&OK" stores the job's first page-range definition
// as "1-999999" (adding it when the job has none) and ends with OK.
//
// In sheet mode the constraints between "*QnRIPBooklet" and the mixed-media key are off from
// construction until destruction: the caller deletes the dialog right after its modal run.
// GUI thread only.
class JPDlgMMPageRange : public JPDlgMixedMedia
{
public:
    static constexpr const wchar_t* AllPages = L"1-999999";

    JPDlgMMPageRange(long session, wxWindow* parent, JPUIMixedMedia* owner, bool jobWide);
    ~JPDlgMMPageRange() override;

    void CreateUI(long session) override;
    void SetUISettings() override;
    void EnableButtons(UIBase* changed) override;
    bool OnUIEvents(int id) override;
    void SaveLocation(const wxPoint& pos) override;

    void CreateSettingsUI(long session);
    void DisableUIs();
    void GetSettings(CStdStr<wchar_t>& range, std::vector<KeyValue>& properties);
    // The setting the dialog edits: the job's first page range in job-wide mode (-1 when it has
    // none), else the owner's first edit index.
    int GetEditIndex() const;

    int GetActionButtonId() const { return m_nActionId; }
    bool IsJobWide() const { return m_bJobWide; }

private:
    static wxPoint StoredPlace(long session);
    static CStdStr<wchar_t> Title(long session);
    bool IsEditing() const;
    // Stores the definition; false after a refusal the user was told about.
    bool AddDefinition(const CStdStr<wchar_t>& range, const std::vector<KeyValue>& properties,
                       bool& refusedByOwner);
    bool ModifyDefinition(int index, const CStdStr<wchar_t>& range,
                          const std::vector<KeyValue>& properties);
    void ShowRangeError();
    // The action button: ends with OK in job-wide mode after a stored definition.
    void OnAction();

    int m_nActionId = -1;
    bool m_bJobWide;
};
