/*
 * Answers keyword lookups from the slot at the caller's list position and asks the store when that
 * slot does not match. Both lookups call Follow before they touch a slot, because slots hold views
 * and pointers into the store that may dangle once its controls change. What the store returns
 * goes through Keep, which leaves the slot alone when no control was found.
 */
#include "QnControlSlots.h"

#include "QnGroupControl.h"

QnControl* QnControlSlots::Find(const QnGroupControl& store, std::size_t position,
                                const std::wstring& keyword)
{
    Follow(store);
    if (position < m_slots.size()) {
        const Slot& slot = m_slots[position];
        if (slot.control != nullptr && slot.keyword == keyword)
            return slot.control;
    }
    const auto [stored, control] = store.FindEntry(keyword);
    Keep(position, stored, control);
    return control;
}

std::pair<std::wstring_view, QnControl*> QnControlSlots::FindStarred(const QnGroupControl& store,
                                                                     std::size_t position,
                                                                     const std::wstring& key)
{
    Follow(store);
    const bool hasStar = !key.empty() && key[0] == L'*';
    if (position < m_slots.size()) {
        const Slot& slot = m_slots[position];
        // Compares without building a string: "PageSize" matches a slot "*PageSize" because the
        // sizes are 8 and 9, the first character is '*' and the rest is equal.
        if (slot.control != nullptr &&
            (hasStar ? slot.keyword == key
                     : slot.keyword.size() == key.size() + 1 && slot.keyword[0] == L'*' &&
                           slot.keyword.substr(1) == key))
            return {slot.keyword, slot.control};
    }
    if (!hasStar) {
        m_starred.assign(1, L'*');
        m_starred.append(key);
    }
    const auto found = store.FindEntry(hasStar ? key : m_starred);
    Keep(position, found.first, found.second);
    return found;
}

void QnControlSlots::Follow(const QnGroupControl& store)
{
    if (m_storeVersion != store.GetVersion()) {
        m_slots.clear();
        m_storeVersion = store.GetVersion();
    }
}

void QnControlSlots::Keep(std::size_t position, std::wstring_view keyword, QnControl* control)
{
    if (control == nullptr)
        return;
    if (position >= m_slots.size())
        m_slots.resize(position + 1);
    m_slots[position] = {keyword, control};
}
