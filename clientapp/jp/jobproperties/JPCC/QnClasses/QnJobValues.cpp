/*
 * Stores per-job settings as indexes into a list of distinct texts. Set and SetDefault go through
 * PointCounted, which keeps the count of changed jobs, to Point, which tries two cheap comparisons
 * before Intern looks the text up or appends it. Intern may first renumber the list, so an index
 * read before it must not be used after it. The job numbers passed in must be below Size().
 */
#include "QnJobValues.h"

#include <algorithm>

void QnJobValues::Set(std::size_t job, const CStdStr<wchar_t>& value)
{
    PointCounted(m_entries[job], &Entry::value, value);
}

void QnJobValues::SetDefault(std::size_t job, const CStdStr<wchar_t>& value)
{
    PointCounted(m_entries[job], &Entry::defaultValue, value);
}

void QnJobValues::PointCounted(Entry& entry, uint32_t Entry::*index, const CStdStr<wchar_t>& value)
{
    const bool wasApart = entry.value != entry.defaultValue;
    Point(entry.*index, value); // a renumbering keeps equal indexes equal
    const bool isApart = entry.value != entry.defaultValue;
    if (isApart && !wasApart)
        ++m_notDefault;
    else if (wasApart && !isApart)
        --m_notDefault;
}

void QnJobValues::Point(uint32_t& index, const CStdStr<wchar_t>& value)
{
    if (m_values[index] == value)
        return;
    // The bound check matters after Clear, when m_lastSet is 0 and there may be no value at all.
    if (m_lastSet < m_values.size() && m_values[m_lastSet] == value) {
        index = m_lastSet;
        return;
    }
    const uint32_t found = Intern(value); // may renumber the values, `index` among them
    index = found;
    m_lastSet = found;
}

void QnJobValues::Resize(std::size_t jobs, const CStdStr<wchar_t>& value)
{
    if (jobs <= m_entries.size()) {
        // The entries about to go are taken out of the count while they can still be read.
        for (std::size_t job = jobs; job < m_entries.size(); ++job)
            m_notDefault -= m_entries[job].value != m_entries[job].defaultValue;
        m_entries.resize(jobs);
        return;
    }
    // Interned before the entries grow, as a drop inside Intern reads the index of every entry.
    // New entries hold one index twice, so m_notDefault stays as it is.
    const uint32_t index = Intern(value);
    m_entries.resize(jobs, Entry{index, index});
}

void QnJobValues::Erase(std::size_t job)
{
    m_notDefault -= m_entries[job].value != m_entries[job].defaultValue;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(job));
}

void QnJobValues::Clear()
{
    m_notDefault = 0;
    m_entries.clear();
    m_values.clear();
    m_byValue.clear();
    m_lastSet = 0;
}

bool QnJobValues::IsHeld(const CStdStr<wchar_t>& value) const
{
    // Being in m_values is not enough: a text stays there after its last job has left it, until
    // DropUnheld runs.
    const std::size_t found = Find(value);
    if (found >= m_values.size())
        return false;
    const auto index = static_cast<uint32_t>(found);
    return std::any_of(m_entries.begin(), m_entries.end(), [index](const Entry& entry) {
        return entry.value == index || entry.defaultValue == index;
    });
}

uint32_t QnJobValues::Intern(const CStdStr<wchar_t>& value)
{
    const std::size_t found = Find(value);
    if (found < m_values.size())
        return static_cast<uint32_t>(found);
    // `value` is none of m_values, so dropping some leaves it valid.
    const std::size_t entries = 2 * m_entries.size();
    // With 5 jobs there are 10 indexes, so a drop waits for more than 20 values and leaves at most
    // 10.
    if (m_values.size() > MaxScannedValues && m_values.size() > 2 * entries)
        DropUnheld();
    const auto index = static_cast<uint32_t>(m_values.size());
    m_values.push_back(value);
    // The 17th value builds the map from the whole list; later ones are added singly. Find relies
    // on the map being complete above 16 values.
    if (m_values.size() == MaxScannedValues + 1)
        Index();
    else if (m_values.size() > MaxScannedValues + 1)
        m_byValue.emplace(value, index);
    return index;
}

std::size_t QnJobValues::Find(const CStdStr<wchar_t>& value) const
{
    if (m_values.size() > MaxScannedValues) {
        const auto found = m_byValue.find(value);
        return found != m_byValue.end() ? found->second : m_values.size();
    }
    return static_cast<std::size_t>(std::find(m_values.begin(), m_values.end(), value) -
                                    m_values.begin());
}

void QnJobValues::DropUnheld()
{
    constexpr uint32_t Unheld = UINT32_MAX;
    std::vector<uint32_t> renumbered(m_values.size(), Unheld);
    std::vector<CStdStr<wchar_t>> held;
    for (Entry& entry : m_entries) {
        for (uint32_t* index : {&entry.value, &entry.defaultValue}) {
            // The first holder moves the text and fixes its new number; later holders reuse it.
            // Entries {5,5} and {2,5} become {0,0} and {1,0}.
            if (renumbered[*index] == Unheld) {
                renumbered[*index] = static_cast<uint32_t>(held.size());
                held.push_back(std::move(m_values[*index]));
            }
            *index = renumbered[*index];
        }
    }
    m_values = std::move(held);
    m_lastSet = 0;
    m_byValue.clear();
    if (m_values.size() > MaxScannedValues)
        Index();
}

void QnJobValues::Index()
{
    m_byValue.clear();
    for (uint32_t index = 0; index < m_values.size(); ++index)
        m_byValue.emplace(m_values[index], index);
}
