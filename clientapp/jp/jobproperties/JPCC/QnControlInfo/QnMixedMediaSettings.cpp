/*
 * Keeps the mixed-media settings of the window and of the loaded jobs, and routes each read or
 * change to the right set by job number. The constructor gathers option keys from the model's
 * controls, builds one prototype setting per enabled kind from them, and starts the current,
 * default and backup settings from those prototypes; CreateJob does the same for each job. Reads
 * resolve a job number through PickSettings. Most changes go through ApplyToSettings, which for
 * CurrentJob runs the same change on the selected jobs and then on the current settings. Updating
 * and deleting a single setting follow that order too, but match the setting in each job by
 * content.
 */
#include "QnMixedMediaSettings.h"

#include "QnControlInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"
#include "StrUtl.h"

#include <memory>

namespace {

const wchar_t* const PageSizeKey = L"*PageSize";
const wchar_t* const PrintSizeKey = L"*QnPrintSize";
const wchar_t* const CustomPrintSizeKey = L"*CustomPrintSize";
const wchar_t* const PaperCatalogKey = L"*QnPCMID";
const wchar_t* const CoverKey = L"*QnMMCover";

// The job's entry of a per-job list, or `current` for -1; null for a number that names no job.
template <typename Data, typename JobList>
Data* PickSettings(JobList& jobs, Data& current, int32_t job)
{
    // Tested before the range check, because CurrentJob is negative and would be refused there.
    if (job == QnMixedMediaSettings::CurrentJob)
        return &current;
    // With two jobs loaded, 0 and 1 pass, while 2 and -2 both give null.
    if (job < 0 || static_cast<size_t>(job) >= jobs.size())
        return nullptr;
    return &jobs[static_cast<size_t>(job)];
}

bool HasContent(const MMSettingData* data)
{
    // Stored cover and tab-set properties do not count as content; just a listed setting or a
    // chapter text does.
    return data != nullptr && (!data->GetSettingList().empty() || !data->GetChapters().empty());
}

} // namespace

// The model pointer is dereferenced at once, so the owner must already have its model. The owner's
// flags at this moment decide which keys and prototypes exist; m_owner is set last and serves the
// later flag queries.
QnMixedMediaSettings::QnMixedMediaSettings(const QnMixedMediaInfo& owner)
    : QnMixedMediaSettings(*owner.GetModel(), owner.IsCoverPagesEnabled(), owner.IsTabsEnabled())
{
    m_owner = &owner;
}

// The order of the steps matters: key lists first, then the prototypes built from those lists,
// then the settings that start from the prototypes. The model is kept as a plain pointer and must
// outlive this object.
QnMixedMediaSettings::QnMixedMediaSettings(QnControlInfo& model, bool coverPagesEnabled,
                                           bool tabsEnabled)
    : m_model(&model), m_coverPagesEnabled(coverPagesEnabled), m_tabsEnabled(tabsEnabled)
{
    AddControls(m_pageRangeKeys, L"MixedMedia");
    // Blank inserts and tab sets both take the MMInsertion controls, then add those of their own
    // flag. AddControls appends, so the second call extends the list and does not replace it.
    AddControls(m_blankInsertKeys, L"MMInsertion");
    AddControls(m_blankInsertKeys, L"MMBlank");
    if (coverPagesEnabled)
        AddControls(m_coverKeys, L"MMCover");
    if (tabsEnabled) {
        AddControls(m_tabSetKeys, L"MMInsertion");
        AddControls(m_tabSetKeys, L"MMTab");
        // The keys of a tab come from its initial properties, not from control flags, so the two
        // cannot drift apart. Just the keys are kept; the values, including the tab number, are
        // thrown away here.
        std::vector<KeyValue> tabProperties;
        GetTabPageInitSettings(tabProperties);
        for (const KeyValue& pair : tabProperties)
            m_tabKeys.push_back(pair.key);
    }

    // A paper-catalog entry may be chosen per setting unless the device keeps the catalog out of
    // mixed media.
    if (model.GetPaperCatalogInfo() != nullptr && !model.IsControlHidden(PaperCatalogKey) &&
        model.GetScopedAttrValueString(L"QnPaperCatalog", L"NoMixedMedia").empty()) {
        // m_tabKeys is left out, so a single tab carries no catalog entry while its tab set does.
        // The cover and tab-set lists get the key even when covers or tabs are off, and then hold
        // nothing else.
        for (auto* keys : {&m_coverKeys, &m_pageRangeKeys, &m_blankInsertKeys, &m_tabSetKeys})
            keys->push_back(PaperCatalogKey);
    }

    // Must come after the last change to the key lists, since the prototypes are built by walking
    // them, and before the Init calls, which take the finished list.
    CreateInitialSettings(coverPagesEnabled, tabsEnabled);
    m_currentSettings.Init(m_initSettings);
    m_defaultSettings.Init(m_initSettings);
    m_backupSettings.Init(m_initSettings);
}

// Builds one prototype for each enabled kind, in the order front cover, back cover, page range,
// blank insert, tab set, tab. With covers and tabs both off, two remain: page range and blank
// insert.
void QnMixedMediaSettings::CreateInitialSettings(bool coverPagesEnabled, bool tabsEnabled)
{
    std::vector<enumMMSettingType> types;
    if (coverPagesEnabled)
        types.insert(types.end(), {MMSettingFrontCover, MMSettingBackCover});
    types.insert(types.end(), {MMSettingPageRange, MMSettingBlankInsert});
    if (tabsEnabled)
        types.insert(types.end(), {MMSettingTabSet, MMSettingTab});

    auto prototypes = std::make_shared<std::vector<QnMMSetting>>();
    for (enumMMSettingType type : types) {
        std::vector<KeyValue> properties;
        GetInitSettings(type, properties);
        prototypes->emplace_back(type, std::move(properties), CStdStr<wchar_t>(), false);
    }
    // Stored once complete. CreateJob passes this same list to each new job, so later jobs start
    // from the values computed at construction.
    m_initSettings = std::move(prototypes);
}

bool QnMixedMediaSettings::CoverPagesEnabled() const
{
    // With an owner the flag is asked for on each call, because the copy taken at construction may
    // be out of date by then. The copy answers just for a collection without an owner.
    return m_owner != nullptr ? m_owner->IsCoverPagesEnabled() : m_coverPagesEnabled;
}

bool QnMixedMediaSettings::TabsEnabled() const
{
    return m_owner != nullptr ? m_owner->IsTabsEnabled() : m_tabsEnabled;
}

// --- Jobs ---

const MMSettingData* QnMixedMediaSettings::JobData(int32_t job) const
{
    return PickSettings(m_jobSettings, m_currentSettings, job);
}

MMSettingData* QnMixedMediaSettings::JobData(int32_t job)
{
    return PickSettings(m_jobSettings, m_currentSettings, job);
}

const MMSettingData* QnMixedMediaSettings::JobDefaultData(int32_t job) const
{
    return PickSettings(m_jobDefaultSettings, m_defaultSettings, job);
}

MMSettingData* QnMixedMediaSettings::JobDefaultData(int32_t job)
{
    return PickSettings(m_jobDefaultSettings, m_defaultSettings, job);
}

// Drops selected numbers that have no entry here, so callers can index the job lists without a
// check of their own. With three jobs and a selection of 2, 5, 0 the result is 2, 0. An empty
// result is normal and means that a change for CurrentJob reaches the current settings alone.
std::vector<int32_t> QnMixedMediaSettings::SelectedJobs() const
{
    std::vector<int32_t> selected;
    m_model->GetJobSelected(selected);
    std::vector<int32_t> existing;
    for (int32_t job : selected) {
        if (job >= 0 && static_cast<size_t>(job) < m_jobSettings.size())
            existing.push_back(job);
    }
    return existing;
}

// The change may run several times, so it must not use up what it captures: with jobs 0 and 2
// selected, CurrentJob runs it three times. A change for a numbered job leaves the current
// settings as they are.
template <typename Change> int32_t QnMixedMediaSettings::ApplyToSettings(int32_t job, Change change)
{
    if (job != CurrentJob) {
        MMSettingData* data = JobData(job);
        return data != nullptr ? change(*data) : kModelResultFailed;
    }
    for (int32_t selected : SelectedJobs())
        (void)change(m_jobSettings[static_cast<size_t>(selected)]);
    return change(m_currentSettings);
}

// Both lists grow together, so one index names the same job in each; SetDefaultSettings relies on
// this when it checks a number against one list and indexes the other.
int32_t QnMixedMediaSettings::CreateJob()
{
    m_jobSettings.emplace_back().Init(m_initSettings);
    m_jobDefaultSettings.emplace_back().Init(m_initSettings);
    return kModelResultOk;
}

// Clears both lists together to keep their lengths equal. Pointers handed out earlier for jobs are
// invalid afterwards.
void QnMixedMediaSettings::DeleteMultiJobSettings()
{
    m_jobSettings.clear();
    m_jobDefaultSettings.clear();
}

void QnMixedMediaSettings::Reset()
{
    DeleteMultiJobSettings();
    m_currentSettings.Reset();
    m_defaultSettings.Reset();
    m_backupSettings.Reset();
}

void QnMixedMediaSettings::ResetMixedMedia(int32_t job)
{
    if (MMSettingData* data = JobData(job))
        data->Reset();
}

// --- Whole settings of one job ---

int32_t QnMixedMediaSettings::GetSettings(std::vector<KeyValue>& settings, int32_t job) const
{
    const MMSettingData* data = JobData(job);
    return data != nullptr ? data->GetSettings(settings) : kModelResultFailed;
}

// For CurrentJob this writes the current settings alone, as JobData resolves the number to them;
// the selected jobs are not touched, unlike in the setters built on ApplyToSettings.
int32_t QnMixedMediaSettings::SetSettings(const std::vector<KeyValue>& settings, int32_t job)
{
    MMSettingData* data = JobData(job);
    return data != nullptr ? data->SetSettings(settings) : kModelResultFailed;
}

int32_t QnMixedMediaSettings::SetDefaultSettings(const std::vector<KeyValue>& settings, int32_t job)
{
    // The split between one job and the selected jobs is written out here because ApplyToSettings
    // works on the settings lists, not on the default ones.
    if (job != CurrentJob) {
        MMSettingData* data = JobDefaultData(job);
        return data != nullptr ? data->SetSettings(settings) : kModelResultFailed;
    }
    for (int32_t selected : SelectedJobs())
        (void)m_jobDefaultSettings[static_cast<size_t>(selected)].SetSettings(settings);
    return m_defaultSettings.SetSettings(settings);
}

void QnMixedMediaSettings::RestoreDefaultSettings(int32_t job)
{
    // Without this return, JobData would resolve CurrentJob to the current settings and the copy
    // below would overwrite them with their defaults.
    if (job == CurrentJob)
        return;
    MMSettingData* data = JobData(job);
    const MMSettingData* defaults = JobDefaultData(job);
    if (data != nullptr && defaults != nullptr)
        data->CopySettings(*defaults);
}

// A number that names no job counts as unchanged.
bool QnMixedMediaSettings::HasBeenChanged(int32_t job) const
{
    const MMSettingData* data = JobData(job);
    const MMSettingData* defaults = JobDefaultData(job);
    return data != nullptr && defaults != nullptr && !data->IsSame(*defaults);
}

bool QnMixedMediaSettings::HasSettings(int32_t job) const
{
    return HasContent(JobData(job));
}

bool QnMixedMediaSettings::HasDefaultSettings(int32_t job) const
{
    return HasContent(JobDefaultData(job));
}

int32_t QnMixedMediaSettings::ApplyJobTemplate(const MMSettingData& templateSettings, int32_t job)
{
    return ApplyToSettings(job, [&templateSettings](MMSettingData& data) {
        return data.ApplyJobTemplate(templateSettings);
    });
}

// Saves the current settings alone, not those of the selected jobs. Until this is called, the
// backup holds the initial state from the constructor or Reset.
void QnMixedMediaSettings::BackupSettings()
{
    m_backupSettings.Copy(m_currentSettings);
}

// For CurrentJob each selected job receives the same backup, and so does the current side. The
// backup is kept, so it can be restored again.
void QnMixedMediaSettings::RestoreSettings(int32_t job)
{
    (void)ApplyToSettings(job, [this](MMSettingData& data) {
        data.Copy(m_backupSettings);
        return kModelResultOk;
    });
}

// A job's pointer leads into the vector's storage: use it at once and do not keep it across
// CreateJob, DeleteMultiJobSettings or Reset. Changes made through it reach that one set and are
// not passed on to the selected jobs.
MMSettingData* QnMixedMediaSettings::GetSettingData(int32_t job)
{
    return JobData(job);
}

const MMSettingData* QnMixedMediaSettings::GetSettingData(int32_t job) const
{
    return JobData(job);
}

MMSettingData* QnMixedMediaSettings::GetDefaultSettingData(int32_t job)
{
    return JobDefaultData(job);
}

const MMSettingData* QnMixedMediaSettings::GetDefaultSettingData(int32_t job) const
{
    return JobDefaultData(job);
}

// --- Single settings ---

int32_t QnMixedMediaSettings::AddSetting(enumMMSettingType type,
                                         const std::vector<KeyValue>& properties,
                                         const CStdStr<wchar_t>& range, bool before)
{
    return AddSettingToData(type, properties, range, before, CurrentJob);
}

int32_t QnMixedMediaSettings::AddSettingToData(enumMMSettingType type,
                                               const std::vector<KeyValue>& properties,
                                               const CStdStr<wchar_t>& range, bool before,
                                               int32_t job)
{
    // Capturing by reference is fine because the change runs before this call returns. Each list
    // places the new setting itself, so its index may differ from job to job.
    return ApplyToSettings(
        job, [&](MMSettingData& data) { return data.AddSetting(type, properties, range, before); });
}

int32_t QnMixedMediaSettings::UpdateSetting(int32_t index, const std::vector<KeyValue>& properties,
                                            const CStdStr<wchar_t>& range, bool before, int32_t job)
{
    if (job != CurrentJob) {
        MMSettingData* data = JobData(job);
        return data != nullptr ? data->UpdateSetting(index, properties, range, before)
                               : kModelResultFailed;
    }
    // An index without a current setting skips the jobs altogether; the call at the end then
    // supplies the result.
    if (const QnMMSetting* edited = m_currentSettings.GetSetting(index)) {
        // The jobs are searched for the setting as it was before the edit. That is why the current
        // settings are updated last: once changed, the setting would no longer match the jobs'
        // copies.
        const QnMMSetting target = *edited;
        for (int32_t selected : SelectedJobs()) {
            MMSettingData& data = m_jobSettings[static_cast<size_t>(selected)];
            // Indexes are not shared between lists: the setting at 0 in the current list may sit
            // at 2 in a job. A job with no equal setting is left alone.
            const int32_t match = data.GetSettingIndex(&target);
            if (match >= 0)
                (void)data.UpdateSetting(match, properties, range, before);
        }
    }
    return m_currentSettings.UpdateSetting(index, properties, range, before);
}

void QnMixedMediaSettings::DeleteSetting(int32_t index, int32_t job)
{
    if (job != CurrentJob) {
        if (MMSettingData* data = JobData(job))
            data->DeleteSetting(index);
        return;
    }
    const QnMMSetting* deleted = m_currentSettings.GetSetting(index);
    // Leaving here keeps the jobs untouched when the index names no current setting.
    if (deleted == nullptr)
        return;
    for (int32_t selected : SelectedJobs()) {
        MMSettingData& data = m_jobSettings[static_cast<size_t>(selected)];
        const int32_t match = data.GetSettingIndex(deleted);
        if (match >= 0)
            data.DeleteSetting(match);
    }
    // Must stay last: `deleted` points into the current list and is compared with each job's
    // settings in the loop above.
    m_currentSettings.DeleteSetting(index);
}

bool QnMixedMediaSettings::GetSetting(int32_t index, enumMMSettingType& type,
                                      std::vector<KeyValue>& properties, CStdStr<wchar_t>& range,
                                      bool& before, int32_t job) const
{
    const MMSettingData* data = JobData(job);
    // The inner call answers with a number, negative when there is no such setting, which is
    // turned into a plain yes or no here.
    return data != nullptr && data->GetSetting(index, type, properties, range, before) >= 0;
}

bool QnMixedMediaSettings::GetPropSetting(int32_t index, std::vector<KeyValue>& properties,
                                          int32_t job, bool fromDefaults) const
{
    const MMSettingData* data = fromDefaults ? JobDefaultData(job) : JobData(job);
    const QnMMSetting* setting = data != nullptr ? data->GetSetting(index) : nullptr;
    if (setting == nullptr)
        return false;
    // Replaces whatever the caller's list held; on failure that list stays as it was.
    properties = setting->GetProperties();
    return true;
}

int32_t QnMixedMediaSettings::GetTabNum(int32_t index) const
{
    return m_currentSettings.GetTabNum(index);
}

// --- Covers, tabs, chapters and finishing ---

int32_t QnMixedMediaSettings::GetCoverSetting(enumMMSettingType type,
                                              std::vector<KeyValue>& properties, int32_t job) const
{
    const MMSettingData* data = JobData(job);
    if (data == nullptr)
        return kModelResultFailed;
    // Reads the cover properties kept beside the settings list. Whether the cover is switched on
    // is a separate question, answered by GetFrontCoverEnabled and GetBackCoverEnabled.
    properties =
        type == MMSettingFrontCover ? data->GetFrontCoverDefaults() : data->GetBackCoverDefaults();
    return kModelResultOk;
}

int32_t QnMixedMediaSettings::GetFrontCoverSetting(std::vector<KeyValue>& properties,
                                                   int32_t job) const
{
    return GetCoverSetting(MMSettingFrontCover, properties, job);
}

int32_t QnMixedMediaSettings::GetBackCoverSetting(std::vector<KeyValue>& properties,
                                                  int32_t job) const
{
    return GetCoverSetting(MMSettingBackCover, properties, job);
}

int32_t QnMixedMediaSettings::SetFrontCoverSetting(const std::vector<KeyValue>& properties,
                                                   int32_t job)
{
    // The data's setter reports nothing, so the change answers success itself. The call can then
    // fail just for a number that names no job; the other setters below with such a change behave
    // the same way.
    return ApplyToSettings(job, [&properties](MMSettingData& data) {
        data.SetFrontCoverDefaults(properties);
        return kModelResultOk;
    });
}

int32_t QnMixedMediaSettings::SetBackCoverSetting(const std::vector<KeyValue>& properties,
                                                  int32_t job)
{
    return ApplyToSettings(job, [&properties](MMSettingData& data) {
        data.SetBackCoverDefaults(properties);
        return kModelResultOk;
    });
}

int32_t QnMixedMediaSettings::GetTabSetting(std::vector<KeyValue>& properties, int32_t job) const
{
    const MMSettingData* data = JobData(job);
    if (data == nullptr)
        return kModelResultFailed;
    properties = data->GetTabSetProperties();
    return kModelResultOk;
}

int32_t QnMixedMediaSettings::SetTabSetting(const std::vector<KeyValue>& properties, int32_t job)
{
    return ApplyToSettings(job, [&properties](MMSettingData& data) {
        data.SetTabSetProperties(properties);
        return kModelResultOk;
    });
}

int32_t QnMixedMediaSettings::UpdateFrontCoverSetting(bool enabled, int32_t job)
{
    return ApplyToSettings(job, [enabled](MMSettingData& data) {
        data.UpdateCoverSetting(MMSettingFrontCover, enabled);
        return kModelResultOk;
    });
}

int32_t QnMixedMediaSettings::UpdateBackCoverSetting(bool enabled, int32_t job)
{
    return ApplyToSettings(job, [enabled](MMSettingData& data) {
        data.UpdateCoverSetting(MMSettingBackCover, enabled);
        return kModelResultOk;
    });
}

bool QnMixedMediaSettings::GetFrontCoverEnabled(int32_t job) const
{
    const MMSettingData* data = JobData(job);
    return data != nullptr && data->GetCoverEnabled(MMSettingFrontCover);
}

bool QnMixedMediaSettings::GetBackCoverEnabled(int32_t job) const
{
    const MMSettingData* data = JobData(job);
    return data != nullptr && data->GetCoverEnabled(MMSettingBackCover);
}

int32_t QnMixedMediaSettings::SetTabNumCuts(int32_t cuts, int32_t job)
{
    return ApplyToSettings(job, [cuts](MMSettingData& data) {
        data.SetTotalCuts(cuts);
        return kModelResultOk;
    });
}

int32_t QnMixedMediaSettings::GetTabNumCuts(int32_t job) const
{
    const MMSettingData* data = JobData(job);
    return data != nullptr ? data->GetTotalCuts() : MMSettingData::DefaultTotalCuts;
}

bool QnMixedMediaSettings::GetTabOrder(int32_t job) const
{
    const MMSettingData* data = JobData(job);
    return data == nullptr || data->GetTabOrder();
}

int32_t QnMixedMediaSettings::SetChapterSetting(const CStdStr<wchar_t>& chapters, int32_t job)
{
    return ApplyToSettings(job, [&chapters](MMSettingData& data) {
        data.SetChapters(chapters);
        return kModelResultOk;
    });
}

// Changes the chapters of the current settings alone, whereas SetChapterSetting with CurrentJob
// also writes them to each selected job.
void QnMixedMediaSettings::SetCurrentChapterSetting(const CStdStr<wchar_t>& chapters)
{
    m_currentSettings.SetChapters(chapters);
}

int32_t QnMixedMediaSettings::SetFinishingSubset(bool subset, int32_t job)
{
    return ApplyToSettings(job, [subset](MMSettingData& data) {
        data.SetFinishingSubset(subset);
        return kModelResultOk;
    });
}

// --- Keys and initial values ---

std::vector<CStdStr<wchar_t>> QnMixedMediaSettings::GetProperties(enumMMSettingType type) const
{
    switch (type) {
    case MMSettingPageRange:
        return m_pageRangeKeys;
    case MMSettingBlankInsert:
        return m_blankInsertKeys;
    case MMSettingTabSet:
        return m_tabSetKeys;
    case MMSettingTab:
        return m_tabKeys;
    // Front and back cover share one key list. Callers get a copy, so changing it does not affect
    // the collection.
    default:
        return m_coverKeys;
    }
}

bool QnMixedMediaSettings::IsCoverSetting(const std::vector<KeyValue>& properties)
{
    // The presence of the key is enough; its value plays no part.
    return StrUtl::FindKey(properties, CoverKey, /*byValue=*/false) >= 0;
}

void QnMixedMediaSettings::AddControls(std::vector<CStdStr<wchar_t>>& keys,
                                       const std::wstring& flag) const
{
    m_model->GetControlsWithPPDFlag(keys, flag);
}

// A page size or print size is followed by its custom-size switch, off.
void QnMixedMediaSettings::GetInitSettings(enumMMSettingType type,
                                           std::vector<KeyValue>& properties) const
{
    // A tab's values are fixed texts, not control defaults. Sent through the loop below, a key
    // such as *Fontsize would lose its initial 12.
    if (type == MMSettingTab) {
        GetTabPageInitSettings(properties);
        return;
    }
    for (const CStdStr<wchar_t>& key : GetProperties(type)) {
        // The result can be longer than the key list: *PageSize and *QnPrintSize yield four pairs,
        // each size directly followed by its custom switch set to False. Pairs are appended, so
        // earlier content of the list stays.
        properties.push_back(GetInitSetting(key));
        if (key == PageSizeKey)
            properties.emplace_back(QnControlInfo::GetCustomPageSizeKey(), L"False");
        else if (key == PrintSizeKey)
            properties.emplace_back(CustomPrintSizeKey, L"False");
    }
}

KeyValue QnMixedMediaSettings::GetInitSetting(const CStdStr<wchar_t>& key) const
{
    // Checked first, so the catalog key gets -1 whatever the model says about that control.
    if (key == PaperCatalogKey)
        return KeyValue(key, L"-1");
    // For a control that is not internal, the star stands for following the document's own
    // setting, as IsDocumentDefaultSetting recognises it.
    if (!m_model->IsControlInternal(key))
        return KeyValue(key, L"*");
    // The device default is read first, then converted in place to the form the window uses. Both
    // results are ignored, so a pair is returned in either case.
    CStdStr<wchar_t> value;
    (void)m_model->GetControlPPDDefault(key, value);
    (void)m_model->ConvertSettingToUI(key, value);
    return KeyValue(key, value);
}

void QnMixedMediaSettings::GetTabPageSetting(std::vector<KeyValue>& properties) const
{
    GetTabPageInitSettings(properties);
}

void QnMixedMediaSettings::GetTabPageInitSettings(std::vector<KeyValue>& properties) const
{
    // The count is taken from the current settings, whichever job the tab is meant for. With three
    // tabs there the new one gets number 4, and asking again before adding it gives 4 again.
    const int32_t tabNumber = m_currentSettings.GetTypeSettingCount(MMSettingTab) + 1;
    const CStdStr<wchar_t>& modelFont = m_model->GetDefaultFont();
    properties.emplace_back(L"*TabNum", StrFmt::GetTxt(static_cast<int>(tabNumber)));
    properties.emplace_back(L"*Text", L"");
    properties.emplace_back(L"*Font",
                            modelFont.empty() ? CStdStr<wchar_t>(L"Helvetica") : modelFont);
    properties.emplace_back(L"*Fontsize", L"12");
    properties.emplace_back(L"*Color", L"");
    properties.emplace_back(L"*CSpace", L"");
    properties.emplace_back(L"*Rotation", L"270");
    properties.emplace_back(L"*Align", L"center");
    // A new tab has no position yet; CalculateTabPosition fills this in.
    properties.emplace_back(L"*Coord", L"");
}

CStdStr<wchar_t> QnMixedMediaSettings::GetBMCoverSetting(const std::wstring& key) const
{
    const QnMMSetting* cover = m_currentSettings.GetSetting(MMSettingFrontCover, 0);
    // Just the first front cover in the current list is consulted; the jobs' own covers are not.
    if (cover == nullptr)
        return GetUnknownSetting();
    CStdStr<wchar_t> value = StrUtl::GetValue(cover->GetProperties(), key.c_str());
    // A missing value and one that follows the document both become the unknown marker, so the
    // caller has a single case to test for when the cover makes no explicit choice.
    if (value.empty() || QnMMSetting::IsDocumentDefaultSetting(value))
        return GetUnknownSetting();
    return value;
}
