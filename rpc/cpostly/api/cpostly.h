/* Exported surface of cpostly, the mobile-printing client: the POSTLY interface's operation
 * stub sets (cpostly_stubs.h, generated from postly.ops).
 *
 * Operations return ConcordResult values (the service's own codes -300 to -305 among them);
 * the version operations return nothing. Nothing this interface returns needs releasing. */
#pragma once

#include "cpostly_stubs.h"
