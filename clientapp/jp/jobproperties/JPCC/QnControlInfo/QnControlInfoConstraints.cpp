// Constraints of QnControlInfo: adding them between options, the constraint record, and keeping
// constraints and record free of controls and options that are deleted.

#include "QnControlInfo.h"

#include "QnConstraint.h"
#include "QnGroupControl.h"
#include "QnOptionControl.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace {

#ifdef NDEBUG
// The links are checked by default only in builds without NDEBUG; SetConstraintLinkChecks can
// switch this at run time. The flag is shared by all models of the process. It is atomic, so
// threads may read and set it freely, and relaxed order is enough because no other data depends on
// it.
std::atomic<bool> g_constraintLinkChecks{false};
#else
std::atomic<bool> g_constraintLinkChecks{true};
#endif

// Keywords in messages of the link check; text outside ASCII is shown as '?'.
std::string Narrow(const std::wstring& text)
{
    std::string narrow;
    // One character goes out for each wchar_t, so the length is kept: a keyword of four characters
    // with one accented letter gives three letters and one '?'.
    for (wchar_t c : text)
        narrow += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    return narrow;
}

std::string Describe(const QnOptionControl& control, const QnOption& option)
{
    return Narrow(control.GetKeyword()) + "=" + Narrow(option.GetKey());
}

// Attaches a new constraint naming (control, option) to the target side; null, the constraint
// gone again, when no option took it.
QnConstraint* Attach(QnControl* control, QnOption* option, QnControl* targetControl,
                     QnOption* targetOption, bool autoSolved)
{
    // The unique_ptr keeps the constraint until an option has taken it, so the early return
    // deletes it. After that the options share it by use count, and deleting it here would leave
    // them with a dead pointer, hence the release at the end.
    auto constraint = std::make_unique<QnConstraint>(control, option, /*enabled=*/true,
                                                     /*autoSolveAllowed=*/true,
                                                     /*ownedByRecord=*/false);
    if (!constraint->AddConstraintTo(targetControl, targetOption))
        return nullptr;
    constraint->SetAutoSolved(autoSolved);
    return constraint.release(); // the options that took it share it now
}

// Every option of the store's controls, grouped or not, gives back the constraints `names` accepts.
template <typename Predicate>
void RemoveFromEveryOption(const QnGroupControl& store, Predicate names)
{
    std::vector<QnControl*> controls;
    store.GetMapControls(controls);
    // Controls that are not option controls have no constraint lists to look through and are
    // passed over.
    for (const QnControl* control : controls) {
        const QnOptionControl* holder = QnControlInfo::ToOptionControl(control);
        if (holder == nullptr)
            continue;
        for (const auto& option : holder->GetOptions())
            option->RemoveConstraintsIf(names);
    }
}

} // namespace

int32_t QnControlInfo::AddConstraint(const KeyValue& constraining, const KeyValue& constrained,
                                     bool bothWays, bool autoSolved)
{
    return AddConstraintBetween(QnConstraintSide{constraining.key, constraining.value},
                                QnConstraintSide{constrained.key, constrained.value}, bothWays,
                                autoSolved);
}

int32_t QnControlInfo::AddConstraintBetween(const QnConstraintSide& constraining,
                                            const QnConstraintSide& constrained, bool bothWays,
                                            bool autoSolved)
{
    // The two sides are not treated alike. The constraining control must be an option control,
    // while the constrained one may be of any type. An empty option key gives a null option, which
    // stands for the side without a particular option; a key that is not empty but unknown fails
    // before anything is attached.
    QnControl* constrainingControl = FindQnControlFromKeyword(constraining.keyword);
    QnControl* constrainedControl = FindQnControlFromKeyword(constrained.keyword);
    QnOptionControl* constrainingOptions = ToOptionControl(constrainingControl);
    if (constrainingOptions == nullptr || constrainedControl == nullptr)
        return kModelResultFailed;
    QnOption* constrainingOption = nullptr;
    if (!constraining.option.empty()) {
        constrainingOption = constrainingOptions->GetOptionByOptionKeyword(constraining.option);
        if (constrainingOption == nullptr)
            return kModelResultFailed;
    }
    QnOption* constrainedOption = nullptr;
    QnOptionControl* constrainedOptions = ToOptionControl(constrainedControl);
    // For a constrained control without options the option key is ignored rather than refused, and
    // the constraint goes to the control with a null option.
    if (constrainedOptions != nullptr && !constrained.option.empty()) {
        constrainedOption = constrainedOptions->GetOptionByOptionKeyword(constrained.option);
        if (constrainedOption == nullptr)
            return kModelResultFailed;
    }
    return AddConstraint(constrainingControl, constrainingOption, constrainedControl,
                         constrainedOption, bothWays, autoSolved);
}

// The constraint names the constraining side but is stored at the constrained side. For A=1
// constraining B=2, the object names A=1 and is handed to B=2; with bothWays a second, separate
// object naming B=2 is handed to A=1. A failure of the second call therefore doesn't mean that
// nothing changed.
int32_t QnControlInfo::AddConstraint(QnControl* constrainingControl, QnOption* constrainingOption,
                                     QnControl* constrainedControl, QnOption* constrainedOption,
                                     bool bothWays, bool autoSolved)
{
    if (Attach(constrainingControl, constrainingOption, constrainedControl, constrainedOption,
               autoSolved) == nullptr)
        return kModelResultFailed;
    if (!bothWays)
        return kModelResultOk;
    // The first direction stays even when the reverse attaches nothing.
    if (Attach(constrainedControl, constrainedOption, constrainingControl, constrainingOption,
               autoSolved) == nullptr)
        return kModelResultFailed;
    return kModelResultOk;
}

int32_t QnControlInfo::HandleConstraints(const std::vector<KeyValue>& pairs)
{
    // Entries are taken in twos, constraining first: 0 with 1, 2 with 3. With five entries the
    // last has no partner and is skipped. Writing the test as i + 1 < size also keeps an empty
    // list from wrapping around, as size - 1 would. A pair that fails is ignored so that the later
    // ones are still added.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        (void)AddConstraint(pairs[i], pairs[i + 1], /*bothWays=*/false, /*autoSolved=*/false);
    return kModelResultOk;
}

int32_t QnControlInfo::HandleConstraintSides(const std::vector<QnConstraintSide>& sides)
{
    // Pairs are formed as in HandleConstraints, and here too a failed pair doesn't stop the rest
    // or change the result.
    for (std::size_t i = 0; i + 1 < sides.size(); i += 2)
        (void)AddConstraintBetween(sides[i], sides[i + 1], /*bothWays=*/false,
                                   /*autoSolved=*/false);
    return kModelResultOk;
}

int32_t QnControlInfo::UpdateOptionConstraints(QnOption* newOption, const QnOption* existingOption)
{
    std::vector<QnControl*> controls;
    GetAllControls(controls);
    for (QnControl* control : controls)
        (void)control->UpdateOptionConstraints(newOption, existingOption);
    return kModelResultOk;
}

int32_t QnControlInfo::RemoveOptionConstraints(const QnOption* option)
{
    // Every control of the store, grouped or not, so no option keeps a constraint naming it.
    std::vector<QnControl*> controls;
    m_groupControl->GetMapControls(controls);
    for (QnControl* control : controls)
        (void)control->RemoveOptionConstraints(option);
    return kModelResultOk;
}

// The record takes over the change and later deletes it without asking who owns it, so no option
// may hold it. The cause may belong to options. The old record is cleared first, which deletes the
// former change, so the pointers passed in must not be the ones the record would delete.
void QnControlInfo::SetConstraintInfo(QnConstraint* change, QnConstraint* cause)
{
    ClearConstraintRecord();
    m_constraintInfo[0] = change;
    m_constraintInfo[1] = cause;
    // Only a cause held outside the record gets the back pointer, as it can go away while the
    // record still points to it. ClearConstraintRecord takes the pointer off again.
    if (cause != nullptr && !cause->IsOwnedByRecord())
        cause->m_recordHolder = this;
}

// The pairs come in as cause, then change, the reverse of the overload called at the end. Both
// constraints are made for the record alone, so DeleteConstraints frees both.
void QnControlInfo::SetConstraintInfo(const KeyValue& causePair, const KeyValue& changePair)
{
    auto* change = new QnConstraint(this, changePair, /*enabled=*/true,
                                    /*autoSolveAllowed=*/false, /*ownedByRecord=*/true);
    auto* cause = new QnConstraint(this, causePair, /*enabled=*/true, /*autoSolveAllowed=*/true,
                                   /*ownedByRecord=*/true);
    SetConstraintInfo(change, cause);
}

// Afterwards slot 0 is null, but slot 1 may still point to a cause that options hold. Use
// ClearConstraintRecord where both slots must be empty.
void QnControlInfo::DeleteConstraints()
{
    delete m_constraintInfo[0];
    m_constraintInfo[0] = nullptr;
    // A cause that an option holds stays where it is: the option owns it.
    if (m_constraintInfo[1] != nullptr && m_constraintInfo[1]->IsOwnedByRecord()) {
        delete m_constraintInfo[1];
        m_constraintInfo[1] = nullptr;
    }
}

void QnControlInfo::ClearConstraintRecord()
{
    DeleteConstraints();
    // Only a borrowed cause can be left at this point. Its back pointer has to go before the slot
    // is emptied, or the constraint would still refer to a record that no longer knows it.
    if (m_constraintInfo[1] != nullptr) {
        m_constraintInfo[1]->m_recordHolder = nullptr;
        m_constraintInfo[1] = nullptr;
    }
}

// Only the slot is emptied: the cause is compared by address and neither read nor deleted. A cause
// that has since been replaced in the record doesn't match and changes nothing.
void QnControlInfo::ForgetCause(const QnConstraint* cause)
{
    if (m_constraintInfo[1] == cause)
        m_constraintInfo[1] = nullptr;
}

// Must be called while the control still has its options, because their addresses are collected
// here. While the model itself is being destroyed there is nothing worth updating, so the call
// does nothing.
void QnControlInfo::ForgetControl(const QnOptionControl& control)
{
    if (m_destroying)
        return;
    std::vector<const QnOption*> options;
    for (const auto& option : control.GetOptions())
        options.push_back(option.get());
    const std::set<const QnOption*> doomed(options.begin(), options.end());
    const QnControl* gone = &control;
    // The record goes first, since matching it reads the cause, which may be a constraint that the
    // removal from the options below would drop.
    ForgetInRecord(gone, options);
    m_sameAsPageSizeConstraints.Forget(gone, doomed);
    // A constraint goes if it names the control, even with a null option, or if it names one of
    // the control's options.
    RemoveFromEveryOption(*m_groupControl, [gone, &doomed](const QnConstraint& constraint) {
        return constraint.GetControl() == gone || doomed.count(constraint.GetOption()) != 0;
    });
}

// The control stays in the model, so constraints that name it with another option, or with none,
// are kept. Only the listed options count, and the pointers must still be those held in the
// constraints.
void QnControlInfo::ForgetOptions(const std::vector<const QnOption*>& options)
{
    if (m_destroying || options.empty())
        return;
    const std::set<const QnOption*> doomed(options.begin(), options.end());
    ForgetInRecord(nullptr, options);
    m_sameAsPageSizeConstraints.Forget(nullptr, doomed);
    RemoveFromEveryOption(*m_groupControl, [&doomed](const QnConstraint& constraint) {
        return doomed.count(constraint.GetOption()) != 0;
    });
}

void QnControlInfo::ForgetControlInRecord(const QnControl& control)
{
    // The empty list matches no option, so only the control decides. Constraints held by options
    // are left alone, unlike in ForgetControl.
    if (!m_destroying)
        ForgetInRecord(&control, {});
}

void QnControlInfo::ForgetInRecord(const QnControl* control,
                                   const std::vector<const QnOption*>& options)
{
    // Change and cause describe one event, so a match in either clears both. If only the cause
    // names a deleted option, the change goes too. The loop must end there, as the entries it
    // walks have just been deleted or dropped.
    for (const QnConstraint* entry : m_constraintInfo) {
        if (entry == nullptr)
            continue;
        const bool namesControl = control != nullptr && entry->GetControl() == control;
        const bool namesOption =
            std::find(options.begin(), options.end(), entry->GetOption()) != options.end();
        if (namesControl || namesOption) {
            ClearConstraintRecord();
            return;
        }
    }
}

// Returns an empty string when all links hold, otherwise the first fault found. It compares the
// store with what the constraints say in three steps: targets that must exist, use counts that
// must match the holders found, and the record.
std::string QnControlInfo::CheckConstraintLinks() const
{
    std::vector<QnControl*> controls;
    m_groupControl->GetMapControls(controls);
    // Controls and options are looked up by address in these sets, so a pointer to a deleted one
    // can be reported without being followed.
    const std::set<const QnControl*> liveControls(controls.begin(), controls.end());
    std::set<const QnOption*> liveOptions;
    for (const QnControl* control : controls) {
        if (const QnOptionControl* options = ToOptionControl(control)) {
            for (const auto& option : options->GetOptions())
                liveOptions.insert(option.get());
        }
    }
    // Counts the holders found for each constraint. The lent constraints are entered first, then
    // every entry in an option's list adds one. A constraint not counted among the lent ones and
    // found in two lists ends at 2, and its own use count must say 2 as well.
    std::map<const QnConstraint*, int32_t> holdings;
    m_sameAsPageSizeConstraints.CountHoldings(holdings);
    std::vector<const QnOption*> loanHolders;
    m_sameAsPageSizeConstraints.GetHolders(loanHolders);
    for (const QnOption* holder : loanHolders) {
        if (liveOptions.count(holder) == 0)
            return "a constraint a rule lent is remembered for an option the model no longer has";
    }
    for (const QnControl* control : controls) {
        const QnOptionControl* options = ToOptionControl(control);
        if (options == nullptr)
            continue;
        for (const auto& option : options->GetOptions()) {
            for (const QnConstraint* constraint : option->GetConstraintList()) {
                ++holdings[constraint];
                if (constraint->GetControl() != nullptr &&
                    liveControls.count(constraint->GetControl()) == 0)
                    return "a constraint held by " + Describe(*options, *option) +
                           " names a control the model no longer has";
                // A null control or option names nothing in the store and is therefore not a
                // fault.
                if (constraint->GetOption() != nullptr &&
                    liveOptions.count(constraint->GetOption()) == 0)
                    return "a constraint held by " + Describe(*options, *option) +
                           " names an option the model no longer has";
            }
        }
    }
    for (const auto& [constraint, count] : holdings) {
        // A use count above the number found would keep the constraint alive after its last
        // holder; one below it would free the constraint while something still points to it.
        if (constraint->GetUseCount() != count)
            return "a constraint of " + Narrow(constraint->GetControlKeyword()) + " is held " +
                   std::to_string(count) + " times but counts " +
                   std::to_string(constraint->GetUseCount());
    }
    // A cause must have an owner: either a holder counted above or the record itself.
    const QnConstraint* cause = m_constraintInfo[1];
    if (cause != nullptr && holdings.count(cause) == 0 && !cause->IsOwnedByRecord())
        return "the constraint record's cause is held by no option";
    for (const QnConstraint* entry : m_constraintInfo) {
        if (entry == nullptr)
            continue;
        if (entry->GetControl() != nullptr && liveControls.count(entry->GetControl()) == 0)
            return "the constraint record names a control the model no longer has";
        if (entry->GetOption() != nullptr && liveOptions.count(entry->GetOption()) == 0)
            return "the constraint record names an option the model no longer has";
    }
    return std::string();
}

void QnControlInfo::SetConstraintLinkChecks(bool on)
{
    g_constraintLinkChecks.store(on, std::memory_order_relaxed);
}

// Ends the process on a broken link, so that the fault shows near the change that made it and not
// later as a use of freed memory. Call it only when a change is complete, since links may not
// match halfway through. During destruction they are being taken apart, and the check is skipped.
void QnControlInfo::VerifyConstraintLinks() const
{
    if (m_destroying || !g_constraintLinkChecks.load(std::memory_order_relaxed))
        return;
    const std::string fault = CheckConstraintLinks();
    if (fault.empty())
        return;
    std::fprintf(stderr, "QnControlInfo: broken constraint link: %s\n", fault.c_str());
    std::abort();
}
