/*
 * Runs a job-properties session from taking the server session's jobs to giving them and the model
 * back. Taking the jobs only marks the model as pending; EnsureUIData prepares it later, and
 * CreateUIs and both key/value calls run that first. CreateUIs then shows the window or applies a
 * host's pairs to the model, and SaveJobs copies the result into the jobs. Along the way
 * m_modelUse records how far the model was touched, which decides in the destructor what the
 * server session is told about it.
 */
#include "JPUISession.h"

#include "JPCtrlData.h"
#include "JPJob.h"
#include "JPResourceManager.h"
#include "JPServer.h"
#include "JPUIManager.h"
#include "JPUIState.h"
#include "JobManager.h"

#include "CSDMData.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "StrFmt.h"
#include "StrUtl.h"

#include <cstdio>

namespace {

// Whether the model holds a current setting of the key that is exactly "True".
bool IsOptionOn(const QnControlInfo& model, const wchar_t* key, bool withoutSetting)
{
    // A negative result means the model has no current setting, and the caller's default answers.
    // Any other text than "True", even "true", counts as off.
    CStdStr<wchar_t> value;
    if (model.GetControlCurrentSetting(key, value) < 0)
        return withoutSetting;
    return value == L"True";
}

} // namespace

JPUISession::JPUISession(JPServer* server, JPUIScope scope, int32_t deviceIndex)
    : m_nDevIndex(deviceIndex), m_pServer(server),
      m_pControlInfo(server->StartUISession(deviceIndex))
{
    // The Corvane model shows its jobs as the changed-settings-only window.
    const bool corvane = m_pControlInfo != nullptr && m_pControlInfo->IsCorvane();
    // Only scope 1 is turned into 2; any other scope is kept for this model too. The UI manager
    // comes first because the job manager and the resources are made from its type and session
    // name.
    m_pUIManager = std::make_unique<JPUIManager>(scope == 1 && corvane ? 2 : scope);
    m_pJobManager = std::make_unique<JobManager>(m_pControlInfo, m_pUIManager->GetUIType());
    m_pResources = std::make_unique<JPResourceManager>(
        m_pUIManager->GetSessionName(server->GetDataSet().m_sessionID),
        server->ControlData().GetDataFolder());
    Init();
}

// Leaves m_pUIConfig null without a factory or a model, which is why its users check it.
void JPUISession::Init()
{
    JPUIStateFactory* factory = GetJPUIStateFactory();
    if (factory == nullptr || m_pControlInfo == nullptr)
        return;
    m_pUIConfig = factory->CreateUIState();
    if (m_pUIConfig == nullptr)
        return;
    std::vector<KeyValue> stored; // a missing or unreadable file gives none
    m_pControlInfo->LoadXMLUISettings(m_pResources->GetUIConfigFileName(), stored);
    m_pUIConfig->InitSettings();
    // Applied after InitSettings, which would otherwise run over the stored values.
    m_pUIConfig->SetUIConfig(stored);
    int32_t colour = 0; // red in the low byte
    if (m_pControlInfo->GetConstraintTextColor(colour)) {
        // For 0x00FF8000 this gives red 0x00, green 0x80 and blue 0xFF.
        m_pUIConfig->SetConstraintColour(
            wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    }
}

// The window is deleted before the model is given back. A model that was only prepared goes back
// with the UI type, jobs and unit it was prepared for, so that a later session can match it; the
// jobs are passed by pointer, which holds because the job manager is still alive here. Otherwise
// the server session learns only whether the model is untouched.
JPUISession::~JPUISession()
{
    m_pResources->DeleteUISessionPaths(m_nSessionID);
    m_pUIManager->EndUI();
    if (m_pControlInfo == nullptr)
        return;
    if (m_modelUse == ModelUse::Prepared) {
        const JPServer::PreparedModel prepared{GetUIType(), &m_pJobManager->Jobs(), m_unit};
        m_pServer->EndUISession(m_pControlInfo, &prepared);
    } else {
        m_pServer->EndUISession(m_pControlInfo, nullptr, m_modelUse == ModelUse::Untouched);
    }
}

JP_UI_TYPE JPUISession::GetUIType() const
{
    return m_pUIManager->GetUIType();
}

// Both managers hold the type and must agree, since SaveJobs saves through the job manager but
// picks the extra data by the UI manager's type.
void JPUISession::SetUIType(JP_UI_TYPE type)
{
    m_pUIManager->SetUIType(type);
    m_pJobManager->SetUIType(type);
}

// --- Lifecycle ---

void JPUISession::SetUIData()
{
    TakeJobsForUIData();
    EnsureUIData();
}

void JPUISession::TakeJobsForUIData()
{
    // Loading must be over and pushed data taken in before the jobs leave the server session, or
    // the session would work on older jobs.
    m_pServer->WaitUntilLoaded();
    m_pServer->CheckNewData();
    m_pJobManager->Jobs() = m_pServer->TakeJobs();
    m_modelPending = true;
}

void JPUISession::EnsureUIData()
{
    if (!m_modelPending)
        return;
    // Cleared before the work, so later calls return at once and do not write the jobs' settings
    // over values changed since.
    m_modelPending = false;
    m_modelUse = ModelUse::Prepared;
    if (m_pServer->TakeKeptModel(m_pControlInfo, GetUIType(), m_pJobManager->Jobs()))
        return;
    // Reached only when no kept model fits, so the count covers real preparations and not reused
    // models.
    m_pServer->CountJobsReadIntoModel();
    PrepareModel();
}

// The order matters: the model gets its jobs, then their data, then the selected jobs' common
// settings as current ones. The installed options and the feature package come after, because the
// feature package reads current settings.
void JPUISession::PrepareModel()
{
    QnControlInfo& model = *m_pControlInfo;
    if (m_pServer->GetJobData().m_bNoTabs)
        model.SetMixedMediaTabDisabled(true);

    model.CreateJobs(m_pJobManager->GetJobCount());
    m_pJobManager->SetJobsData(m_pServer->GetServerDefaults(m_nDevIndex));
    // The selected jobs' common settings become the current ones, which the window shows and
    // the constraints are checked against (also when no window is shown).
    model.LoadSelectedJobs();
    SetInstallableOptions();
    if (GetUIType() == JPUITypeKRDCorvane)
        return;
    SetFeaturePackageControls();
    if (GetUIType() == JPUITypeDriver) {
        KeyValue pageSize(L"*PageSize", L"");
        // Taken from the first job alone; the value stays empty if the model fills in nothing.
        model.GetJobControlSetting(0, pageSize);
        model.CreateSameAsPageSizeConstraints(pageSize.value);
    }
}

void JPUISession::SetFeaturePackageControls()
{
    QnControlInfo& model = *m_pControlInfo;
    // Used only when the model has no trapping setting: on without a server, else as the job data
    // says.
    const bool trappingDefault = !model.HasServer() || m_pServer->GetJobData().m_bTrapping;
    const bool trapping = IsOptionOn(model, L"*QnTrappingOpt", trappingDefault);
    const bool hueguard = IsOptionOn(model, L"*QnHueguardOpt", true);
    model.SetKTFeatureJobsControls(m_pServer->GetJobData().m_bHueguard, trapping, hueguard);
}

void JPUISession::SetInstallableOptions()
{
    for (const KeyValue& option : m_pServer->GetInstallableOptions(m_nDevIndex))
        m_pControlInfo->SetControlSetting(StrUtl::WithStar(option.key), option.value);
}

// The result of the UI manager's CreateUIs stands unless the window is shown or a pair is refused.
// With pairs the window is not run, even if it exists, and only CommandOK leads to SaveJobs.
JPRETURN_CODE JPUISession::CreateUIs(int32_t sessionID, const JPUIInfo* info, void* hostWindow,
                                     wxLanguage language, const SDMKeyValueList* list)
{
    EnsureUIData();
    m_nSessionID = sessionID;
    UIResourceManager::SetUIFontInfo(language);
    std::vector<int32_t> selected;
    m_pControlInfo->GetJobSelected(selected);
    const JP_UI_TYPE type = GetUIType();
    m_pUIManager->SetImpose(m_pJobManager->GetJobsImposeFlag(selected) ||
                            type == JPUITypeMixedMedia || type == JPUITypeImpose);

    int32_t end = m_pUIManager->CreateUIs(sessionID, info, hostWindow, language);
    std::vector<KeyValue> pairs;
    JPServer::GetKeyValueSet(list, pairs);
    JPUIWindow* window = m_pUIManager->GetFrame();
    // Marked before the window runs or the pairs are set, so that even a cancelled session does
    // not pass its model on as merely prepared.
    if (window != nullptr || !pairs.empty())
        ModelChanged();
    if (pairs.empty()) {
        if (m_pUIManager->NeedShowUI())
            end = window != nullptr ? window->ShowModal() : JPUIWindow::CommandCancel;
    } else if (!SetConstraintCheckPairs(pairs)) {
        end = JPUIWindow::CommandCancel;
    }
    if (end != JPUIWindow::CommandOK)
        return 1;
    // Leaves without SaveJobs; PrintJobs does its own saving.
    if (window != nullptr && window->IsPrinted())
        return 2;
    SaveJobs();
    return 0;
}

// The loop goes on after a refusal and takes nothing back. If the second of three pairs is refused
// and there is no window, the first and third stay in the model, the answer is false, and
// CreateUIs returns 1 without saving the jobs.
bool JPUISession::SetConstraintCheckPairs(const std::vector<KeyValue>& pairs)
{
    QnControlInfo& model = *m_pControlInfo;
    // The pairs are set together: the constraints their controls impose are off meanwhile.
    // Keys come from the host with or without their '*'; the switches need it.
    std::vector<CStdStr<wchar_t>> keys;
    for (const KeyValue& pair : pairs)
        keys.push_back(StrUtl::WithStar(pair.key));
    std::vector<bool> saved;
    model.SetControlsConstraintEnabled(keys, saved, false);
    bool accepted = true;
    JPUIWindow* window = m_pUIManager->GetFrame();
    // Set for the jobs as well as the window, so that saving the jobs keeps the pairs.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (model.SetControlSetting(keys[i], pairs[i].value) >= 0)
            continue;
        // Without a window nobody can accept a resolution.
        if (window == nullptr || !window->OpenConstraintDlg())
            accepted = false;
    }
    // Needed on the refusal path too, so the loop has no early return; keys and saved must still
    // have the same order.
    model.RestoreControlsConstraintEnabled(keys, saved);
    return accepted;
}

void JPUISession::SaveJobs()
{
    ModelChanged();
    m_pServer->JobsChanged();
    m_pJobManager->SaveJobs(m_pUIManager->IsChangedOnly());
    if (GetUIType() == JPUITypeVirtualPrinter)
        m_pJobManager->SaveLocks();
    else if (GetUIType() == JPUITypeDriver)
        m_pJobManager->SaveWatermarks();
}

// The values must be in the jobs before the server session gets them back, and it must have them
// before SavePrintJob names them by index.
void JPUISession::PrintJobs()
{
    SaveJobs();
    m_pServer->ReturnJobs(m_pJobManager->Jobs());
    std::vector<int32_t> selected;
    m_pControlInfo->GetJobSelected(selected);
    for (int32_t job : selected)
        m_pServer->SavePrintJob(job, m_pJobManager->IsJobPrintable(job));
}

void JPUISession::EndUI()
{
    m_pServer->ReturnJobs(m_pJobManager->Jobs());
    m_pUIManager->EndUI();
}

void JPUISession::SaveUIConfig() const
{
    if (m_pUIConfig == nullptr)
        return;
    std::vector<KeyValue> pairs;
    m_pUIConfig->GetUIConfig(pairs);
    // A file that cannot be written (a full disk) keeps the old one.
    const CStdStr<wchar_t> file = m_pResources->GetUIConfigFileName();
    // A failure is only reported, since the method returns nothing and the window's end does not
    // depend on it.
    if (m_pControlInfo->SaveXMLUISettings(file, pairs) != kModelResultOk)
        std::fprintf(stderr, "JPUISession %d: could not save the UI state to %s; the file keeps "
                             "the state saved before\n",
                     static_cast<int>(m_nSessionID),
                     StrFmt::String2string(file, /*keepByteOrderMark=*/false).c_str());
}

void JPUISession::SetUIConfigInfo(const wxPoint& position, const wxSize& size, bool jobOverview,
                                  int32_t panel)
{
    if (m_pUIConfig != nullptr)
        m_pUIConfig->SetWindowInfo(position, size, jobOverview, panel);
}

void JPUISession::CloseUI()
{
    m_pUIManager->CloseUI();
}

// Reads the model's values, so it prepares the model first but does not mark it as changed. On
// false the caller's list pointer is left as it was.
bool JPUISession::GetJobCurrentKeyValues(int32_t job, SDMKeyValueList** list)
{
    EnsureUIData();
    if (job < 0 || job >= m_pJobManager->GetJobCount() || list == nullptr)
        return false;
    std::vector<KeyValue> settings;
    m_pJobManager->GetJobPropertiesFromUI(job, settings, /*changedOnly=*/false);
    *list = JPServer::MakeSDMKeyValueList(settings, /*valuesNull=*/false);
    return true;
}

bool JPUISession::SetJobCurrentKeyValues(const SDMKeyValueList* list, int32_t job)
{
    EnsureUIData();
    if (job < 0 || job >= m_pJobManager->GetJobCount())
        return false;
    // Comes after the index check, so a refused request leaves the model fit to be kept.
    ModelChanged();
    std::vector<KeyValue> host, settings, mixedMedia;
    JPServer::GetKeyValueSet(list, host);
    // Splits the host's values into plain settings and mixed-media ones, which the model takes
    // separately. They go into the model only; the jobs get them at SaveJobs.
    m_pControlInfo->ConvertJobPropertiesToUI(host, settings, mixedMedia,
                                             /*fixRange=*/GetUIType() == JPUITypeMixedMedia);
    m_pControlInfo->SetJobProperties(job, settings, mixedMedia, /*alsoDefaults=*/false);
    return true;
}
