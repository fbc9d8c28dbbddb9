#pragma once

#include "JPRuntimeTypes.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>

#include <cstdint>
#include <memory>
#include <vector>

class JobManager;
class JPResourceManager;
class JPServer;
class JPUIManager;
class JPUIState;
struct SvgPicture;
class QnControlInfo;

// How one tab record of a job's page previews is filled.
struct TabInfo
{
    int32_t nCuts = 0;
    bool bFirstToLast = false;
};

// The module's state for one job-properties window over one server session, or for one host
// request answered without a window. It borrows the server session and the job-option model of
// the jobs' device, which it takes from the server session when it is made and gives back when
// it ends; while it lasts, its job manager holds the server session's jobs. It owns its job
// manager, UI manager (with the window) and resources. The control data keeps it in one of its
// ten slots. It owns the UI state of its window too, when the UI layer provides one (JPUIState).
// GUI thread only.
class JPUISession
{
public:
    JPUISession(JPServer* server, JPUIScope scope, int32_t deviceIndex);
    // Removes the session's folder and gives the model back to the server session.
    virtual ~JPUISession();

    JPUISession(const JPUISession&) = delete;
    JPUISession& operator=(const JPUISession&) = delete;

    // Null when the server has no model for the device: such a session must not be used.
    QnControlInfo* GetControlInfo() const { return m_pControlInfo; }
    JPServer* GetServer() const { return m_pServer; }
    int32_t GetDeviceIndex() const { return m_nDevIndex; }
    JP_UI_TYPE GetUIType() const;
    // The UI type of the window and of what OK saves (the mixed-media windows).
    void SetUIType(JP_UI_TYPE type);
    JobManager& GetJobManager() const { return *m_pJobManager; }
    JPUIManager& GetUIManager() const { return *m_pUIManager; }
    JPResourceManager& GetResources() const { return *m_pResources; }
    // The window's persistent UI state; null without the UI layer's factory (headless).
    JPUIState* GetUIState() const { return m_pUIConfig.get(); }

    // --- Lifecycle ---

    // Takes the server session's jobs over and prepares the model: pushed server data, the
    // jobs' settings and per-job enabling, installed options and the feature package. Once,
    // after the session's language and unit are set.
    void SetUIData();
    // Takes the server session's jobs over (after the pushed server data), and leaves the
    // model's preparation to EnsureUIData: a session that is deleted unused never writes its
    // jobs' settings into the model.
    void TakeJobsForUIData();
    // Prepares the model as SetUIData does, once, for a session whose jobs TakeJobsForUIData
    // took; nothing for any other session. A model an earlier session left prepared over the
    // same jobs, unchanged since (JPServer::TakeKeptModel), is taken as it is.
    void EnsureUIData();
    // The unit the session's model was given when the session began.
    void SetUnit(const CStdStr<wchar_t>& unit) { m_unit = unit; }
    // Something other than preparing the model (a window, a panel, a host's values) may have
    // changed the model or the jobs: the model is not kept when the session ends.
    void ModelChanged() { m_modelUse = ModelUse::Changed; }
    void SetInstallableOptions();
    // Runs the window (or, with a list, sets the pairs without showing it) and answers how it
    // ended: 0 saved, 1 cancelled, 2 printed. Without a window nobody can accept it: 1, unless
    // the list's pairs were all taken.
    JPRETURN_CODE CreateUIs(int32_t sessionID, const JPUIInfo* info, void* hostWindow,
                            wxLanguage language, const SDMKeyValueList* list);
    // Copies the window's values into the jobs, with the locked keys (UI type 2) or the
    // watermarks (UI type 1).
    void SaveJobs();
    // Saves, then hands every selected job to the host's save service and the printable ones to
    // its print service.
    void PrintJobs();
    // Gives the jobs back to the server session and deletes the window.
    void EndUI();
    // Writes the UI state to the session's uiconfig.xml; nothing without UI state.
    void SaveUIConfig() const;
    // Stores the main window's place and size, its job-overview flag and selected panel in the
    // UI state; nothing without UI state.
    void SetUIConfigInfo(const wxPoint& position, const wxSize& size, bool jobOverview,
                         int32_t panel);
    // Asks the window to close.
    void CloseUI();
    // A job's values as the window holds them, as a new list block; false for no such job.
    bool GetJobCurrentKeyValues(int32_t job, SDMKeyValueList** list);
    // A job's values in the model from a host list; false for no such job.
    bool SetJobCurrentKeyValues(const SDMKeyValueList* list, int32_t job);

    // --- Services to the window ---

    // The number that selects the control class of an option; 1 for no control.
    int32_t GetControlUIType(const CStdStr<wchar_t>& key) const;
    static bool CheckBoxFlagOverideReqd(const CStdStr<wchar_t>& key);
    // The model's display text; a mixed-media tab property's English name is translated.
    int32_t KeyToDisplayString(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& text) const;
    // Translates, once, the names the model gave in English to what it made itself, and names
    // the Looseleaf masters; the window calls it when it sets up its texts.
    void LocalizeControlStrings();
    // The control's flag item beginning "MinLength"; empty when there is none.
    CStdStr<wchar_t> GetMinLengthPPDFlag(const CStdStr<wchar_t>& key) const;
    bool IsUnknownSettingAllowed(const CStdStr<wchar_t>& key) const;
    wxBitmap GetControlOptionBitmap(const CStdStr<wchar_t>& key,
                                    const CStdStr<wchar_t>& option) const;
    // The picture behind GetControlOptionBitmap, for a caller that renders it at a display's
    // scale; null when the option has no icon.
    const SvgPicture* GetControlOptionPicture(const CStdStr<wchar_t>& key,
                                              const CStdStr<wchar_t>& option) const;
    // The option keys a group shows: the window's, else the model's with a control class;
    // with `addMixedMedia`, the mixed-media group also shows the mixed-media key.
    void GetUIGroupControlKeys(const CStdStr<wchar_t>& group, std::vector<CStdStr<wchar_t>>& keys,
                               bool addMixedMedia) const;
    void AddSummaryUpdateKey(const CStdStr<wchar_t>& key) const;
    // The options that follow a changed option take their values.
    void UpdateControlUpdateKeys(const CStdStr<wchar_t>& key);
    // Moves the page range between the page-range option and the print-range options as the
    // window's page-range control offers pages or sheets.
    void UpdatePageRange();
    // Applies a paper-catalog entry's key/values; kModelResultFailed when the model refuses them.
    int32_t PopulatePaperCatalog(const CStdStr<wchar_t>& entry);
    CStdStr<wchar_t> GetBookletSizeDefaultSetting(bool withSpine) const;
    bool IsLandscapeJob() const;
    // The job's tab cuts and order; the tab order, or -1 for an unknown job.
    int32_t GetJobTabInfo(const CStdStr<wchar_t>& jobID, TabInfo& info) const;
    bool IsThereJob() const;
    bool IsMultiJobLoaded() const;
    bool IsJobReadOnly(int32_t job) const;
    bool JobNeedsRerip(int32_t job) const;
    bool IsPreviewSupported() const;
    // Recomputes the selected jobs' VDP flag after the Looseleaf master choice changed.
    void UpdateJobVDPInfo(bool masterChosen, bool noneChosen);
    void PreviewMaster(const CStdStr<wchar_t>& option) const;

    int32_t m_nSessionID = kJPNoSession; // the slot, set by the control data

private:
    // Makes the UI state, reads the stored one and takes the model's constraint colour.
    void Init();
    // Sets the pairs of a constraint-check request; false when the user refused a resolution.
    bool SetConstraintCheckPairs(const std::vector<KeyValue>& pairs);
    void SetFeaturePackageControls();
    // SetUIData after the jobs were taken.
    void PrepareModel();

    int32_t m_nDevIndex;
    JPServer* m_pServer;           // not owned
    QnControlInfo* m_pControlInfo; // borrowed from the server session
    bool m_modelPending = false;   // jobs taken, the model not yet prepared for them
    // What the session did with its model: nothing yet, prepared it over the jobs (and only
    // read it since), or more.
    enum class ModelUse
    {
        Untouched,
        Prepared,
        Changed
    };
    ModelUse m_modelUse = ModelUse::Untouched;
    CStdStr<wchar_t> m_unit;
    std::unique_ptr<JPUIManager> m_pUIManager;
    std::unique_ptr<JobManager> m_pJobManager;
    std::unique_ptr<JPResourceManager> m_pResources;
    std::unique_ptr<JPUIState> m_pUIConfig;
};
