// Blocking halves of MISC's ConcordAttributes operations.
#include "cbasic.h"

#include <cstring>

namespace {

// Lists from outside may nest deeply or even loop; copies and releases stop this deep.
constexpr int MaxNesting = 64;

// A zero or negative count reads as an empty list, so loops and allocations never see a negative
// number.
int32_t EntriesOf(const ConcordAttributes* list) { return list->count > 0 ? list->count : 0; }

// The outermost list has depth 0, so lists at depths 0 to 64 are handled and one at depth 65 is
// left alone.
void Release(ConcordAttributes* list, int depth)
{
    if (list == nullptr || depth > MaxNesting)
        return;
    const int32_t count = EntriesOf(list);
    for (int32_t i = 0; i < count; ++i) {
        // Each array is optional on its own; a list may have names but no values.
        if (list->names != nullptr)
            concord_core_free(list->names[i]);
        if (list->values != nullptr)
            concord_core_free(list->values[i]);
        if (list->subAttributes != nullptr)
            Release(list->subAttributes[i], depth + 1);
    }
    // The arrays go after the loop, because their elements were reached through them, and the
    // record goes last.
    concord_core_free(list->names);
    concord_core_free(list->values);
    concord_core_free(list->flags);
    concord_core_free(list->subAttributes);
    concord_core_free(list);
}

// The memory comes zeroed, so a new record starts with null arrays and a new pointer array with
// null elements.
template <typename T>
T* NewArray(int32_t count)
{
    return static_cast<T*>(concord_core_calloc(count, sizeof(T)));
}

ConcordAttributes* Duplicate(const ConcordAttributes* source, int depth)
{
    if (source == nullptr || depth > MaxNesting)
        return nullptr;
    auto* copy = NewArray<ConcordAttributes>(1);
    if (copy == nullptr)
        return nullptr;
    // Copies the count as it stands, even when negative; only the loop bound goes through
    // EntriesOf.
    copy->count = source->count;
    const int32_t count = EntriesOf(source);
    if (count < 1)
        return copy;
    if (source->names != nullptr)
        copy->names = NewArray<char*>(count);
    if (source->values != nullptr)
        copy->values = NewArray<char*>(count);
    if (source->flags != nullptr)
        copy->flags = NewArray<uint8_t>(count);
    if (source->subAttributes != nullptr)
        copy->subAttributes = NewArray<ConcordAttributes*>(count);
    for (int32_t i = 0; i < count; ++i) {
        // Tests the copy's array, not the source's: it is null both when the source has none and
        // when its allocation failed.
        if (copy->names != nullptr)
            copy->names[i] = concord_core_strdup(source->names[i]);
        if (copy->values != nullptr)
            copy->values[i] = concord_core_strdup(source->values[i]);
        if (copy->flags != nullptr)
            copy->flags[i] = source->flags[i];
        if (copy->subAttributes != nullptr)
            copy->subAttributes[i] = Duplicate(source->subAttributes[i], depth + 1);
    }
    return copy;
}

// Grows an array of `count` entries to `count + 1`; an array that did not exist yet starts
// with `count` empty entries, so no entry is ever left uninitialised.
template <typename T>
bool Grow(T*& array, int32_t count)
{
    // With count 3 and no array, four zeroed entries are made: three for the existing positions
    // and one for the new one.
    if (array == nullptr) {
        array = NewArray<T>(count + 1);
        return array != nullptr;
    }
    // The count is widened before one is added, so the size is computed in 64 bits. The caller's
    // pointer is replaced only once the call has succeeded.
    auto* grown = static_cast<T*>(concord_core_realloc(array, (int64_t(count) + 1) * sizeof(T)));
    if (grown == nullptr)
        return false;
    // Reallocation does not clear the added entry, and callers may free or read what it holds.
    std::memset(&grown[count], 0, sizeof(T));
    array = grown;
    return true;
}

} // namespace

CONCORD_EXPORT void trpc_blocking_freeConcordAttributes(ConcordAttributes* list) { Release(list, 0); }

CONCORD_EXPORT void trpc_blocking_duplicateConcordAttributes(ConcordAttributes** copy,
                                                            const ConcordAttributes* list)
{
    if (copy == nullptr)
        return;
    *copy = Duplicate(list, 0);
}

// Changes the first entry whose name matches, or appends a new one. A null name skips the search
// and goes straight to appending.
CONCORD_EXPORT void trpc_blocking_concord_update_attribute(ConcordAttributes* list,
                                                          const char* name, const char* value,
                                                          uint8_t flag)
{
    if (list == nullptr)
        return;
    const int32_t count = EntriesOf(list);
    for (int32_t i = 0; list->names != nullptr && name != nullptr && i < count; ++i) {
        if (list->names[i] == nullptr || std::strcmp(list->names[i], name) != 0)
            continue;
        // The copy is made before the old value is freed, so value may point at the entry's
        // present text, and a failed copy leaves the entry as it was.
        char* copy = concord_core_strdup(value);
        if (value != nullptr && copy == nullptr)
            return;
        // Grow adds one, so count - 1 yields an array of exactly count entries: for 3 entries it
        // allocates 3, with indices 0 to 2.
        if (list->values == nullptr && !Grow(list->values, count - 1))
            return;
        concord_core_free(list->values[i]);
        list->values[i] = copy;
        if (list->flags == nullptr && !Grow(list->flags, count - 1))
            return;
        list->flags[i] = flag;
        return;
    }
    // All four arrays must have room before anything is written. If one fails, those already grown
    // keep a spare slot that the unchanged count hides.
    if (!Grow(list->names, count) || !Grow(list->values, count) || !Grow(list->flags, count) ||
        !Grow(list->subAttributes, count))
        return;
    list->names[count] = concord_core_strdup(name);
    list->values[count] = concord_core_strdup(value);
    list->flags[count] = flag;
    list->subAttributes[count] = nullptr;
    // Raised last, so the count covers the entry only once it is filled. A list with count 2 gets
    // index 2 and then count 3; a negative count becomes 1.
    list->count = count + 1;
}
