// Constraints of QnMixedMediaInfo: which options the mixed media of the selected jobs forbid,
// which options a mixed-media setting may choose, and the constraints the in-use option borrows.

#include "QnMixedMediaInfo.h"

#include "QnControlInfo.h"
#include "QnMixedMediaSettings.h"
#include "QnModelResult.h"
#include "QnOptionControl.h"

#include <algorithm>

namespace {

// The control whose True option stands for mixed media being in use. CreateSettingsConstraints
// adds to the constraints of that option and RestoreSettingsConstraints puts them back.
const wchar_t* const InUseKey = L"*QnMMInUse";
const wchar_t* const CoverKey = L"*QnMMCover";
const wchar_t* const PaperCatalogKey = L"*QnPCMID";

} // namespace

// Both switches must be on: the feature's own enforcement flag and the constraint state the model
// holds for the in-use control.
bool QnMixedMediaInfo::IsConstraintEnabled() const
{
    return m_bEnforceConstraints && m_pModel->GetControlConstraintEnabled(InUseKey);
}

// Jobs are tested in selection order and the search stops at the first conflict. With no job
// selected the answer is false. A conflict that comes from the insertion type alone returns true
// without writing *constraint, so a caller must initialise that pointer and be ready to find it
// unchanged.
bool QnMixedMediaInfo::IsOptionConstrainedByMixedMedia(const QnOption* option,
                                                       QnConstraint** constraint)
{
    if (option == nullptr)
        return false;
    std::vector<int32_t> jobs;
    m_pModel->GetJobSelected(jobs);
    return std::any_of(jobs.begin(), jobs.end(), [&](int32_t job) {
        return IsJobOptionConstrained(option, job, constraint);
    });
}

// Walks the job's settings by index until GetSetting reports no more. Blank inserts and tabs also
// test the option against their insertion type; that result is handed on as a bool, because
// IsOptionConstrainedBySettings decides whether it counts.
bool QnMixedMediaInfo::IsJobOptionConstrained(const QnOption* option, int32_t job,
                                              QnConstraint** constraint)
{
    bool tabSeen = false;
    enumMMSettingType type = MMSettingNone;
    std::vector<KeyValue> properties;
    CStdStr<wchar_t> range;
    bool before = false;
    for (int32_t index = 0; m_pSettings->GetSetting(index, type, properties, range, before, job);
         ++index) {
        // Reset for each setting, so that the result of a blank insert or tab does not carry over
        // to a page range that follows it.
        bool byInsertion = false;
        if (type == MMSettingBlankInsert) {
            byInsertion = IsOptionConstrainedByInsertionType(option, L"Blank", nullptr);
        } else if (type == MMSettingTab) {
            // Every tab of a job shares the tab-set properties: one look is enough.
            if (tabSeen)
                continue;
            // Set before the properties are loaded, so later tabs are skipped whether or not
            // GetTabSetting succeeds.
            tabSeen = true;
            (void)m_pSettings->GetTabSetting(properties, job);
            byInsertion = IsOptionConstrainedByInsertionType(option, L"Tab", nullptr);
        }
        if (IsOptionConstrainedBySettings(option, properties, constraint, byInsertion))
            return true;
    }
    return false;
}

// Works in two stages. First it looks for the setting's property that belongs to the option's own
// control: an explicit value there ends the test with false, and a document default lets the
// insertion type decide. Then the options chosen by the setting's properties are tested against
// the option. When the setting has no property for that control, constrainedByInsertion has no
// effect.
bool QnMixedMediaInfo::IsOptionConstrainedBySettings(const QnOption* option,
                                                     const std::vector<KeyValue>& properties,
                                                     QnConstraint** constraint,
                                                     bool constrainedByInsertion)
{
    const auto ownProperty =
        std::find_if(properties.begin(), properties.end(), [&](const KeyValue& p) {
            const QnControl* control = m_pModel->FindOptionControl(p.key);
            return control != nullptr && control->HasOption(option);
        });
    if (ownProperty != properties.end()) {
        // A setting that chooses the control's value itself never conflicts with it.
        if (!QnMMSetting::IsDocumentDefaultSetting(ownProperty->value))
            return false;
        if (constrainedByInsertion)
            return true;
    }
    for (const KeyValue& property : properties) {
        const QnOptionControl* control = m_pModel->FindOptionControl(property.key);
        if (control == nullptr)
            continue;
        // Works on a copy because a document default names no concrete option. It is replaced by
        // the control's current option, which is what the setting would really use, before the
        // keyword lookup.
        CStdStr<wchar_t> value = property.value;
        if (QnMMSetting::IsDocumentDefaultSetting(value))
            (void)control->GetCurrentOption(value);
        const QnOption* chosen = control->GetOptionByOptionKeyword(value);
        // A local pointer lets the caller pass null, and keeps the caller's pointer untouched
        // until a conflict is certain.
        QnConstraint* found = nullptr;
        if (chosen != nullptr && option->IsOptionConstrainedByOption(chosen, &found)) {
            if (constraint != nullptr)
                *constraint = found;
            return true;
        }
    }
    return false;
}

// An insertion type for which the model has no option constrains nothing.
bool QnMixedMediaInfo::IsOptionConstrainedByInsertionType(const QnOption* option,
                                                          const std::wstring& insertionType,
                                                          QnConstraint** constraint) const
{
    const QnOption* insertion = GetInsertionOption(insertionType);
    return insertion != nullptr && option->IsOptionConstrainedByOption(insertion, constraint);
}

// One matching flag is enough to switch the control's constraints off. Without a match the present
// state stays, so this call does not switch them on again.
void QnMixedMediaInfo::InitConstraints(QnControl& control,
                                       const std::vector<CStdStr<wchar_t>>& flagNames)
{
    const bool flagged =
        std::any_of(flagNames.begin(), flagNames.end(),
                    [&](const CStdStr<wchar_t>& name) { return control.HasFlags(name); });
    if (flagged)
        control.ConstraintEnabled(false);
}

// Copies the constraints of the job's settings onto the in-use True option, so that testing an
// option against that one option covers the mixed media settings too. Pair it with
// RestoreSettingsConstraints, or the borrowed constraints stay on the option.
void QnMixedMediaInfo::CreateSettingsConstraints(int32_t job, bool fromDefaults)
{
    QnOption* inUseTrue = GetInUseTrueOption();
    std::vector<KeyValue> properties;
    for (int32_t index = 0; m_pSettings->GetPropSetting(index, properties, job, fromDefaults);
         ++index) {
        // The option's own constraints must be saved before the first borrowed one is added.
        // Saving again at a later index would take borrowed constraints into the saved state.
        if (index == 0)
            (void)m_pModel->SaveControlOptoinConstraints(InUseKey, L"True");
        // Taken by value, since a document default is filled in below from the job's own setting
        // for that control.
        for (KeyValue property : properties) {
            if (m_pModel->FindQnControlFromKeyword(property.key) == nullptr)
                continue;
            if (QnMMSetting::IsDocumentDefaultSetting(property.value))
                (void)m_pModel->GetJobControlSetting(job, property);
            if (inUseTrue != nullptr)
                (void)m_pModel->SetOptionExtendedConstraints(inUseTrue, property);
        }
    }
}

void QnMixedMediaInfo::RestoreSettingsConstraints()
{
    (void)m_pModel->RestoreControlOptoinConstraints(InUseKey, L"True");
}

// Adds to names without clearing it, and leaves it alone when the key has no option control. An
// option must pass three tests: against mixed media in use, against its own control's present
// constraints, and against the insertion type.
int32_t
QnMixedMediaInfo::GetConstraintFreeControlOptionNames(const std::wstring& key,
                                                      std::vector<CStdStr<wchar_t>>& names,
                                                      const std::wstring& insertionOption) const
{
    const QnOptionControl* control = m_pModel->FindOptionControl(key);
    if (control == nullptr)
        return kModelResultFailed;
    const QnOption* inUseTrue = GetInUseTrueOption();
    const QnOption* insertion = GetInsertionOption(insertionOption);
    const bool offersDocumentDefault = key != PaperCatalogKey && !control->IsInternal();
    CStdStr<wchar_t> deviceDefault;
    (void)control->GetPPDDefaultKey(deviceDefault);
    for (const auto& option : control->GetOptions()) {
        if (option->IsOptionConstrainedByOption(inUseTrue) ||
            option->IsOptionConstrained(control, nullptr) ||
            option->IsOptionConstrainedByOption(insertion))
            continue;
        // The document default is offered only if the device default option itself passed the
        // tests. It goes to the front whatever the option's place: with A, B and C all free and B
        // the default, an empty list becomes *, A, B, C.
        if (offersDocumentDefault && option->GetKey() == deviceDefault)
            names.insert(names.begin(), L"*");
        names.push_back(option->GetDisplayName());
    }
    return kModelResultOk;
}

int32_t QnMixedMediaInfo::GetPageRangeConstraintFreeControlOptionNames(
    const std::wstring& key, std::vector<CStdStr<wchar_t>>& names) const
{
    return GetConstraintFreeControlOptionNames(key, names, L"None");
}

// For the cover control the printer's default option is taken out of the list afterwards; for
// other keys the result equals that of the page range variant.
int32_t QnMixedMediaInfo::GetCoverConstraintFreeControlOptionNames(
    const std::wstring& key, std::vector<CStdStr<wchar_t>>& names) const
{
    const int32_t result = GetConstraintFreeControlOptionNames(key, names, L"None");
    if (key != CoverKey)
        return result;
    const QnOptionControl* cover = m_pModel->FindOptionControl(CoverKey);
    const QnOption* printerDefault =
        cover != nullptr ? cover->GetOptionByOptionKeyword(m_pModel->GetPrinterDefaultOption(key))
                         : nullptr;
    // Names are compared by display text, so the removal takes out every entry that reads the same
    // as the default.
    if (printerDefault != nullptr)
        names.erase(std::remove(names.begin(), names.end(), printerDefault->GetDisplayName()),
                    names.end());
    return result;
}

int32_t QnMixedMediaInfo::GetBlankPageConstraintFreeControlOptionNames(
    const std::wstring& key, std::vector<CStdStr<wchar_t>>& names) const
{
    return GetConstraintFreeControlOptionNames(key, names, L"Blank");
}

int32_t
QnMixedMediaInfo::GetTabConstraintFreeControlOptionNames(const std::wstring& key,
                                                         std::vector<CStdStr<wchar_t>>& names) const
{
    return GetConstraintFreeControlOptionNames(key, names, L"Tab");
}
