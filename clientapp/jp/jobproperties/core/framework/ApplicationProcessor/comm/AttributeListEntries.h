#pragma once

#include <concord/ConcordAttributes.h>

#include <cstdint>

namespace quarn_ap_internal_framework {

// Entry `index` (below list.count) of an RPC attribute list; an array the list lacks counts as
// absent entries: no name, no value, flag false, no nested list.
inline const char* NameAt(const ConcordAttributes& list, int32_t index)
{
    return list.names ? list.names[index] : nullptr;
}

inline const char* ValueAt(const ConcordAttributes& list, int32_t index)
{
    return list.values ? list.values[index] : nullptr;
}

inline bool FlagAt(const ConcordAttributes& list, int32_t index)
{
    return list.flags != nullptr && list.flags[index] != 0;
}

inline const ConcordAttributes* NestedAt(const ConcordAttributes& list, int32_t index)
{
    return list.subAttributes ? list.subAttributes[index] : nullptr;
}

} // namespace quarn_ap_internal_framework
