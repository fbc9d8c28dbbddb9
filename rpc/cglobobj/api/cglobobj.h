/* Exported surface of cglobobj, the client of the print server's global objects: the GLOBOBJ
 * interface's operation stub sets and records (cglobobj_stubs.h, generated from globobj.ops).
 * cquarn exports the same functions, built from the same table and sources.
 *
 * Operations return ConcordResult values; the version operations return nothing. A session
 * lives from GLOBOBJ_openSession to GLOBOBJ_closeSession; the caller owns the session record.
 * GLOBOBJ_GetFile and GLOBOBJ_PutFile move a file between a local directory and the server's
 * transfer directory "/concord_user" under the same name, through a file-transfer session of
 * c10's; GetFile then asks the server to remove its copy. Either answers -1 for a missing
 * directory or name, or a joined path longer than 511 characters, before the server is asked.
 * GLOBOBJ_ArchiveElement fetches the zip file of an element into a local directory and refuses
 * (-1) a zip name the server gives that holds "/" or is "." or "..";
 * GLOBOBJ_RestoreElement sends one back and has the server unpack it.
 *
 * Ownership: what a reply allocates belongs to the caller: a GlobObjPath goes back through
 * GLOBOBJ_FreePath, a GlobObjList through GLOBOBJ_FreeList (both on a usable handle: one whose
 * connection is down answers -9 and releases nothing), a zip file name through concord_free.
 * What the caller sends stays the caller's. */
#pragma once

#include "cglobobj_stubs.h"
