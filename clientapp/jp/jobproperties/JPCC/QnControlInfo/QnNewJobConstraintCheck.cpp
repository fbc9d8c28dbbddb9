/*
 * Predicts from a settings list whether one option would be forbidden in a job that has not been
 * created, leaving the model untouched. CanAnswer comes first: IsConstrained does not repeat its
 * checks on loaded jobs or on controls filled from the whole job. IsConstrained then walks the
 * option's constraints, works out each constraining control's setting with NewJobSetting and stops
 * at the first one in force. ConstrainingKeywords filters the same list through the same Applies
 * test, so both consider the same constraints.
 */
#include "QnNewJobConstraintCheck.h"

#include "QnConstraint.h"
#include "QnControlInfo.h"
#include "QnMultiJobInfo.h"
#include "QnOptionControl.h"

#include <algorithm>

namespace {

const wchar_t* const MixedMediaInUseKeyword = L"*QnMMInUse";

// Whether `setting` puts the constraint's option (null: any option but "None" and "False") of
// the control in force.
bool IsInForce(const QnOptionControl& control, const QnOption* option,
               const CStdStr<wchar_t>& setting)
{
    // A named option is matched by key alone, so a constraint that names "None" is in force when
    // the setting is "None". The exclusion below is for a null option only.
    if (option != nullptr)
        return option->GetKey() == setting;
    const auto& options = control.GetOptions();
    return std::any_of(options.begin(), options.end(), [&setting](const auto& candidate) {
        return !candidate->IsNoneOrFalse() && candidate->GetKey() == setting;
    });
}

// A constraint switched off or naming no control takes no part in the answer.
bool Applies(const QnConstraint* constraint)
{
    return constraint->GetControl() != nullptr && constraint->IsEnabled();
}

} // namespace

bool QnNewJobConstraintCheck::CanAnswer(const KeyValue& pair) const
{
    const QnMultiJobInfo* jobs = m_model.GetMultiJobInfo();
    if (jobs == nullptr || jobs->GetJobCount() != 0 || !jobs->GetSelectedJobs().empty() ||
        !m_model.SelectedJobs().empty())
        return false;
    const QnOptionControl* control = m_model.FindOptionControl(pair.key);
    // Unknown controls and options are answerable because IsConstrained returns false for them
    // without reading any setting.
    if (control == nullptr)
        return true;
    if (IsFilledFromTheWholeJob(control->GetKeyword()))
        return false;
    const QnOption* option = control->GetOptionByOptionKeyword(pair.value);
    if (option == nullptr)
        return true;
    const auto& constraints = option->GetConstraintList();
    // IsEnabled is not asked here, so even a switched-off constraint from such a control makes the
    // result false.
    return std::none_of(constraints.begin(), constraints.end(), [this](const QnConstraint* c) {
        return c->GetControl() != nullptr && IsFilledFromTheWholeJob(c->GetControlKeyword());
    });
}

bool QnNewJobConstraintCheck::IsConstrained(const KeyValue& pair,
                                            const std::vector<KeyValue>& settings) const
{
    const QnOptionControl* control = m_model.FindOptionControl(pair.key);
    const QnOption* option =
        control != nullptr ? control->GetOptionByOptionKeyword(pair.value) : nullptr;
    // A non-null option also proves that control is non-null, which the IsOptionBlocked call at
    // the end relies on.
    if (option == nullptr)
        return false;
    for (const QnConstraint* constraint : option->GetConstraintList()) {
        if (!Applies(constraint))
            continue;
        const QnOptionControl* by = QnControlInfo::ToOptionControl(constraint->GetControl());
        if (by == nullptr)
            return true; // a control without options is always in force
        if (IsInForce(*by, constraint->GetOption(), NewJobSetting(*by, settings)))
            return true;
    }
    // The mixed-media settings count for selected jobs only, and none is selected.
    bool blocked = false;
    (void)control->IsOptionBlocked(pair.value, blocked);
    return blocked;
}

std::vector<CStdStr<wchar_t>>
QnNewJobConstraintCheck::ConstrainingKeywords(const KeyValue& pair) const
{
    std::vector<CStdStr<wchar_t>> keywords;
    const QnOptionControl* control = m_model.FindOptionControl(pair.key);
    const QnOption* option =
        control != nullptr ? control->GetOptionByOptionKeyword(pair.value) : nullptr;
    if (option == nullptr)
        return keywords;
    for (const QnConstraint* constraint : option->GetConstraintList()) {
        if (Applies(constraint))
            keywords.push_back(constraint->GetControlKeyword());
    }
    // One control can constrain the option through several entries. Sorting puts equal keywords
    // side by side, as std::unique needs: B, A, B becomes A, B, B and then A, B.
    std::sort(keywords.begin(), keywords.end());
    keywords.erase(std::unique(keywords.begin(), keywords.end()), keywords.end());
    return keywords;
}

bool QnNewJobConstraintCheck::IsFilledFromTheWholeJob(const CStdStr<wchar_t>& keyword) const
{
    if (keyword == m_model.GetPageRangeKey() || keyword == MixedMediaInUseKeyword)
        return true;
    // Built on the first call and shared by every instance for the life of the process.
    static const std::vector<CStdStr<wchar_t>> looseleaf = [] {
        std::vector<CStdStr<wchar_t>> keys;
        QnControlInfo::GetLooseleafKeys(keys);
        return keys;
    }();
    return std::find(looseleaf.begin(), looseleaf.end(), keyword) != looseleaf.end();
}

CStdStr<wchar_t> QnNewJobConstraintCheck::NewJobSetting(const QnOptionControl& control,
                                                        const std::vector<KeyValue>& settings) const
{
    CStdStr<wchar_t> setting;
    if (control.GetJobCount() > 0) {
        (void)control.GetJobSetting(0, setting);
    } else if (!m_model.HasServer() || !QnControlInfo::IsInstallableInfoControl(&control)) {
        (void)control.GetDefaultSetting(setting);
    } else {
        (void)control.GetCurrentOption(setting); // new jobs get no entry: it stands in
        // Returns before the list is read, since a pair for this control would have no job entry
        // to go into.
        return setting;
    }
    // Runs through the whole list without stopping at a match, so a later pair for the same
    // keyword is applied after an earlier one.
    for (const KeyValue& entry : settings) {
        if (entry.key == control.GetKeyword())
            control.SetValidSetting(entry.value, setting);
    }
    return setting;
}
