// The settings backup, restore and reset operations of JPUIContainer: they work on the model of
// the session they are given. Every constraint-enforcement switch they turn off is turned back
// on before they return, whichever way they end.
#include "JPUIContainer.h"

#include "EnforcementOff.h"
#include "JPUIBase.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "StrUtl.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr int LockedUIType = 2;

// The pointer is checked by the assert alone, which is gone in builds with NDEBUG, so every caller
// has to pass the id of a session that is still alive.
QnControlInfo& ModelOf(long session)
{
    JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    assert(owner != nullptr && "settings operations need a live UI session");
    return *owner->GetControlInfo();
}

// The model asks for a resolution: a constraint forbids the value, or the preferred printer.
bool IsConflict(long code)
{
    return code == kModelResultConstrained || code == kModelResultBlocked;
}

bool Contains(const std::vector<CStdStr<wchar_t>>& keys, const CStdStr<wchar_t>& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

// --- Backup and restore ---

std::vector<CStdStr<wchar_t>> JPUIContainer::CurrentValues(long session,
                                                           const CStdStr<wchar_t>& key)
{
    // The result follows the order of the selection: with jobs 4 and 7 selected, position 0 holds
    // the value of job 4 and position 1 that of job 7. No job number is stored, so
    // RestoreBackedUpKey can only pair values with jobs by position.
    const QnControlInfo& model = ModelOf(session);
    std::vector<int32_t> jobs;
    model.GetJobSelected(jobs);
    std::vector<CStdStr<wchar_t>> values;
    for (int32_t job : jobs) {
        KeyValue pair(key, L"");
        model.GetJobControlSetting(job, pair);
        values.push_back(pair.value);
    }
    // With no job selected the result still has one entry, the current setting, which
    // RestoreBackedUpKey writes back through its own branch without jobs.
    if (jobs.empty()) {
        CStdStr<wchar_t> value;
        model.GetControlCurrentSetting(key, value);
        values.push_back(value);
    }
    return values;
}

void JPUIContainer::BackupSetting(long session, const CStdStr<wchar_t>& key,
                                  JPSettingsBackup& backup)
{
    // The first backup of a key wins. A later call, made after the user has changed the option,
    // must not replace the earlier value with the changed one.
    if (key.empty() || backup.count(key) != 0)
        return;
    backup.emplace(key, CurrentValues(session, key));
}

void JPUIContainer::BackupSettings(long session, JPSettingsBackup& backup)
{
    // Items of UI type 0 are left out. Two items sharing a key cause no double entry, because
    // BackupSetting skips a key that is already present.
    for (JPUIBase* item : Items()) {
        if (item->GetUIType() != 0)
            BackupSetting(session, item->GetKey().ToStdWstring(), backup);
    }
}

void JPUIContainer::GetBackupKeys(std::vector<CStdStr<wchar_t>>& keys,
                                  const JPSettingsBackup& backup)
{
    // The keys are appended and the vector is not cleared first, so a caller that wants only the
    // backup's keys passes an empty one.
    for (const auto& entry : backup)
        keys.push_back(entry.first);
}

void JPUIContainer::UpdateBackupSettings(const JPSettingsBackup& from, JPSettingsBackup& to)
{
    // std::map::insert keeps an entry the map holds already.
    to.insert(from.begin(), from.end());
}

bool JPUIContainer::RestoreBackedUpKey(long session, const std::vector<int32_t>& jobs,
                                       const CStdStr<wchar_t>& key,
                                       const std::vector<CStdStr<wchar_t>>& values,
                                       const std::function<bool()>& resolve)
{
    QnControlInfo& model = ModelOf(session);
    long code = kModelResultOk;
    // The selection at the time of the restore decides the branch, not the one at backup time. If
    // two values were stored and no job is selected now, only the first is written, as the current
    // setting.
    if (jobs.empty()) {
        if (!values.empty())
            code = model.SetControlSetting(key, values.front());
    } else {
        // A job selected beyond the stored values keeps its value.
        const std::size_t count = std::min(jobs.size(), values.size());
        for (std::size_t i = 0; i < count; ++i)
            code = model.SetJobControlSetting(jobs[i], KeyValue(key, values[i]));
    }
    // The resolver runs only on a conflict, and its answer then becomes the result. With no stored
    // values the code is still kModelResultOk, so nothing is asked and the restore goes on.
    return !IsConflict(code) || resolve();
}

bool JPUIContainer::WriteBackupSettings(long session, const JPSettingsBackup& backup,
                                        const std::function<bool()>& resolve)
{
    QnControlInfo& model = ModelOf(session);
    std::vector<CStdStr<wchar_t>> keys;
    GetBackupKeys(keys, backup);
    bool completed = true;
    {
        // The inner block ends the life of this object before the reload below, so enforcement is
        // back on by then, also when the loop stops early.
        EnforcementOff unenforced(model, keys);
        std::vector<int32_t> jobs;
        model.GetJobSelected(jobs);
        for (const auto& entry : backup) {
            if (!RestoreBackedUpKey(session, jobs, entry.first, entry.second, resolve)) {
                completed = false;
                break;
            }
        }
    }
    // The reload also follows a stopped restore, because the keys before the refused one have
    // already been written to the model.
    model.LoadSelectedJobsControls(keys);
    return completed;
}

bool JPUIContainer::RestoreControlsSettings(long session, const JPSettingsBackup& backup)
{
    // The conflict dialog is opened on this container without registering its items here. A cancel
    // ends the writing, yet the refresh below still covers all backed-up keys.
    const bool completed = WriteBackupSettings(
        session, backup, [&] { return OpenConstraintDlg(session, this, /*attach=*/false); });
    std::vector<CStdStr<wchar_t>> keys;
    GetBackupKeys(keys, backup);
    UpdateControls(session, keys);
    return completed;
}

// --- Defaults ---

void JPUIContainer::RestorePPDDefaults(const std::vector<CStdStr<wchar_t>>& keys)
{
    RestorePPDDefaults(m_nSession, keys);
}

void JPUIContainer::RestorePPDDefaults(long session, const std::vector<CStdStr<wchar_t>>& keys)
{
    QnControlInfo& model = ModelOf(session);
    for (const CStdStr<wchar_t>& key : keys) {
        CStdStr<wchar_t> value;
        model.GetControlPPDDefault(key, value);
        // A length's default is written in its description-file unit; the model holds points.
        model.ConvertSettingToUI(key, value);
        // The default goes in as the current setting, not job by job, and the model's answer is
        // dropped, so a conflict opens no dialog here.
        model.SetControlSetting(key, value);
    }
}

// Opens no dialog itself. The callers pass the returned code to IsConflict and settle a conflict
// in their own way.
long JPUIContainer::RestoreControlDefaultSetting(long session, const CStdStr<wchar_t>& key, int job)
{
    QnControlInfo& model = ModelOf(session);
    KeyValue pair(key, L"");
    model.GetJobControlDefaultSetting(job, pair);
    return model.SetJobControlSetting(job, pair);
}

bool JPUIContainer::RestoreMixedMediaDefaultSettings(long session, int job,
                                                     std::vector<CStdStr<wchar_t>>& changed)
{
    QnControlInfo& model = ModelOf(session);
    const CStdStr<wchar_t> key = model.GetMixedMediaKey();
    KeyValue earlier(key, L"");
    KeyValue preset(key, L"");
    model.GetJobControlSetting(job, earlier);
    model.GetJobControlDefaultSetting(job, preset);
    // Only a default of "True" needs the constraint handling below. Any other value, an empty one
    // included, takes the short way, which asks nothing and cannot be cancelled.
    if (preset.value != L"True") {
        model.RestoreJobDefaultMixedMediaSettings(job);
        return true;
    }

    model.CreateMixedMediaConstraints(job, /*useDefaults=*/true);
    bool restored = true;
    if (IsConflict(RestoreControlDefaultSetting(session, key, job))) {
        std::vector<KeyValue> resolved;
        // The dialog only collects the resolutions, so they are written here. On a cancel the key
        // gets back the value read at the start.
        if (OpenJobConstraintDlg(session, this, job, resolved)) {
            SetJobControlSettings(session, job, resolved);
            for (const KeyValue& pair : resolved)
                changed.push_back(pair.key);
        } else {
            model.SetJobControlSetting(job, earlier);
            restored = false;
        }
    }
    // This call follows both outcomes, so the constraints built from the job's defaults above do
    // not stay in place after a cancel either.
    model.CreateMixedMediaConstraints(-1, /*useDefaults=*/false);
    if (restored)
        model.RestoreJobDefaultMixedMediaSettings(job);
    return restored;
}

bool JPUIContainer::UndoJobReset(long session, int job, const std::vector<KeyValue>& undo)
{
    std::vector<CStdStr<wchar_t>> keys;
    // Enforcement is switched off for just the keys about to be written, so that putting earlier
    // values back does not run into the constraints between them.
    StrUtl::GetStringArray(undo, keys, /*values=*/false);
    EnforcementOff unenforced(ModelOf(session), keys);
    SetJobControlSettings(session, job, undo);
    // The constant result lets RestoreControlDefaultSettings undo and report the cancel in one
    // return statement.
    return false;
}

bool JPUIContainer::RestoreControlDefaultSettings(long session,
                                                  const std::vector<CStdStr<wchar_t>>& keys,
                                                  int job, std::vector<CStdStr<wchar_t>>& changed)
{
    QnControlInfo& model = ModelOf(session);
    const CStdStr<wchar_t> mixedMediaKey = model.GetMixedMediaKey();
    const bool withMixedMedia = !mixedMediaKey.empty() && Contains(keys, mixedMediaKey);
    std::vector<KeyValue> undo;
    std::vector<CStdStr<wchar_t>> switchedOff;
    // Starts without keys and is extended after each resolved conflict. It lives until the method
    // returns, so it covers the mixed media step as well.
    EnforcementOff unenforced(model);

    for (const CStdStr<wchar_t>& key : keys) {
        // Mixed media has its own restore with its own constraints, which runs once the loop has
        // dealt with the other keys.
        if (withMixedMedia && key == mixedMediaKey)
            continue;
        KeyValue earlier(key, L"");
        model.GetJobControlSetting(job, earlier);
        if (!IsConflict(RestoreControlDefaultSetting(session, key, job))) {
            undo.push_back(earlier);
            continue;
        }
        std::vector<KeyValue> resolved;
        if (!OpenJobConstraintDlg(session, this, job, resolved))
            return UndoJobReset(session, job, undo);
        SetJobControlSettings(session, job, resolved);
        if (!mixedMediaKey.empty() && StrUtl::FindKey(resolved, mixedMediaKey.c_str(), false) >= 0)
            model.ResetMixedMedia(job);
        undo.insert(undo.end(), resolved.begin(), resolved.end());
        // The key being reset is taken out, so that it is neither switched off nor reported as
        // changed through its own conflict.
        resolved.erase(std::remove_if(resolved.begin(), resolved.end(),
                                      [&](const KeyValue& pair) { return pair.key == key; }),
                       resolved.end());
        std::vector<CStdStr<wchar_t>> others;
        // Only keys not seen in an earlier round remain. If one conflict resolves X and Y and a
        // later one Y and Z, the second round yields Z alone, and the caller receives X, Y and Z
        // once each.
        for (const KeyValue& pair : resolved) {
            if (!Contains(switchedOff, pair.key) && !Contains(others, pair.key))
                others.push_back(pair.key);
        }
        unenforced.Add(others);
        StrUtl::AppendKeys(others, switchedOff, /*skipPresent=*/true);
        StrUtl::AppendKeys(others, changed, /*skipPresent=*/true);
    }

    // A cancel in this last step also undoes the job's resets from the loop, since the method
    // reports false for the job as a whole.
    if (withMixedMedia && !RestoreMixedMediaDefaultSettings(session, job, changed))
        return UndoJobReset(session, job, undo);
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    // In a session of this UI type a reset covers the lock state too: each key goes back to its
    // default lock, and not only to its default value.
    if (owner->GetUIType() == LockedUIType) {
        for (const CStdStr<wchar_t>& key : keys) {
            bool locked = false;
            model.GetControlDefaultLocked(key, locked);
            model.SetControlLocked(key, locked);
        }
    }
    return true;
}

// The key list is both input and output: on return it also holds the options that resolutions
// changed, so a caller passing update as false can refresh them itself.
void JPUIContainer::ResetJobsControlSettings(long session, std::vector<CStdStr<wchar_t>>& keys,
                                             bool update)
{
    QnControlInfo& model = ModelOf(session);
    std::vector<CStdStr<wchar_t>> changedKeys;
    bool anyReset = false;
    {
        EnforcementOff unenforced(model, keys);
        std::vector<int32_t> jobs;
        model.GetJobSelected(jobs);
        for (int32_t job : jobs) {
            model.SetSelectedJobs({job}); // the constraint checks consider this job alone
            std::vector<CStdStr<wchar_t>> changed;
            // A job whose dialog was cancelled adds no changed keys, and the loop still goes on to
            // the next job.
            if (RestoreControlDefaultSettings(session, keys, job, changed)) {
                StrUtl::AppendKeys(changed, changedKeys, /*skipPresent=*/true);
                anyReset = true;
            }
        }
        // The full selection has to be back before the reload and the refresh, which would
        // otherwise see only the last job.
        model.SetSelectedJobs(jobs);
    }
    if (anyReset) {
        // The list grows only after the loop over the jobs, so each job resets the requested keys
        // and not those a previous job's resolutions touched.
        for (const CStdStr<wchar_t>& key : changedKeys) {
            if (!Contains(keys, key))
                keys.push_back(key);
        }
        model.LoadSelectedJobsControls(keys);
    }
    // The refresh does not depend on a successful reset; after cancels in every job it runs with
    // the keys as they were passed.
    if (update)
        UpdateControls(session, keys);
}

void JPUIContainer::ResetJobsSettings(long session, bool update)
{
    const QnControlInfo& model = ModelOf(session);
    std::vector<CStdStr<wchar_t>> keys;
    GetUIControlKeys(keys, false);
    // The width and height of a custom page are separate keys, so resetting the page size alone
    // would leave them at their old values.
    if (Contains(keys, L"*PageSize")) {
        keys.push_back(model.GetCustomPageSizeWidthKey());
        keys.push_back(model.GetCustomPageSizeHeightKey());
    }
    // An empty key means the model names no page range option, and then no range keys are added.
    const CStdStr<wchar_t> pageRangeKey = model.GetPageRangeKey();
    if (!pageRangeKey.empty() && Contains(keys, pageRangeKey))
        QnControlInfo::GetVDPRangeKeys(keys);
    // Having this key in the list is what makes RestoreControlDefaultSettings run its mixed media
    // step.
    if (HasMixedMediaUI())
        keys.push_back(model.GetMixedMediaKey());
    ResetJobsControlSettings(session, keys, update);
}
