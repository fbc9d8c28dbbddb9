#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One workflow of the drop-down list; the None entry has number 0 and an empty folder.
struct WorkflowInfo
{
    uint32_t number = 0;   // the library's record number; editing needs one that is not 0
    bool edited = false;   // the user opened this workflow in the editor
    std::wstring folder;   // stored as the job's "*QnWorkflowFolder" when selected
    std::wstring workflow; // names the editor's exchange files
    std::wstring name;     // the display name
};

// The workflow list behind the panel's drop-down: slot i is the record of the drop-down's entry
// i, slot 0 the None record, slots 1 to 255 the workflows of the last fetched list. The table
// owns its records. GUI thread only.
class WorkflowTable
{
public:
    static constexpr std::size_t Slots = 256;

    // The None record alone; earlier records are released.
    void Reset(const std::wstring& noneName);
    // The library's record of `index` goes into slot index + 1, replacing what was there. An
    // index of Slots - 1 or more has no slot: false, nothing kept.
    bool Store(unsigned long index, std::unique_ptr<WorkflowInfo> record);
    // Null for an empty or out-of-range slot.
    WorkflowInfo* At(std::size_t slot) const;
    // The display names of the filled slots from 0 up to the first empty one: the drop-down's
    // entries.
    std::vector<std::wstring> Names() const;
    // The first record, from slot 0 up to the first empty slot, whose display name is `name`.
    WorkflowInfo* FindByName(const std::wstring& name) const;

private:
    std::array<std::unique_ptr<WorkflowInfo>, Slots> m_slots;
};
