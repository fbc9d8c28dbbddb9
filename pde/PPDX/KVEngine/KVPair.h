#pragma once

#include <cstdint>

// A choice of the constraint engine: a keyword's string id and an option's string id. The
// option -1 stands for every option of the keyword where an operation says so.
struct KVPair
{
    int64_t key = 0;
    int64_t option = 0;
};

inline bool operator==(const KVPair& a, const KVPair& b)
{
    return a.key == b.key && a.option == b.option;
}

inline bool operator!=(const KVPair& a, const KVPair& b)
{
    return !(a == b);
}

// Orders pairs by descending key, then descending option.
struct KeyOptionGreater
{
    bool operator()(const KVPair& a, const KVPair& b) const
    {
        return a.key != b.key ? a.key > b.key : a.option > b.option;
    }
};
