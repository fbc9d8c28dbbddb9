/* Exported surface of cclick, the client of the print server's CLICK interface: the meter
 * (click) counters of the server's attached device as input and output counter tables, and the
 * names and descriptions of the 19 enumerations that give the counters' value sets
 * (cclick_stubs.h, generated from click.ops).
 *
 * Operations return ConcordResult values; the version operations return nothing. A table read
 * hands out an array of row pointers from the runtime's allocator: the caller releases every row,
 * then the array, with concord_free. A session lives from CLICK_openSession, which sends the
 * handle's own user name and password, to CLICK_closeSession; the caller owns the session
 * record, and a null one still opens the server's session, whose id is then dropped. The
 * enumeration texts are constants of the library. */
#pragma once

#include "cclick_stubs.h"
