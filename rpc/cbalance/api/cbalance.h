/* Exported surface of cbalance, the load-balancing client: the BALANCE interface's operation
 * stub sets (cbalance_stubs.h, generated from balance.ops).
 *
 * Operations return ConcordResult values; the version operations return nothing. The two
 * arrays BALANCE_getGroupList hands out, and every string in the first, come from the
 * runtime's allocator and belong to the caller, who releases each with concord_free (the
 * runtime's concord_core_free); this library has no release function for them. */
#pragma once

#include "cbalance_stubs.h"
