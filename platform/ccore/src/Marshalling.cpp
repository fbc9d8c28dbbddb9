// Exported marshalling functions over the wire library's marshaller.
#include <ccore/ccore.h>

#include "wire/Marshaller.h"

#include <cstdarg>
#include <new>

extern "C" {

// Passes the variadic arguments on as a va_list and returns the marshaller's length unchanged. The
// sequence moves only for a length above zero, and a null state merely skips that count.
CCORE_API int32_t trpc_client_trpc_sprintf(int32_t, int32_t, ConcordFishState* state,
                                           char** buffer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t length = ccore::Marshal(format, &args, buffer);
    va_end(args);
    // Calls on one connection marshal on their own threads at once.
    if (length > 0 && state != nullptr)
        __atomic_add_fetch(&state->sequence, 1, __ATOMIC_RELAXED);
    return length;
}

CCORE_API int32_t trpc_client_trpc_sscanf(int32_t, int32_t, ConcordFishState*,
                                          const char* buffer, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // With no list passed, the caller gets nothing to hand to trpc_client_trpc_sscanf_free_allocs.
    const int32_t status = ccore::Unmarshal(buffer, format, args, nullptr);
    va_end(args);
    return status;
}

CCORE_API int32_t trpc_client_trpc_sscanf_with_alloc_tail(void** allocations, int32_t, int32_t,
                                                          ConcordFishState*, const char* buffer,
                                                          const char* format, ...)
{
    if (allocations == nullptr)
        return ccore::MarshalBadFormat;
    // The nothrow form turns exhausted memory into a status, so no exception from this allocation
    // crosses the C boundary.
    auto* list = new (std::nothrow) ccore::AllocationList;
    if (list == nullptr)
        return ccore::MarshalNoMemory;
    va_list args;
    va_start(args, format);
    const int32_t status = ccore::Unmarshal(buffer, format, args, list);
    va_end(args);
    *allocations = list;
    // The list is handed over whatever the status, so the caller owns it after a failed unmarshal
    // too. Only the two early returns leave *allocations unwritten.
    return status;
}

CCORE_API void trpc_client_trpc_sscanf_free_allocs(void* allocations)
{
    // A null list is accepted, as delete ignores it.
    delete static_cast<ccore::AllocationList*>(allocations);
}

} // extern "C"
