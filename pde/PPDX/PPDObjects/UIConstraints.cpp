/*
 * Turns the texts of constraint entries into ids and keeps the entries in two forests, one for
 * constraints and one for requires entries. An entry with an empty option cannot be placed at
 * once; it waits until Resolve multiplies it out over the options learnt for its keyword, so
 * options have to be inserted before Resolve runs. UpdateKVCache holds one current choice per
 * keyword, and the tests run one engine, kept between calls, over those choices and the constraint
 * forest.
 */
#include "UIConstraints.h"

#include <cstring>

namespace {

// Options that an entry without option never stands for.
constexpr const char* NeverExpanded[] = {"None", "False"};

} // namespace

UIConstraints::~UIConstraints() = default;

void UIConstraints::Add(const char* key1, const char* option1, const char* key2,
                        const char* option2, bool requiresEntry)
{
    // A string_view must not be built from a null pointer; a null option becomes the empty text
    // and so sends the entry to the waiting list.
    const auto text = [](const char* value) { return std::string_view(value ? value : ""); };
    // A null keyword has the id -1; the ids are taken in the order of the arguments.
    const PendingEntry entry{m_strings.Insert(key1), m_strings.Intern(text(option1)),
                             m_strings.Insert(key2), m_strings.Intern(text(option2)),
                             requiresEntry};
    Enter(entry, !text(option1).empty() && !text(option2).empty());
}

void UIConstraints::Add(std::string_view key1, std::string_view option1, std::string_view key2,
                        std::string_view option2, bool requiresEntry)
{
    // Files write an entry and its reverse one after the other, and runs of entries share
    // texts: each text is tried against the last entry's texts of both sides first.
    const PendingEntry& last = m_lastEntry;
    // After (A, X, B, Y) the reverse (B, Y, A, X) matches crosswise: its key1 B misses last.key1
    // but equals last.key2. The same side is tried first, which suits runs sharing a keyword.
    const PendingEntry entry{m_strings.Intern(key1, last.key1, last.key2),
                             m_strings.Intern(option1, last.option1, last.option2),
                             m_strings.Intern(key2, last.key2, last.key1),
                             m_strings.Intern(option2, last.option2, last.option1), requiresEntry};
    // The name last refers to this member, so it may change only after all four ids are taken.
    m_lastEntry = entry;
    Enter(entry, !option1.empty() && !option2.empty());
}

void UIConstraints::Enter(const PendingEntry& entry, bool complete)
{
    if (!complete) {
        m_pending.push_back(entry);
        return;
    }
    ConstraintForest& forest = entry.requiresEntry ? m_requires : m_constraints;
    forest.insert(entry.key1, entry.option1, entry.key2, entry.option2);
}

void UIConstraints::KVSInsert(const char* keyword, const char* option)
{
    KVSInsert(m_strings.Insert(keyword), m_strings.Insert(option));
}

void UIConstraints::UpdateKVCache(const char* keyword, const char* option)
{
    UpdateKVCache(m_strings.Insert(keyword), m_strings.Insert(option));
}

void UIConstraints::UpdateKVCache(int64_t keyId, int64_t optionId)
{
    // A negative id, as a null keyword gives, names no keyword whose choice could be kept.
    if (keyId < 0)
        return;
    // The map stores the position the pair is about to take: with two choices held, a new keyword
    // gets position 2. A known keyword has its option overwritten in place.
    const auto [at, isNew] = m_currentAt.try_emplace(keyId, m_current.size());
    if (isNew)
        m_current.add({keyId, optionId});
    else
        m_current.SetOption(at->second, optionId);
}

void UIConstraints::Resolve()
{
    for (const PendingEntry& entry : m_pending)
        Expand(entry);
    // Emptied so that a second call does not expand the same entries again; options learnt later
    // do not reach them.
    m_pending.clear();
}

bool UIConstraints::IsExpandable(int64_t option) const
{
    const char* text = m_strings.Find(option);
    for (const char* never : NeverExpanded) {
        // The match is exact, case included, and an id without a text counts as expandable.
        if (text != nullptr && std::strcmp(text, never) == 0)
            return false;
    }
    return true;
}

// An empty option stands for every option learnt for its keyword (both sides at once when
// both are empty), "None" and "False" excepted.
void UIConstraints::Expand(const PendingEntry& entry)
{
    const int64_t empty = m_strings.Find("");
    const std::vector<int64_t> options1 = ExpandedOptions(entry.key1, entry.option1, empty);
    const std::vector<int64_t> options2 = ExpandedOptions(entry.key2, entry.option2, empty);
    ConstraintForest& forest = entry.requiresEntry ? m_requires : m_constraints;
    // With None, X and Y learnt for an empty first option and Z given as the second, this inserts
    // X-Z and Y-Z. If either side expands to nothing, no entry is made.
    for (int64_t option1 : options1) {
        for (int64_t option2 : options2)
            forest.insert(entry.key1, option1, entry.key2, option2);
    }
}

std::vector<int64_t> UIConstraints::ExpandedOptions(int64_t key, int64_t option,
                                                    int64_t empty) const
{
    // A given option is not filtered, so an entry that names None itself keeps it.
    if (option != empty)
        return {option};
    std::vector<int64_t> expanded;
    if (const std::vector<int64_t>* options = m_keys.GetItems(key)) {
        for (int64_t learnt : *options) {
            if (IsExpandable(learnt))
                expanded.push_back(learnt);
        }
    }
    return expanded;
}

bool UIConstraints::ValidateDelta(const KVCache& delta)
{
    if (!m_engine)
        m_engine = std::make_unique<ConstraintsEngine>(m_current, m_constraints, m_keys, nullptr);
    return m_engine->Test(delta).conflicts.empty();
}

bool UIConstraints::IsKVConstrained(int64_t keyId, int64_t optionId)
{
    KVCache delta;
    delta.add({keyId, optionId});
    return !ValidateDelta(delta);
}

bool UIConstraints::IsKVConstrained(const char* keyword, const char* option)
{
    return IsKVConstrained(m_strings.Find(keyword), m_strings.Find(option));
}
