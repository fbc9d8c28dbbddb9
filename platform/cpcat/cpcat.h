/* Exported surface of cpcat, the client of the print server's paper catalog (cpcat_stubs.h,
 * generated from pcat.ops).
 *
 * Operations return ConcordResult values; the version operations return nothing. What an
 * operation hands out (texts, arrays of texts, the media-id array) comes from the runtime's
 * allocator and belongs to the caller: each text, then each array, goes back through
 * concord_free. PCAT_getPPDValues and PCAT_getRowForMID take the most values the caller accepts
 * in *count and never deliver more: a longer reply answers -10 with nothing handed out. */
#pragma once

#include "cpcat_stubs.h"
