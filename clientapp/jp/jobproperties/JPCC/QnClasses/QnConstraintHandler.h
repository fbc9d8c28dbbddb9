#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <deque>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QnConstraint;
class QnControl;
class QnControlInfo;
class QnOption;
class QnOptionControl;

// Answers one question of the conflict dialog: which settings stand in the way of the change the
// model refused, and which new settings of those controls would let it through. The whole search
// runs in the constructor; GetConstraintInfo reports it. The handler changes no setting.
//
// While it exists, the enforcement switches of the changed control and of every control in the
// way are off, so its queries see only the constraints other controls impose; the destructor
// puts each switch back as it was. Made and deleted by QnControlInfo::GetConstraintInfo on the
// model's thread.
class QnConstraintHandler
{
public:
    // `change` names the attempted control and option, `cause` the constraint that forbade it;
    // both belong to the model's constraint record and outlive the handler.
    QnConstraintHandler(QnControlInfo* model, const QnConstraint* change, QnConstraint* cause);
    ~QnConstraintHandler();

    QnConstraintHandler(const QnConstraintHandler&) = delete;
    QnConstraintHandler& operator=(const QnConstraintHandler&) = delete;

    // `conflicts` becomes the change's pair followed by the settings in its way; `changes`
    // receives, per proposed change, (keyword, current setting) and (keyword, proposed option
    // key). True when the proposal may be applied without asking.
    bool GetConstraintInfo(std::vector<KeyValue>& conflicts, std::vector<KeyValue>& changes) const;

private:
    // One control of the constraining list during the search: its candidate options (each the
    // one the control finds for its key) and the one tried now. The position only moves forward;
    // once past the end it stays there.
    struct Level
    {
        explicit Level(std::pmr::memory_resource* arena) : candidates(arena) {}

        QnOptionControl* control = nullptr; // the model's; never null once the level is listed
        std::pmr::vector<QnOption*> candidates;
        std::size_t next = 0; // candidates taken so far

        bool Advance()
        {
            if (next > candidates.size())
                return false;
            return ++next <= candidates.size();
        }
        QnOption* Current() const { return candidates[next - 1]; }
    };

    // A proposed change: the control and its option; the option is null once a step back took it.
    struct Change
    {
        const QnOptionControl* control;
        const QnOption* option;
    };

    bool GenerateConstrainingList(QnControl* control, QnOption* option,
                                  std::vector<KeyValue>& list) const;
    static int32_t AddConstraintToConstrainingList(const QnConstraint& constraint,
                                                   std::vector<KeyValue>& list);
    static int32_t AddConstraintToConstrainingList(const KeyValue& pair,
                                                   std::vector<KeyValue>& list);
    void GetEligibleOptions(const KeyValue& pair, Level& level, bool firstPass) const;
    // A level for each control of m_constraining from `from` on that has candidates.
    void InitOptionList(std::size_t from, std::pmr::vector<Level>& levels, bool firstPass) const;
    // Whether the attempted option forbids the option, as IsControlOptionConstrainedByOption.
    bool IsForbiddenByTheChange(const QnOption& option) const;
    // Changing the control to the option; refused when the accepted changes' options forbid it.
    bool AddChangesList(const QnOptionControl& control, const QnOption& option);
    // Whether the option of an accepted change of another control is forbidden by `option`.
    bool IsForbiddenByAChange(const QnOptionControl& control, const QnOption& option) const;
    // Records what the option of change `change` is forbidden by.
    void IndexForbidden(std::size_t change, const QnOption& option);
    void ClearChanges();
    bool HandleConstrainingList(bool firstPass);
    // A candidate a setting in force forbids brings the controls of those settings into the
    // constraining list, each with a level of its own.
    void JoinConstrainingControls(QnOptionControl& control, QnOption& option,
                                  std::pmr::vector<Level>& levels, bool firstPass);
    // The change's option key, empty once a step back took it.
    static const CStdStr<wchar_t>& OptionKey(const Change& change);
    void SetControlsConstraintEnabled(const std::vector<KeyValue>& pairs);
    void RestoreControlsConstraintEnabled();

    bool IsControlOptionConstrainedByOption(const KeyValue& constrained,
                                            const KeyValue& constraining) const;
    KeyValue ChangePair() const;

    // Room for the search's lists and indexes: taken as they grow, given back only with the
    // handler, which lasts one question.
    mutable std::pmr::monotonic_buffer_resource m_arena;
    const QnConstraint* m_change; // not owned: the record's entry 0
    // The control and option the model finds for the change's keyword and option key; null
    // when it finds none.
    const QnOptionControl* m_changeControl = nullptr;
    const QnOption* m_changeOption = nullptr;
    std::pmr::vector<Change> m_changes{&m_arena};
    // Index in m_changes by the change's control: one change per control (its keyword).
    std::pmr::unordered_map<const QnOptionControl*, std::size_t> m_changeAt{&m_arena};
    // A change's option and its index in m_changes; it counts while the change still has it.
    struct Forbidding
    {
        std::size_t change;
        const QnOption* option;
    };
    // The changes' options by the option that forbids them, and by a whole control that does.
    std::pmr::unordered_multimap<const QnOption*, Forbidding> m_forbidsOption{&m_arena};
    std::pmr::vector<std::pair<Forbidding, const QnControl*>> m_forbidsControl{&m_arena};
    // Grows at the back only, so its elements never move and m_constrainingKeys may view them.
    std::pmr::deque<KeyValue> m_constraining{&m_arena};
    // Views of m_constraining's keywords.
    std::pmr::unordered_set<std::wstring_view> m_constrainingKeys{&m_arena};
    std::vector<KeyValue> m_initialConstraining;
    QnControlInfo* m_model; // not owned; never null
    bool m_autoSolve = false;
    std::vector<bool> m_savedSwitches;
    // GetEligibleOptions' lists of options that come last, kept for their room.
    mutable std::vector<QnOption*> m_forbidden;
    mutable std::vector<QnOption*> m_installable;
};
