// The release bodies of GLOBOBJ_FreePath and GLOBOBJ_FreeList: they walk the caller's own
// record and hand every block to the runtime's allocator. Null slots are skipped; a positive
// count beside a null array walks nothing.
#include "globobj_stubs.h"

#include <concord/StubSupport.h>

namespace {

// The path's elements and their array; the path record itself is its holder's.
void ReleaseElements(GlobObjPath& path)
{
    for (int32_t i = 0; path.elements != nullptr && i < path.count; ++i)
        concord_core_free(path.elements[i]);
    concord_core_free(path.elements);
}

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_GLOBOBJ_FreePath(ConcordServerHandle*, GlobObjPath* path,
                                                            ConcordNBTicket*)
{
    if (path == nullptr)
        return 0;
    ReleaseElements(*path);
    concord_core_free(path);
    return 0;
}

CONCORD_EXPORT ConcordResult trpc_blocking_GLOBOBJ_FreeList(ConcordServerHandle*, GlobObjList* list,
                                                            ConcordNBTicket*)
{
    if (list == nullptr)
        return 0;
    if (list->objects != nullptr) {
        for (int32_t i = 0; i < list->count; ++i)
            concord_core_free(list->objects[i].name);
        concord_core_free(list->objects);
    }
    ReleaseElements(list->path);
    concord_core_free(list);
    return 0;
}
