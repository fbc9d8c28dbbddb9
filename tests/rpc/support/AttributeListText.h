#pragma once
// An attribute list as one line of text, to compare lists whole: "{name=value/flag, ...}" with
// nested lists behind their attribute, "-" for a null name or value and "null" for no list.

#include <concord/ConcordAttributes.h>

#include <string>

inline std::string AttributeListText(const ConcordAttributes* list)
{
    if (list == nullptr)
        return "null";
    auto text = [](const char* const* strings, int32_t i) {
        return strings == nullptr || strings[i] == nullptr ? std::string("-")
                                                           : std::string(strings[i]);
    };
    std::string out = "{";
    for (int32_t i = 0; i < list->count; ++i) {
        if (i > 0)
            out += ", ";
        out += text(list->names, i) + "=" + text(list->values, i);
        if (list->flags != nullptr)
            out += "/" + std::to_string(list->flags[i]);
        if (list->subAttributes != nullptr && list->subAttributes[i] != nullptr)
            out += AttributeListText(list->subAttributes[i]);
    }
    return out + "}";
}
