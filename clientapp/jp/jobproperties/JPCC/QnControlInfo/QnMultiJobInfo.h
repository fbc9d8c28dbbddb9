#pragma once

#include "CStdString.h"
#include "KeyValue.h"
#include "QnControlSlots.h"
#include "QnListControls.h"

#include <cstdint>
#include <vector>

class QnControlInfo;
class QnMixedMediaInfo;
class QnSettingControl;

// The jobs of a model side by side: how many the model has created, which of them the user
// picked, and the moving of a whole job's settings in from key/value lists and out into them.
// Each job is an index (0 for the first job created) into every setting control's per-job lists
// and into the mixed-media collection's per-job settings. It also decides which controls count as
// changed for a job and whether a job must be ripped again.
//
// Job settings list (GetJobSettings): one (keyword, setting) per reported setting control in
// keyword order, ("*CustomPageSize", size) right behind "*PageSize" and ("*CustomPrintSize", size)
// right behind "*QnPrintSize", custom sizes and the booklet cover size with '.' as decimal
// separator, and ("*QnMMInUse", "True" or "False") last when the job's mixed media says so.
//
// Owned by the model and used on its thread. It keeps the model's mixed-media feature as it was
// when it was made: a model without mixed media then never gets mixed-media handling here.
class QnMultiJobInfo
{
public:
    explicit QnMultiJobInfo(QnControlInfo* owner);
    virtual ~QnMultiJobInfo();

    QnMultiJobInfo(const QnMultiJobInfo&) = delete;
    QnMultiJobInfo& operator=(const QnMultiJobInfo&) = delete;

    // --- Jobs and selection ---

    // Gives the mixed media and every setting control of the model one more job and counts it.
    int32_t CreateJob() { return CreateJobs(1); }
    // As `count` calls of CreateJob, finding the setting controls once.
    int32_t CreateJobs(int32_t count);
    int32_t GetJobCount() const { return m_nJobs; }
    bool CheckJobIndex(int32_t job) const { return job >= 0 && job < m_nJobs; }
    // The selection is kept as given; an index of a job that does not exist reads as "no such
    // job" wherever it is used.
    void SetSelectedJobs(const std::vector<int32_t>& jobs) { m_selectedJobs = jobs; }
    const std::vector<int32_t>& GetSelectedJobs() const { return m_selectedJobs; }
    // No jobs and no selection (between UI sessions).
    void ResetJobs();

    // --- A job's settings in and out ---

    // Sets each pair as the job's setting (and, `asDefault`, its default); refused pairs do not
    // stop the list. Returns SetJobMixedMediaSettings' result (0 on a device without mixed
    // media); kModelResultFailed, nothing changed, for a job that does not exist.
    // `resolved`, when given, names the control of each pair (as ConvertSettingsToUI found them).
    int32_t SetJobSettings(int32_t job, const std::vector<KeyValue>& settings,
                           const std::vector<KeyValue>& mixedMedia, bool asDefault,
                           const QnListControls* resolved = nullptr);
    // SetJobSettings for the jobs from `firstJob` on, one job for each list of `settings` and of
    // `mixedMedia`. While no job is loaded, the lists are set position by position, each position
    // for all the jobs in a row, so each control's per-job lists are written while in cache; the
    // pairs of a control not set for its job alone follow job by job in their lists' order.
    // With a loaded job (constraints checked), the jobs are set one after the other. A job that
    // does not exist is passed over; the result is the first failure, else 0. `resolved`, when
    // given, holds one entry for each list of `settings`.
    int32_t SetJobsSettings(int32_t firstJob, const std::vector<std::vector<KeyValue>>& settings,
                            const std::vector<std::vector<KeyValue>>& mixedMedia, bool asDefault,
                            const std::vector<QnListControls>* resolved = nullptr);
    // The same for the defaults only.
    int32_t SetJobDefaultSettings(int32_t job, const std::vector<KeyValue>& settings,
                                  const std::vector<KeyValue>& mixedMedia);
    // A device without mixed media has none to store: 0. An empty list changes nothing.
    int32_t SetJobMixedMediaSettings(int32_t job, const std::vector<KeyValue>& mixedMedia,
                                     bool asDefault);
    // Appends the job settings list and the job's mixed media; with `changedOnly`, only controls
    // that count as changed. kModelResultFailed, nothing appended, for a job that does not exist.
    int32_t GetJobSettings(int32_t job, std::vector<KeyValue>& settings,
                           std::vector<KeyValue>& mixedMedia, bool changedOnly);
    // GetJobSettings for the jobs from `firstJob` on, one job for each list of `settings` and of
    // `mixedMedia` (which hold as many). The controls are walked once for all of them, each
    // control's jobs in a row, so the cost per job and control stays flat as the controls grow.
    // A job that does not exist gets nothing and makes the result kModelResultFailed, as do two
    // vectors of different sizes (then nothing is appended). With `overwrite`, the pairs the
    // lists of `settings` hold are written over, their strings' room reused, instead of appended
    // to; a list then holds its job's pairs alone (none for a job that does not exist, every
    // list none for vectors of different sizes).
    int32_t GetJobsSettings(int32_t firstJob, std::vector<std::vector<KeyValue>>& settings,
                            std::vector<std::vector<KeyValue>>& mixedMedia, bool changedOnly,
                            bool overwrite = false);
    int32_t GetJobControlsSettings(int32_t job, std::vector<KeyValue>& settings,
                                   bool changedOnly) const;
    int32_t GetJobControlSetting(const std::wstring& keyword, int32_t job,
                                 std::vector<KeyValue>& settings, bool changedOnly) const;
    // Inserts the custom size pair right behind the first pair of the size keyword: "False" when
    // that pair selects no custom size, else the job's custom size (an empty pair value) or the
    // size string of the size option the pair value names. kModelResultFailed when nothing was
    // inserted.
    int32_t GetCustomSizeSetting(std::vector<KeyValue>& settings, const std::wstring& sizeKeyword,
                                 int32_t job, KeyValue custom) const;
    // Internal controls never count; otherwise every control counts unless `changedOnly`, which
    // asks for a changed setting (or a "ForceSaveBM" control of a booklet job).
    bool IsQualifiedControl(const QnSettingControl& control, int32_t job, bool changedOnly) const;

    // --- Changes ---

    // Appends the keywords of the controls changed for the job, and "*QnMMInUse" when its mixed
    // media changed.
    void ControlsHaveBeencChanged(std::vector<CStdStr<wchar_t>>& keywords, int32_t job) const;
    // Whether a control flagged "Rerip" changed for the job.
    bool JobNeedsRerip(int32_t job) const;

    // --- Mixed media of the selected jobs (kModelResultFailed without mixed media) ---

    int32_t UpdateMixedMediaInUse();
    int32_t ResetMixedMedia();

    // Enables or disables the control for each listed job as its flag says; with `onlyDisable`,
    // jobs whose flag is true are left alone. Returns 0.
    int32_t SetJobsControlEnabled(const std::vector<int32_t>& jobs, const std::wstring& keyword,
                                  const std::vector<bool>& flags, bool onlyDisable);

private:
    // IsQualifiedControl for one control and any job, with what does not depend on the job
    // looked at once.
    class Qualifier
    {
    public:
        Qualifier(const QnMultiJobInfo& jobs, const QnSettingControl& control, bool changedOnly);
        bool Qualifies(int32_t job) const;
        // Whether Qualifies is false for every job; answered without a pass over the jobs.
        bool QualifiesNoJob() const;
        const QnSettingControl& Control() const { return m_control; }

    private:
        const QnMultiJobInfo& m_jobs;
        const QnSettingControl& m_control;
        const bool m_internal;
        const bool m_changedOnly;
        const bool m_forceSave; // a "ForceSaveBM" control, asked for changes only
    };

    // Each setting control of the model, in keyword order.
    template <typename Visit> void ForEachSettingControl(Visit visit) const;
    void AppendJobSetting(const QnSettingControl& control, int32_t job,
                          std::vector<KeyValue>& settings, bool changedOnly) const;
    // The pair goes to settings[written] (over the pair there, if any), and `written` counts it.
    void AppendJobSetting(const Qualifier& qualifier, int32_t job, std::vector<KeyValue>& settings,
                          std::size_t& written) const;
    // What GetJobControlsSettings adds behind the controls' pairs: the custom sizes and the
    // booklet cover size's decimal point.
    void FinishControlsSettings(int32_t job, std::vector<KeyValue>& settings) const;
    // What GetJobSettings adds behind GetJobControlsSettings' list.
    void FinishJobSettings(int32_t job, std::vector<KeyValue>& settings,
                           std::vector<KeyValue>& mixedMedia);
    void SetPageRangeUnknown(int32_t job, bool setting, bool defaultSetting);
    // The setting control of the pair at `position` of a job's list; null when it names none.
    // `resolved` (may be null) is the list's controls, taken while the store is as they were
    // found in.
    QnSettingControl* FindSettingControl(std::size_t position, const KeyValue& pair,
                                         const QnListControls* resolved);
    // The list's resolved controls, or null when they are not given or no longer hold.
    const QnListControls* Resolved(const std::vector<QnListControls>* resolved, std::size_t list,
                                   std::size_t lists) const;
    static void SetJobPair(QnSettingControl& control, int32_t job, const CStdStr<wchar_t>& setting,
                           bool asDefault);
    // SetJobSettings' steps for a job after its pairs.
    int32_t FinishSettingJob(int32_t job, const std::vector<KeyValue>& mixedMedia, bool asDefault);
    // SetJobsSettings' pairs for the jobs at [begin, end) of the lists, position by position;
    // `alone` gets the positions of each job's pairs left to set job by job.
    void SetPositionsTogether(int32_t firstJob, std::size_t begin, std::size_t end,
                              const std::vector<std::vector<KeyValue>>& settings, bool asDefault,
                              const std::vector<QnListControls>* resolved,
                              std::vector<std::vector<std::size_t>>& alone);

    std::vector<int32_t> m_selectedJobs;
    int32_t m_nJobs = 0;
    QnControlInfo* m_pModel;             // not owned: the model owns this object
    QnMixedMediaInfo* m_pMixedMediaInfo; // not owned: the model's feature; null without mixed media
    QnControlSlots m_settingSlots;       // SetJobSettings' keywords
};
