/* Exported surface of c10, the client framework of the print server's core services: cbasic's
 * connections, tickets, memory functions and result table, built from cbasic's tables and
 * sources, and the AUTH, DEV, FT, ATTR, JOBM, FEAT, SERVER, ACCT, LOCL, FONT, LP, DL and DISCOV
 * services (generated from the *.ops tables beside this header, one header each).
 *
 * Return codes are ConcordResult values. What a function hands out comes from the runtime's
 * allocator: strings go back through concord_free, string lists through freeStringList with
 * their count, attribute lists through freeConcordAttributes, attribute values through
 * ATTR_freeValue, job-event copies through JOBM_freeConcordJobEvent, server and RIP records
 * through SERVER_freeInfo and SERVER_freeRipInfo, device records through DEV_freeInfo. Every
 * release accepts null. */
#pragma once

#include "c10_types.h"
#include "cbasic.h"

#include "acct_stubs.h"
#include "attr_stubs.h"
#include "auth_stubs.h"
#include "dev_stubs.h"
#include "discov_stubs.h"
#include "dl_stubs.h"
#include "feat_stubs.h"
#include "font_stubs.h"
#include "ft_stubs.h"
#include "jobm_stubs.h"
#include "locl_stubs.h"
#include "lp_stubs.h"
#include "server_stubs.h"
