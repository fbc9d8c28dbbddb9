#pragma once

#include "JPGroupControls.h"
#include "WorkflowActionRules.h"
#include "WorkflowTable.h"

#include <cstdint>
#include <optional>
#include <string>

class JPUIBase;
class WorkflowExchangeFolder;
class wxComboBox;
struct WorkflowLogin;
struct _t_HotFolderNPRecord;

// Result of the workflow operations when the workflow client library cannot be loaded or lacks
// an entry point the operation needs; they return 0 otherwise.
constexpr int32_t WorkflowLibraryMissing = static_cast<int32_t>(0x80000000);

// The control container of the workflow panel. It ties the job to a workflow of the outside
// workflow server: a "Workflow" box with the drop-down of the server's workflows ("None" first)
// and "Edit Workflow", and a "Flow Module Setup" box with the group's other option controls (the
// server's login values among them) and "Retrieve Workflows". The list is fetched when the mouse
// first enters the panel and by "Retrieve Workflows"; on OK and Print, OnOKPrint records the
// job's workflow action and carries it out on the server. Every exchange loads the workflow
// client library for its own duration (WorkflowClient); exchange files live in the user's
// private folder (WorkflowExchangeFolder).
//
// The table owns the workflow records; the drop-down and the buttons are child windows. At most
// one exists at a time (the library's list callback finds it). GUI thread only.
class JPWorkflowControls : public JPGroupControls
{
public:
    JPWorkflowControls(long session, wxWindow* parent, const KeyValue& group);
    ~JPWorkflowControls() override;

    // A single job's controls follow `enable`; with several jobs they are disabled.
    void EnableUIs(bool enable) override;
    // Builds the whole panel from the group's keys in place of the base's layout.
    void AddControls(const std::vector<CStdStr<wchar_t>>& keys) override;

    // The "Workflow" box; called by AddControls only.
    wxSizer* CreateUIs();
    // The list holds the None entry alone, selected when the drop-down is new.
    void InitData();

    // Fetches the list and selects the job's stored workflow: 0, or WorkflowLibraryMissing,
    // also when the login is refused (the list then holds None alone).
    int32_t GetMillraceProfiles();
    // Fetches a workflow's data into its exchange file unless that file exists: 0 or
    // WorkflowLibraryMissing.
    int32_t GetMillraceXMLFiles(const std::string& stem);
    // Carries an upload action out on the server (WorkflowUpload): 0 or WorkflowLibraryMissing.
    int32_t UploadMillraceXMLFiles(int action);
    // OK and Print: records the job's workflow action and carries it out. A refused login or a
    // failed call is shown to the user and leaves the job's workflow keys as they were.
    void OnOKPrint();

    // Called by the library for each record of the list: the record goes into slot index + 1
    // (ignored from index 255 on) and a stale exchange file of its display name is removed.
    void AddWorkflow(const _t_HotFolderNPRecord& record, unsigned long index);

    wxComboBox* GetWorkflowCombo() const { return m_WorkflowCombo; }
    const WorkflowTable& GetWorkflowTable() const { return m_workflows; }
    JPUIBase* GetEditWorkflowButton() const { return m_pEditWorkflowButton; }
    JPUIBase* GetRetrieveWorkflowsButton() const { return m_pRetrieveWorkflowsButton; }
    bool WorkflowsRetrieved() const { return m_bWorkflowsRetrieved; }

private:
    enum class UploadResult
    {
        Done,
        NoLibrary,
        LoginRefused,
        CallFailed,
    };

    void OnCombo(wxCommandEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnButton(wxCommandEvent& event);

    void EditSelectedWorkflow();
    UploadResult Upload(WorkflowUpload action);
    void ShowUploadFailure(WorkflowUpload action, UploadResult result);
    // The drop-down shows the table's names; `selection` stays selected when it exists.
    void FillCombo(int selection);
    bool CanEditSelection(int selection) const;

    // Values sent to the library, converted and cut to their limits at a character boundary.
    WorkflowLogin ReadLogin();
    std::string JobValue(const wchar_t* key) const;
    std::optional<CStdStr<wchar_t>> Current(const wchar_t* key) const;
    void Store(const wchar_t* key, const CStdStr<wchar_t>& value);
    std::wstring NoneName() const;
    std::string LibraryFile(const char* name) const;
    std::optional<WorkflowExchangeFolder> ExchangeFolder() const;
    bool IsSingleJob() const;

    long m_EditWorkflowId = -1;
    long m_RetrieveWorkflowsId = -1;
    JPUIBase* m_pEditWorkflowButton = nullptr;      // child window
    JPUIBase* m_pRetrieveWorkflowsButton = nullptr; // child window
    bool m_bWorkflowsRetrieved = false;    // the mouse entered once and the list was fetched
    wxComboBox* m_WorkflowCombo = nullptr; // child window
    WorkflowTable m_workflows;
};

// The workflow library's list callback: hands each record to the workflow controls that are
// fetching the list; returns 0. The context and the last number are not used.
int32_t MillraceEnumCallback(const _t_HotFolderNPRecord* record, void* context, unsigned long index,
                             unsigned long reserved);
