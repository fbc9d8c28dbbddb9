#pragma once

#include "JPRuntimeTypes.h"

#include "CStdString.h"
#include "KeyValue.h"
#include "QnControlSlots.h"
#include "QnListControls.h"

#include <cstdint>
#include <memory>
#include <vector>

class JPJob;
class QnControlInfo;

// The jobs of one UI session and the moving of their settings between the jobs and the
// session's option model, which holds every job's settings side by side (job i of the model is
// job i here). At the start each job's list is reduced to what the model knows and handed to
// the model, starting from the job's own list or from the server's defaults by UI type, and
// every control is enabled or disabled per job; on OK each job's values are read back. It also
// answers the window's questions about the jobs.
//
// The jobs are shared with the server session, which made them; a job's stored list changes
// only when the session's changes are accepted (SaveJobs). Owned by its UI session; GUI thread
// only.
class JobManager
{
public:
    using JobList = std::vector<std::shared_ptr<JPJob>>;

    // `model` is the session's and outlives this manager.
    JobManager(QnControlInfo* model, JP_UI_TYPE uiType);
    virtual ~JobManager() = default;

    JobManager(const JobManager&) = delete;
    JobManager& operator=(const JobManager&) = delete;

    JP_UI_TYPE GetUIType() const { return m_uiType; }
    void SetUIType(JP_UI_TYPE type) { m_uiType = type; }
    JobList& Jobs() { return m_jobs; }
    const JobList& Jobs() const { return m_jobs; }
    int32_t GetJobCount() const { return static_cast<int32_t>(m_jobs.size()); }

    // --- Jobs ---

    // Null for an index outside the jobs.
    JPJob* GetJob(int32_t index) const;
    // The first job with exactly that id; -1 when none.
    int32_t GetJobIndex(const CStdStr<wchar_t>& id) const;
    CStdStr<wchar_t> GetJobName(int32_t index) const;
    CStdStr<wchar_t> GetJobID(int32_t index) const;
    bool IsJobProcessed(const CStdStr<wchar_t>& id) const;
    bool IsJobPrintable(int32_t index) const;
    bool IsJobLooseleafDisabled(int32_t index) const;
    // At least one job of the enable lists may be printed.
    bool CanJobsPrinted() const;
    // Every listed job is imposed (VDP or split to record); false for an empty list.
    bool GetJobsImposeFlag(const std::vector<int32_t>& jobs) const;
    bool GetJobsVDPFlag(const std::vector<int32_t>& jobs) const;
    // Exactly one job is selected, it may be previewed and it is no booklet job.
    bool IsPreviewSupported() const;
    // A job's document size; for -1 the size the selected jobs share, else empty.
    CStdStr<wchar_t> GetDocumentSize(int32_t index) const;

    // One flag per index of the enable lists (true for an index without a job).
    void GetJobsMixedMediaEnabled(std::vector<bool>& flags) const;
    void GetJobsBookletMakerEnabled(std::vector<bool>& flags) const;
    void GetJobsLooseleafEnabled(std::vector<bool>& flags) const;
    void GetSplitToRecordEnabled(std::vector<bool>& flags) const;
    void GetJobsSchedulePrintEnabled(std::vector<bool>& flags) const;
    void GetJobsNupOptionEnabled(std::vector<bool>& flags) const;
    // The flags of a control with `key`, given whether its flags hold "Impose" and "Admin".
    void GetJobsControlEnabled(const CStdStr<wchar_t>& key, bool impose, bool admin,
                               std::vector<bool>& flags) const;

    // --- Settings into the model ---

    // Hands every job to the model (all selected), then enables the controls per job.
    void SetJobsData(const std::vector<KeyValue>& serverDefaults);
    int32_t SetJobsProperites(const std::vector<KeyValue>& serverDefaults);
    void SetJobPropertiesToUI(JPJob& job, int32_t index,
                              const std::vector<KeyValue>& serverDefaults);
    // The job's list in the window's form, split into settings and mixed media.
    void GetJobUISettings(JPJob* job, std::vector<KeyValue>& settings,
                          std::vector<KeyValue>& mixedMedia,
                          const std::vector<KeyValue>& serverDefaults);
    // The pairs of GetJobUISettings' settings whose keys are among `keywords` (each with its
    // '*'), in the same order, found without converting the job's other pairs; the job's
    // document size stays as it is. Each keyword must be one the model converts alone
    // (QnControlInfo::IsSettingConvertedAlone).
    void GetJobUISettingsOf(const JPJob& job, const std::vector<CStdStr<wchar_t>>& keywords,
                            const std::vector<KeyValue>& serverDefaults,
                            std::vector<KeyValue>& settings);
    // GetJobUISettingsOf's keywords with the server's defaults of them, made once for the
    // look-ups of many jobs. It holds copies: it stays usable, but describes the defaults as
    // they were when it was made.
    class KeywordLookUp;
    std::shared_ptr<const KeywordLookUp>
    MakeKeywordLookUp(const std::vector<CStdStr<wchar_t>>& keywords,
                      const std::vector<KeyValue>& serverDefaults) const;
    // GetJobUISettingsOf over a look-up made by a manager of this UI type.
    void GetJobUISettingsOf(const JPJob& job, const KeywordLookUp& lookUp,
                            std::vector<KeyValue>& settings);
    // The list the model starts from for the UI type: the job's own reduced list, or the
    // server's defaults with the job's values on top.
    void GetJobSettingsFromUIType(JPJob* job, std::vector<KeyValue>& settings,
                                  const std::vector<KeyValue>& serverDefaults);
    // The job's list reduced to the keys the model knows (the job's list stays as it is); sets
    // the job's document size.
    void GetJobSettings(JPJob& job, std::vector<KeyValue>& reduced) const;
    void SetJobsControlsEnabled();

    // --- Settings back from the model ---

    // The job's values as the window holds them, in the stored form.
    void GetJobPropertiesFromUI(int32_t index, std::vector<KeyValue>& settings, bool changedOnly);
    // Every job's list becomes its values in the model.
    void SaveJobs(bool changedOnly);
    // Every job's locked keys or watermarks become the model's; the number of jobs.
    int32_t SaveLocks();
    int32_t SaveWatermarks();

private:
    struct ServerDefaults;
    class KeywordSet;

    template <typename Flag> void GetJobsFlags(std::vector<bool>& flags, Flag flag) const;
    // As the public forms, over defaults indexed once for every job.
    void SetJobPropertiesToUI(JPJob& job, int32_t index, const ServerDefaults& defaults);
    // SetJobPropertiesToUI for the jobs from `first` on, one for each list of `settings` (whose
    // strings' room it reuses): every job's list is made, then the model takes them together.
    void SetJobsPropertiesToUI(int32_t first, std::vector<std::vector<KeyValue>>& settings,
                               std::vector<std::vector<KeyValue>>& mixedMedia,
                               const ServerDefaults& defaults);
    // `resolved`, when given, gets the setting control of each pair of `settings`; `known`
    // holds those of the keys the job's stored list begins with.
    void GetJobUISettings(JPJob* job, std::vector<KeyValue>& settings,
                          std::vector<KeyValue>& mixedMedia, const ServerDefaults& defaults,
                          QnListControls* resolved = nullptr,
                          const QnListControls* known = nullptr);
    void GetJobSettingsFromUIType(JPJob* job, std::vector<KeyValue>& settings,
                                  const ServerDefaults& defaults);
    // Whether the UI type's list starts from the job's own pairs, not from the server's defaults.
    bool StartsFromOwnList() const;
    // The UI type's start from a reduced list; with `only`, for its keywords alone.
    void StartFromUIType(const std::vector<KeyValue>& reduced, std::vector<KeyValue>& settings,
                         const ServerDefaults& defaults, const KeywordSet* only);
    // Hands `put` (key, value) each pair of a job's list whose key the model knows, in its stored
    // form, in the list's order.
    template <typename Put>
    void ForEachKeptPair(const std::vector<KeyValue>& attributes, Put put) const;
    // GetJobSettings' pairs of the keys the model knows, in their stored form.
    void ReduceSettings(const std::vector<KeyValue>& attributes,
                        std::vector<KeyValue>& reduced) const;
    // Mixed-media and imposition lists: a "*QnDuplex" value becomes a valid duplex option.
    void UseValidDuplexOption(std::vector<KeyValue>& settings) const;
    // GetJobPropertiesFromUI's work on the lists the model gave for the job.
    void FinishPropertiesFromUI(std::vector<KeyValue>& settings,
                                std::vector<KeyValue>& mixedMedia) const;

    QnControlInfo* m_pControlInfo; // the session's model; not owned
    JP_UI_TYPE m_uiType;
    std::vector<int32_t> m_jobIndexes; // the jobs the enable lists are built for
    // GetJobSettings' look-ups: the controls of the jobs' keys, and a key with its '*'.
    mutable QnControlSlots m_keySlots;
    mutable CStdStr<wchar_t> m_starred;
    // Lists whose strings' room the next job's lists reuse.
    std::vector<KeyValue> m_reducedList;
    std::vector<KeyValue> m_spareList;
    std::vector<QnListControls> m_listControls; // SetJobsPropertiesToUI's, by list
    JobList m_jobs;
};
