/* Exported surface of cktsetup, the client of the print server's KT setup interface: feature
 * classes, control bars and their EPS data, halftone spot functions (cktsetup_stubs.h, generated
 * from ktsetup.ops).
 *
 * Operations return ConcordResult values; the version operations return nothing. The value
 * arrays of the feature-class operations, and every string in them, come from the runtime's
 * allocator and belong to the caller, who releases each with concord_free (the runtime's
 * concord_core_free); this library has no release function for them. A session lives from
 * KT_openSession or KT_openSessionOnDevice, which send the handle's own user name and password,
 * to KT_closeSession or KT_closeSessionOnDevice; the caller owns the session record. */
#pragma once

#include "cktsetup_stubs.h"
