/* Exported surface of cquarn, the job-management client: the operation stub sets of its
 * interfaces (cquarn_stubs.h, generated from the *.ops tables): PERF probes, RELAYJM job
 * redirect, PMAP service registry, the QUOTE print-balancing (relay) operations and the
 * CONCORD_NETCFG network configuration with the name and description functions of its
 * enumerated types.
 *
 * Operations return ConcordResult values; the version operations return nothing. What a reply
 * allocates (PMAP's ConcordServiceObj records, their strings and the array of record pointers
 * of PMAP_lookupAllService; the relay operations' strings and arrays) comes from the runtime's
 * allocator and belongs to the caller, who releases every string, array and record with
 * concord_free (the runtime's concord_core_free); these interfaces have no release function.
 *
 * CONCORD_NETCFG departs from that in three ways its callers rely on, and carries records:
 * - CONCORD_NETCFG_enterNetCfg answers one unsigned byte, the low byte of its result, so its
 *   failures arrive as bytes above 127: 244 an invalid handle (-12), 247 a failed connection
 *   (-9), 157 an incompatible operation (-99), 156 an operation not available (-100).
 * - CONCORD_NETCFG_netcfgUnload, CONCORD_NETCFG_exitNetCfg and NETCFG_query_api_version report
 *   nothing: a refused or failed call leaves no trace for the caller, and the query's two
 *   values stay as the caller left them.
 * - A call failing with -9 is made once, whatever the connection's reconnect setting, and a
 *   handle whose input-copy flag is neither 0 nor 1 is traced and used with copies of the
 *   inputs.
 * - A CONCORD_NETCFG Get writes the reply's record into the caller's one, and the record's
 *   strings (module information, network, protocol and AppleTalk texts, the MAC filter's 100
 *   addresses) are the runtime's allocations: the caller releases each non-null one with
 *   concord_free before the record goes or is read into again. A record the caller sends stays
 *   the caller's and is only read; a null record is sent as absent. Fixed arrays travel whole.
 * - CONCORD_NETCFG_netcfgSetLogicalNet sends the caller's record and the net, like
 *   CONCORD_NETCFG_netcfgSetPhysicalNet, and reads the result alone: the caller's record is left
 *   as it was, and CONCORD_NETCFG_netcfgGetLogicalNet reads the settings back.
 * The name and description functions of the enumerated types answer a constant string the
 * caller never frees, or null for a value the type does not have. */
#pragma once

#include "cquarn_stubs.h"
