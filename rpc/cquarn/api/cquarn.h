/* Exported surface of cquarn, the job-management client: the operation stub sets of its
 * interfaces (cquarn_stubs.h, generated from the *.ops tables): PERF probes, RELAYJM job
 * redirect, PMAP service registry and the QUOTE print-balancing (relay) operations.
 *
 * Operations return ConcordResult values; the version operations return nothing. What a reply
 * allocates (PMAP's ConcordServiceObj records, their strings and the array of record pointers
 * of PMAP_lookupAllService; the relay operations' strings and arrays) comes from the runtime's
 * allocator and belongs to the caller, who releases every string, array and record with
 * concord_free (the runtime's concord_core_free); these interfaces have no release function. */
#pragma once

#include "cquarn_stubs.h"
