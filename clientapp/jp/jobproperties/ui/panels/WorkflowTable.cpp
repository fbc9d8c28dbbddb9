/*
 * Keeps the drop-down's records in a fixed array that is read as one run from slot 0, so a gap
 * hides the records behind it. Reset belongs before the Store calls, as it empties the slots and
 * sets the None record.
 */
#include "WorkflowTable.h"

void WorkflowTable::Reset(const std::wstring& noneName)
{
    for (std::unique_ptr<WorkflowInfo>& slot : m_slots)
        slot.reset();
    auto none = std::make_unique<WorkflowInfo>();
    none->workflow = noneName;
    none->name = noneName;
    m_slots[0] = std::move(none);
}

bool WorkflowTable::Store(unsigned long index, std::unique_ptr<WorkflowInfo> record)
{
    // Comparing before adding keeps index + 1 from overflowing. With 256 slots, index 254 goes to
    // slot 255 and index 255 is refused.
    if (index >= Slots - 1)
        return false;
    m_slots[index + 1] = std::move(record);
    return true;
}

WorkflowInfo* WorkflowTable::At(std::size_t slot) const
{
    return slot < Slots ? m_slots[slot].get() : nullptr;
}

std::vector<std::wstring> WorkflowTable::Names() const
{
    std::vector<std::wstring> names;
    for (const std::unique_ptr<WorkflowInfo>& slot : m_slots) {
        if (!slot)
            break;
        names.push_back(slot->name);
    }
    return names;
}

WorkflowInfo* WorkflowTable::FindByName(const std::wstring& name) const
{
    for (const std::unique_ptr<WorkflowInfo>& slot : m_slots) {
        if (!slot)
            return nullptr;
        if (slot->name == name)
            return slot.get();
    }
    return nullptr;
}
