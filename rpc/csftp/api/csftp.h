/* Exported surface of csftp, the send-to-server client: the SFTP interface's operation stub sets
 * (csftp_stubs.h, generated from sftp.ops) and the sftp_struct destination record. cquarn
 * exports the same functions, built from the same table.
 *
 * Operations return ConcordResult values; the version operations return nothing. A transfer
 * session lives from SFTP_OpenSession through SFTP_PutFile (which takes the session last) to
 * SFTP_CloseSession; the caller owns the session record. The address book is opened with
 * SFTP_openAddressBook, whose id the other book operations take by address.
 *
 * Ownership: what a reply allocates belongs to the caller and goes back through concord_free:
 * the string of SFTP_Validate, the lists of SFTP_getDefaultProxySettings and SFTP_getAddress
 * (freeConcordAttributes releases a list whole), and the array of SFTP_getAddressBook with each
 * list it points to. There is no release function of the library's own. What the caller sends
 * stays the caller's. */
#pragma once

#include "csftp_stubs.h"
