/*
 * Serves calls that name a server by handle or a UI session by slot id, passing them to the server
 * manager, the session or the icon store. A UI session passes through CreateUISession, which waits
 * for the server's loader, then BeginUISession, which sets language, unit and jobs, then OpenUI,
 * which runs the window and deletes the session. A summary panel keeps its session until
 * DeleteSummaryUI. Sessions borrow their server and its models, so they have to be gone before the
 * server is deleted.
 */
#include "JPCtrlData.h"

#include "JPSummaryPanel.h"

#include "JPFolders.h"
#include "JPIconTables.h"
#include "JPPictureCache.h"
#include "JPServer.h"
#include "JPSummaryPanel.h"
#include "JPToolkit.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JobManager.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "SDMHeap.h"
#include "QnRuntimeServices.h"

namespace {

// Common-table entries the getters below name.
constexpr int32_t ReripEntry = 28;
constexpr int32_t ReripTriangleEntry = 29;
constexpr int32_t LockedEntry = 38;
constexpr int32_t LockedFocusEntry = 39;
constexpr int32_t UnlockedEntry = 40;
constexpr int32_t UnlockedFocusEntry = 41;

// One row of the table that eLanguageTowxLanguage searches. A language without a row becomes
// English, which is why English has none.
struct LanguageOfModel
{
    eLanguage language;
    wxLanguage toolkitLanguage;
};

const LanguageOfModel ModelLanguages[] = {
    {eLanguage(1), wxLANGUAGE_FRENCH},
    {eLanguage(2), wxLANGUAGE_ITALIAN},
    {eLanguage(3), wxLANGUAGE_GERMAN},
    {eLanguage(4), wxLANGUAGE_SPANISH},
    {eLanguage(5), wxLANGUAGE_PORTUGUESE_BRAZILIAN},
    {eLanguage(6), wxLANGUAGE_DUTCH},
    {LanguageJapanese, wxLANGUAGE_JAPANESE},
    {LanguageSimplifiedChinese, wxLANGUAGE_CHINESE},
    {LanguageTraditionalChinese, wxLANGUAGE_CHINESE_TRADITIONAL},
    {eLanguage(10), wxLANGUAGE_SWEDISH},
    {eLanguage(11), wxLANGUAGE_NORWEGIAN_BOKMAL},
    {eLanguage(12), wxLANGUAGE_FINNISH},
    {eLanguage(13), wxLANGUAGE_DANISH},
    {LanguageRussian, wxLANGUAGE_RUSSIAN},
};

// The constructor registers this with SetQnLocalizer, so the model code gets its texts from the
// same string table as the rest of the module.
CStdStr<wchar_t> LocalizeForModel(const CStdStr<wchar_t>& english)
{
    return UILanguageManager::Localize1(wxString(english)).ToStdWstring();
}

// Checks an id before it is used as an index. kJPNoSession fails the test too, so the result of a
// failed CreateUISession can be passed to GetUISession and gives null.
bool IsSlot(int32_t id)
{
    return id >= 0 && id < kJPUISessionSlots;
}

} // namespace

// The manager receives this object while m_icons and the members declared after it are not yet
// constructed, so its constructor must not use them.
JPCtrlData::JPCtrlData() : m_serverManager(*this)
{
    SetQnLocalizer(LocalizeForModel);
}

JPCtrlData::~JPCtrlData()
{
    // Sessions go first because they borrow the servers and models that DeleteAllServers deletes
    // next.
    for (std::unique_ptr<JPUISession>& session : m_sessions)
        session.reset();
    // Before the icons: a loader may still be decoding them.
    m_serverManager.DeleteAllServers();
    UILanguageManager::DeleteStringTable();
    GetJPToolkit().DeleteLocale();
}

// --- UI-session slots ---

int32_t JPCtrlData::GetNewUISessionID() const
{
    // With slots 0 and 1 taken and 2 free the result is 2. The id of a deleted session is handed
    // out again, so an old id may later name another session.
    for (int32_t id = 0; id < kJPUISessionSlots; ++id) {
        if (m_sessions[static_cast<std::size_t>(id)] == nullptr)
            return id;
    }
    return kJPNoSession;
}

JPUISession* JPCtrlData::GetUISession(int32_t id) const
{
    return IsSlot(id) ? m_sessions[static_cast<std::size_t>(id)].get() : nullptr;
}

// Blocks the calling thread while the server is still loading. The slot is filled only after the
// last check, so a failure leaves no session behind.
int32_t JPCtrlData::CreateUISession(int32_t handle, JPUIScope scope)
{
    JPServer* server = GetServer(handle);
    if (server == nullptr)
        return kJPNoSession;
    // The loader writes the error, the models and the jobs' devices until it is no longer busy.
    server->WaitUntilLoaded();
    // A device whose model was not built refuses its own sessions only (no model below).
    const int32_t error = server->GetLastError();
    if (error != kJPErrorNone && error != kJPErrorModelNotBuilt)
        return kJPNoSession;
    const int32_t id = GetNewUISessionID();
    if (id == kJPNoSession)
        return kJPNoSession;
    // Worked out once, before the first session exists, because InitLanguage needs the library
    // folder when BeginUISession calls it.
    if (m_strLibraryFolder.empty()) {
        m_strLibraryFolder = JPFolders::CreateDllPath();
        m_strDataFolder = JPFolders::CreateTempPath();
    }
    // Held in a local until its model is known to exist; without one the session is destroyed here
    // and the slot stays free.
    auto session = std::make_unique<JPUISession>(server, scope, server->GetJobDevIndex());
    if (session->GetControlInfo() == nullptr)
        return kJPNoSession;
    session->m_nSessionID = id;
    m_sessions[static_cast<std::size_t>(id)] = std::move(session);
    return id;
}

void JPCtrlData::BeginUISession(int32_t id, const JPUIInfo* info, bool prepareModel)
{
    JPUISession* session = GetUISession(id);
    if (session == nullptr)
        return;
    QnControlInfo& model = *session->GetControlInfo();
    // Only the first session's model decides the language; for later sessions this call changes
    // nothing.
    InitLanguage(eLanguageTowxLanguage(model.GetLanguage()));
    // Without an info the flags count as 0, which gives "Point".
    const CStdStr<wchar_t> unit = GetUnitFromFlag(info != nullptr ? info->nJobFlags : 0);
    JPServer& server = *session->GetServer();
    // A model kept prepared holds the unit it was given then; another unit makes it stale.
    if (server.IsKeptModel(&model) && !server.IsKeptModel(&model, &unit))
        server.ReleaseKeptModel();
    // A model still kept at this point already holds this unit, so only the others are given it.
    if (!server.IsKeptModel(&model))
        model.SetDefaultUnit(unit);
    session->SetUnit(unit);
    server.UpdateDefaultUnit(session->GetDeviceIndex(), KeyValue(model.GetUnitKey(), unit));
    // The unit is set before the jobs are taken and before EnsureUIData puts their settings into
    // the model. With prepareModel false only that last step is put off.
    session->TakeJobsForUIData();
    if (prepareModel)
        session->EnsureUIData();
}

void JPCtrlData::OpenUI(int32_t id, const JPUIInfo* info, void* hostWindow,
                        JPRETURN_CODE* returnCode, const SDMKeyValueList* list)
{
    JPUISession* session = GetUISession(id);
    if (session == nullptr)
        return;
    const JPRETURN_CODE result = session->CreateUIs(id, info, hostWindow, m_language, list);
    // Stored only when a session was found. For an unknown id the caller's value stays as it was,
    // so callers should set it beforehand.
    if (returnCode != nullptr)
        *returnCode = result;
    // The session is deleted however its window ended, so the id must not be used after this call.
    DeleteUISession(id);
}

void JPCtrlData::EndUISession(int32_t handle)
{
    if (const JPServer* server = GetServer(handle))
        EndServerSession(server);
}

void JPCtrlData::EndServerSession(const JPServer* server)
{
    // Only closes windows. The slots stay filled until DeleteUISession or DeleteServer empties
    // them.
    for (const std::unique_ptr<JPUISession>& session : m_sessions) {
        if (session != nullptr && session->GetServer() == server)
            session->CloseUI();
    }
}

void JPCtrlData::DeleteUISession(int32_t id)
{
    // The session leaves its slot before EndUI runs, so a nested call with the same id finds an
    // empty slot and cannot end it twice. The local then destroys it on return.
    std::unique_ptr<JPUISession> session;
    if (IsSlot(id))
        session = std::move(m_sessions[static_cast<std::size_t>(id)]);
    if (session != nullptr)
        session->EndUI();
}

bool JPCtrlData::SetJobCurrentKeyValues(int32_t id, const SDMKeyValueList* list, int32_t job)
{
    JPUISession* session = GetUISession(id);
    return session != nullptr && session->SetJobCurrentKeyValues(list, job);
}

bool JPCtrlData::GetJobCurrentKeyValues(int32_t id, int32_t job, SDMKeyValueList** list)
{
    JPUISession* session = GetUISession(id);
    return session != nullptr && session->GetJobCurrentKeyValues(job, list);
}

// --- Server sessions ---

int32_t JPCtrlData::AddServer(SDMFuncList* list)
{
    return m_serverManager.AddServer(list);
}

JPServer* JPCtrlData::GetServer(int32_t handle) const
{
    return m_serverManager.GetServer(handle);
}

void JPCtrlData::GetServerData(int32_t handle)
{
    if (JPServer* server = GetServer(handle))
        server->GetData();
}

bool JPCtrlData::IsServerReady(int32_t handle) const
{
    const JPServer* server = GetServer(handle);
    // An unknown handle counts as ready, so a caller that polls until the server is ready does not
    // wait forever.
    return server == nullptr || !server->IsBusy();
}

void JPCtrlData::DeleteServer(int32_t handle)
{
    const JPServer* server = GetServer(handle);
    if (server == nullptr)
        return;
    // No UI session may outlive the server and the models it borrows.
    for (std::unique_ptr<JPUISession>& session : m_sessions) {
        // Destroyed directly, without the EndUI call that DeleteUISession makes first.
        if (session != nullptr && session->GetServer() == server)
            session.reset();
    }
    m_serverManager.DeleteServer(handle);
}

int32_t JPCtrlData::GetLastJPError(int32_t handle) const
{
    const JPServer* server = GetServer(handle);
    return server != nullptr ? server->GetLastError() : kJPErrorUnknownServer;
}

void JPCtrlData::SetLastJPError(int32_t handle, int32_t code)
{
    if (JPServer* server = GetServer(handle))
        server->SetLastError(code);
}

// --- Language, units and folders ---

wxLanguage JPCtrlData::eLanguageTowxLanguage(eLanguage language)
{
    for (const LanguageOfModel& entry : ModelLanguages) {
        if (entry.language == language)
            return entry.toolkitLanguage;
    }
    return wxLANGUAGE_ENGLISH;
}

void JPCtrlData::InitLanguage(wxLanguage language)
{
    // wxLANGUAGE_DEFAULT marks the language as not yet set. eLanguageTowxLanguage never returns
    // it, so the first session's call settles the language.
    if (m_language != wxLANGUAGE_DEFAULT)
        return;
    m_language = language;
    JPToolkit& toolkit = GetJPToolkit();
    // The locale is set up for English as well; only the string table and the catalog are left out
    // for it.
    toolkit.InitLocale();
    if (language == wxLANGUAGE_ENGLISH)
        return;
    UILanguageManager::LoadStringTable(m_strLibraryFolder, language);
    toolkit.AddCatalog(m_strLibraryFolder, "jp", UILanguageManager::GetCatalogName(language));
}

CStdStr<wchar_t> JPCtrlData::GetUnitFromFlag(JPJOBFLAGS flags)
{
    // Only these two bits count: flags 0x2005 masked give 0x2000, so "MM". Neither bit, or both
    // (0x3000), gives "Point".
    switch (flags & 0x3000) {
    case 0x1000:
        return L"Inch";
    case 0x2000:
        return L"MM";
    default:
        return L"Point";
    }
}

// --- Summary panels and constraint queries ---

void* JPCtrlData::CreateSummaryUI(int32_t handle, void* parent, const JPUIInfo* info,
                                  JPUIScope scope, const SDMKeyValueList* list)
{
    if (parent == nullptr || GetJPSummaryPanelFactory() == nullptr)
        return nullptr;
    const int32_t id = CreateUISession(handle, scope);
    if (id == kJPNoSession)
        return nullptr;
    BeginUISession(id, info);
    JPUISession& session = *GetUISession(id);
    session.ModelChanged(); // the panel works on the model
    JPSummaryPanel* panel = nullptr;
    if (list != nullptr) {
        panel = JPUIManager::CreateSummaryUI(id, parent, list);
    } else {
        session.SetUIData();
        std::vector<KeyValue> groups, settings, mixedMedia;
        session.GetControlInfo()->GetGroups(groups, /*withUIGroups=*/false);
        JobManager& jobs = session.GetJobManager();
        // A server without jobs leaves the settings empty, and the panel is then made from the
        // model's groups alone. The mixed media values are filled by the call but not shown in the
        // panel.
        if (JPJob* first = jobs.GetJob(0))
            jobs.GetJobUISettings(first, settings, mixedMedia,
                                  session.GetServer()->GetServerDefaults(session.GetDeviceIndex()));
        panel = JPUIManager::CreateJobSummaryUI(id, parent, groups, settings);
    }
    // A session without its panel could never be deleted.
    if (panel == nullptr) {
        DeleteUISession(id);
        return nullptr;
    }
    // The host gets the window, not the panel object; UpdateSummaryUI and DeleteSummaryUI find the
    // panel again from that window.
    return panel->GetWindow();
}

bool JPCtrlData::UpdateSummaryUI(int32_t handle, void* panel, const SDMKeyValueList* list)
{
    JPSummaryPanelFactory* factory = GetJPSummaryPanelFactory();
    // The pointer comes from the host, so it is looked up among the factory's panels before
    // anything is done with it. The server handle matters only when no list is given.
    if (panel == nullptr || factory == nullptr || factory->FindPanel(panel) == nullptr)
        return false;
    if (list != nullptr)
        return JPUIManager::UpdateSummaryUI(panel, list);
    const JPServer* server = GetServer(handle);
    if (server == nullptr)
        return false;
    wchar_t* id = nullptr;
    SDMKeyValueList* settings = nullptr;
    // Asks for job 0, the first one. The id and the list belong to the caller and are freed with
    // SDMFree, the list only after the panel has been updated from it.
    server->JPGetJobKeyValues(0, &id, &settings);
    const bool updated = JPUIManager::UpdateSummaryUI(panel, settings);
    SDMFree(id);
    SDMFree(settings);
    return updated;
}

bool JPCtrlData::DeleteSummaryUI(void* panel)
{
    JPSummaryPanelFactory* factory = GetJPSummaryPanelFactory();
    JPSummaryPanel* found = factory != nullptr && panel != nullptr ? factory->FindPanel(panel)
                                                                   : nullptr;
    if (found == nullptr)
        return false;
    // Read before DeletePanel, because the panel object is gone afterwards. The session goes last,
    // since the panel works on its model.
    const int32_t id = found->GetSessionID();
    factory->DeletePanel(found);
    DeleteUISession(id);
    return true;
}

bool JPCtrlData::HandleConstraints(int32_t handle, void* hostWindow, JPUIScope scope,
                                   const SDMKeyValue& pair, int32_t job, bool showWindow)
{
    // Without a window the server answers directly and no UI session slot is used.
    if (!showWindow) {
        JPServer* server = GetServer(handle);
        return server != nullptr && server->IsKeyValueConstrained(scope, pair, job);
    }
    const int32_t id = CreateUISession(handle, scope);
    if (id == kJPNoSession)
        return false;
    // An empty info has job flags 0, so this session works in "Point".
    const JPUIInfo info{};
    BeginUISession(id, &info);
    // The list takes a pointer to a pair that is not const, hence the copy, which has to live
    // until OpenUI returns.
    SDMKeyValue entry = pair;
    const SDMKeyValueList list{&entry, 1};
    // Starts as a failure, so the result is false unless OpenUI stores 0.
    JPRETURN_CODE returnCode = 1;
    OpenUI(id, &info, hostWindow, &returnCode, &list);
    return returnCode == 0;
}

bool JPCtrlData::GetSheetInfo(int32_t handle, SDMKeyValueList** sheetInfo,
                              SDMKeyValueList** paperSizes, SDMKeyValueList** imageableAreas) const
{
    const JPServer* server = GetServer(handle);
    return server != nullptr && server->GetSheetInfo(sheetInfo, paperSizes, imageableAreas);
}

bool JPCtrlData::GetControlList(int32_t handle, SDMKeyValueList** list) const
{
    const JPServer* server = GetServer(handle);
    return server != nullptr && server->GetControlList(list);
}

bool JPCtrlData::GetControlInfo(int32_t handle, const wchar_t* key, wchar_t** name,
                                SDMKeyValueList** options, SDMKeyValue** defaultOption) const
{
    const JPServer* server = GetServer(handle);
    return server != nullptr && server->GetControlInfo(key, name, options, defaultOption);
}

// --- Icons ---

const SvgPicture* JPCtrlData::FindXPMName(int32_t id)
{
    return JPIconTables::FindXPMName(id);
}

const SvgPicture* JPCtrlData::GetXPMName(int32_t id)
{
    return JPIconTables::GetXPMName(id);
}

wxBitmap JPCtrlData::LoadJPBitmap(int32_t id)
{
    return Pictures().Bitmap(GetXPMName(id));
}

wxSize JPCtrlData::GetControlBitmapSize()
{
    return wxSize(JPIconTables::ControlBitmapSize, JPIconTables::ControlBitmapSize);
}

const wxBitmap& JPCtrlData::GetLockedBitmap(bool focused)
{
    return GetCommonBitmap(focused ? LockedFocusEntry : LockedEntry);
}

const wxBitmap& JPCtrlData::GetUnlockedBitmap(bool focused)
{
    return GetCommonBitmap(focused ? UnlockedFocusEntry : UnlockedEntry);
}

const wxBitmap& JPCtrlData::GetReripBitmap(bool triangle)
{
    return GetCommonBitmap(triangle ? ReripTriangleEntry : ReripEntry);
}

const wxBitmap& JPCtrlData::GetLockBitmap(bool locked, bool focused, double scale)
{
    // Locked with focus picks entry 39, unlocked without focus entry 40. The picture comes from
    // the shared picture cache at the given scale, not from m_icons, which lets the method be
    // static.
    const int32_t entry = locked ? (focused ? LockedFocusEntry : LockedEntry)
                                 : (focused ? UnlockedFocusEntry : UnlockedEntry);
    return Pictures().Bitmap(JPIconStore::CommonPicture(entry), scale);
}

wxBitmapBundle JPCtrlData::LoadJPBundle(int32_t id)
{
    return JPPictureCache::Bundle(GetXPMName(id));
}

wxBitmapBundle JPCtrlData::GetReripBundle(bool triangle)
{
    return GetCommonBundle(triangle ? ReripTriangleEntry : ReripEntry);
}

void JPCtrlData::LoadBitmaps(JPServer* server)
{
    if (server != nullptr)
        server->SetBitmapsLoading(true);
    // Handed to the icon store so that a long load can stop early when the server is aborted.
    // Without a server nothing stops it, and the booklet pictures are skipped.
    auto aborted = [server] { return server != nullptr && server->IsAborted(); };
    // The common pictures are shared by all servers, so a later loader thread finds the store
    // initialised and goes straight on to the booklet pictures.
    if (!m_icons.IsInitialised()) {
        m_icons.InitBitmaps();
        m_icons.LoadCommonImages(aborted);
    }
    if (server != nullptr && server->IsBookletMaker30())
        m_icons.LoadBookletImages(aborted);
    // Also reached after an aborted load, so the server does not stay marked as loading bitmaps.
    if (server != nullptr)
        server->SetBitmapsLoading(false);
}
