// The hand-written blocking halves of the list releases: they run on their ticket's thread,
// touch only the list they are given and release each of its allocations once.
#include "scan_stubs.h"

#include <cstdlib>

namespace {

constexpr ConcordResult Released = 0;

void ReleaseAttributes(ScanAttributes& attributes)
{
    for (int32_t i = 0; i < attributes.count; ++i) {
        if (attributes.keys != nullptr)
            concord_core_free(attributes.keys[i]);
        if (attributes.values != nullptr)
            concord_core_free(attributes.values[i]);
    }
    concord_core_free(attributes.keys);
    concord_core_free(attributes.values);
}

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_SCAN_freeScanJobList(ScanJobList* list, ConcordNBTicket*)
{
    if (list == nullptr)
        return Released;
    if (list->jobs != nullptr) {
        for (int32_t i = 0; i < list->count; ++i)
            ReleaseAttributes(list->jobs[i].attributes[0]);
    }
    concord_core_free(list->jobs);
    concord_core_free(list);
    return Released;
}

CONCORD_EXPORT ConcordResult trpc_blocking_SCAN_freeScanList(ConcordSessionHandle*,
                                                             ScanJobList* list,
                                                             ConcordNBTicket* ticket)
{
    return trpc_blocking_SCAN_freeScanJobList(list, ticket);
}

// Mailbox lists go back to the C library, whose heap the runtime's allocations come from.
CONCORD_EXPORT ConcordResult trpc_blocking_SCAN_freeMailboxList(ScanMailboxList_t* list,
                                                                ConcordNBTicket*)
{
    if (list == nullptr)
        return Released;
    if (list->names != nullptr) {
        for (int32_t i = 0; i < list->count; ++i)
            std::free(list->names[i]);
    }
    std::free(list->names);
    std::free(list);
    return Released;
}
