/*
 * Tests proposed choices against the constraint tables and searches for a proposal without
 * conflicts. Test lays the delta over a copy of the current choices; Solve repeats it through
 * RSolve, applying the alternatives that each test offers. The queue, the tried states and the
 * depth belong to a single search, so Solve purges them before and after. The listing methods only
 * read the tables.
 */
#include "ConstraintsEngine.h"

#include "ConstraintForest.h"
#include "KeyForest.h"

#include <algorithm>
#include <memory>
#include <set>

ConstraintsEngine::ConstraintsEngine(const KVCache& current, const ConstraintForest& constraints,
                                     const KeyForest& keys, const KVCache* locked)
    : m_current(&current), m_constraints(&constraints), m_keys(&keys), m_locked(locked)
{}

_KVErrorSet ConstraintsEngine::Test(const KVCache& delta) const
{
    _KVErrorSet result;
    // An engine built by the default constructor has no tables, so this must come before any of
    // them is used.
    if (m_current == nullptr)
        return result;
    KVCache work = *m_current;
    // The whole delta goes in before any test, so its pairs are checked against each other as well
    // as against the current choices.
    for (const KVPair& pair : delta)
        work.Insert(pair);

    for (const KVPair& proposed : delta) {
        const std::unique_ptr<ItemConstraintList> list =
            m_constraints->GetConstraintList(proposed.key, proposed.option);
        if (!list)
            continue;
        // Counts down without the unsigned index passing below zero. The order carries over to the
        // search: with options 1, 2 and 3 and a conflict on 2, option 3 is offered before 1.
        for (std::size_t i = list->size(); i-- > 0;) {
            const KVPair constrained = (*list)[i];
            if (work.Lookup(constrained) < 0)
                continue;
            result.conflicts.add(constrained);
            const std::vector<int64_t>* options = m_keys->GetItems(constrained.key);
            if (options == nullptr)
                continue;
            for (std::size_t j = options->size(); j-- > 0;) {
                const KVPair other{constrained.key, (*options)[j]};
                // Screens the option against this proposal's list only; it may still conflict with
                // another proposal, which is why RSolve tests again after applying it.
                if (other.option != constrained.option && !list->Contains(other))
                    result.alternatives.add(other);
            }
        }
    }
    return result;
}

KVCache ConstraintsEngine::TestLockedStatus(KVCache& alternatives) const
{
    KVCache locked;
    if (m_locked == nullptr || m_locked->empty())
        return locked;
    // The index advances only past a kept pair, because erasing brings the next one to the same
    // position.
    for (std::size_t i = 0; i < alternatives.size();) {
        const KVPair alternative = alternatives.GetKV(i);
        // Option -1 asks for a lock on the whole keyword, the second look-up for a lock on this
        // option alone.
        const bool isLocked =
            m_locked->Lookup({alternative.key, -1}) >= 0 || m_locked->Lookup(alternative) >= 0;
        if (!isLocked) {
            ++i;
            continue;
        }
        alternatives.erase(i);
        locked.Insert(alternative.key, m_current->GetItem(alternative.key));
    }
    return locked;
}

_KVErrorSet ConstraintsEngine::Solve(KVCache& delta, bool keep)
{
    purge();
    _KVErrorSet result = RSolve(delta, keep);
    purge();
    return result;
}

void ConstraintsEngine::purge()
{
    m_queue.clear();
    m_tried.clear();
    m_queueFull = false;
    m_depth = 0;
}

// One expanded state: each alternative of its test is tried in turn on the accumulating delta;
// unsolved combinations wait in the queue, and the next one is expanded by the recursive call.
_KVErrorSet ConstraintsEngine::RSolve(KVCache& delta, bool keep)
{
    // Each call expands one state and recurses at most once, so the depth counts expanded states.
    // The 129th call still runs its test but then returns that result unsolved.
    ++m_depth;
    _KVErrorSet result = Test(delta);
    if (result.conflicts.empty() || m_depth > MaxExpandedStates)
        return result;
    KVCache locked = TestLockedStatus(result.alternatives);
    // A locked alternative to the original proposal ends the search: the locked keywords' current
    // choices are reported as the conflicts, with no alternatives. In later states locked
    // alternatives are just dropped.
    if (m_depth == 1 && !locked.empty()) {
        result.conflicts = locked;
        result.alternatives.clear();
        return result;
    }

    for (const KVPair& alternative : result.alternatives) {
        if (keep && delta.HasKey(alternative.key))
            continue;
        // The delta is not restored between attempts: with alternatives A and B, the first test
        // sees the delta plus A, the second the delta plus A and B.
        delta.Insert(alternative);
        _KVErrorSet attempt = Test(delta);
        if (attempt.conflicts.empty())
            return attempt;
        if (!m_queueFull && !WasTried(delta)) {
            m_queue.push_back(delta);
            // Set after the push, so the queue can reach 129 states. The flag stays set until
            // purge, so later removals do not let new states in.
            m_queueFull = m_queue.size() > MaxQueuedStates;
        }
    }
    if (m_queue.empty())
        return result;
    // Taking the oldest state makes the search breadth first. It is copied before the pop destroys
    // it, and recorded so that an equal delta is not queued again.
    delta = m_queue.front();
    m_queue.pop_front();
    m_tried.push_front(delta);
    return RSolve(delta, keep);
}

bool ConstraintsEngine::WasTried(const KVCache& state) const
{
    return std::find(m_tried.begin(), m_tried.end(), state) != m_tried.end();
}

KVCache ConstraintsEngine::ListScreenedConstraints(const KVCache& choices, bool exact,
                                                   int64_t key) const
{
    KVCache result;
    const std::vector<int64_t>* options = m_keys ? m_keys->GetItems(key) : nullptr;
    if (options == nullptr)
        return result;
    for (int64_t option : *options) {
        const std::unique_ptr<ItemConstraintList> list =
            m_constraints->GetConstraintList(key, option);
        if (!list)
            continue;
        KVCache held;
        for (const KVPair& pair : list->Pairs()) {
            if (choices.Lookup(pair) >= 0)
                held.add(pair);
        }
        // With choices (3, 1) and (4, 2), an option whose list holds only (3, 1) passes the loose
        // test but not the exact one.
        if (!held.empty() && (!exact || held == choices))
            result.Insert(key, option);
    }
    return result;
}

KVCache ConstraintsEngine::ListCurrentConstraints(int64_t key) const
{
    KVCache result;
    const std::vector<int64_t>* options = m_keys ? m_keys->GetItems(key) : nullptr;
    if (key < 0 || options == nullptr)
        return result;
    for (int64_t option : *options) {
        const KVPair candidate{key, option};
        // Reads the lists of the current choices and looks for the candidate in them;
        // ListScreenedConstraints goes the other way and reads the candidate's own list.
        const bool constrained =
            std::any_of(m_current->begin(), m_current->end(), [&](const KVPair& chosen) {
                const auto list = m_constraints->GetConstraintList(chosen.key, chosen.option);
                return list && list->Contains(candidate);
            });
        if (constrained && result.Lookup(candidate) < 0)
            result.add(candidate);
    }
    return result;
}

KVCache ConstraintsEngine::ListBlockingConstraints(int64_t keyA, int64_t optionA,
                                                   int64_t keyB) const
{
    KVCache result;
    if (keyA < 0 || optionA < 0 || keyB < 0 || m_keys == nullptr)
        return result;
    const std::vector<int64_t>* optionsA = m_keys->GetItems(keyA);
    const std::vector<int64_t>* optionsB = m_keys->GetItems(keyB);
    if (optionsA == nullptr || optionsB == nullptr)
        return result;
    // If keyA has options 1, 2 and 3 and optionA is 1, optionB qualifies when its list names
    // exactly 2 and 3 of keyA. Naming 1 as well rules it out, since 1 would then be blocked too.
    // Sets make order and repeated pairs irrelevant.
    std::set<int64_t> othersOfA(optionsA->begin(), optionsA->end());
    othersOfA.erase(optionA);
    for (int64_t optionB : *optionsB) {
        std::set<int64_t> constrainedOfA;
        if (const auto list = m_constraints->GetConstraintList(keyB, optionB)) {
            for (const KVPair& pair : list->Pairs()) {
                if (pair.key == keyA)
                    constrainedOfA.insert(pair.option);
            }
        }
        if (constrainedOfA == othersOfA)
            result.add({keyB, optionB});
    }
    return result;
}
