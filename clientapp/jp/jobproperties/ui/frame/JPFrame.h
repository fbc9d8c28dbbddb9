#pragma once

#include "JPFrameServices.h"
#include "JobPropertiesReport.h"
#include "ReportPrinter.h"

#include "JPRuntimeTypes.h"
#include "JPUIWindow.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <vector>

class CNChoice;
class CNNotebook;
class CNNotebookEvent;
class JPGroupContainer;
class JPDetailsControls;
class JPDetailsPanel;
class JPGroupPanelBase;
class JPMixedMediaJob;
class JPPresets;
class JPSpinButton;
class JPUIJobOverview;
class JPUIMixedMedia;
class JPUISession;
class JPLayoutControls;
class JPWorkflowControls;
class wxPanel;
class wxSpinEvent;
class wxTimer;
class wxTimerEvent;

// The modal job-properties window of one UI session: a top panel with the job chooser and its
// spin button (or the lock buttons), a notebook of feature panels, and a command panel with
// Preview, the reprocessing note, Print, Cancel and OK. What it holds depends on the session's
// UI type; for UI types 4 and 6 it only opens a dialog and is never shown. Construction and
// layout are in JPFrame.cpp, commands and closing in JPFrameCommands.cpp, job selection and the
// reprocessing note in JPFrameJobs.cpp, the services to the runtime and the items in
// JPFrameWindowServices.cpp.
//
// It owns the group container and the exit timer; panels, buttons and hidden hot-key buttons
// are child windows. The runtime owns the window (JPUIWindow) and deletes it when the UI ends.
// GUI thread only.
class JPFrame : public wxDialog, public JPUIWindow, public JPFrameServices
{
public:
    // Fixed window ids.
    static constexpr int IdPrint = 4001;
    static constexpr int IdPreview = 4002;
    static constexpr int IdRerip = 4004;
    static constexpr int IdUnlockAll = 4006;
    static constexpr int IdLockAll = 4007;

    // `session` is the slot of a live UI session.
    JPFrame(long session, wxWindow* parent);
    ~JPFrame() override;

    // --- Building (JPFrame.cpp) ---

    // The window font and the option texts; the language is the session's already.
    bool SetLanguage(wxLanguage language);
    // The fixed groups of the UI type in the model.
    void CreateUIGroups(JP_UI_TYPE type);
    // JPUIWindow: builds the window (fixed groups, contents, jobs) without showing it.
    int32_t CreateUI(JP_UI_TYPE type) override;
    // Builds the contents: CommandOK for every type with a window, else the opened dialog's end.
    int BuildUI(JP_UI_TYPE type);

    // --- Commands and closing (JPFrameCommands.cpp) ---

    int CloseCancel();
    void ExitUI() override;
    void SaveUIConfig();
    void LockAll(bool lock);
    void PreviewJob(wxWindow* parent, const CStdStr<wchar_t>& jobID, bool processed, bool master);
    int GetGroupHotKey(const CStdStr<wchar_t>& group);
    void ProcessGroupHotKey(const wxString& label);
    void SelectGroupPanel(int index);
    void SelectGroupPanel(const CStdStr<wchar_t>& groupKey);
    void SelectGroupPanel(wxWindow* window) override;
    void UpdateGroupPanel(int index);
    void SelectSummaryPanel();
    void DeselectSummaryPanel();
    void SettingChanged() override;
    void OnPresetsSel(int index);
    // The window in front of the others of the application, or null; the forced close asks it
    // every tick. Replaceable for tests.
    static std::function<wxWindow*()> s_frontWindow;

    // --- Printout of the job properties and the desktop opener (JPFramePrintout.cpp) ---

    // Prints every job's settings as an HTML report; nothing without jobs or a group container.
    void OnBtnPrintProperties() override;
    // Opens a file or a web address with the desktop's opener (DesktopOpener).
    void LaunchHTMLFile(const wxString& path) override;
    // The booklet maker's help page in the module's library folder.
    wxString GetBookletMarkHelpFile() const override;
    void ShowBookletMakerHelps() override;
    // Replace the feature panels' rows of each job (null: JPGroupContainer::BuildHTML), and the
    // printer (tests render instead).
    void SetReportRows(JobPropertiesReport::RowWriter rows) { m_reportRows = std::move(rows); }
    void SetReportPrinter(std::unique_ptr<ReportPrinter> printer);

    // --- Jobs, titles and the reprocessing note (JPFrameJobs.cpp) ---

    bool SetJobs();
    void SelectJobs(bool updateCmdPanel);
    void OnJobNames(int selection);
    void GetJobSelected(std::vector<int32_t>& jobs, int selection) const;
    // The jobs of the selection (job 0 when it gives none) become the model's selected jobs;
    // the session's UI state notes whether there are several.
    void SetJobSelected(std::vector<int32_t>& jobs, int selection);
    bool IsMultiJobSelected() const;
    void LoadSelectedJobs() override;
    void GetAllJobsTitle(CStdStr<wchar_t>& title) const;
    void UpdateJobNameToolTip();
    void UpdateJobOverview(const std::vector<int32_t>& jobs);
    // The job overview's media view refreshes after a mixed-media change.
    void UpdateJobViewMixedMediaView() override;
    // The job overview shows the current panel's options again.
    void UpdateBasicViewControlUI() override;
    void ReleaseJobOverviewContainer(JPUIContainer* controls) override;
    // The details panel's summary of the basic group follows a rebuilt basic panel.
    void UpdateSummaryBasicView() override;
    void UpdateCmdPanel();
    bool ShowReripMessage() const;
    void UpdateReripMessage();
    void FormatReripMessage();
    void UpdateUISettings();
    void ApplyServerDefaults();
    int CreateMixedMediaJob(wxWindow* parent, bool runDialog);
    void DeleteMixedMediaJob();
    void SetMixedMediaUISettings();
    // The window width the job's mixed-media control needs; 0 without one.
    int GetMixedMediaMinWidth() const;
    // What the sizers ask for in the window's language, and at least the window's own minimum,
    // but no more than the screen holds.
    wxSize LeastSize() const;

    // --- Window services (JPFrameWindowServices.cpp) ---

    int32_t ShowModal() override;
    bool IsPrinted() const override { return m_printed; }
    bool OpenConstraintDlg() override;
    void GetUIGroupControlKeys(const CStdStr<wchar_t>& group,
                               std::vector<CStdStr<wchar_t>>& keys) override;
    void UpdateUIFromControl(const CStdStr<wchar_t>& key) override;
    void UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source) override;
    void EnableControlUI(const CStdStr<wchar_t>& key) override;
    void UpdateJobOverviewSetting(const KeyValue& setting) override;
    bool GetPageRangeOffers(bool& pages, bool& sheets) override;
    void AddSummaryUpdateKey(const CStdStr<wchar_t>& key) override;
    void PreviewJob(const CStdStr<wchar_t>& jobID) override;
    void BringToFront() override;
    int32_t GetMixedMediaValueName(long session, const CStdStr<wchar_t>& key,
                                   const CStdStr<wchar_t>& value, CStdStr<wchar_t>& text) override;
    // The mixed-media services answer through the window's mixed-media control.
    bool GetMixedMediaUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) override;
    bool GetMixedMediaDescription(enumMMSettingType kind, const CStdStr<wchar_t>& range,
                                  CStdStr<wchar_t>& text) override;
    bool HasMixedMediaUI() override;
    void GoToMixedMediaSetting(int32_t setting) override;
    void EditMixedMediaSetting(int32_t setting) override;
    JPUIBase* GetUIBaseFromKeyword(const CStdStr<wchar_t>& key) override;
    void UpdateDetailsPanel(const CStdStr<wchar_t>& key) override;
    int32_t OptionKeyToDisplayStringUIFormat(const CStdStr<wchar_t>& key,
                                             const CStdStr<wchar_t>& value, CStdStr<wchar_t>& text,
                                             int32_t job) override;
    // Puts the paper catalog options of every panel in the remembered sort order.
    void SortPaperCatalogItems() override;
    // The mixed-media control of the feature panels, else the mixed-media job window's; null
    // without either.
    JPUIMixedMedia* GetMixedMediaUI() const;
    JPUIContainer* GetMixedMediaContainer() const override;
    void EnableMixedMediaUI() override;
    // The workflow panel's controls; null without the panel.
    JPWorkflowControls* GetWorkflowUI() const;
    // The layout panel's controls; null without the panel.
    JPLayoutControls* GetLayoutUI() const;
    bool HasLayoutUI() const override;
    int ApplyBookletChoice(int choice, wxWindow* parent) override;
    // The details panel and its control container; null without the panel.
    JPDetailsPanel* GetDetailsPanel() const;
    JPDetailsControls* GetSummaryUI() const;
    // Whether the details panel's summary list exists.
    bool HasSummaryUI() override;
    void GetJobControlUISetting(long session, int32_t job, const CStdStr<wchar_t>& key,
                                CStdStr<wchar_t>& text) override;
    void UpdateIcons();
    void GetUIGroups(std::vector<KeyValue>& groups) override;
    void UpdateUIOptions(const CStdStr<wchar_t>& key,
                         const std::vector<CStdStr<wchar_t>>& options) override;
    void EnableUIs(const CStdStr<wchar_t>& key, bool enable) override;
    void ResetUIOptions(const CStdStr<wchar_t>& key);
    int32_t GetControlUIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) override;
    CStdStr<wchar_t> GetSelectedPanelTitle() const;
    void OnBtnPrint();

    // What tests and the window's users read.
    CNNotebook* GetNotebook() const { return m_notebook; }
    CNChoice* GetJobChoice() const { return m_jobChoice; }
    JPSpinButton* GetSpinButton() const { return m_spinButton; }
    wxPanel* GetCmdPanel() const { return m_cmdPanel; }
    wxWindow* GetReripText() const { return m_reripText; }
    JPGroupContainer* GetGroupContainer() const { return m_groupContainer.get(); }
    JPUIJobOverview* GetJobOverview() const { return m_jobOverview; }
    const std::vector<KeyValue>& GetHotKeys() const { return m_hotKeys; }
    int GetSelectedJob() const { return m_selectedJob; }
    int GetTopPanelMinWidth() const { return m_topPanelMinWidth; }
    JPPresets* GetPresets() const { return m_presets.get(); }

protected:
    // The creators a derived window may replace.
    virtual void CreateGroupContainer();
    virtual wxPanel* CreateTopPanel(JP_UI_TYPE type);
    virtual void CreateCmdPanel(JP_UI_TYPE type);
    virtual void CreateJobOverviewPanel();

    void CreateNavigationBar();
    void CreateGroupPanels(wxWindow* parent, JP_UI_TYPE type);
    void BuildNotebookPages();
    void InitUIStrings();

    // Handlers.
    void OnButton(wxCommandEvent& event);
    void OnSpinBtn(wxSpinEvent& event);
    void OnTabChanged(CNNotebookEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnNavigationKey(wxNavigationKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCharHook(wxKeyEvent& event);

    JPUISession& Session() const;
    JP_UI_TYPE UIType() const;

    CNNotebook* m_notebook = nullptr;
    CNChoice* m_jobChoice = nullptr;
    JPSpinButton* m_spinButton = nullptr;
    int m_selectedJob = -1;
    int m_topPanelMinWidth = 0;
    int m_reripTextWidth = -1;
    wxPanel* m_cmdPanel = nullptr;
    std::unique_ptr<JPGroupContainer> m_groupContainer;
    JPUIJobOverview* m_jobOverview = nullptr; // child window
    long m_sessionId;
    std::vector<KeyValue> m_hotKeys; // key: the hidden button's label, value: the group
    bool m_printed = false;
    std::unique_ptr<wxTimer> m_exitTimer;
    wxWindow* m_reripText = nullptr;
    std::unique_ptr<JPPresets> m_presets; // null for the driver's window
    std::unique_ptr<ReportPrinter> m_htmlPrinter; // made on the first printout
    JobPropertiesReport::RowWriter m_reportRows;
    std::unique_ptr<JPMixedMediaJob> m_mixedMediaJob; // UI types 4 and 5 only

private:
    void BindEvents();
    // The hidden hot-key buttons answer Alt + their character (GTK clicks no hidden button).
    void UpdateHotKeyAccelerators();
    void ValidateAndEnd(bool print);
    void CleanUp();

    std::vector<wxWindow*> m_hotKeyButtons; // hidden child buttons, in m_hotKeys order
    // Not owned: the session outlives its window, and has already left its slot when it deletes
    // the window.
    JPUISession* m_session;
};

// The job-properties window of the UI session; null without one.
JPFrame* GetJPFrame(long session);
