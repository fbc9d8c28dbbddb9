// Blocking halves of MISC's memory operations: the runtime's allocator.
#include "cbasic.h"

CONCORD_EXPORT void* trpc_blocking_concord_malloc(int64_t size) { return concord_core_malloc(size); }

CONCORD_EXPORT void* trpc_blocking_concord_calloc(int64_t count, int64_t size)
{
    return concord_core_calloc(count, size);
}

CONCORD_EXPORT void* trpc_blocking_concord_realloc(void* block, int64_t size)
{
    return concord_core_realloc(block, size);
}

CONCORD_EXPORT void trpc_blocking_concord_free(void* block) { concord_core_free(block); }

// Frees a list and its strings, which must come from the runtime's allocator; a count of zero or
// less frees only the array.
CONCORD_EXPORT void trpc_blocking_freeStringList(char** list, int32_t count)
{
    if (list == nullptr)
        return;
    // The strings go first, since their addresses are read from the array itself.
    for (int32_t i = 0; i < count; ++i)
        concord_core_free(list[i]);
    concord_core_free(list);
}
