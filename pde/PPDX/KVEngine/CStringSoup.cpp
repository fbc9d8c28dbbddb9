#include "CStringSoup.h"

namespace {

constexpr std::size_t ReservedEntries = 512;

} // namespace

CStringSoup::CStringSoup()
{
    m_texts.reserve(ReservedEntries);
    m_ids.reserve(ReservedEntries);
}

int64_t CStringSoup::Insert(const char* text)
{
    if (text == nullptr)
        return -1;
    const auto [at, added] = m_ids.emplace(text, static_cast<int64_t>(m_texts.size()));
    if (added)
        m_texts.emplace_back(text);
    return at->second;
}

const char* CStringSoup::Find(int64_t id) const
{
    if (id < 0 || static_cast<std::size_t>(id) >= m_texts.size())
        return nullptr;
    return m_texts[static_cast<std::size_t>(id)].c_str();
}

int64_t CStringSoup::Find(const char* text) const
{
    if (text == nullptr)
        return -1;
    const auto at = m_ids.find(text);
    return at == m_ids.end() ? -1 : at->second;
}

void CStringSoup::Clear()
{
    m_texts.clear();
    m_ids.clear();
}
