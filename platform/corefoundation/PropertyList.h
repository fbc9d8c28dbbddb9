#pragma once

#include <plist/plist.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

// An owned libplist node tree, standing in for the platform's property-list objects.
struct PropertyListFree
{
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PropertyList = std::unique_ptr<void, PropertyListFree>;

// The text of a string node up to its first NUL; nothing for a null node or another type.
// (libplist's plist_get_string_val aborts on a string that holds a NUL, which a file can.)
inline std::optional<std::string> PropertyListString(plist_t node)
{
    if (plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    if (text == nullptr)
        return std::string();
    return std::string(text, strnlen(text, static_cast<std::size_t>(length)));
}
