/* Exported surface of cquarn_color, the client of the print server's colour services
 * (cquarn_color_stubs.h, generated from cldf.ops, colr.ops and iccm.ops): the colour-defaults
 * key walk (CLDF), colour sessions (COLR) and the profiles in them (ICCM).
 *
 * Operations return the colour library's statuses (e_color_status, cquarn_color_types.h), or
 * the runtime's negative codes when the call itself fails; the version operations return
 * nothing. Texts an operation hands out (values, profiles, device-link names) come from the
 * runtime's allocator and go back through concord_free. A session lives from its open to its
 * close; the caller owns the session record. */
#pragma once

#include "cquarn_color_stubs.h"
#include "cquarn_color_types.h"
