#pragma once

#include <concord/ConcordAttributes.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

// An RPC attribute list built in a test from texts that outlive it. A null name or value stands
// for an absent one; `nested` stays the caller's.
class TestAttributeList
{
public:
    struct Entry
    {
        const char* name;
        const char* value;
        const ConcordAttributes* nested = nullptr;
        uint8_t flag = 0;
    };

    TestAttributeList(std::initializer_list<Entry> entries)
    {
        for (const Entry& entry : entries) {
            m_names.push_back(const_cast<char*>(entry.name));
            m_values.push_back(const_cast<char*>(entry.value));
            m_flags.push_back(entry.flag);
            m_nested.push_back(const_cast<ConcordAttributes*>(entry.nested));
        }
        m_list.count = static_cast<int32_t>(m_names.size());
        if (m_list.count > 0)
            m_list = {m_names.data(), m_values.data(), m_flags.data(), m_nested.data(),
                      m_list.count};
    }
    TestAttributeList(const TestAttributeList&) = delete;
    TestAttributeList& operator=(const TestAttributeList&) = delete;

    ConcordAttributes* get() { return &m_list; }

    // Drops one of the four arrays, as a server may send it.
    TestAttributeList& WithoutNames() { return m_list.names = nullptr, *this; }
    TestAttributeList& WithoutValues() { return m_list.values = nullptr, *this; }
    TestAttributeList& WithoutNested() { return m_list.subAttributes = nullptr, *this; }

private:
    std::vector<char*> m_names;
    std::vector<char*> m_values;
    std::vector<uint8_t> m_flags;
    std::vector<ConcordAttributes*> m_nested;
    ConcordAttributes m_list{};
};
