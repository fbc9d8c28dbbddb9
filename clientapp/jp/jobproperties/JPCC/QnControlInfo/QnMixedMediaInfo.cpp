/*
 * Connects a device model's controls with the collection that holds the mixed-media settings.
 * Construction reads the sub-feature flags, prepares the hidden options, creates the collection
 * and adds the in-use control if the model lacks one. After that, calls that read or edit settings
 * are passed to the collection, many of them fixed to the current job, and chapter and
 * finishing-subset calls are first checked against their flags. The in-use option is derived from
 * the collection and written to the model, either for the current settings or for a numbered job.
 * The remaining methods supply property keys and display names for lists of settings.
 */
#include "QnMixedMediaInfo.h"

#include "QnControlInfo.h"
#include "QnMixedMediaSettings.h"
#include "QnModelResult.h"
#include "QnOptionControl.h"
#include "StrUtl.h"

#include <algorithm>
#include <cassert>

namespace {

const wchar_t* const InUseKey = L"*QnMMInUse";
const wchar_t* const InsertionTypeKey = L"*QnMMInsType";

// The hidden mixed-media options and the default each gets; null: the default stays, "*": the
// control's device default.
struct ExtraKey
{
    const wchar_t* key;
    const wchar_t* defaultSetting;
};
constexpr ExtraKey ExtraKeys[] = {
    {L"*QnMMInsType", L"None"},    {L"*QnMMCover", nullptr},  {L"*QnMMTabShift", nullptr},
    {L"*QnMMTabImageX", nullptr},  {L"*QnMMTabIndent", L"*"}, {L"*QnMMTabOrder", nullptr},
    {L"*QnTabEjectTray", nullptr},
};

// InitExtraKeys hands these names to InitConstraints, which suspends the constraints of a control
// whose flags hold one of them.
const wchar_t* const SubGroupFlags[] = {L"MMCover", L"MixedMedia", L"MMInsertion", L"MMBlank",
                                        L"MMTab"};

bool IsFlagSet(const std::vector<KeyValue>& flags, const wchar_t* attribute)
{
    // Only presence of a value counts, so a flag given as "False" or "0" is on as well.
    return !StrUtl::GetValue(flags, attribute).empty();
}

} // namespace

// The order matters. InitExtraKeys needs only m_pModel, so it can run before the collection
// exists. The collection receives this object while m_pSettings is still null, so its constructor
// may use the flags and the model but must not call back into the forwarders or GetSettings().
QnMixedMediaInfo::QnMixedMediaInfo(QnControlInfo* model, const std::vector<KeyValue>& flags)
    : m_bChapterEnabled(IsFlagSet(flags, L"QnEnableChapter")),
      m_bFinishingSubsetEnabled(IsFlagSet(flags, L"QnEnableSubsetFinishing")),
      m_bCoverPagesEnabled(IsFlagSet(flags, L"QnEnableMixedMediaCoverPages")),
      m_bTabsEnabled(IsFlagSet(flags, L"QnEnableMixedMediaTabs")),
      m_bInsertionEnabled(IsFlagSet(flags, L"QnEnableMixedMediaInsertion")),
      m_bEnforceConstraints(IsFlagSet(flags, L"QnMixedMediaEnforceConstraints")), m_pModel(model)
{
    // `model` must not be null: it is used right after this, and the assert is compiled out when
    // NDEBUG is defined.
    assert(m_pModel != nullptr && "(pInfo)");
    InitExtraKeys();
    m_pSettings = std::make_unique<QnMixedMediaSettings>(*this);
    if (m_pModel->FindQnControlFromKeyword(InUseKey) == nullptr)
        CreateInUseControl();
}

// Defined here rather than in the header because unique_ptr needs the complete
// QnMixedMediaSettings type to delete it, and the header only declares that class.
QnMixedMediaInfo::~QnMixedMediaInfo() = default;

// Gives the model a pick-one control with the options "False" and "True". The options are added
// before the default is set, so that the default names an option the control already has. When the
// control cannot be created, the method returns without adding anything.
void QnMixedMediaInfo::CreateInUseControl()
{
    QnControl* inUse = m_pModel->CreateControl(L"FPMedia", UITypePickOne, L"",
                                               KeyValue(InUseKey, L""), /*atFront=*/false);
    if (inUse == nullptr)
        return;
    inUse->SetSubGroupKeyword(L"FPMixedMedia");
    (void)m_pModel->CreateControlOptions(InUseKey,
                                         {KeyValue(L"False", L""), KeyValue(L"True", L"")},
                                         /*unused=*/false);
    (void)static_cast<QnSettingControl*>(inUse)->SetDefaultSetting(L"False");
}

// Goes through ExtraKeys and skips options this device does not have. A control that is found is
// hidden and disabled in any case; its default is touched only when the table names one and the
// control can hold a setting.
void QnMixedMediaInfo::InitExtraKeys()
{
    const std::vector<CStdStr<wchar_t>> flags(std::begin(SubGroupFlags), std::end(SubGroupFlags));
    for (const ExtraKey& extra : ExtraKeys) {
        QnControl* control = m_pModel->FindQnControlFromKeyword(extra.key);
        if (control == nullptr)
            continue;
        control->SetHidden(true);
        control->SetInternal(true);
        control->SetEnabled(false);
        // Set along with the current state, so the control's initial state agrees that it is
        // disabled.
        control->SetInitiallyEnabled(false);
        control->SetResettable(false);
        InitConstraints(*control, flags);
        QnSettingControl* setting = QnControlInfo::ToSettingControl(control);
        if (extra.defaultSetting == nullptr || setting == nullptr)
            continue;
        CStdStr<wchar_t> value = extra.defaultSetting;
        // "*" is not stored as it stands: for *QnMMTabIndent the device default is fetched into
        // `value` and becomes the default. *QnMMInsType takes its literal "None" directly.
        if (QnMMSetting::IsDocumentDefaultSetting(value))
            (void)setting->GetPPDDefaultKey(value);
        (void)setting->SetDefaultSetting(value);
    }
}

void QnMixedMediaInfo::GetExtraKeys(std::vector<KeyValue>& keys)
{
    // Lists the whole table, including options the model lacks, and leaves "*" untranslated. A
    // null default becomes an empty text because a string cannot be built from a null pointer.
    for (const ExtraKey& extra : ExtraKeys)
        keys.emplace_back(extra.key, extra.defaultSetting != nullptr ? extra.defaultSetting : L"");
}

// --- Forwarders ---

void QnMixedMediaInfo::Reset()
{
    m_pSettings->Reset();
}

void QnMixedMediaInfo::ResetMixedMedia(int32_t job)
{
    m_pSettings->ResetMixedMedia(job);
}

void QnMixedMediaInfo::SetTabNumCuts(int32_t cuts)
{
    (void)m_pSettings->SetTabNumCuts(cuts, CurrentJob);
}

int32_t QnMixedMediaInfo::ApplyJobTemplate(const MMSettingData& templateSettings)
{
    return m_pSettings->ApplyJobTemplate(templateSettings, CurrentJob);
}

void QnMixedMediaInfo::DeleteSetting(int32_t index)
{
    m_pSettings->DeleteSetting(index, CurrentJob);
}

int32_t QnMixedMediaInfo::AddSetting(enumMMSettingType type,
                                     const std::vector<KeyValue>& properties,
                                     const CStdStr<wchar_t>& range, bool before)
{
    // Takes no job number, unlike UpdateSetting and DeleteSetting, which name CurrentJob
    // explicitly.
    return m_pSettings->AddSetting(type, properties, range, before);
}

int32_t QnMixedMediaInfo::AddPageSetting(enumMMSettingType type,
                                         const std::vector<KeyValue>& properties,
                                         const CStdStr<wchar_t>& range, bool before)
{
    return AddSetting(type, properties, range, before);
}

int32_t QnMixedMediaInfo::UpdateSetting(int32_t index, const std::vector<KeyValue>& properties,
                                        const CStdStr<wchar_t>& range, bool before)
{
    return m_pSettings->UpdateSetting(index, properties, range, before, CurrentJob);
}

int32_t QnMixedMediaInfo::GetSetting(int32_t index, std::vector<KeyValue>& properties,
                                     CStdStr<wchar_t>& range, bool& before, int32_t job) const
{
    // The kind is fetched only because the collection's call needs somewhere to put it. It is then
    // dropped, so a caller who has to know it must use the overload with a `type` parameter.
    enumMMSettingType type = MMSettingNone;
    return m_pSettings->GetSetting(index, type, properties, range, before, job) ? 1 : 0;
}

int32_t QnMixedMediaInfo::GetTabPageSetting(int32_t index, std::vector<KeyValue>& properties,
                                            CStdStr<wchar_t>& range, bool& before,
                                            int32_t job) const
{
    // The kind is not checked here: a setting of another kind at this index is returned just the
    // same, so the caller must already know what the index refers to. The blank-page and
    // page-range variants work alike.
    return GetSetting(index, properties, range, before, job);
}

int32_t QnMixedMediaInfo::GetBlankPageSetting(int32_t index, std::vector<KeyValue>& properties,
                                              CStdStr<wchar_t>& range, bool& before,
                                              int32_t job) const
{
    return GetSetting(index, properties, range, before, job);
}

int32_t QnMixedMediaInfo::GetPageRangeSetting(int32_t index, std::vector<KeyValue>& properties,
                                              CStdStr<wchar_t>& range, int32_t job) const
{
    bool before = false;
    return GetSetting(index, properties, range, before, job);
}

int32_t QnMixedMediaInfo::GetSetting(int32_t index, enumMMSettingType& type,
                                     std::vector<KeyValue>& properties, CStdStr<wchar_t>& range,
                                     int32_t job) const
{
    bool before = false;
    if (!m_pSettings->GetSetting(index, type, properties, range, before, job))
        return 0;
    // This overload has no `before` parameter, so the flag travels inside the text: a tab at "3,5"
    // that goes before its pages comes back as "^3,^5". QnMMSetting::RevertInsertRange separates
    // the two again. Other kinds keep their range as stored.
    if (type == MMSettingBlankInsert || type == MMSettingTab)
        range = QnMMSetting::ConvertInsertRange(range, before);
    return 1;
}

int32_t QnMixedMediaInfo::GetFrontCoverSetting(std::vector<KeyValue>& properties, int32_t job) const
{
    if (m_pSettings->GetFrontCoverEnabled(job))
        return m_pSettings->GetFrontCoverSetting(properties, job);
    // The fallback reports success too, so the result does not tell whether the job has a front
    // cover; GetFrontCoverEnabled does.
    m_pSettings->GetInitSettings(MMSettingFrontCover, properties);
    return kModelResultOk;
}

int32_t QnMixedMediaInfo::GetBackCoverSetting(std::vector<KeyValue>& properties, int32_t job) const
{
    if (m_pSettings->GetBackCoverEnabled(job))
        return m_pSettings->GetBackCoverSetting(properties, job);
    // As for the front cover, kModelResultOk here does not mean that the job has a back cover.
    m_pSettings->GetInitSettings(MMSettingBackCover, properties);
    return kModelResultOk;
}

int32_t QnMixedMediaInfo::SetFrontCoverSetting(const std::vector<KeyValue>& properties)
{
    return m_pSettings->SetFrontCoverSetting(properties, CurrentJob);
}

int32_t QnMixedMediaInfo::SetBackCoverSetting(const std::vector<KeyValue>& properties)
{
    return m_pSettings->SetBackCoverSetting(properties, CurrentJob);
}

int32_t QnMixedMediaInfo::GetTabSetting(std::vector<KeyValue>& properties, int32_t job) const
{
    return m_pSettings->GetTabSetting(properties, job);
}

int32_t QnMixedMediaInfo::SetTabSetting(const std::vector<KeyValue>& properties, int32_t job)
{
    return m_pSettings->SetTabSetting(properties, job);
}

bool QnMixedMediaInfo::GetTabTextAttributeSame() const
{
    return m_pSettings->GetTabTextAttributeSame();
}

void QnMixedMediaInfo::SetTabTextAttributeSame(bool same)
{
    m_pSettings->SetTabTextAttributeSame(same);
}

bool QnMixedMediaInfo::GetCoverSettingSame() const
{
    return m_pSettings->GetCoverSettingSame();
}

void QnMixedMediaInfo::SetCoverSettingSame(bool same)
{
    m_pSettings->SetCoverSettingSame(same);
}

bool QnMixedMediaInfo::GetFrontCoverEnabled(int32_t job) const
{
    return m_pSettings->GetFrontCoverEnabled(job);
}

bool QnMixedMediaInfo::GetBackCoverEnabled(int32_t job) const
{
    return m_pSettings->GetBackCoverEnabled(job);
}

// --- Chapters and finishing subsets ---

void QnMixedMediaInfo::SetChapterSetting(const CStdStr<wchar_t>& chapters, int32_t job)
{
    // With the sub-feature off the call does nothing and reports nothing; callers who need to know
    // can ask IsChapterEnabled.
    if (m_bChapterEnabled)
        (void)m_pSettings->SetChapterSetting(chapters, job);
}

void QnMixedMediaInfo::SetCurrentChapterSetting(const CStdStr<wchar_t>& chapters)
{
    if (m_bChapterEnabled)
        m_pSettings->SetCurrentChapterSetting(chapters);
}

int32_t QnMixedMediaInfo::GetChapterSetting(CStdStr<wchar_t>& chapters) const
{
    // `chapters` is left untouched on this path, so it must not be read after a failure.
    if (!m_bChapterEnabled)
        return kModelResultFailed;
    // The returned data is used without a null check, so the collection has to hold an entry for
    // CurrentJob.
    chapters = m_pSettings->GetSettingData(CurrentJob)->GetChapters();
    return kModelResultOk;
}

void QnMixedMediaInfo::SetFinishingSubset(bool subset, int32_t job)
{
    if (m_bFinishingSubsetEnabled)
        (void)m_pSettings->SetFinishingSubset(subset, job);
}

int32_t QnMixedMediaInfo::GetFinishingSubset(bool& subset) const
{
    if (!m_bFinishingSubsetEnabled)
        return kModelResultFailed;
    subset = m_pSettings->GetSettingData(CurrentJob)->GetFinishingSubset();
    return kModelResultOk;
}

// --- In-use option and insertion type ---

bool QnMixedMediaInfo::IsEnabled() const
{
    bool enabled = false;
    return m_pModel->GetControlEnabled(InUseKey, enabled) == kModelResultOk && enabled;
}

// Two choices combine here. `isDefault` selects both the settings that are examined and the kind
// of value that is written; `job` selects between the model's own control and a job's copy. For
// job 2 with settings of its own and isDefault false, SetJobControlSetting(2, "*QnMMInUse" =
// "True") is called. The value is worked out afresh on each call, so it reflects the collection at
// that moment.
int32_t QnMixedMediaInfo::SetInUse(int32_t job, bool isDefault)
{
    const bool inUse =
        isDefault ? m_pSettings->HasDefaultSettings(job) : m_pSettings->HasSettings(job);
    const KeyValue setting(InUseKey, inUse ? L"True" : L"False");
    if (job == CurrentJob) {
        return isDefault ? m_pModel->SetControlDefaultSetting(setting.key, setting.value)
                         : m_pModel->SetControlCurrentSetting(setting.key, setting.value);
    }
    return isDefault ? m_pModel->SetJobControlDefaultSetting(job, setting)
                     : m_pModel->SetJobControlSetting(job, setting);
}

int32_t QnMixedMediaInfo::SetMixedMediaInUse(int32_t job)
{
    return SetInUse(job, /*isDefault=*/false);
}

int32_t QnMixedMediaInfo::SetDefaultMixedMediaInUse(int32_t job)
{
    return SetInUse(job, /*isDefault=*/true);
}

// This is more than a query: when the model accepts the change, the option stays switched on. A
// refusal for a reason other than the two tested codes also gives false, so false does not prove
// that the option is on.
bool QnMixedMediaInfo::CheckConstraint()
{
    // Starts empty, so if the model supplies no value the switch is still attempted.
    CStdStr<wchar_t> current;
    (void)m_pModel->GetControlCurrentSetting(InUseKey, current);
    if (current == L"True")
        return false;
    const int32_t result = m_pModel->SetControlSetting(InUseKey, L"True");
    return result == kModelResultConstrained || result == kModelResultBlocked;
}

int32_t QnMixedMediaInfo::SetControlInsertionType(const CStdStr<wchar_t>& optionKey,
                                                  bool checkConstraints)
{
    // A negative result stops here, before the constraint state is changed, so a refused option
    // leaves constraint checking as it was. Any other result counts as accepted.
    if (m_pModel->SetControlSetting(InsertionTypeKey, optionKey) < 0)
        return kModelResultFailed;
    (void)m_pModel->SetControlConstraintEnabled(InsertionTypeKey, checkConstraints);
    return kModelResultOk;
}

int32_t QnMixedMediaInfo::RestoreInserionType()
{
    // Undoes both effects of an earlier SetControlInsertionType call: the option returns to the
    // default InitExtraKeys gives it, and constraint checking is switched on again.
    return SetControlInsertionType(L"None", /*checkConstraints=*/true);
}

QnOption* QnMixedMediaInfo::GetInsertionOption(const std::wstring& optionKey) const
{
    const QnOptionControl* control = m_pModel->FindOptionControl(InsertionTypeKey);
    return control != nullptr ? control->GetOptionByOptionKeyword(optionKey) : nullptr;
}

QnOption* QnMixedMediaInfo::GetInUseTrueOption() const
{
    const QnOptionControl* control = m_pModel->FindOptionControl(InUseKey);
    return control != nullptr ? control->GetOptionByOptionKeyword(L"True") : nullptr;
}

// --- Properties, headers and keys ---

int32_t QnMixedMediaInfo::GetPageRangeProperties(std::vector<CStdStr<wchar_t>>& keys) const
{
    // The caller's list is replaced, not extended; GetHeaders is the method that appends.
    keys = m_pSettings->GetProperties(MMSettingPageRange);
    return kModelResultOk;
}

int32_t QnMixedMediaInfo::GetCoverProperties(std::vector<CStdStr<wchar_t>>& keys) const
{
    // The front cover's keys answer for both covers; there is no separate call for the back cover.
    keys = m_pSettings->GetProperties(MMSettingFrontCover);
    return kModelResultOk;
}

int32_t QnMixedMediaInfo::GetBlankPageProperties(std::vector<CStdStr<wchar_t>>& keys) const
{
    keys = m_pSettings->GetProperties(MMSettingBlankInsert);
    return kModelResultOk;
}

int32_t QnMixedMediaInfo::GetTabProperties(std::vector<CStdStr<wchar_t>>& keys) const
{
    keys = m_pSettings->GetProperties(MMSettingTab);
    return kModelResultOk;
}

int32_t QnMixedMediaInfo::GetProperties(enumMMSettingType type,
                                        std::vector<CStdStr<wchar_t>>& keys) const
{
    keys = m_pSettings->GetProperties(type);
    // Unlike the four methods above, which report success even for an empty list, this one fails
    // when there is nothing to show. The caller's list has been emptied by then.
    return keys.empty() ? kModelResultFailed : kModelResultOk;
}

void QnMixedMediaInfo::GetHeaders(std::vector<CStdStr<wchar_t>>& headers, int32_t kindBits,
                                  bool translate) const
{
    struct KindBit
    {
        int32_t bit;
        enumMMSettingType type;
    };
    // The order of this table, not the bit values, sets the order of the headers. With kindBits 3,
    // the page-range keys come first and then the cover keys not yet in the list.
    constexpr KindBit Kinds[] = {{2, MMSettingPageRange},
                                 {1, MMSettingFrontCover},
                                 {4, MMSettingBlankInsert},
                                 {8, MMSettingTab}};
    for (const KindBit& kind : Kinds) {
        if ((kindBits & kind.bit) == 0)
            continue;
        for (const CStdStr<wchar_t>& key : m_pSettings->GetProperties(kind.type)) {
            // Also compares with entries the caller passed in, so repeated calls on one list of
            // untranslated keys add no duplicates.
            if (std::find(headers.begin(), headers.end(), key) == headers.end())
                headers.push_back(key);
        }
    }
    // Translation waits until all keys are merged, because the duplicate test compares raw keys.
    // It also covers entries that were in the list before the call, so pass `translate` only on
    // the last of several calls.
    if (!translate)
        return;
    for (CStdStr<wchar_t>& header : headers) {
        // Declared inside the loop so that a key without a display string ends up empty instead of
        // taking the previous key's text.
        CStdStr<wchar_t> text;
        (void)m_pModel->KeyToDisplayString(header, text);
        header = text;
    }
}

int32_t QnMixedMediaInfo::KeyToDisplayString(const CStdStr<wchar_t>& key,
                                             CStdStr<wchar_t>& text) const
{
    // Keys are matched exactly as written, including the leading '*', which "TotalCuts" does not
    // have. The names are fixed English texts and do not come from the model.
    static const KeyValue TabPropertyNames[] = {
        {L"*TabNum", L"Tab Cut"},
        {L"*Text", L"Tab Text"},
        {L"*Font", L"Font"},
        {L"*Fontsize", L"Size"},
        {L"*Rotation", L"Text Rotation"},
        {L"*Align", L"Text Alignment"},
        {L"TotalCuts", L"Number of tabs in a set"},
    };
    for (const KeyValue& name : TabPropertyNames) {
        if (name.key == key) {
            text = name.value;
            return 1;
        }
    }
    return kModelResultFailed;
}
