#include "CStringSoup.h"

namespace {

constexpr std::size_t ReservedEntries = 512;

} // namespace

CStringSoup::CStringSoup()
{
    m_ids.reserve(ReservedEntries);
}

int64_t CStringSoup::Insert(const char* text)
{
    if (text == nullptr)
        return -1;
    const std::string_view key(text);
    const auto at = m_ids.find(key);
    if (at != m_ids.end())
        return at->second;
    const auto id = static_cast<int64_t>(m_texts.size());
    m_ids.emplace(m_texts.emplace_back(key), id);
    return id;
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
