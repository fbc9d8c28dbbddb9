#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

private:
    struct Slot
    {
        std::wstring_view keyword;    // the store's copy: no copy of ours for each list
        QnControl* control = nullptr; // not owned: the store's
    };

    std::vector<Slot> m_slots;
    uint64_t m_storeVersion = 0; // the store's version the slots were found in
};
