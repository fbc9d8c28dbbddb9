#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QnControl;
class QnGroupControl;

// Controls looked up by position in lists that name the same keywords in the same order time
// after time (every job of a UI session): a position that holds the keyword found there last time
// gives back the control found then, without hashing the keyword again, until the store's set of
// controls changes. A keyword without a control is looked up every time. Owned by its caller,
// who passes the same store every time; one thread.
class QnControlSlots
{
public:
    // The control of `keyword` (null when the store has none), as store.FindControl finds it.
    QnControl* Find(const QnGroupControl& store, std::size_t position,
                    const std::wstring& keyword);
    // The control of `key` with its leading '*' (given, or added when the key lacks it), and
    // the store's copy of that keyword (valid while the store's version stays); a null control
    // and an empty keyword when the store has none. A key found at its position costs no copy.
    std::pair<std::wstring_view, QnControl*>
    FindStarred(const QnGroupControl& store, std::size_t position, const std::wstring& key);

private:
    struct Slot
    {
        std::wstring_view keyword;    // the store's copy: no copy of ours for each list
        QnControl* control = nullptr; // not owned: the store's
    };

    // Drops the slots when the store's controls changed since they were found.
    void Follow(const QnGroupControl& store);
    void Keep(std::size_t position, std::wstring_view keyword, QnControl* control);

    std::vector<Slot> m_slots;
    std::wstring m_starred;      // FindStarred's key with its '*', when looked up in the store
    uint64_t m_storeVersion = 0; // the store's version the slots were found in
};
