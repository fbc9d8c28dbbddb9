#pragma once

#include "PropertyList.h"
#include "output/QuarnJobTicket.h"

#include <cstdio>
#include <string>
#include <vector>

// Injection entries as tests and hosts read them back from the injection file and print them.

// One line per entry: the site, a tab and the bytes with '\\', control and non-ASCII bytes
// escaped C-style.
inline std::string EntriesText(const std::vector<InjectionEntry>& entries)
{
    std::string text;
    for (const InjectionEntry& entry : entries) {
        text += std::to_string(entry.site) + "\t";
        for (const char c : entry.bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\\')
                text += "\\\\";
            else if (c == '\n')
                text += "\\n";
            else if (byte < 0x20 || byte >= 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                text += escaped;
            } else {
                text += c;
            }
        }
        text += "\n";
    }
    return text;
}

// The entries of an injection property list (alternating integer and data); nothing read from
// any other form.
inline std::vector<InjectionEntry> EntriesOf(plist_t root)
{
    std::vector<InjectionEntry> entries;
    if (plist_get_node_type(root) != PLIST_ARRAY)
        return entries;
    const uint32_t size = plist_array_get_size(root);
    for (uint32_t i = 0; i + 1 < size; i += 2) {
        plist_t site = plist_array_get_item(root, i);
        plist_t data = plist_array_get_item(root, i + 1);
        if (plist_get_node_type(site) != PLIST_UINT || plist_get_node_type(data) != PLIST_DATA)
            return {};
        uint64_t value = 0;
        plist_get_uint_val(site, &value);
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(data, &length);
        entries.push_back({static_cast<int32_t>(static_cast<int64_t>(value)),
                           std::string(bytes != nullptr ? bytes : "", length)});
    }
    return entries;
}

inline std::vector<int32_t> SitesOf(const std::vector<InjectionEntry>& entries)
{
    std::vector<int32_t> sites;
    for (const InjectionEntry& entry : entries)
        sites.push_back(entry.site);
    return sites;
}

// The entries at one site.
inline std::vector<std::string> AtSite(const std::vector<InjectionEntry>& entries, int32_t site)
{
    std::vector<std::string> found;
    for (const InjectionEntry& entry : entries)
        if (entry.site == site)
            found.push_back(entry.bytes);
    return found;
}
