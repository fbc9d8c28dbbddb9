/*
 * Compares and copies strings that may be null, searches and releases attribute lists, reads the
 * clock and parses keys and numbers. Nothing here keeps state between calls or takes a lock.
 * Attribute lookup compares names through nullok_strcmp, so a null key matches a null name, and
 * its result points into the list and lasts no longer than that value.
 */
#include "SpecialRoutines.h"

#include <ccore/ccore.h>
#include <concord/AttributeListRelease.h>

#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace special {

int nullok_strcmp(const char* a, const char* b)
{
    // Settles two nulls first, so each test below means exactly one null and strcmp gets none.
    if (a == b)
        return 0;
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    return std::strcmp(a, b);
}

char* nonull_strdup(const char* s)
{
    return strdup(s != nullptr ? s : "");
}

char* nonull_strdupt(const char* s)
{
    return nonull_strdup(s);
}

char* nullok_strdup(const char* s)
{
    return s != nullptr ? strdup(s) : nullptr;
}

int concord_strmatch(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 1 : 0;
    // Only the common prefix counts: "rip" matches "rip 3", and an empty string matches any text.
    const std::size_t length = std::min(std::strlen(a), std::strlen(b));
    return std::memcmp(a, b, length) == 0 ? 1 : 0;
}

const char* concord_lookup_attribute(const ConcordAttributes* list, const char* key)
{
    if (list == nullptr || list->names == nullptr || list->values == nullptr)
        return nullptr;
    for (int32_t i = 0; i < list->count; ++i) {
        // An entry with a null value is passed over, so a later duplicate of the name can still
        // answer.
        if (nullok_strcmp(list->names[i], key) == 0 && list->values[i] != nullptr)
            return list->values[i];
    }
    return nullptr;
}

int virtual_special_timeval_comparitor(const SpecialTime& a, const SpecialTime& b)
{
    if (a.seconds != b.seconds)
        return a.seconds < b.seconds ? -1 : 1;
    if (a.microseconds != b.microseconds)
        return a.microseconds < b.microseconds ? -1 : 1;
    return 0;
}

SpecialTime multios_gettimeofday()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    return SpecialTime{static_cast<int32_t>(now.tv_sec), static_cast<int32_t>(now.tv_usec)};
}

void virt_special_freeConcordAttributes(ConcordAttributes* list)
{
    concord::ReleaseAttributeList(list);
}

bool IsRipKey(const char* key)
{
    int number = 0;
    if (key == nullptr || std::strncmp(key, "rip ", 4) != 0 ||
        std::sscanf(key, "rip %d", &number) != 1)
        return false;
    // Printing back rejects other spellings: "rip 07" reads as 7 and prints "rip 7", so it fails,
    // as does "rip 7x".
    char printed[32];
    std::snprintf(printed, sizeof printed, "rip %d", number);
    return std::strcmp(printed, key) == 0;
}

bool ReadNumber(const char* text, int32_t* value)
{
    // Trailing text is accepted: "12abc" gives 12.
    int number = 0;
    if (text == nullptr || std::sscanf(text, "%d", &number) != 1)
        return false;
    *value = number;
    return true;
}

} // namespace special
