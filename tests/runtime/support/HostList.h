#pragma once

#include "KeyValue.h"
#include "propdeck.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A key/value list block as a host builds one; the texts stay alive with the object.
class HostList
{
public:
    HostList(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> pairs)
    {
        for (const auto& [key, value] : pairs)
            m_entries.push_back({const_cast<wchar_t*>(key), const_cast<wchar_t*>(value)});
        m_list = {m_entries.data(), static_cast<int32_t>(m_entries.size())};
    }
    const SDMKeyValueList* operator&() const { return &m_list; }

private:
    std::vector<SDMKeyValue> m_entries;
    SDMKeyValueList m_list{};
};

using PairList = std::vector<std::pair<std::wstring, std::wstring>>;

// The entries of a list block; a null text reads "<null>".
inline PairList Pairs(const SDMKeyValueList* list)
{
    PairList pairs;
    for (int32_t i = 0; list != nullptr && i < list->nCount; ++i) {
        const SDMKeyValue& entry = list->pKeyValues[i];
        pairs.emplace_back(entry.szKey != nullptr ? entry.szKey : L"<null>",
                           entry.szValue != nullptr ? entry.szValue : L"<null>");
    }
    return pairs;
}

// The pairs of a list as plain strings, for comparisons.
inline PairList Pairs(const std::vector<KeyValue>& list)
{
    PairList pairs;
    for (const KeyValue& pair : list)
        pairs.emplace_back(pair.key, pair.value);
    return pairs;
}
