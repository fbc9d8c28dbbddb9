/* Exported surface of cipsec, the client of the print server's IPSEC interface: supported
 * authentication methods, basic configuration, authentication information and filters, the
 * commit of a session's changes and a native command run on the server (cipsec_stubs.h,
 * generated from ipsec.ops).
 *
 * Every setting is a ConcordAttributes list passed through unchanged. Operations return
 * ConcordResult values; the version operations return nothing. What an operation hands out
 * comes from the runtime's allocator and belongs to the caller: a list, with its nested lists,
 * goes back through freeConcordAttributes; an array of list pointers (each list first) and the
 * native command's text through concord_free. A session lives from IPSEC_openSession, which
 * sends the handle's own user name and password, to IPSEC_closeSession; the caller owns the
 * session record, and a null one still opens the server's session, whose id is then dropped. */
#pragma once

#include "cipsec_stubs.h"
