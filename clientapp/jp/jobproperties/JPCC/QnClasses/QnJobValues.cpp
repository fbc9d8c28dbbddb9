#include "QnJobValues.h"

#include <algorithm>

void QnJobValues::Resize(std::size_t jobs, const CStdStr<wchar_t>& value)
{
    if (jobs <= m_indexes.size()) {
        m_indexes.resize(jobs);
        return;
    }
    m_indexes.resize(jobs, Intern(value));
}

void QnJobValues::Erase(std::size_t job)
{
    m_indexes.erase(m_indexes.begin() + static_cast<std::ptrdiff_t>(job));
}

void QnJobValues::Clear()
{
    m_indexes.clear();
    m_pool.clear();
    m_byValue.clear();
}

bool QnJobValues::IsHeld(const CStdStr<wchar_t>& value) const
{
    const std::size_t index = Find(value);
    return index < m_pool.size() && std::find(m_indexes.begin(), m_indexes.end(),
                                              static_cast<uint32_t>(index)) != m_indexes.end();
}

uint32_t QnJobValues::Intern(const CStdStr<wchar_t>& value)
{
    const std::size_t found = Find(value);
    if (found < m_pool.size())
        return static_cast<uint32_t>(found);
    const auto index = static_cast<uint32_t>(m_pool.size());
    m_pool.push_back(value);
    if (m_pool.size() == MaxScannedValues + 1) {
        for (uint32_t known = 0; known < m_pool.size(); ++known)
            m_byValue.emplace(m_pool[known], known);
    } else if (m_pool.size() > MaxScannedValues + 1) {
        m_byValue.emplace(value, index);
    }
    return index;
}

std::size_t QnJobValues::Find(const CStdStr<wchar_t>& value) const
{
    if (m_pool.size() > MaxScannedValues) {
        const auto found = m_byValue.find(value);
        return found != m_byValue.end() ? found->second : m_pool.size();
    }
    const auto found = std::find(m_pool.begin(), m_pool.end(), value);
    return static_cast<std::size_t>(found - m_pool.begin());
}
