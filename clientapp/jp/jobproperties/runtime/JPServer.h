#pragma once

#include "CJobData.h"
#include "JPRuntimeTypes.h"
#include "JPThread.h"
#include "JobInfo.h"
#include "UITrayInfo.h"

#include "CStdString.h"
#include "KeyValue.h"
#include "QnModelTypes.h"
#include "propdeck.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CSDMData;
class JPCtrlData;
struct LLMasterInfo;
class JPJob;
class JobManager;
class QnControlInfo;

// One print server as the host sees it: the host's callback table, the server's data set read
// through it, one job-option model per device description file, the server's feature flags and
// the host's jobs.
//
// Threads: a loader thread (JPThread), started once by GetData, reads the data and builds the
// models while the busy flag is set, then decodes the shared icons while the bitmaps-loading
// flag is set. Everything else runs on the GUI thread, which touches the data set, the models
// and the feature flags only once the loader is no longer busy: the operations that read them
// wait for that first. The flags are atomics. The destructor stops the loader and waits for it.
// Every wait lets the toolkit process events meanwhile.
class JPServer
{
public:
    using JobList = std::vector<std::shared_ptr<JPJob>>;

    // `controlData` owns the server manager that owns this session and outlives it.
    JPServer(int32_t handle, SDMFuncList* list, JPCtrlData& controlData);
    virtual ~JPServer();

    JPServer(const JPServer&) = delete;
    JPServer& operator=(const JPServer&) = delete;

    // --- Loading (Part of the loader thread) ---

    // Sets the busy flag and starts the loader thread. Runs once; later calls do nothing. Throws
    // when no thread can be started, leaving the session not busy.
    void GetData();
    // The loader's work: read the server data, build and prepare the models. False when the
    // data or the models are not there (the last error then tells which).
    bool InitInfo();
    bool ReadXMLData();
    static bool UpdateServerData(const CStdStr<wchar_t>& text, CSDMData* data);
    bool CreateControlInfo();
    // A new model of device `device`, loaded and initialised; null when its file does not load.
    // The reader's result goes to `readResult` when it is given.
    std::unique_ptr<QnControlInfo> CreateController(int32_t device, int32_t* readResult = nullptr);

    static eLanguage GetLanguageFromLocale(const CStdStr<wchar_t>& locale);
    static CTRL_SCOPE GetControllerScopeFromSDMScope(const CStdStr<wchar_t>& scope);

    // --- Loader state ---

    bool IsBusy() const { return m_busy.load(std::memory_order_acquire); }
    bool IsAborted() const { return m_abort.load(std::memory_order_acquire); }
    bool IsLoadingBitmaps() const { return m_bitmapsLoading.load(std::memory_order_acquire); }
    void SetBitmapsLoading(bool loading);
    // Blocks until the loader is no longer busy (at once when it never ran), letting the toolkit
    // process events meanwhile; a wait longer than `reportAfter` (10 s unless given) is reported
    // once on standard error.
    void WaitUntilLoaded() const;
    void WaitUntilLoaded(std::chrono::milliseconds reportAfter) const;
    int32_t GetLastError() const { return m_lastError.load(std::memory_order_acquire); }
    void SetLastError(int32_t code) { m_lastError.store(code, std::memory_order_release); }

    // --- Devices and models (GUI thread, once loaded) ---

    // Entry `device` of the PPD locations, continuing into the PDD locations; empty for an
    // index beyond both.
    CStdStr<wchar_t> GetFileFromDevIndex(int32_t device) const;
    // `device` when it names a device record, else 0.
    int32_t GetValidDevIndex(int32_t device) const;
    int32_t GetJobDevIndex() const;
    // The device record's server defaults and installed options (record 0 for an index out of
    // range; empty lists without records).
    const std::vector<KeyValue>& GetServerDefaults(int32_t device) const;
    const std::vector<KeyValue>& GetInstallableOptions(int32_t device) const;
    // Sets the value of the device's first default with the pair's key, when there is one.
    void UpdateDefaultUnit(int32_t device, const KeyValue& pair);
    CStdStr<wchar_t> GetDataSourceName() const;
    const CSDMData& GetDataSet() const { return *m_pData; }
    bool IsPreviewSupported() const;
    bool IsBookletMaker30() const;
    std::size_t GetModelCount() const { return m_models.size(); }
    // Outside a UI session, changes to the first model go through this session's operations,
    // which know whether it is at rest.
    QnControlInfo* GetModel(int32_t device) const;

    // The model a new UI session of a device works on: the device's shared model, unless the
    // device's per-session-model flag is set or another UI session works on the shared model;
    // then a model of its own. Null when the server has no model for the device (an index
    // beyond its devices, or a file that does not load).
    QnControlInfo* StartUISession(int32_t device);
    // What a UI session that prepared its model over the jobs and changed nothing since hands
    // back with it.
    struct PreparedModel
    {
        JP_UI_TYPE type;
        const JobList* jobs;
        CStdStr<wchar_t> unit;
    };
    // A UI session gives its model back: a shared model is reset, a model of its own deleted.
    // With `prepared`, the shared model is kept as it is for the next UI session over the same
    // jobs (TakeKeptModel); a session that never used its model (`untouched`) leaves a kept
    // model kept. After a session that may have changed the jobs, the generation moves on. The
    // jobs become stale: the next job added starts a new list.
    void EndUISession(QnControlInfo* model, const PreparedModel* prepared = nullptr,
                      bool untouched = false);

    // --- The model a UI session leaves prepared (GUI thread) ---

    // Moves on at every change of the jobs' settings, the job list, locked keys, watermarks,
    // the server's defaults or data, and the models: a model prepared under another generation
    // is stale.
    uint64_t GetJobsGeneration() const { return m_generation; }
    void JobsChanged() { ++m_generation; }
    // Whether `model` is the kept model (prepared with the unit `*unit`, when given).
    bool IsKeptModel(const QnControlInfo* model, const CStdStr<wchar_t>* unit = nullptr) const;
    // For a UI session of `type` over `jobs` that begins on `model`: true when it is the kept
    // model and holds those jobs of this generation as they are, so that they need not be read
    // into it again. A kept model that does not fit is reset. The model is no longer kept.
    bool TakeKeptModel(QnControlInfo* model, JP_UI_TYPE type, const JobList& jobs);
    // Resets a kept model, before the model is used or changed outside a UI session.
    void ReleaseKeptModel() const;
    // How many times a UI session read the jobs' settings into a model.
    int32_t GetJobsReadIntoModel() const { return m_jobsReadIntoModel; }
    void CountJobsReadIntoModel() { ++m_jobsReadIntoModel; }
    JPCtrlData& ControlData() const { return m_controlData; }

    void DeleteControllers();
    void DeleteJobs();
    void ResetJobs();

    // --- Server features through the callback table (any thread) ---

    bool IsServerFeatureSupported(const wchar_t* feature) const;
    // True, with the value, when the server reports one.
    bool GetServerFeatureValue(const wchar_t* feature, CStdStr<wchar_t>& value) const;
    // The server's feature flags, the server defaults of every model.
    void SetSDMUIData();
    void SetImposeEnabled();
    void SetVDPRangeEnabled();
    // "BOOKLETVERSION" as a number; 0 when the server reports none.
    int32_t GetServerBookletMakerVersion() const;
    // Rebuilds the device's server defaults: the description file's defaults, or the host's
    // (slot 3) for the keys it is asked for; the model's expert colour defaults follow.
    void SetServerDefaults(QnControlInfo& model, int32_t device);
    // Applies the server's feature data to a model; false only when the abort flag stopped it.
    bool InitController(QnControlInfo& model, int32_t device);
    // Replaces the options of each listed control, then attaches the constraints that came
    // with them.
    static void SetDynamicControlsOptions(
        QnControlInfo& model, const std::map<CStdStr<wchar_t>, std::vector<KeyValue>>& options);
    // Puts the media-defined output profile first among the options of its control.
    static void SetMediaDefinedOutputProfile(
        std::map<CStdStr<wchar_t>, std::vector<KeyValue>>& options, const CStdStr<wchar_t>& key,
        const KeyValue& profile);
    void SetTintwellDynamicData(QnControlInfo& model, CSDMData& data, int32_t device) const;
    // The catalog entries with column values whose key/values the model takes.
    static void SetPaperCatalogData(QnControlInfo& model, CSDMData& data);
    // The host's font families (the first of equal names) for tab texts.
    void SetTabFonts();
    const std::map<CStdStr<wchar_t>, std::vector<CStdStr<wchar_t>>>& GetTabFonts() const
    {
        return m_tabFonts;
    }
    static bool UpdateLooseleafNames(QnControlInfo& model,
                                     const std::map<CStdStr<wchar_t>, LLMasterInfo>& masters);
    bool InitLooseleafMasters(QnControlInfo& model) const;
    // The job id of the master whose option of "*QnUseMaster" has that name; empty when none.
    CStdStr<wchar_t> GetLLMasterJobID(const QnControlInfo& model,
                                      const CStdStr<wchar_t>& name) const;
    // Ask the host for fresh masters or expert colour options and apply them.
    bool UpdateLooseleafMasters(QnControlInfo& model) const;
    bool UpdateTintwellOptions(QnControlInfo& model, int32_t device) const;
    // Applies server data the host pushed (after asking it to refresh, slot 18).
    void CheckNewData();
    void SetServerDynamicData(CSDMData& fresh);
    // Applies the data set's catalog, masters, expert colour options and defaults to every live
    // model.
    void UpdateServerDynamicData();
    const CJobData& GetJobData() const { return m_jobData; }
    int32_t GetMaxCopies() const { return m_maxCopies; }

    // --- The host's jobs, locked keys and watermarks (GUI thread) ---

    // Blocks of the module's tagged heap for the host; null when memory runs out. A list's
    // entries start null; the filled forms copy the pairs (with `valuesNull`, only the keys).
    static SDMKeyValueList* GetSDMKeyValueListPtr(int32_t count);
    static SDMKeyValueList* MakeSDMKeyValueList(const std::vector<KeyValue>& pairs,
                                                bool valuesNull);
    static SDMKeyValue* MakeSDMKeyValue(const KeyValue& pair);
    static wchar_t* GetSDMString(const CStdStr<wchar_t>& text);
    static void GetKeyValueSet(const SDMKeyValueList* list, std::vector<KeyValue>& pairs);

    void AddJob(int32_t number, const SDMKeyValueList* list, int32_t* index);
    int32_t GetJobCount() const { return static_cast<int32_t>(m_jobs.size()); }
    JPJob* GetJob(int32_t index) const;
    // A UI session takes the whole job list over; the session's list is empty meanwhile.
    JobList TakeJobs();
    // A UI session hands its jobs back: they come first, followed by the jobs the session does
    // not hold (added meanwhile, or handed back by another session), so none is lost.
    void ReturnJobs(const JobList& jobs);
    void JPGetJobKeyValues(int32_t job, wchar_t** id, SDMKeyValueList** settings) const;
    void JPGetLockedKeys(int32_t job, SDMKeyValueList** keys) const;
    void JPSetLockedKeys(const SDMKeyValueList* keys, int32_t job);
    void JPGetWatermarks(SDMKeyValueList** watermarks) const;
    void JPSetWatermarks(const SDMKeyValueList* watermarks);
    // Whether the pair's value is constrained for the job, in the first model; a model with no
    // selected job is given the job and reset afterwards.
    bool IsKeyValueConstrained(JPUIScope scope, const SDMKeyValue& pair, int32_t job);
    // The first model's custom size limits and parameters, and each page size's dimensions and
    // imageable area in points; each out-parameter may be null.
    bool GetSheetInfo(SDMKeyValueList** sheetInfo, SDMKeyValueList** paperSizes,
                      SDMKeyValueList** imageableAreas) const;

    // Hands the job's id and settings (as JPGetJobKeyValues gives them) to the host's save
    // service and, with `print`, to its print service.
    void SavePrintJob(int32_t job, bool print) const;

    // --- The host's server services (GUI thread); a missing slot gives the stated answer ---

    // "L" for a name ending in "13"; else by the last character: '6' "C", '7' "M", '8' "Y",
    // anything else "K".
    static CStdStr<wchar_t> GetTonerColor(const CStdStr<wchar_t>& name);
    // The level, or -1 when the host does not know it (`known` 0).
    static int32_t GetLevel(int32_t level, int32_t known);
    // One colour letter and one level per toner; false without a list.
    bool GetTonerInfo(CStdStr<wchar_t>& colours, std::vector<int32_t>& levels) const;
    bool GetPaperTrayInfo(std::vector<UITrayInfo>& trays) const;
    // 0 without the slot.
    int32_t GetJobThumnailCount(const CStdStr<wchar_t>& jobID) const;
    // Has the host write the page's PNG thumbnail to the file; true when it did.
    bool GetJobPageBitmap(const CStdStr<wchar_t>& jobID, int32_t page,
                          const CStdStr<wchar_t>& filePath, int32_t& value) const;
    bool GetServerInfo(JPSERVERINFO kind, CStdStr<wchar_t>& info) const;
    // 0 with the profile's name, else kModelResultFailed.
    int32_t GetDeviceLinkProfile(uint32_t device, const KeyValue& source,
                                 const KeyValue& destination, CStdStr<wchar_t>& profile) const;
    bool IsLocalHost() const;

    // --- The first model, for the host (through the control data) ---

    // (keyword, display name) of every control; false without one.
    bool GetControlList(SDMKeyValueList** list) const;
    // The control's display name, options and description-file default; false for a key the
    // model does not know. Each out-parameter may be null.
    bool GetControlInfo(const wchar_t* key, wchar_t** name, SDMKeyValueList** options,
                        SDMKeyValue** defaultOption) const;

    // --- Server data the host pushes ---

    // Registers ServerDataCallback in the table's slot 16 for this session.
    void RegisterServerDataCallback();
    // The latest document the host pushed (the host's text), or null.
    const wchar_t* GetPushedServerData() const;
    void SetServerData(const wchar_t* text);
    // Hands a pushed document to the live session registered under `key` (the user data of
    // the callback); a key of a session that ended is ignored.
    static void DeliverServerData(void* key, const wchar_t* text);

    int32_t GetHandle() const { return m_handle; }
    SDMFuncList* GetFuncList() const { return m_pFuncList; }

private:
    friend class JPThread;

    void ReleaseHostBlock(void* block) const;
    // IsKeyValueConstrained for a job the first model holds no entry of, which it leaves reset:
    // the settings of the controls the asked option's constraints name, converted alone where
    // the model allows it (the model reset only when it was not at rest), else the job's whole
    // list.
    bool IsConstrainedForNewJob(QnControlInfo& model, JP_UI_TYPE type, JPJob& job,
                                const KeyValue& asked);
    // The look-up of the first device's server defaults of the keywords, for jobs of that UI
    // type: the last one made, while the keywords, the UI type and the generation are the same.
    struct AskedLookUp;
    const AskedLookUp& LookUpOf(const std::vector<CStdStr<wchar_t>>& keywords,
                                const JobManager& jobs);
    // Reads a document the host handed out into a fresh data set; false when it does not read.
    static bool ReadFreshData(const wchar_t* text, CSDMData& fresh);
    // The loader's steps around InitInfo, run on its thread.
    void RunLoader();
    void FinishLoading();
    void UpdateModelDynamicData(QnControlInfo& model, int32_t device);
    void WaitForLoader();
    // Lets the toolkit process events until `done` holds (read under m_loaderMutex).
    template <typename Done>
    void YieldUntil(Done done, std::chrono::milliseconds reportAfter) const;

    std::unique_ptr<CSDMData> m_pData;
    SDMFuncList* m_pFuncList; // the host's; may be null
    int32_t m_handle;
    JPCtrlData& m_controlData;
    std::vector<std::unique_ptr<QnControlInfo>> m_models; // shared models, by device index
    std::vector<bool> m_perSessionModel;                  // per device index
    std::vector<bool> m_sharedModelInUse;                 // per device index
    // The first model is as ResetControls leaves it: reset since the last change. A change to
    // it outside a UI session clears the flag.
    mutable bool m_firstModelAtRest = false; // ReleaseKeptModel (const) may reset it
    // A model that one UI session has for itself, and its device.
    struct SessionModel
    {
        int32_t device;
        std::unique_ptr<QnControlInfo> model;
    };
    std::vector<SessionModel> m_sessionModels;
    // The shared model a UI session left prepared over its jobs, while no one has used it since.
    struct KeptModel
    {
        QnControlInfo* model = nullptr;
        JP_UI_TYPE type{};
        std::vector<const JPJob*> jobs;
        CStdStr<wchar_t> unit;
        uint64_t generation = 0;
    };
    mutable KeptModel m_kept;
    std::shared_ptr<const AskedLookUp> m_askedLookUp;
    uint64_t m_generation = 0;
    int32_t m_jobsReadIntoModel = 0;
    std::atomic<const wchar_t*> m_pushedServerData{nullptr};
    std::atomic<bool> m_bitmapsLoading{false};
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_abort{false};
    std::atomic<int32_t> m_lastError{0};
    eLanguage m_language = LanguageDefault;
    CTRL_SCOPE m_scope = ScopeOther;
    CJobData m_jobData;
    int32_t m_maxCopies = 9999;
    JobInfo m_jobInfo;
    JobList m_jobs;
    bool m_jobsStale = false;
    std::map<CStdStr<wchar_t>, std::vector<CStdStr<wchar_t>>> m_tabFonts; // family -> fonts
    const void* m_registryKey; // the user data of this session's server-data callback

    mutable std::mutex m_loaderMutex;
    mutable std::condition_variable m_loaderChanged; // busy cleared, or the loader ended
    bool m_loaderRunning = false;                    // guarded by m_loaderMutex
    JPThread m_loader;                               // last: starts after what it uses
};
