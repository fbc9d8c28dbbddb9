/* Exported surface of cbasic, the RPC connection library: the operation stub sets of the
 * COMMON, INIT, MISC and NB interfaces with the result table (generated from the *.ops tables,
 * one header each), and the extension record of server handles.
 *
 * Return codes are ConcordResult values; what a function hands out comes from the runtime's
 * allocator and is released with concord_free (strings), freeStringList or
 * freeConcordAttributes. */
#pragma once

#include "cbasic_types.h"
#include "common_stubs.h"
#include "init_stubs.h"
#include "misc_stubs.h"
#include "nb_stubs.h"

/* Returns the handle's extension record: `existing` when given, else the attached one, else a
 * new one (mode copied, idle time-out 8, state 2222) attached behind a new host block. Null
 * when nothing is attached and no handle or host is given, or memory runs out. */
CONCORD_EXPORT cshx* create_or_set_new_cshx(ConcordServerHandle* handle, const char* host,
                                            const char* mode, cshx* existing);
