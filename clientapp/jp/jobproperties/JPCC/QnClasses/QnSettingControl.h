#pragma once

#include "QnControl.h"
#include "QnJobValues.h"

// A control that holds a setting: the description file's default option, the lock flags, the
// option icons, and one setting, one default setting and one enabled bit per job of the model.
// It defines the virtual protocol through which QnControlInfo reads and writes settings; option,
// page-range, value and note controls override parts of it.
//
// Jobs are indexes into the per-job lists; -1 stands for the current setting shown to the user.
// An index outside the lists is "no such job" (kModelResultFailed) everywhere.
class QnSettingControl : public QnControl
{
public:
    QnSettingControl(QnControlInfo* owner, const CStdStr<wchar_t>& groupKeyword,
                     const KeyValue& keywordAndName, CTRL_UITYPE uiType,
                     const CStdStr<wchar_t>& flags);

    // QnControl::Reset, then every per-job list emptied and both locks cleared.
    void Reset() override;
    // Enabled for the current setting (the disabling conditions), and the enabled field.
    bool Enabled() const override;

    virtual int32_t GetDefaultSetting(CStdStr<wchar_t>& setting) const;
    virtual int32_t SetDefaultSetting(const CStdStr<wchar_t>& setting);
    virtual int32_t GetOptionName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) const;
    virtual int32_t GetOptionKey(const CStdStr<wchar_t>& name, CStdStr<wchar_t>& key) const;
    virtual int32_t SetCurrentOption(const CStdStr<wchar_t>& setting);
    virtual int32_t GetCurrentOption(CStdStr<wchar_t>& setting) const;
    // The current option, then the setting of every selected job (QnControlInfo::GetJobSelected),
    // in order, with the constraints checked for the first job only; a refusal is returned and
    // the jobs before it keep the new value.
    virtual int32_t SetSetting(const CStdStr<wchar_t>& setting);
    // The jobs' common setting; kUnknownSetting when they differ; the current option for none.
    virtual CStdStr<wchar_t> GetMultipleJobsSetting(const std::vector<int32_t>& jobs) const;
    // 0, or kModelResultConstrained / kModelResultBlocked when a constraint forbids the setting.
    virtual int32_t HandleConstraints(const CStdStr<wchar_t>& setting);
    virtual int32_t GetJobEnabled(int32_t job, bool& enabled) const;
    virtual int32_t SetJobSetting(int32_t job, const CStdStr<wchar_t>& setting);
    virtual int32_t SetJobDefaultSetting(int32_t job, const CStdStr<wchar_t>& setting);
    // SetJobSetting, then SetJobDefaultSetting, with the one setting (their results are not
    // looked at): the default shares the entry the setting took.
    virtual void SetJobSettingAndDefault(int32_t job, const CStdStr<wchar_t>& setting);
    // Whether SetJobSetting and SetJobDefaultSetting, while no job is loaded (no constraint is
    // checked), change nothing but the job's own entries, so jobs may be set in any order.
    virtual bool IsSetForJobAlone() const { return true; }
    virtual bool IsSameSetting(const CStdStr<wchar_t>& first, const CStdStr<wchar_t>& second) const;
    // Whether IsSameSetting is the equality of the texts.
    virtual bool IsSameSettingSameText() const { return true; }
    // Writes the normalised form of `setting` to `stored`; may leave it untouched.
    void SetValidSetting(const CStdStr<wchar_t>& setting, CStdStr<wchar_t>& stored) const;
    // The normalised form of `setting`: `setting` itself or `scratch` holding it; null when the
    // stored setting is to stay.
    virtual const CStdStr<wchar_t>* ValidSetting(const CStdStr<wchar_t>& setting,
                                                 CStdStr<wchar_t>& scratch) const;
    virtual int32_t IsValidValue(const CStdStr<wchar_t>& setting) const;
    // Outside (host) form of a value to and from the form the controls use.
    virtual int32_t ConvertFromUI(CStdStr<wchar_t>& setting) const;
    virtual int32_t ConvertToUI(CStdStr<wchar_t>& setting) const;
    // Whether ConvertToUI may change a setting (false: it leaves every setting as it is).
    virtual bool IsConvertedToUI() const { return false; }

    // Per-job lists: one entry more per created job, later jobs move down when one is deleted.
    int32_t CreateJob();
    // As `count` calls of CreateJob.
    int32_t CreateJobs(int32_t count);
    int32_t DeleteJob(int32_t job);
    bool CheckJob(int32_t job) const;
    int32_t GetJobCount() const { return static_cast<int32_t>(m_jobValues.Size()); }
    // The job's bit is set only while the control itself is enabled.
    int32_t SetJobEnabled(int32_t job, bool enabled);
    // SetJobEnabled for each job with its flag (the shorter list decides how many); with
    // `onlyDisable`, jobs whose flag is true are left alone. Whether the control itself is enabled
    // is asked once.
    void SetJobsEnabled(const std::vector<int32_t>& jobs, const std::vector<bool>& flags,
                        bool onlyDisable);
    int32_t GetJobSetting(int32_t job, CStdStr<wchar_t>& setting) const;
    // The job's setting; null for no such job. Valid until the job's settings change.
    const CStdStr<wchar_t>* FindJobSetting(int32_t job) const
    {
        return CheckJob(job) ? &m_jobValues[static_cast<std::size_t>(job)] : nullptr;
    }
    int32_t GetJobDefaultSetting(int32_t job, CStdStr<wchar_t>& setting) const;
    // False only when HasBeenChanged is false for every job; answered without a pass over the
    // jobs.
    bool MayHaveChangedForSomeJob() const;
    // Whether the job's setting differs from its default; never for kUnknownSetting.
    int32_t HasBeenChanged(int32_t job, bool& changed) const;
    // Current option = the jobs' common setting; enabled = all listed jobs enabled.
    int32_t LoadMultipleJobs(const std::vector<int32_t>& jobs);
    // False when a disabling condition holds for the job (-1: the current settings).
    bool Enabled(int32_t job) const;
    // Whether every listed job's bit is set; jobs that do not exist are passed over, and a list
    // without any existing job gives Enabled().
    bool GetMultipleJobsEnabled(const std::vector<int32_t>& jobs) const;
    // Whether the setting is one job's setting or, failing that, one job's default.
    bool IsJobOption(const CStdStr<wchar_t>& setting) const;

    // The description file's default option: (key, display name).
    int32_t GetPPDDefault(KeyValue& keyAndName) const;
    int32_t GetPPDDefaultKey(CStdStr<wchar_t>& key) const;
    int32_t SetPPDDefault(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& name);

    // The first icon whose key is the option key or "*", else the first icon; failure without
    // icons.
    int32_t GetOptionIconId(const CStdStr<wchar_t>& optionKey, int32_t& iconId) const;
    bool HasIcons() const { return !m_optionIcons.empty(); }

    bool IsLocked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }
    bool IsDefaultLocked() const { return m_defaultLocked; }
    void SetDefaultLocked(bool locked) { m_defaultLocked = locked; }

    // (control keyword, option key) pairs; the control is disabled while one of them holds. An
    // empty option key holds for any setting but "None" and "False".
    void AddDisablingCondition(const KeyValue& condition)
    {
        m_disablingConditions.push_back(condition);
    }
    const std::vector<KeyValue>& GetDisablingConditions() const { return m_disablingConditions; }
    // Key/value pairs the model hands out with the control after a change.
    void AddUpdateKeyValue(const KeyValue& pair) { m_updateKeyValues.push_back(pair); }
    const std::vector<KeyValue>& GetUpdateKeyValues() const { return m_updateKeyValues; }

    // Counts the changes of the per-job settings (and, in derived classes, of what stands in for
    // them), so what was read from them can be known to be current.
    uint64_t GetSettingsVersion() const { return m_settingsVersion; }

protected:
    void SettingsChanged() { ++m_settingsVersion; }
    // The job's setting without a constraint check.
    int32_t StoreJobSetting(int32_t job, const CStdStr<wchar_t>& setting);

private:
    bool ConditionHolds(const KeyValue& condition, int32_t job) const;
    // Whether the job's setting is the same setting as its default (IsSameSetting).
    bool IsJobSettingItsDefault(std::size_t job) const;

    bool m_locked = false;
    bool m_defaultLocked = false;
    std::vector<ICON_INFO> m_optionIcons; // copied from the model's icon table at construction
    std::vector<bool> m_jobEnabled;
    CStdStr<wchar_t> m_ppdDefaultKey;
    CStdStr<wchar_t> m_ppdDefaultName;
    QnJobValues m_jobValues; // each job's setting and default setting
    CStdStr<wchar_t> m_validScratch; // room for a normalised setting on its way in
    std::vector<KeyValue> m_disablingConditions;
    std::vector<KeyValue> m_updateKeyValues;
    uint64_t m_settingsVersion = 0;
};
