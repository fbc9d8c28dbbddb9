/*
 * Turns entry lists into lines of text that tests can compare whole, and builds small lists to
 * feed to code under test. The templates rely on member names only, so list types with the same
 * layout share them; EntryLines collects through AppendEntryLines, which picks an EntryValueText
 * overload for each value.
 */
#pragma once
// The directory's and the address book's entry lists as text, one line per entry
// ("name: attribute=value,value; attribute=value"), and lists made as a reply makes them.

#include <ccore/ccore.h>

#include <cstdint>
#include <string>
#include <vector>

// The decltype keeps this overload for types with a value member; those with a bytes member take
// the one below. The text is cut by len, not at a terminator.
template <typename Value>
auto EntryValueText(const Value& value) -> decltype(value.value, std::string())
{
    return value.value != nullptr ? std::string(value.value, std::size_t(value.len)) : "(null)";
}

template <typename Value>
auto EntryValueText(const Value& value) -> decltype(value.bytes, std::string())
{
    return std::string(reinterpret_cast<const char*>(value.bytes), std::size_t(value.len));
}

// Adds to the lines already there, so several lists can be gathered in one vector. Every slot
// below count must hold an entry, since each is dereferenced without a null check.
template <typename List> void AppendEntryLines(const List& list, std::vector<std::string>& lines)
{
    for (int32_t e = 0; e < list.count; ++e) {
        const auto& entry = *list.entries[e];
        std::string line = std::string(entry.name) + ":";
        for (int32_t a = 0; a < entry.attrCount; ++a) {
            // An entry bob with mail a and b and phone 1 gives "bob: mail=a,b; phone=1"; one
            // without attributes gives just "bob:".
            line += std::string(a == 0 ? " " : "; ") + entry.attrs[a].name + "=";
            for (int32_t v = 0; v < entry.attrs[a].valCount; ++v)
                line += (v == 0 ? "" : ",") + EntryValueText(entry.attrs[a].vals[v]);
        }
        lines.push_back(line);
    }
}

template <typename List> std::vector<std::string> EntryLines(const List& list)
{
    std::vector<std::string> lines;
    AppendEntryLines(list, lines);
    return lines;
}

// Pads to two places: 7 gives "07", 12 gives "12".
inline std::string TwoDigits(int number)
{
    return (number < 10 ? "0" : "") + std::to_string(number);
}

// From the runtime's allocator: entries at the given slots (false: a null slot), each named
// `name` with one attribute "mail" of one value, `mail`.
template <typename List, typename Entry, typename Attribute, typename Value>
List* MakeEntryList(const std::vector<bool>& slots, const char* name, const char* mail)
{
    auto* list = static_cast<List*>(concord_core_calloc(1, sizeof(List)));
    // Counts null slots too: {true, false} gives a count of 2 with entries[1] left null by the
    // zeroed allocation.
    list->count = static_cast<int32_t>(slots.size());
    list->entries = static_cast<Entry**>(concord_core_calloc(int64_t(slots.size()), sizeof(Entry*)));
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i])
            continue;
        auto* entry = static_cast<Entry*>(concord_core_calloc(1, sizeof(Entry)));
        entry->name = concord_core_strdup(name);
        entry->attrCount = 1;
        entry->attrs = static_cast<Attribute*>(concord_core_calloc(1, sizeof(Attribute)));
        entry->attrs[0].name = concord_core_strdup("mail");
        entry->attrs[0].valCount = 1;
        entry->attrs[0].vals = static_cast<Value*>(concord_core_calloc(1, sizeof(Value)));
        entry->attrs[0].vals[0].value = concord_core_strdup(mail);
        // The length leaves out the terminator: "a@b" has a len of 3.
        entry->attrs[0].vals[0].len = static_cast<int32_t>(std::string(mail).size());
        list->entries[i] = entry;
    }
    return list;
}
