#pragma once
// The counted attribute list every client library exchanges with the server, and its record
// tables. Each library gets its own hidden copy of the tables.

#include <concord/RecordLayout.h>

#include <ccore/ccore.h>

#include <cstddef>
#include <cstdint>

extern "C" {

typedef struct ConcordAttributes
{
    char** names;                             // count names, each may be null
    char** values;                            // count values, each may be null
    uint8_t* flags;                           // count flag bytes
    struct ConcordAttributes** subAttributes; // count nested lists, each may be null
    int32_t count;
} ConcordAttributes;

} // extern "C"

// Fields last first: count, nested lists, flags, values, names.
inline constexpr char g_ConcordAttributes_fmt[] = "%n%0n@0*{%0n@b%0n@0s%0n@0s";
static_assert(concord::records::FieldsFollowFormat(g_ConcordAttributes_fmt,
                                                   {CONCORD_FIELD(ConcordAttributes, count),
                                                    CONCORD_FIELD(ConcordAttributes, subAttributes),
                                                    CONCORD_FIELD(ConcordAttributes, flags),
                                                    CONCORD_FIELD(ConcordAttributes, values),
                                                    CONCORD_FIELD(ConcordAttributes, names)},
                                                   sizeof(ConcordAttributes)),
              "ConcordAttributes and its format disagree");
inline const ConcordOffset g_ConcordAttributes_offsets[] = {
    sizeof(ConcordAttributes),
    offsetof(ConcordAttributes, count),
    offsetof(ConcordAttributes, subAttributes), 1, offsetof(ConcordAttributes, count),
    reinterpret_cast<ConcordOffset>(g_ConcordAttributes_fmt),
    reinterpret_cast<ConcordOffset>(g_ConcordAttributes_offsets),
    offsetof(ConcordAttributes, flags), 1, offsetof(ConcordAttributes, count),
    offsetof(ConcordAttributes, values), 1, offsetof(ConcordAttributes, count),
    offsetof(ConcordAttributes, names), 1, offsetof(ConcordAttributes, count),
};
