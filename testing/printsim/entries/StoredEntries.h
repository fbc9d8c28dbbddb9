#pragma once
// Entries as the directory and the address books keep them, the books the simulated server
// holds, and the records of one reply page made over them (the directory's and the address
// book's entry lists share their shape).

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace printsim::entries {

struct StoredAttribute
{
    std::string name;
    std::vector<std::string> values;
};

struct StoredEntry
{
    std::string name;
    std::vector<StoredAttribute> attributes;
};

// The local address book "user": 23 entries "user-01" to "user-23", each with "mail"
// ("user01@example.com") and "phone" ("+1 555 0101", "+1 555 0201").
const std::vector<StoredEntry>& LocalUserBook();
// The directory, which the LDAP address book number 21 shows as well: 12 entries
// "cn=Staff 01,ou=people" to "cn=Staff 12,ou=people", each with "cn" ("Staff 01") and "mail"
// ("staff01@corp.example").
const std::vector<StoredEntry>& DirectoryEntries();

// Reads a list of entries page by page.
class EntryPages
{
public:
    EntryPages() = default;
    explicit EntryPages(std::vector<StoredEntry> entries) : m_entries(std::move(entries)) {}

    // The next `count` entries (none for a count below 1) and the end flag: 1 when no entry
    // is left.
    void TakePage(int32_t count, std::vector<StoredEntry>& page, int32_t& endFlag);

private:
    std::vector<StoredEntry> m_entries;
    std::size_t m_next = 0;
};

// The records of one entry list over stored entries, which must outlive it. Value records are
// strings with their length (a record with `value`) or byte arrays (a record with `bytes`).
template <typename List, typename Entry, typename Attribute, typename Value> class WireEntryList
{
public:
    explicit WireEntryList(const std::vector<StoredEntry>& entries)
    {
        m_values.resize(entries.size());
        m_attributes.resize(entries.size());
        for (std::size_t e = 0; e < entries.size(); ++e) {
            for (const StoredAttribute& attribute : entries[e].attributes) {
                std::vector<Value> values;
                for (const std::string& text : attribute.values)
                    values.push_back(MakeValue<Value>(text));
                m_values[e].push_back(std::move(values));
            }
            for (std::size_t a = 0; a < entries[e].attributes.size(); ++a) {
                std::vector<Value>& values = m_values[e][a];
                m_attributes[e].push_back(Attribute{Text(entries[e].attributes[a].name),
                                                    values.empty() ? nullptr : values.data(),
                                                    static_cast<int32_t>(values.size())});
            }
            std::vector<Attribute>& attributes = m_attributes[e];
            m_entries.push_back(Entry{Text(entries[e].name),
                                      attributes.empty() ? nullptr : attributes.data(),
                                      static_cast<int32_t>(attributes.size())});
        }
        for (Entry& entry : m_entries)
            m_pointers.push_back(&entry);
        m_list.entries = m_pointers.data();
        m_list.count = static_cast<int32_t>(m_pointers.size());
    }

    List* Get() { return &m_list; }

private:
    static char* Text(const std::string& text) { return const_cast<char*>(text.c_str()); }

    template <typename V>
    static auto MakeValue(const std::string& text) -> decltype(V{}.value, V{})
    {
        V value{};
        value.value = Text(text);
        value.len = static_cast<int32_t>(text.size());
        return value;
    }

    template <typename V>
    static auto MakeValue(const std::string& text) -> decltype(V{}.bytes, V{})
    {
        V value{};
        value.bytes = reinterpret_cast<decltype(value.bytes)>(Text(text));
        value.len = static_cast<int32_t>(text.size());
        return value;
    }

    std::vector<std::vector<std::vector<Value>>> m_values; // per entry, per attribute
    std::vector<std::vector<Attribute>> m_attributes;      // per entry
    std::vector<Entry> m_entries;
    std::vector<Entry*> m_pointers;
    List m_list{};
};

} // namespace printsim::entries
