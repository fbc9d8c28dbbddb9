/* Exported surface of cpreview, the job preview client: the PREVIEW interface's operation stub
 * sets (cpreview_stubs.h, generated from preview.ops) with the range type's name functions.
 *
 * Operations return ConcordResult values; the version operations return nothing and leave
 * their outputs as they were after a failure. Every string an operation hands out comes from
 * the runtime's allocator and belongs to the caller, who releases it with concord_free (the
 * runtime's concord_core_free); a null out-pointer takes nothing. This library has no release
 * function.
 *
 * PREVIEW_openSession sends the server handle's own user name and password (never traced),
 * and fills the caller's session record once the call is answered: the server handle first,
 * then the server's session id. A null record still opens a session on the server; its id is
 * not kept. No operation clears the record, PREVIEW_closeSession included; with a caller's
 * ticket the record and every out-place must stay valid until the call has ended. */
#pragma once

#include "cpreview_stubs.h"
