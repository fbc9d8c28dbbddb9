#pragma once

#include "KVCache.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>

class ConstraintForest;
class KeyForest;

// The result of a conflict test: the chosen pairs that conflict with the proposal, and other
// options of their keywords that would not (both may repeat pairs).
struct _KVErrorSet
{
    KVCache conflicts;
    KVCache alternatives;
};

// Answers whether proposed choices conflict with the current ones under a constraint forest,
// and searches for changes that remove every conflict. It refers to the tables of its store
// (UIConstraints), which must outlive it; Test keeps no state, Solve leaves none behind.
class ConstraintsEngine
{
public:
    // Bounds of the breadth-first search of Solve.
    static constexpr int MaxExpandedStates = 128;
    static constexpr std::size_t MaxQueuedStates = 128;

    ConstraintsEngine() = default; // holds no tables: every test finds nothing
    ConstraintsEngine(const KVCache& current, const ConstraintForest& constraints,
                      const KeyForest& keys, const KVCache* locked);

    // The conflicts of the current choices with the delta applied.
    _KVErrorSet Test(const KVCache& delta) const;
    // Takes the alternatives whose keyword (or keyword and option) is locked out of the list;
    // returns, for each, the keyword's current choice.
    KVCache TestLockedStatus(KVCache& alternatives) const;
    // Looks for a change of the delta without conflicts, trying alternatives breadth first
    // (with keep, never changing a keyword the delta holds). The delta ends as the solution, or
    // as the last combination tried; the result has no conflicts on success.
    _KVErrorSet Solve(KVCache& delta, bool keep);
    void purge();

    // The options of key whose constraints the given choices meet (with exact: exactly).
    KVCache ListScreenedConstraints(const KVCache& choices, bool exact, int64_t key) const;
    // The options of key that some current choice conflicts with.
    KVCache ListCurrentConstraints(int64_t key) const;
    // The options of keyB that conflict with every option of keyA but optionA.
    KVCache ListBlockingConstraints(int64_t keyA, int64_t optionA, int64_t keyB) const;

private:
    _KVErrorSet RSolve(KVCache& delta, bool keep);
    bool WasTried(const KVCache& state) const;

    std::deque<KVCache> m_queue;
    std::list<KVCache> m_tried;
    const KVCache* m_current = nullptr;
    const ConstraintForest* m_constraints = nullptr;
    const KeyForest* m_keys = nullptr;
    const KVCache* m_locked = nullptr;
    bool m_queueFull = false;
    int m_depth = 0;
};
