// The hand-written half of the probe's client operation: it tells which text pointer it was
// handed.
#include "concordprobe_stubs.h"

CONCORD_EXPORT ConcordResult trpc_blocking_PROBE_clientText(ConcordServerHandle*,
                                                            const char* text, const char** seen,
                                                            ConcordNBTicket*)
{
    if (seen != nullptr)
        *seen = text;
    return 0;
}
