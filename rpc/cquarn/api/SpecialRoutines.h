#pragma once
// String, attribute-list and time routines of the job-summary engine and its summaries.
// Copies named strdup come from the system allocator; attribute lists use the runtime's.

#include <concord/ConcordAttributes.h>

#include <cstdint>

namespace special {

// Seconds and microseconds; zero until set.
struct SpecialTime
{
    int32_t seconds = 0;
    int32_t microseconds = 0;
};

// 0 for the same pointer (two nulls included), -1 when only a is null, 1 when only b is,
// else the byte-wise comparison.
int nullok_strcmp(const char* a, const char* b);
// A copy of s; a null gives a copy of "". Null only when memory runs out.
char* nonull_strdup(const char* s);
char* nonull_strdupt(const char* s);
// A copy of s; a null stays null.
char* nullok_strdup(const char* s);
// With a null: 1 when both are null, else 0; otherwise 1 when the shorter one's bytes agree.
int concord_strmatch(const char* a, const char* b);
// The value of the first entry named key whose value is not null; null when there is none.
const char* concord_lookup_attribute(const ConcordAttributes* list, const char* key);
// -1, 0 or 1 by the signed seconds, then the signed microseconds.
int virtual_special_timeval_comparitor(const SpecialTime& a, const SpecialTime& b);
SpecialTime multios_gettimeofday();
// Releases every name, value and nested list and the list itself (runtime allocator).
void virt_special_freeConcordAttributes(ConcordAttributes* list);

// "rip N": a key that reads as "rip %d" and prints back to the same text.
bool IsRipKey(const char* key);
// Reads a number with "%d" into *value; false, leaving it, for a text that does not read.
bool ReadNumber(const char* text, int32_t* value);

} // namespace special
