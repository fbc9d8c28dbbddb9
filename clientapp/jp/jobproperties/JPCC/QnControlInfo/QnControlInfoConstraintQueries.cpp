// Constraints of QnControlInfo seen from the user interface and the feature models: the
// enforcement switches, the constraint lists of single options, the questions asked about one
// option, and the resolution of the conflict the constraint record holds.

#include "QnControlInfo.h"

#include "QnConstraint.h"
#include "QnConstraintHandler.h"
#include "QnOptionControl.h"

#include <algorithm>

namespace {

// Looks controls up by keyword and passes constraint questions and changes on to them or to their
// options. Methods that return a result code report kModelResultFailed when a control they need is
// missing, while the yes-or-no queries answer false. Enforcement can be switched off for a list of
// controls and put back later from the saved states. For a proposed setting, the control checks
// its constraints first, and GetConstraintInfo then turns the two entries of m_constraintInfo into
// lists of conflicts and changes.
const wchar_t* const PreferredPrinterKeyword = L"*QnVVPreference";

} // namespace

bool QnControlInfo::GetConstraintInfo(std::vector<KeyValue>& conflicts,
                                      std::vector<KeyValue>& changes)
{
    // Both sides of the conflict are needed. When either is absent the two output lists are left
    // as they came in.
    if (m_constraintInfo[0] == nullptr || m_constraintInfo[1] == nullptr)
        return false;
    const QnConstraintHandler handler(this, m_constraintInfo[0], m_constraintInfo[1]);
    return handler.GetConstraintInfo(conflicts, changes);
}

// --- Enforcement switches ---

int32_t QnControlInfo::DisableConstraints(const std::wstring& keyA, const std::wstring& keyB,
                                          bool disable)
{
    // Each control is told the other's keyword, so the switch covers both directions. The first is
    // changed before the second is looked up: if only the second is missing, the call reports
    // failure but the first control's change stays. CreateBookletCoverTrayConstraints ignores the
    // result, as a device may lack the tray.
    QnOptionControl* first = FindOptionControl(keyA);
    if (first == nullptr)
        return kModelResultFailed;
    (void)first->DisableConstraints(keyB, disable);
    QnOptionControl* second = FindOptionControl(keyB);
    if (second == nullptr)
        return kModelResultFailed;
    (void)second->DisableConstraints(keyA, disable);
    return kModelResultOk;
}

// Returns the switch as it stood before the call, for a later restore. A missing control also
// returns false, which a caller cannot tell from a switch that was off.
bool QnControlInfo::SetControlConstraintEnabled(const std::wstring& keyword, bool enabled)
{
    QnControl* control = FindQnControlFromKeyword(keyword);
    if (control == nullptr)
        return false;
    const bool previous = control->ConstraintEnabled();
    control->ConstraintEnabled(enabled);
    return previous;
}

bool QnControlInfo::GetControlConstraintEnabled(const std::wstring& keyword) const
{
    // Searches setting controls only, whereas SetControlConstraintEnabled accepts any control. A
    // control that holds no setting therefore reads as false here even if its switch is on.
    const QnSettingControl* control = FindSettingControl(keyword);
    return control != nullptr && control->ConstraintEnabled();
}

void QnControlInfo::SetControlsConstraintEnabled(const std::vector<CStdStr<wchar_t>>& keywords,
                                                 std::vector<bool>& saved, bool enabled)
{
    // Values are appended, so saved must start empty for entry i to belong to keyword i. A missing
    // control still adds its false, which keeps the two lists in step.
    for (const CStdStr<wchar_t>& keyword : keywords)
        saved.push_back(SetControlConstraintEnabled(keyword, enabled));
}

// With keywords {A, A} and A switched on, turning off saves {true, false}. Going backwards sets A
// to false and then to true, its first state; going forwards would leave it off.
void QnControlInfo::RestoreControlsConstraintEnabled(const std::vector<CStdStr<wchar_t>>& keywords,
                                                     const std::vector<bool>& saved)
{
    // Key i takes saved value i; a key without a saved value keeps its switch. The last key goes
    // back first, so a key listed twice ends with the value saved for its first mention: the one
    // it had before the switches were turned off.
    for (std::size_t i = std::min(keywords.size(), saved.size()); i-- > 0;)
        (void)SetControlConstraintEnabled(keywords[i], saved[i]);
}

// --- Constraint lists of options ---

int32_t QnControlInfo::AddControlOptionConstraints(const KeyValue& target, const KeyValue& source)
{
    // Both controls must exist before anything is added. The constraints are read from the source
    // option and go to the target option; the source control is not changed.
    QnOptionControl* targetControl = FindOptionControl(target.key);
    const QnOptionControl* sourceControl = FindOptionControl(source.key);
    if (targetControl == nullptr || sourceControl == nullptr)
        return kModelResultFailed;
    return targetControl->AddOptionConstraints(target.value, sourceControl, source.value);
}

// Must come before constraints are lent to the option, since RestoreControlOptoinConstraints goes
// back to what was remembered here. CreateMixedMediaConstraints saves in this way before each
// loan, so that a restore does not take back more than was lent.
int32_t QnControlInfo::SaveControlOptoinConstraints(const std::wstring& keyword,
                                                    const std::wstring& optionKey)
{
    QnOptionControl* control = FindOptionControl(keyword);
    return control != nullptr ? control->SaveOptionConstraint(optionKey) : kModelResultFailed;
}

int32_t QnControlInfo::RestoreControlOptoinConstraints(const std::wstring& keyword,
                                                       const std::wstring& optionKey)
{
    QnOptionControl* control = FindOptionControl(keyword);
    return control != nullptr ? control->RestoreOptionConstraint(optionKey) : kModelResultFailed;
}

int32_t QnControlInfo::SetOptionExtendedConstraints(QnOption* target, const KeyValue& source)
{
    // The control looked up is the source's; the target option is handed over directly by the
    // caller and needs no keyword.
    QnOptionControl* control = FindOptionControl(source.key);
    return control != nullptr ? control->SetOptionExtendedConstraints(source.value, target)
                              : kModelResultFailed;
}

int32_t QnControlInfo::SetControlConstraint(const std::wstring& keyword,
                                            const QnOptionConstraints& entry,
                                            const std::wstring& prefix)
{
    QnOptionControl* control = FindOptionControl(keyword);
    return control != nullptr ? control->SetOptionConstraints(entry, prefix) : kModelResultFailed;
}

// --- Constraint queries ---

bool QnControlInfo::IsAutoSolvedConstraint(const KeyValue& constrained,
                                           const KeyValue& constraining) const
{
    // The constraint is sought on the constrained option, so the order of the arguments matters.
    // If the control, the option or the constraint is not found, the answer is false.
    const QnOptionControl* control = FindOptionControl(constrained.key);
    const QnOption* option =
        control != nullptr ? control->GetOptionByOptionKeyword(constrained.value) : nullptr;
    const QnConstraint* constraint =
        option != nullptr ? option->GetConstraintPtr(constraining) : nullptr;
    return constraint != nullptr && constraint->IsAutoSolved();
}

int32_t QnControlInfo::IsControlOptionConstrained(const KeyValue& pair, bool& constrained)
{
    // Cleared before the lookup, so a caller that ignores the result code still reads false for a
    // missing control.
    constrained = false;
    QnOptionControl* control = FindOptionControl(pair.key);
    return control != nullptr ? control->IsOptionConstrained(pair.value, constrained)
                              : kModelResultFailed;
}

int32_t QnControlInfo::IsControlOptionConstrainedByInstallableOptions(const KeyValue& pair,
                                                                      bool& constrained)
{
    // Unlike IsControlOptionConstrained, nothing clears the flag here: when the keyword names no
    // option control, it keeps the caller's value.
    QnOptionControl* control = FindOptionControl(pair.key);
    return control != nullptr
               ? control->IsOptionConstrainedyInstallableOptions(pair.value, constrained)
               : kModelResultFailed;
}

int32_t QnControlInfo::IsControlOptionConstrainedByOption(const KeyValue& constrained,
                                                          const KeyValue& constraining,
                                                          bool& result) const
{
    // CreateBookletCoverInTypeConstraints ignores the result code and relies on this false: a pair
    // that cannot be looked up counts as not yet constrained.
    result = false;
    const QnOptionControl* constrainingControl = FindOptionControl(constraining.key);
    const QnOption* constrainingOption =
        constrainingControl != nullptr
            ? constrainingControl->GetOptionByOptionKeyword(constraining.value)
            : nullptr;
    const QnOptionControl* control = FindOptionControl(constrained.key);
    // A constraining option can only have come from a control that was found, so this test also
    // covers constrainingControl, which is dereferenced below.
    if (control == nullptr || constrainingOption == nullptr)
        return kModelResultFailed;
    const QnOption* option = control->GetOptionByOptionKeyword(constrained.value);
    if (option == nullptr)
        return kModelResultFailed;
    result = IsOptionConstrainedByOption(*option, *constrainingControl, *constrainingOption);
    return kModelResultOk;
}

bool QnControlInfo::IsOptionConstrainedByOption(const QnOption& constrained,
                                                const QnOptionControl& constrainingControl,
                                                const QnOption& constraining) const
{
    // A constraint between the two options settles the question for any control; the printer rule
    // below is tried only when there is none.
    if (constrained.IsOptionConstrainedByOption(&constraining))
        return true;
    if (constrainingControl.GetKeyword() != PreferredPrinterKeyword)
        return false;
    // Option k of the preferred printer stands for printer k: an option that printer lacks
    // counts as constrained by it.
    int32_t printer = -1;
    // The option's index is used as the printer number without an offset, so index 2 asks about
    // printer 2. If the index cannot be found, the && stops before IsBlockedOnPrinter sees the -1.
    return constrainingControl.GetOptionIndex(&constraining, printer) == kModelResultOk &&
           constrained.IsBlockedOnPrinter(printer);
}

int32_t QnControlInfo::GetControlOptionConstrainingControls(const KeyValue& pair,
                                                            std::vector<KeyValue>& pairs) const
{
    const QnOptionControl* control = FindOptionControl(pair.key);
    return control != nullptr ? control->GetOptionConstrainingControls(pair.value, pairs)
                              : kModelResultFailed;
}

// Tells whether a proposed setting would conflict and which changes go with it. The flag is only
// ever set to true, so the caller must pass it in as false. A conflict still returns
// kModelResultOk; failure means that no control has the keyword.
int32_t QnControlInfo::GetControlOptionConstrainingInfo(const KeyValue& pair,
                                                        std::vector<KeyValue>& changes,
                                                        bool& constrained)
{
    QnControl* control = FindQnControlFromKeyword(pair.key);
    if (control == nullptr)
        return kModelResultFailed;
    QnSettingControl* setting = ToSettingControl(control);
    if (setting == nullptr)
        return kModelResultOk; // holds no setting, so nothing forbids one
    // Has to run before GetConstraintInfo, which reads the constraint record rather than taking
    // the proposed pair. Any status other than the two tested next counts as no conflict and
    // leaves changes untouched.
    const int32_t status = setting->HandleConstraints(pair.value);
    if (status != kModelResultConstrained && status != kModelResultBlocked)
        return kModelResultOk;
    constrained = true;
    // Needed only to make the call; the caller receives just the changes. If the record lacks a
    // side, changes gets nothing although constrained is already true.
    std::vector<KeyValue> conflicts;
    (void)GetConstraintInfo(conflicts, changes);
    return kModelResultOk;
}
