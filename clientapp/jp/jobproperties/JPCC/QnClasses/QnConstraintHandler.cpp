/*
 * Backtracking search for new settings that would let a refused change through. The constructor
 * gathers the settings that forbid the change, switches off the constraints of their controls,
 * then searches at most twice: first among enabled controls and options, then among disabled ones
 * too. Each accepted candidate becomes an entry of m_changes and is indexed by what forbids it, so
 * that later candidates can be checked against it. A candidate constrained from outside the list
 * brings the controls responsible into the search. GetConstraintInfo only reads the result, and
 * the destructor replays the saved switches backwards.
 */
#include "QnConstraintHandler.h"

#include "QnConstraint.h"
#include "QnControlInfo.h"
#include "QnOptionControl.h"

#include <algorithm>
#include <memory>

namespace {

const wchar_t* const PreferredPrinterKeyword = L"*QnVVPreference";

std::vector<KeyValue>::const_iterator FindKeyword(const std::vector<KeyValue>& list,
                                                  std::wstring_view keyword)
{
    return std::find_if(list.begin(), list.end(),
                        [keyword](const KeyValue& pair) { return pair.key == keyword; });
}

bool HasKeyword(const std::vector<KeyValue>& list, std::wstring_view keyword)
{
    return FindKeyword(list, keyword) != list.end();
}

} // namespace

QnConstraintHandler::QnConstraintHandler(QnControlInfo* model, const QnConstraint* change,
                                         QnConstraint* cause)
    : m_change(change), m_model(model)
{
    m_changeControl = m_model->FindOptionControl(change->GetControlKeyword());
    if (m_changeControl != nullptr)
        m_changeOption = m_changeControl->GetOptionByOptionKeyword(change->GetOptionKeyword());
    // A control in conflict with itself has nothing to change but the attempted value.
    if (change->GetControl() == cause->GetControl())
        return;
    // Set only past the early return, so a control in conflict with itself reports false, proposes
    // nothing and has no switch to restore. From here on the flag can only fall from true to
    // false.
    m_autoSolve = cause->IsAutoSolveAllowed();
    if (!GenerateConstrainingList(change->GetControl(), change->GetOption(), m_initialConstraining))
        m_autoSolve = false;
    // Without a control, an option or an active constraint to go by, the cause is the one known
    // obstacle and gives the search a control to start from.
    if (m_initialConstraining.empty())
        m_initialConstraining.emplace_back(cause->GetControlKeyword(),
                                           cause->GetActiveOptionKeyword());
    // Has to precede the search: a candidate still reported as constrained is then constrained
    // from outside the list, which is the sign to join more controls.
    SetControlsConstraintEnabled(m_initialConstraining);
    // A failed pass leaves m_changes empty, but the controls it joined stay in m_constraining and
    // get levels in the second pass too.
    if (!HandleConstrainingList(/*firstPass=*/true))
        (void)HandleConstrainingList(/*firstPass=*/false);
}

QnConstraintHandler::~QnConstraintHandler()
{
    RestoreControlsConstraintEnabled();
}

bool QnConstraintHandler::GetConstraintInfo(std::vector<KeyValue>& conflicts,
                                            std::vector<KeyValue>& changes) const
{
    for (const Change& change : m_changes) {
        const CStdStr<wchar_t>& keyword = change.control->GetKeyword();
        CStdStr<wchar_t> current;
        // A setting that cannot be read is reported as empty rather than skipped, so the entries
        // of `changes` stay in twos.
        if (m_model->GetControlCurrentSetting(keyword, current) != kModelResultOk)
            current.clear();
        changes.emplace_back(keyword, current);
        changes.emplace_back(keyword, OptionKey(change));
    }
    conflicts.clear();
    conflicts.push_back(ChangePair());
    conflicts.insert(conflicts.end(), m_initialConstraining.begin(), m_initialConstraining.end());
    return m_autoSolve;
}

bool QnConstraintHandler::GenerateConstrainingList(QnControl* control, QnOption* option,
                                                   std::vector<KeyValue>& list) const
{
    if (control == nullptr || option == nullptr)
        return false;
    bool autoSolvable = true;
    for (QnConstraint* constraint : option->GetConstraintList()) {
        if (!constraint->IsActive())
            continue;
        // One active constraint that disallows it settles the answer, even when its control is
        // already listed and the pair below is not added again.
        if (!constraint->IsAutoSolveAllowed())
            autoSolvable = false;
        (void)AddConstraintToConstrainingList(*constraint, list);
    }
    QnConstraint* mixedMedia = nullptr;
    if (option->IsOptionConstrainedByMixedMedia(QnControlInfo::ToOptionControl(control),
                                                m_model->GetMixedMediaInfo(), &mixedMedia)) {
        // The report is owned here and freed at the end of the block, after its keyword and option
        // key went into the list. It does not affect autoSolvable.
        const std::unique_ptr<QnConstraint> report(mixedMedia);
        (void)AddConstraintToConstrainingList(*report, list);
    }
    return autoSolvable;
}

int32_t QnConstraintHandler::AddConstraintToConstrainingList(const QnConstraint& constraint,
                                                             std::vector<KeyValue>& list)
{
    const std::wstring_view keyword = constraint.ControlKeywordView();
    // The first constraint of a control wins: with (A, 1) listed, a later (A, 2) is turned down,
    // so a keyword stands in the list once.
    if (HasKeyword(list, keyword))
        return kModelResultFailed;
    list.emplace_back(CStdStr<wchar_t>(keyword),
                      CStdStr<wchar_t>(constraint.ActiveOptionKeywordView()));
    return kModelResultOk;
}

int32_t QnConstraintHandler::AddConstraintToConstrainingList(const KeyValue& pair,
                                                             std::vector<KeyValue>& list)
{
    if (HasKeyword(list, pair.key))
        return kModelResultFailed;
    list.push_back(pair);
    return kModelResultOk;
}

// Candidates are ordered so that the least troublesome are tried first. With options A, B, C and
// D, where A is the setting in the way, B is constrained, C depends on installable options and D
// is free, the level gets D, B, C. An unknown control, or a disabled one in the first pass, leaves
// the level empty.
void QnConstraintHandler::GetEligibleOptions(const KeyValue& pair, Level& level,
                                             bool firstPass) const
{
    QnOptionControl* control = m_model->FindOptionControl(pair.key);
    if (control == nullptr || (firstPass && !control->Enabled()))
        return;
    level.control = control;
    m_forbidden.clear();
    m_installable.clear();
    for (const auto& listed : control->GetOptions()) {
        if (firstPass && !listed->IsEnabled())
            continue;
        if (listed->GetKey() == pair.value)
            continue;
        // m_forbidsOption is searched by option address, so the candidate must be the object the
        // control finds for the key.
        QnOption* option = control->GetKeyedOption(listed.get());
        if (IsForbiddenByTheChange(*option))
            continue;
        if (listed->IsConstrainedByInstallableOptions())
            m_installable.push_back(option);
        else if (control->IsOptionConstrained(*option))
            m_forbidden.push_back(option);
        else
            level.candidates.push_back(option);
    }
    level.candidates.insert(level.candidates.end(), m_forbidden.begin(), m_forbidden.end());
    level.candidates.insert(level.candidates.end(), m_installable.begin(), m_installable.end());
}

void QnConstraintHandler::InitOptionList(std::size_t from, std::pmr::vector<Level>& levels,
                                         bool firstPass) const
{
    for (std::size_t at = from; at < m_constraining.size(); ++at) {
        const KeyValue& pair = m_constraining[at];
        Level level(&m_arena);
        GetEligibleOptions(pair, level, firstPass);
        if (level.candidates.empty())
            continue; // nothing to offer: the control keeps its setting
        levels.push_back(std::move(level));
    }
}

bool QnConstraintHandler::IsForbiddenByTheChange(const QnOption& option) const
{
    // m_changeOption is looked up through m_changeControl, so testing the option covers both
    // pointers.
    return m_changeOption != nullptr &&
           m_model->IsOptionConstrainedByOption(option, *m_changeControl, *m_changeOption);
}

bool QnConstraintHandler::AddChangesList(const QnOptionControl& control, const QnOption& option)
{
    if (IsForbiddenByAChange(control, option))
        return false;
    // A control tried again keeps its place in m_changes: emplace adds nothing and only the option
    // is replaced, so positions stored in the indexes remain right.
    const auto [at, added] = m_changeAt.emplace(&control, m_changes.size());
    if (added)
        m_changes.push_back({&control, &option});
    else
        m_changes[at->second].option = &option;
    IndexForbidden(at->second, option);
    return true;
}

bool QnConstraintHandler::IsForbiddenByAChange(const QnOptionControl& control,
                                               const QnOption& option) const
{
    const CStdStr<wchar_t>& keyword = control.GetKeyword();
    // Entries of replaced options stay in the indexes, so one counts only while its change still
    // holds that option. Once change 0 goes from A to B, the entries made for A no longer match.
    const auto forbids = [this, &keyword](const Forbidding& entry) {
        const Change& change = m_changes[entry.change];
        return change.control->GetKeyword() != keyword &&
               OptionKey(change) == entry.option->GetKey();
    };
    // The preferred printer's options also forbid what their printer lacks: asked one by one.
    if (keyword == PreferredPrinterKeyword) {
        const KeyValue candidate(keyword, option.GetKey());
        return std::any_of(m_changes.begin(), m_changes.end(), [&](const Change& change) {
            const CStdStr<wchar_t>& changeKeyword = change.control->GetKeyword();
            return !OptionKey(change).empty() && changeKeyword != candidate.key &&
                   IsControlOptionConstrainedByOption(KeyValue(changeKeyword, OptionKey(change)),
                                                      candidate);
        });
    }
    const auto [first, last] = m_forbidsOption.equal_range(&option);
    for (auto it = first; it != last; ++it) {
        if (forbids(it->second))
            return true;
    }
    // A constraint naming a whole control does not apply to its None or False option.
    if (option.IsNoneOrFalse())
        return false;
    return std::any_of(m_forbidsControl.begin(), m_forbidsControl.end(), [&](const auto& entry) {
        return forbids(entry.first) && entry.second->HasOption(&option);
    });
}

void QnConstraintHandler::IndexForbidden(std::size_t change, const QnOption& option)
{
    const Forbidding entry{change, &option};
    // Turns the accepted option's constraints round: what forbids it becomes the key, so a later
    // candidate is looked up instead of walking the constraints of all accepted options.
    for (const QnConstraint* constraint : option.GetConstraintList()) {
        if (constraint->GetOption() != nullptr)
            m_forbidsOption.emplace(constraint->GetOption(), entry);
        else if (constraint->GetControl() != nullptr)
            m_forbidsControl.emplace_back(entry, constraint->GetControl());
    }
}

// These go together: m_changeAt and both indexes hold positions in m_changes, which mean nothing
// once it is emptied.
void QnConstraintHandler::ClearChanges()
{
    m_changes.clear();
    m_changeAt.clear();
    m_forbidsOption.clear();
    m_forbidsControl.clear();
}

// The search tries, level by level, one candidate per control of the constraining list. A level
// that runs out of candidates steps back to the level before it; the level it leaves keeps its
// position past the end, so the search never tries a control's candidates twice in one pass.
bool QnConstraintHandler::HandleConstrainingList(bool firstPass)
{
    std::size_t count = m_constraining.size();
    if (count == 0)
        return false;
    std::pmr::vector<Level> levels(&m_arena);
    InitOptionList(0, levels, firstPass);
    std::size_t i = 0;
    while (i < levels.size()) {
        if (!levels[i].Advance()) {
            if (i == 0) {
                ClearChanges();
                return false;
            }
            const auto entry = m_changeAt.find(levels[i].control);
            // The entry loses its option but is not erased, as that would shift the positions of
            // the entries after it. The level before then moves on to its next candidate.
            if (entry != m_changeAt.end())
                m_changes[entry->second].option = nullptr;
            --i;
            continue;
        }
        // Both refer to objects outside `levels`, so they stay valid when joining controls makes
        // the vector reallocate.
        QnOptionControl& control = *levels[i].control;
        QnOption& option = *levels[i].Current();
        if (!AddChangesList(control, option))
            continue;
        if (control.IsOptionConstrained(option)) {
            JoinConstrainingControls(control, option, levels, firstPass); // levels may grow
            count = m_constraining.size();
        }
        ++i;
        // Each listed control has an entry. A control without candidates has no level, so with
        // three listed and one such control the size stops at 2 and the loop ends on the levels
        // instead.
        if (m_changes.size() == count)
            return true;
    }
    return true;
}

void QnConstraintHandler::JoinConstrainingControls(QnOptionControl& control, QnOption& option,
                                                   std::pmr::vector<Level>& levels, bool firstPass)
{
    std::vector<KeyValue> joining;
    if (!GenerateConstrainingList(&control, &option, joining))
        m_autoSolve = false;
    // The attempted change is what the search must preserve, so its control never gets a level
    // offering other options.
    auto own = FindKeyword(joining, m_change->ControlKeywordView());
    if (own != joining.end())
        joining.erase(own);
    if (joining.empty())
        return;
    // Only the joining controls' switches go off; their saved values follow the others'.
    const std::size_t from = m_constraining.size();
    for (KeyValue& pair : joining) {
        if (m_constrainingKeys.count(pair.key) != 0)
            continue;
        // The key is viewed in the deque, not in `pair`, which has been moved from and dies with
        // `joining`.
        m_constraining.push_back(std::move(pair));
        m_constrainingKeys.insert(m_constraining.back().key);
    }
    // Saved in the order of m_constraining, because the restore pairs values with controls by
    // position alone.
    for (std::size_t at = from; at < m_constraining.size(); ++at)
        m_savedSwitches.push_back(
            m_model->SetControlConstraintEnabled(m_constraining[at].key, /*enabled=*/false));
    InitOptionList(from, levels, firstPass);
}

void QnConstraintHandler::SetControlsConstraintEnabled(const std::vector<KeyValue>& pairs)
{
    m_constraining.assign(pairs.begin(), pairs.end());
    m_constrainingKeys.clear();
    for (const KeyValue& pair : m_constraining)
        m_constrainingKeys.insert(pair.key);
    // The changed control takes slot 0, so m_constraining[i] has its saved value in slot i + 1.
    m_savedSwitches.push_back(
        m_model->SetControlConstraintEnabled(m_change->GetControlKeyword(), /*enabled=*/false));
    for (const KeyValue& pair : pairs)
        m_savedSwitches.push_back(
            m_model->SetControlConstraintEnabled(pair.key, /*enabled=*/false));
}

// As QnControlInfo::RestoreControlsConstraintEnabled over the changed control's keyword and the
// constraining list's, without copying them: the last goes back first.
void QnConstraintHandler::RestoreControlsConstraintEnabled()
{
    if (m_savedSwitches.empty())
        return;
    const std::size_t changeSlots = m_savedSwitches.size() == m_constraining.size() + 1 ? 1 : 0;
    const std::size_t count = std::min(m_constraining.size() + changeSlots, m_savedSwitches.size());
    // Backwards matters if a control was switched off twice: slot 0 may hold true and a later slot
    // the false set in between, and the oldest value must be written last.
    for (std::size_t i = count; i-- > 0;) {
        const bool saved = m_savedSwitches[i];
        if (i < changeSlots)
            (void)m_model->SetControlConstraintEnabled(m_change->GetControlKeyword(), saved);
        else
            (void)m_model->SetControlConstraintEnabled(m_constraining[i - changeSlots].key, saved);
    }
}

bool QnConstraintHandler::IsControlOptionConstrainedByOption(const KeyValue& constrained,
                                                             const KeyValue& constraining) const
{
    bool result = false;
    // A query that fails counts as not constrained.
    return m_model->IsControlOptionConstrainedByOption(constrained, constraining, result) ==
               kModelResultOk &&
           result;
}

const CStdStr<wchar_t>& QnConstraintHandler::OptionKey(const Change& change)
{
    // Static, so the reference returned for a withdrawn option outlives the call.
    static const CStdStr<wchar_t> none;
    return change.option != nullptr ? change.option->GetKey() : none;
}

KeyValue QnConstraintHandler::ChangePair() const
{
    return KeyValue(m_change->GetControlKeyword(), m_change->GetOptionKeyword());
}
