#include "QnControlSlots.h"

#include "QnGroupControl.h"

QnControl* QnControlSlots::Find(const QnGroupControl& store, std::size_t position,
                                const std::wstring& keyword)
{
    if (m_storeVersion != store.GetVersion()) {
        m_slots.clear();
        m_storeVersion = store.GetVersion();
    }
    if (position < m_slots.size()) {
        const Slot& slot = m_slots[position];
        if (slot.control != nullptr && slot.keyword == keyword)
            return slot.control;
    }
    const auto [stored, control] = store.FindEntry(keyword);
    if (control != nullptr) {
        if (position >= m_slots.size())
            m_slots.resize(position + 1);
        m_slots[position] = {stored, control};
    }
    return control;
}
