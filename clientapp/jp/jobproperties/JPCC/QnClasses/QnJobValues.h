#pragma once

#include "CStdString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The per-job values of one setting control, with each job's default beside its value. A job
// holds the index of its value, and of its default, among the distinct values the control's jobs
// hold, both in one entry (setting a job's value and default, or asking whether it changed, reads
// one place of memory), so many jobs of one value share one string, a job given the value it
// already holds costs one comparison, and a default made the job's value, or compared with it,
// costs none. A value no job holds any longer, as value or default, is dropped once such values
// outnumber the entries. The jobs whose value is not their default are counted as they change, so
// asking whether there is one costs no pass over the jobs. A reference from operator[] or Default
// stays valid until the next call that changes the values.
// Used by its control's thread.
class QnJobValues
{
public:
    std::size_t Size() const { return m_entries.size(); }
    const CStdStr<wchar_t>& operator[](std::size_t job) const
    {
        return m_values[m_entries[job].value];
    }
    const CStdStr<wchar_t>& Default(std::size_t job) const
    {
        return m_values[m_entries[job].defaultValue];
    }
    // Whether two jobs hold one value.
    bool Same(std::size_t first, std::size_t second) const
    {
        return m_entries[first].value == m_entries[second].value;
    }
    // Whether the job's value is the text of its default.
    bool IsDefault(std::size_t job) const
    {
        return m_entries[job].value == m_entries[job].defaultValue;
    }
    // Whether some job's value is not the text of its default.
    bool AnyNotDefault() const { return m_notDefault != 0; }
    void Set(std::size_t job, const CStdStr<wchar_t>& value);
    void SetDefault(std::size_t job, const CStdStr<wchar_t>& value);
    // The job's default becomes its value.
    void SetDefaultToValue(std::size_t job)
    {
        Entry& entry = m_entries[job];
        m_notDefault -= entry.value != entry.defaultValue;
        entry.defaultValue = entry.value;
    }
    // Jobs added at the end take `value` as value and default; jobs past `jobs` go.
    void Resize(std::size_t jobs, const CStdStr<wchar_t>& value);
    void Erase(std::size_t job);
    void Clear();
    // Whether a job holds the value, as value or default.
    bool IsHeld(const CStdStr<wchar_t>& value) const;

private:
    // Up to this many values are found by comparing each; beyond, through m_byValue.
    static constexpr std::size_t MaxScannedValues = 16;

    // A job's value and default, as indexes into m_values.
    struct Entry
    {
        uint32_t value;
        uint32_t defaultValue;
    };

    // Points `index` (a job's value or default) at `value`.
    void Point(uint32_t& index, const CStdStr<wchar_t>& value);
    // Point for the value or the default of an entry, keeping the count of entries apart.
    void PointCounted(Entry& entry, uint32_t Entry::*index, const CStdStr<wchar_t>& value);
    uint32_t Intern(const CStdStr<wchar_t>& value);
    // The value's index, or the number of values when no job's value is it.
    std::size_t Find(const CStdStr<wchar_t>& value) const;
    // Keeps only the values some job holds.
    void DropUnheld();
    void Index();

    std::vector<Entry> m_entries; // per job
    std::vector<CStdStr<wchar_t>> m_values;
    std::unordered_map<std::wstring, uint32_t> m_byValue; // once there are many values
    uint32_t m_lastSet = 0;       // jobs given one value in a row find it here first
    std::size_t m_notDefault = 0; // entries whose value and default differ
};
