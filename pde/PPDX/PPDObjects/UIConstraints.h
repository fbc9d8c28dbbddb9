#pragma once

#include "CStringSoup.h"
#include "ConstraintForest.h"
#include "ConstraintsEngine.h"
#include "KVCache.h"
#include "KeyForest.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

// The constraint store of one PPD model: the entries of its *UIConstraints,
// *%QuarnUIConstraints and *%QuarnUIRequires lines, the options of its popups and Booleans,
// and the current choice of each keyword as the controls change. Every text is interned in
// one string table; the engine compares ids only. Owned by the model; main thread only.
class UIConstraints
{
public:
    UIConstraints() = default;
    UIConstraints(const UIConstraints&) = delete;
    UIConstraints& operator=(const UIConstraints&) = delete;
    virtual ~UIConstraints();

    // Enters (key1, option1) -> (key2, option2) into the constraint forest, or into the
    // requires forest. An entry with an empty option waits until Resolve.
    void Add(const char* key1, const char* option1, const char* key2, const char* option2,
             bool requiresEntry);
    void Add(std::string_view key1, std::string_view option1, std::string_view key2,
             std::string_view option2, bool requiresEntry);
    // Learns an option of a keyword.
    void KVSInsert(const char* keyword, const char* option);
    void KVSInsert(int64_t keyId, int64_t optionId) { m_keys.insert(keyId, optionId); }
    // Sets the keyword's current choice.
    void UpdateKVCache(const char* keyword, const char* option);
    void UpdateKVCache(int64_t keyId, int64_t optionId);
    // Expands the waiting entries over the options learnt, leaving out "None" and "False".
    void Resolve();

    // True when the proposed pairs conflict with none of the current choices.
    bool ValidateDelta(const KVCache& delta);
    bool IsKVConstrained(int64_t keyId, int64_t optionId);
    // The texts are looked up, not interned: an unknown text has the id -1.
    bool IsKVConstrained(const char* keyword, const char* option);

    ConstraintForest& GetConstraintForest() { return m_constraints; }
    ConstraintForest& GetRequiresForest() { return m_requires; }
    CStringSoup& GetConstraintStrings() { return m_strings; }
    const KeyForest& GetKeyForest() const { return m_keys; }
    const KVCache& GetCurrentChoices() const { return m_current; }

private:
    struct PendingEntry
    {
        int64_t key1;
        int64_t option1;
        int64_t key2;
        int64_t option2;
        bool requiresEntry;
    };

    // Into its forest, or, incomplete, onto the waiting entries.
    void Enter(const PendingEntry& entry, bool complete);
    void Expand(const PendingEntry& entry);
    // The given option, or, when it is the empty text, every expandable option of the key.
    std::vector<int64_t> ExpandedOptions(int64_t key, int64_t option, int64_t empty) const;
    bool IsExpandable(int64_t option) const;

    ConstraintForest m_constraints;
    ConstraintForest m_requires;
    CStringSoup m_strings;
    std::unique_ptr<ConstraintsEngine> m_engine; // made by the first test
    KVCache m_current;
    std::unordered_map<int64_t, std::size_t> m_currentAt; // each key's position in m_current
    KeyForest m_keys;
    std::vector<PendingEntry> m_pending;
    PendingEntry m_lastEntry{-1, -1, -1, -1, false}; // the ids of the last Add of texts
};
