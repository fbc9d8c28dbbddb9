#include "QnControlSlots.h"

#include "QnGroupControl.h"

QnControl* QnControlSlots::Find(const QnGroupControl& store, std::size_t position,
                                const std::wstring& keyword)
{
    if (m_storeVersion != store.GetVersion()) {
        m_slots.clear();
        m_storeVersion = store.GetVersion();
    }
    if (position >= m_slots.size())
        m_slots.resize(position + 1);
    Slot& slot = m_slots[position];
    if (!slot.isKnown || slot.keyword != keyword) {
        slot.keyword = keyword;
        slot.control = store.FindControl(keyword);
        slot.isKnown = true;
    }
    return slot.control;
}
