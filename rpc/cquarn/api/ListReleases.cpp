// The releases of the lists the dictionary and FSP operations hand out. A dictionary list is
// released whole with the C library's free (the runtime allocates replies on the C heap); an FSP
// list's strings and paths array go back to the runtime, its record stays the caller's.
#include "cquarn.h"

#include <cstdlib>

CONCORD_EXPORT void concord_check_and_free(void* block)
{
    if (block != nullptr)
        concord_core_free(block);
}

CONCORD_EXPORT ConcordResult trpc_blocking_QUARNM_dictFreeList(QUARNMDictList* list,
                                                               ConcordNBTicket*)
{
    if (list == nullptr)
        return 0;
    if (list->names != nullptr) {
        for (int32_t index = 0; index < list->count; ++index)
            std::free(list->names[index]);
        std::free(list->names);
    }
    std::free(list);
    return 0;
}

// The record keeps its fields: `paths` the released address, `count` its value.
CONCORD_EXPORT ConcordResult trpc_blocking_QUARNM_FSP_freeList(ConcordServerHandle*,
                                                               ConcordFSP_List* list,
                                                               ConcordNBTicket*)
{
    if (list == nullptr || list->paths == nullptr)
        return 0;
    for (int32_t index = 0; index < list->count; ++index) {
        ConcordFSP_Path& path = list->paths[index];
        concord_check_and_free(path.path);
        concord_check_and_free(path.creds.credential1);
        concord_check_and_free(path.creds.credential2);
        concord_check_and_free(path.creds.credential3);
    }
    concord_core_free(list->paths);
    return 0;
}
