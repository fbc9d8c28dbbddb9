/*
 * Loads a print server's data on a background thread and hands out the device models built from
 * it. GetData starts the thread, whose RunLoader has InitInfo read the host's document and build a
 * model slot per PPD location, then decodes the icons. The data set and models have no lock of
 * their own, so GUI callers wait in YieldUntil until the busy flag falls. UI sessions borrow a
 * model with StartUISession and return it with EndUISession; a generation counter tells whether a
 * model left prepared can be taken over. Pushed documents arrive through a registry of numeric
 * keys.
 */
#include "JPServer.h"

#include "JPCtrlData.h"
#include "JPDeviceReader.h"
#include "JPJob.h"
#include "JPRuntimeTypes.h"
#include "JPToolkit.h"

#include "CSDMData.h"
#include "CSDMDataXMLReader.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnRuntimeServices.h"
#include "SDMDocumentResults.h"
#include "SDMHeap.h"
#include "StrFmt.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

namespace {

// The live sessions by the user data of their server-data callbacks. A key is never reused, so
// a host that pushes data for a session that ended reaches nobody.
struct ServerRegistry
{
    std::mutex mutex;
    std::map<uintptr_t, JPServer*> servers; // guarded by mutex
    uintptr_t lastKey = 0;                  // guarded by mutex
};

ServerRegistry& Registry()
{
    static auto* registry = new ServerRegistry; // never destroyed: sessions may end at exit
    return *registry;
}

const void* Register(JPServer* server)
{
    ServerRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Counting up before use makes the first key 1, so no session gets the null user data that the
    // destructor passes when it clears the host's callback.
    const uintptr_t key = ++registry.lastKey;
    registry.servers.emplace(key, server);
    return reinterpret_cast<const void*>(key);
}

void Unregister(const void* key)
{
    ServerRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.servers.erase(reinterpret_cast<uintptr_t>(key));
}

// The getters return references, so the empty answer needs an object that outlives the call.
const std::vector<KeyValue>& NoPairs()
{
    static const std::vector<KeyValue> none;
    return none;
}

// What the loader's line on a device whose file did not load says after "did not load".
const char* ReadFailureReason(int32_t readResult)
{
    return readResult == kModelResultNotDescriptionFile
               ? ": not a PPD or PDD file (it does not begin with \"*PPD-Adobe:\")"
               : "";
}

// How long a wait for the loader lets it run between two turns of the toolkit's events.
constexpr std::chrono::milliseconds LoaderPollInterval{10};
// A wait for the loader this long says so, once.
constexpr std::chrono::milliseconds LoaderWaitReportAfter{10000};

struct LocaleLanguage
{
    const wchar_t* locale;
    eLanguage language;
};

const LocaleLanguage LocaleLanguages[] = {
    {L"en", LanguageDefault},
    {L"en_gb", LanguageDefault},
    {L"fr", eLanguage(1)},
    {L"it", eLanguage(2)},
    {L"de", eLanguage(3)},
    {L"es", eLanguage(4)},
    {L"pt", eLanguage(5)},
    {L"nl", eLanguage(6)},
    {L"ja", LanguageJapanese},
    {L"zh_CN", LanguageSimplifiedChinese},
    {L"zh_GBK", LanguageSimplifiedChinese},
    {L"zh_TW", LanguageTraditionalChinese},
    {L"sv", eLanguage(10)},
    {L"no", eLanguage(11)},
    {L"fi", eLanguage(12)},
    {L"da", eLanguage(13)},
    {L"ru", LanguageRussian},
};

} // namespace

// Members are initialised in the order the class declares them, not the order written here. The
// pushed-data pointer comes before the registry key, so it already exists when `this` enters the
// registry, and the loader comes last.
JPServer::JPServer(int32_t handle, SDMFuncList* list, JPCtrlData& controlData)
    : m_pData(std::make_unique<CSDMData>()), m_pFuncList(list), m_handle(handle),
      m_controlData(controlData), m_registryKey(Register(this)), m_loader(*this)
{
}

JPServer::~JPServer()
{
    // Goes first: it takes the registry mutex, so a delivery already under way finishes, and a
    // later one no longer finds this session.
    Unregister(m_registryKey);
    if (m_pFuncList != nullptr && m_pFuncList->sdmFuncPtrRegisterServerDataCallback != nullptr)
        m_pFuncList->sdmFuncPtrRegisterServerDataCallback(m_pFuncList->pDataHandle, nullptr,
                                                          nullptr);
    // Setting the abort flag lets the loader skip work it has not begun. The wait keeps toolkit
    // events going, which a plain join would not, and a host may need them to answer the loader.
    if (!m_abort.exchange(true))
        WaitForLoader();
    // The loader still notifies the condition variable after clearing its running flag, so the end
    // of the wait does not mean the thread has left this object. The join does.
    m_loader.Join();
    DeleteJobs();
    m_sessionModels.clear();
    DeleteControllers();
}

// --- Loading ---

void JPServer::GetData()
{
    // A second call must not set the flags again: no thread would run to clear them, and waits
    // would not end.
    if (m_loader.IsStarted())
        return;
    {
        // Both flags are set before the thread starts, so a wait that begins right after GetData
        // returns cannot mistake a loader that has not yet run for a finished one.
        std::lock_guard<std::mutex> lock(m_loaderMutex);
        m_busy = true;
        m_loaderRunning = true;
    }
    try {
        m_loader.Run();
    } catch (...) { // no thread: nothing will ever clear the flags
        {
            std::lock_guard<std::mutex> lock(m_loaderMutex);
            m_busy = false;
            m_loaderRunning = false;
        }
        m_loaderChanged.notify_all();
        throw;
    }
}

// Ends two phases separately: clearing the busy flag releases those who need data and models,
// while the running flag stays set through the icon decoding for the destructor. The result of
// InitInfo is dropped here; a failure is read from the last error.
void JPServer::RunLoader()
{
    InitInfo();
    {
        // The flag is an atomic, yet it is cleared under the mutex: otherwise the change and its
        // notification could fall between a waiter's test and its sleep, and the waiter would
        // notice only at its next poll.
        std::lock_guard<std::mutex> lock(m_loaderMutex);
        m_busy = false;
    }
    m_loaderChanged.notify_all();
    if (!IsAborted())
        m_controlData.LoadBitmaps(this);
    {
        std::lock_guard<std::mutex> lock(m_loaderMutex);
        m_loaderRunning = false;
    }
    m_loaderChanged.notify_all();
}

// The GUI thread keeps its events going while it waits: a host whose server-data slot needs
// them (a reply that arrives as an event) would otherwise never let the loader finish.
template <typename Done>
void JPServer::YieldUntil(Done done, std::chrono::milliseconds reportAfter) const
{
    JPToolkit& toolkit = GetJPToolkit();
    const auto start = std::chrono::steady_clock::now();
    bool reported = false;
    std::unique_lock<std::mutex> lock(m_loaderMutex);
    while (!done()) {
        // The mutex is released while events run, since the loader needs it to clear its flags and
        // an event handler may itself start a wait on this session.
        lock.unlock();
        toolkit.Yield();
        lock.lock();
        // Sleeps at most one poll interval, then goes round for another turn of events. The
        // condition is tested under the lock, and a notification ends the sleep early.
        if (m_loaderChanged.wait_for(lock, LoaderPollInterval, done))
            return;
        if (!reported && std::chrono::steady_clock::now() - start >= reportAfter) {
            reported = true;
            std::fprintf(stderr, "JPServer %d: still waiting for the loader\n",
                         static_cast<int>(m_handle));
        }
    }
}

void JPServer::WaitForLoader()
{
    YieldUntil([this] { return !m_loaderRunning; }, LoaderWaitReportAfter);
}

void JPServer::WaitUntilLoaded() const
{
    WaitUntilLoaded(LoaderWaitReportAfter);
}

void JPServer::WaitUntilLoaded(std::chrono::milliseconds reportAfter) const
{
    // Looks at the busy flag alone, so it can return while the icons are still being decoded.
    YieldUntil([this] { return !m_busy.load(); }, reportAfter);
}

void JPServer::SetBitmapsLoading(bool loading)
{
    m_bitmapsLoading.store(loading, std::memory_order_release);
}

bool JPServer::InitInfo()
{
    if (!ReadXMLData()) {
        SetLastError(kJPErrorServerData);
        return false;
    }
    // Language and scope must be set before CreateControlInfo, because CreateController passes
    // both to the models it builds.
    m_language = GetLanguageFromLocale(m_pData->m_locale);
    m_scope = GetControllerScopeFromSDMScope(m_pData->m_controlScope);
    CStdStr<wchar_t> maxCopies;
    // Without a reported value the limit keeps its initial 9999.
    if (IsServerFeatureSupported(L"MAXCOPIES") && GetServerFeatureValue(L"MAXCOPIES", maxCopies))
        m_maxCopies = ATOI(maxCopies.c_str());
    if (!CreateControlInfo()) {
        std::fprintf(stderr, "JPServer::InitInfo Err 0xA002: server %d has no device model\n",
                     static_cast<int>(m_handle));
        // Replaces the model error that CreateControlInfo set for the single devices: with no
        // model at all, the host sees the server-data error.
        SetLastError(kJPErrorServerData);
        return false;
    }
    SetSDMUIData();
    for (std::size_t device = 0; device < m_models.size(); ++device) {
        // Empty slots are skipped. A false answer means the abort flag stopped the work, so the
        // remaining models are left alone to let the destructor go on sooner.
        if (m_models[device] != nullptr &&
            !InitController(*m_models[device], static_cast<int32_t>(device)))
            break;
    }
    return true;
}

bool JPServer::ReadXMLData()
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrGetServerData == nullptr)
        return false;
    wchar_t* text = nullptr;
    m_pFuncList->sdmFuncPtrGetServerData(m_pFuncList->pDataHandle, &text);
    if (text == nullptr)
        return false;
    // The text is copied first because the host's block is released on the next line.
    const CStdStr<wchar_t> document(text);
    ReleaseHostBlock(text);
    // "Demo" + '1' (job-management scope) or another character (driver scope) + a file path:
    // a demonstration device without a server.
    if (document.compare(0, 4, L"Demo") == 0) {
        m_pData->m_devices.emplace_back();
        // For example "Demo1/a.ppd" gives the location "/a.ppd" and the scope "KRD". A bare "Demo"
        // gives an empty location and the scope "Driver".
        m_pData->m_ppdLocations.push_back(document.size() > 5 ? document.substr(5) : L"");
        m_pData->m_controlScope = document.size() > 4 && document[4] == L'1' ? L"KRD" : L"Driver";
        return true;
    }
    return UpdateServerData(document, m_pData.get());
}

bool JPServer::UpdateServerData(const CStdStr<wchar_t>& text, CSDMData* data)
{
    return data != nullptr && CSDMDataXMLReader(data).ReadXML(text) == kSDMDocumentOk;
}

// One device whose file does not load leaves the others usable: its slot stays empty (its UI
// sessions are refused) and the last error tells the host.
bool JPServer::CreateControlInfo()
{
    DeleteControllers();
    const std::size_t count = m_pData->m_ppdLocations.size();
    std::size_t built = 0;
    for (std::size_t device = 0; device < count; ++device) {
        int32_t read = kModelResultOk;
        std::unique_ptr<QnControlInfo> model = CreateController(static_cast<int32_t>(device), &read);
        if (model != nullptr) {
            ++built;
        } else {
            std::fprintf(stderr,
                         "JPServer %d: device %zu: the description file \"%s\" did not load%s\n",
                         static_cast<int>(m_handle), device,
                         StrFmt::String2string(GetFileFromDevIndex(static_cast<int32_t>(device)),
                                               /*keepByteOrderMark=*/false)
                             .c_str(),
                         ReadFailureReason(read));
            SetLastError(kJPErrorModelNotBuilt);
        }
        // A failed device still gets its null entry, and the three vectors grow together, so a
        // device index means the same in all of them. One loaded model out of three is enough for
        // a true result.
        m_models.push_back(std::move(model));
        m_perSessionModel.push_back(false);
        m_sharedModelInUse.push_back(false);
    }
    return built != 0;
}

std::unique_ptr<QnControlInfo> JPServer::CreateController(int32_t device, int32_t* readResult)
{
    const bool hasServer = !m_pData->m_server.empty();
    // Conversion is asked for only when the data set names a server and that server does not
    // report PPD_NO_CONVERSION.
    const bool convertPPD = hasServer && !IsServerFeatureSupported(L"PPD_NO_CONVERSION");
    auto model = std::make_unique<QnControlInfo>(convertPPD, hasServer, m_scope, PdlPostScript,
                                                 LanguageDefault);
    model->SetLanguage(m_language);
    const int32_t read = LoadDeviceDescription(*model, GetFileFromDevIndex(device));
    // Stored before the early return, so that the caller learns the reader's result also when it
    // gets no model.
    if (readResult != nullptr)
        *readResult = read;
    if (read < 0)
        return nullptr;
    if (const int32_t version = GetServerBookletMakerVersion(); version != 0)
        model->SetBookletVersion(version);
    if (model->GetScope() == ScopeDriver)
        model->SetControlEnabled(L"*PageSize", false);
    model->InitControls(m_scope);
    return model;
}

// The whole string must match an entry: "fr" finds its language, but "fr_FR" is not in the table
// and gets the default.
eLanguage JPServer::GetLanguageFromLocale(const CStdStr<wchar_t>& locale)
{
    for (const LocaleLanguage& entry : LocaleLanguages) {
        if (locale == entry.locale)
            return entry.language;
    }
    return LanguageDefault;
}

CTRL_SCOPE JPServer::GetControllerScopeFromSDMScope(const CStdStr<wchar_t>& scope)
{
    return ::GetControllerScopeFromSDMScope(scope);
}

void JPServer::ReleaseHostBlock(void* block) const
{
    if (m_pFuncList != nullptr && m_pFuncList->sdmFuncPtrFree != nullptr)
        m_pFuncList->sdmFuncPtrFree(&block);
    else
        SDMFree(block); // a block of the module's own heap; any other pointer is refused
}

// --- Devices and models ---

CStdStr<wchar_t> JPServer::GetFileFromDevIndex(int32_t device) const
{
    if (device < 0)
        return {};
    const auto index = static_cast<std::size_t>(device);
    const std::size_t ppdCount = m_pData->m_ppdLocations.size();
    if (index < ppdCount)
        return m_pData->m_ppdLocations[index];
    // PDD locations are numbered on from the PPD ones: with two PPD files and one PDD file, index
    // 2 gives the first PDD file and index 3 an empty name.
    if (index - ppdCount < m_pData->m_pddLocations.size())
        return m_pData->m_pddLocations[index - ppdCount];
    return {};
}

int32_t JPServer::GetValidDevIndex(int32_t device) const
{
    // Gives 0 even when there are no records, so callers that index with the result check for an
    // empty list first.
    return device >= 0 && static_cast<std::size_t>(device) < m_pData->m_devices.size() ? device
                                                                                        : 0;
}

int32_t JPServer::GetJobDevIndex() const
{
    return m_jobs.empty() ? 0 : m_jobs.front()->m_nDeviceIndex;
}

const std::vector<KeyValue>& JPServer::GetServerDefaults(int32_t device) const
{
    if (m_pData->m_devices.empty())
        return NoPairs();
    return m_pData->m_devices[static_cast<std::size_t>(GetValidDevIndex(device))].m_serverDefaults;
}

const std::vector<KeyValue>& JPServer::GetInstallableOptions(int32_t device) const
{
    if (m_pData->m_devices.empty())
        return NoPairs();
    return m_pData->m_devices[static_cast<std::size_t>(GetValidDevIndex(device))]
        .m_installedOptions;
}

void JPServer::UpdateDefaultUnit(int32_t device, const KeyValue& pair)
{
    // An index out of range is ignored here, not mapped to record 0 as in the getters, so a wrong
    // index cannot change another device's defaults.
    if (device < 0 || static_cast<std::size_t>(device) >= m_pData->m_devices.size())
        return;
    for (KeyValue& entry : m_pData->m_devices[static_cast<std::size_t>(device)].m_serverDefaults) {
        if (entry.key == pair.key) {
            // An equal value leaves the generation alone, so a kept model stays usable.
            if (entry.value != pair.value)
                JobsChanged();
            entry.value = pair.value;
            return;
        }
    }
}

CStdStr<wchar_t> JPServer::GetDataSourceName() const
{
    return m_pData->m_server;
}

bool JPServer::IsPreviewSupported() const
{
    return !m_jobData.m_bNoTabs && m_jobData.m_bMMPreviews;
}

bool JPServer::IsBookletMaker30() const
{
    return std::any_of(m_models.begin(), m_models.end(), [](const auto& model) {
        return model != nullptr && model->GetBookletVersion() >= 30;
    });
}

QnControlInfo* JPServer::GetModel(int32_t device) const
{
    return device >= 0 && static_cast<std::size_t>(device) < m_models.size()
               ? m_models[static_cast<std::size_t>(device)].get()
               : nullptr;
}

QnControlInfo* JPServer::StartUISession(int32_t device)
{
    WaitUntilLoaded();
    const auto index = static_cast<std::size_t>(device);
    QnControlInfo* shared = GetModel(device);
    // True when the shared model is taken. If one session works on device 0, a second one for
    // device 0 gets a model of its own. The test for a negative device comes before the indexing
    // because the cast would turn it into a huge index.
    const bool ownModel = device >= 0 && index < m_perSessionModel.size() &&
                          (m_perSessionModel[index] || m_sharedModelInUse[index]);
    if (!ownModel) {
        if (shared != nullptr) {
            m_perSessionModel[index] = false;
            m_sharedModelInUse[index] = true;
        }
        if (shared == GetModel(0))
            m_firstModelAtRest = false;
        return shared;
    }
    // Sessions that shared one model would reset each other's settings when one ends.
    std::unique_ptr<QnControlInfo> model = CreateController(device);
    if (model == nullptr)
        return nullptr;
    // InitInfo prepared the shared models this way; a model built later needs the same server data
    // applied.
    InitController(*model, device);
    if (m_perSessionModel[index] && shared == nullptr)
        m_pData->m_devices.emplace_back();
    m_sessionModels.push_back({device, std::move(model)});
    // The returned pointer stays valid when the vector grows, since only the owning pointers move,
    // not the models.
    return m_sessionModels.back().model.get();
}

void JPServer::EndUISession(QnControlInfo* model, const PreparedModel* prepared, bool untouched)
{
    m_jobsStale = true;
    // Must come before the generation is recorded below. A session that hands back a prepared
    // model changed nothing since, so the count stays and its model can still fit.
    if (prepared == nullptr && !untouched)
        JobsChanged(); // the session may have changed the jobs' flags or settings
    for (std::size_t device = 0; device < m_models.size(); ++device) {
        if (m_models[device].get() != model)
            continue;
        m_perSessionModel[device] = false;
        m_sharedModelInUse[device] = false;
        if (prepared != nullptr) {
            m_kept.model = model;
            m_kept.type = prepared->type;
            m_kept.jobs.clear();
            // Plain pointers are enough: TakeKeptModel compares them and does not follow them.
            for (const std::shared_ptr<JPJob>& job : *prepared->jobs)
                m_kept.jobs.push_back(job.get());
            m_kept.unit = prepared->unit;
            m_kept.generation = m_generation;
            if (device == 0)
                m_firstModelAtRest = false;
            continue;
        }
        // The session did not use the model, so it still holds what an earlier session prepared
        // and resetting it would waste that.
        if (untouched && m_kept.model == model)
            continue;
        // The reset below discards the prepared settings, so the record of them has to go too.
        if (m_kept.model == model)
            m_kept = KeptModel();
        model->ResetControls();
        if (device == 0)
            m_firstModelAtRest = true;
    }
    // A session's own model is not among the shared ones, so the loop above passed it by. Erasing
    // its entry deletes it, and the caller's pointer is dead afterwards.
    auto own =
        std::find_if(m_sessionModels.begin(), m_sessionModels.end(),
                     [model](const SessionModel& owned) { return owned.model.get() == model; });
    if (own != m_sessionModels.end())
        m_sessionModels.erase(own);
}

bool JPServer::IsKeptModel(const QnControlInfo* model, const CStdStr<wchar_t>* unit) const
{
    return model != nullptr && m_kept.model == model && (unit == nullptr || m_kept.unit == *unit);
}

bool JPServer::TakeKeptModel(QnControlInfo* model, JP_UI_TYPE type, const JobList& jobs)
{
    if (model == nullptr || m_kept.model != model)
        return false;
    // Type, generation and the same jobs in the same order must all match. A model kept at
    // generation 7 no longer fits once a changed default has moved the count to 8.
    bool fits = m_kept.type == type && m_kept.generation == m_generation &&
                m_kept.jobs.size() == jobs.size();
    // The size test above, carried in `fits`, keeps the index within the kept list.
    for (std::size_t index = 0; fits && index < jobs.size(); ++index)
        fits = m_kept.jobs[index] == jobs[index].get();
    if (fits)
        m_kept = KeptModel();
    else
        ReleaseKeptModel();
    return fits;
}

void JPServer::ReleaseKeptModel() const
{
    QnControlInfo* model = m_kept.model;
    if (model == nullptr)
        return;
    // The record is cleared before the reset, so the model no longer counts as kept once its
    // settings are gone.
    m_kept = KeptModel();
    model->ResetControls();
    // At rest unless a UI session holds it, which has not prepared it yet.
    if (model == GetModel(0) && (m_sharedModelInUse.empty() || !m_sharedModelInUse.front()))
        m_firstModelAtRest = true;
}

void JPServer::DeleteControllers()
{
    // The kept model is one of the shared models, so it must be released before they are
    // destroyed; afterwards its pointer would lead to a deleted object.
    ReleaseKeptModel();
    JobsChanged();
    m_firstModelAtRest = false;
    m_models.clear();
    m_perSessionModel.clear();
    m_sharedModelInUse.clear();
}

void JPServer::DeleteJobs()
{
    JobsChanged();
    m_jobs.clear();
}

void JPServer::ResetJobs()
{
    DeleteJobs();
    // The kept model may belong to another device, so it is released separately from the reset of
    // the first model below.
    ReleaseKeptModel();
    if (!m_models.empty() && m_models.front() != nullptr) {
        m_models.front()->ResetControls();
        m_firstModelAtRest = true;
    }
}

// --- Server data the host pushes ---

void JPServer::RegisterServerDataCallback()
{
    if (m_pFuncList == nullptr || m_pFuncList->sdmFuncPtrRegisterServerDataCallback == nullptr)
        return;
    m_pFuncList->sdmFuncPtrRegisterServerDataCallback(m_pFuncList->pDataHandle,
                                                      ServerDataCallback,
                                                      const_cast<void*>(m_registryKey));
}

const wchar_t* JPServer::GetPushedServerData() const
{
    return m_pushedServerData.load(std::memory_order_acquire);
}

void JPServer::SetServerData(const wchar_t* text)
{
    // Stores the pointer, not a copy, and replaces an earlier document even if nobody has read it.
    // Release here pairs with acquire in GetPushedServerData, so a reader that sees the pointer
    // also sees the characters written before the push.
    m_pushedServerData.store(text, std::memory_order_release);
}

void JPServer::DeliverServerData(void* key, const wchar_t* text)
{
    ServerRegistry& registry = Registry();
    // Held across the delivery, not just the look-up: the destructor's Unregister needs the same
    // mutex, so the session cannot go away in between.
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto live = registry.servers.find(reinterpret_cast<uintptr_t>(key));
    if (live != registry.servers.end())
        live->second->SetServerData(text);
}
