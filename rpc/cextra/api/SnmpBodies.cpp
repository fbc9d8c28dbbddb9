// The SNMP operations' blocking halves: no server offers them, so each answers that the
// function is not available and leaves its arguments as they are.
#include "cextra.h"

#include <concord/StubSupport.h>

using concord::stubs::ResultNotAvailable;

CONCORD_EXPORT ConcordResult trpc_blocking_SNMP_init(const char*, ConcordNBTicket*)
{
    return ResultNotAvailable;
}

// The result pointer and the count are not set, not even to null and 0: a count of 5 before the
// call is still 5 after it. Callers must check the result before they read either.
CONCORD_EXPORT ConcordResult trpc_blocking_SNMP_get(const char*, const char*,
                                                    const ConcordSNMPVariable*,
                                                    ConcordSNMPVariable**, int32_t*,
                                                    ConcordNBTicket*)
{
    return ResultNotAvailable;
}

CONCORD_EXPORT ConcordResult trpc_blocking_SNMP_getNext(const char*, const char*,
                                                        const ConcordSNMPVariable*,
                                                        ConcordSNMPVariable**, int32_t*,
                                                        ConcordNBTicket*)
{
    return ResultNotAvailable;
}

// The count is passed by value here, since the variables are input only.
CONCORD_EXPORT ConcordResult trpc_blocking_SNMP_set(const char*, const char*,
                                                    const ConcordSNMPVariable*, int32_t,
                                                    ConcordNBTicket*)
{
    return ResultNotAvailable;
}

// Releases nothing: the variables stay allocated, and even a null list gets -100, where
// TREE_freeTree answers 0 for a null tree.
CONCORD_EXPORT ConcordResult trpc_blocking_SNMP_freeVariableList(ConcordSNMPVariable*, int32_t,
                                                                 ConcordNBTicket*)
{
    return ResultNotAvailable;
}
