/* Exported surface of c10, the client framework of the print server's core services: cbasic's
 * connections, tickets, memory functions and result table, built from cbasic's tables and
 * sources, and the AUTH, DEV, FT, ATTR, JOBM and FEAT services (generated from the *.ops tables
 * beside this header, one header each).
 *
 * Return codes are ConcordResult values. What a function hands out comes from the runtime's
 * allocator: strings go back through concord_free, string lists through freeStringList with
 * their count, attribute lists through freeConcordAttributes, attribute values through
 * ATTR_freeValue and job-event copies through JOBM_freeConcordJobEvent. */
#pragma once

#include "c10_types.h"
#include "cbasic.h"

#include "attr_stubs.h"
#include "auth_stubs.h"
#include "dev_stubs.h"
#include "feat_stubs.h"
#include "ft_stubs.h"
#include "jobm_stubs.h"
