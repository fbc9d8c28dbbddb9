#include "QnJobValues.h"

#include <algorithm>

void QnJobValues::Set(std::size_t job, const CStdStr<wchar_t>& value)
{
    Point(m_indexes, job, value);
}

void QnJobValues::SetDefault(std::size_t job, const CStdStr<wchar_t>& value)
{
    Point(m_defaultIndexes, job, value);
}

void QnJobValues::Point(std::vector<uint32_t>& indexes, std::size_t job,
                        const CStdStr<wchar_t>& value)
{
    if (m_values[indexes[job]] == value)
        return;
    if (m_lastSet < m_values.size() && m_values[m_lastSet] == value) {
        indexes[job] = m_lastSet;
        return;
    }
    const uint32_t found = Intern(value);
    indexes[job] = found; // Intern may have renumbered the values
    m_lastSet = found;
}

void QnJobValues::Resize(std::size_t jobs, const CStdStr<wchar_t>& value)
{
    if (jobs <= m_indexes.size()) {
        m_indexes.resize(jobs);
        m_defaultIndexes.resize(jobs);
        return;
    }
    const uint32_t index = Intern(value);
    m_indexes.resize(jobs, index);
    m_defaultIndexes.resize(jobs, index);
}

void QnJobValues::Erase(std::size_t job)
{
    m_indexes.erase(m_indexes.begin() + static_cast<std::ptrdiff_t>(job));
    m_defaultIndexes.erase(m_defaultIndexes.begin() + static_cast<std::ptrdiff_t>(job));
}

void QnJobValues::Clear()
{
    m_indexes.clear();
    m_defaultIndexes.clear();
    m_values.clear();
    m_byValue.clear();
    m_lastSet = 0;
}

bool QnJobValues::IsHeld(const CStdStr<wchar_t>& value) const
{
    const std::size_t found = Find(value);
    if (found >= m_values.size())
        return false;
    const auto index = static_cast<uint32_t>(found);
    return std::find(m_indexes.begin(), m_indexes.end(), index) != m_indexes.end() ||
           std::find(m_defaultIndexes.begin(), m_defaultIndexes.end(), index) !=
               m_defaultIndexes.end();
}

uint32_t QnJobValues::Intern(const CStdStr<wchar_t>& value)
{
    const std::size_t found = Find(value);
    if (found < m_values.size())
        return static_cast<uint32_t>(found);
    // `value` is none of m_values, so dropping some leaves it valid.
    const std::size_t entries = m_indexes.size() + m_defaultIndexes.size();
    if (m_values.size() > MaxScannedValues && m_values.size() > 2 * entries)
        DropUnheld();
    const auto index = static_cast<uint32_t>(m_values.size());
    m_values.push_back(value);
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
    for (std::vector<uint32_t>* indexes : {&m_indexes, &m_defaultIndexes}) {
        for (uint32_t& index : *indexes) {
            if (renumbered[index] == Unheld) {
                renumbered[index] = static_cast<uint32_t>(held.size());
                held.push_back(std::move(m_values[index]));
            }
            index = renumbered[index];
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
