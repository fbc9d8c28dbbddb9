// The hand-written half of the probe's physical operation: it adds one to what the remote
// operation of the same name answers.
#include "concordprobe_stubs.h"

CONCORD_EXPORT ConcordResult trpc_blocking_PROBE_openThing(ConcordServerHandle* handle,
                                                           const char* name, int32_t* thing,
                                                           ConcordNBTicket*)
{
    const ConcordResult result = trpc_physical_PROBE_openThing(handle, name, thing, nullptr);
    if (result == 0 && thing != nullptr)
        ++*thing;
    return result;
}
