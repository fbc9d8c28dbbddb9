/* Exported surface of cquarn, the job-management client: the operation stub sets of its
 * interfaces (cquarn_stubs.h, generated from the *.ops tables): the QUARNM manager interface,
 * PERF probes, RELAYJM job redirect, PMAP service registry, the QUOTE print-balancing (relay)
 * operations, the CONCORD_NETCFG network configuration with the name and description
 * functions of its enumerated types, the MAIL service and the CPOOL colour pool, and the
 * NESTING, RQMM, SETUP_PS and TILING clients. cquarn connects through c10, so a program that links it
 * links c10 and never cbasic.
 * It also carries caddress's ADDRESS interface, built from the same table and sources, with the
 * same functions and ownership rules (rpc/caddress/api/caddress.h), csftp's SFTP interface
 * (rpc/csftp/api/csftp.h) and cglobobj's GLOBOBJ interface (rpc/cglobobj/api/cglobobj.h), each
 * built from the same table and sources, with the same behaviour and ownership rules.
 *
 * Operations return ConcordResult values; the version operations return nothing. What a reply
 * allocates (PMAP's ConcordServiceObj records, their strings and the array of record pointers
 * of PMAP_lookupAllService; the relay operations' strings and arrays) comes from the runtime's
 * allocator and belongs to the caller, who releases every string, array and record with
 * concord_free (the runtime's concord_core_free); these interfaces have no release function.
 *
 * CONCORD_NETCFG departs from that in ways its callers rely on, and carries records:
 * - CONCORD_NETCFG_enterNetCfg answers one unsigned byte, the low byte of its result, so its
 *   failures arrive as bytes above 127: 244 an invalid handle (-12), 247 a failed connection
 *   (-9), 157 an incompatible operation (-99), 156 an operation not available (-100).
 * - CONCORD_NETCFG_netcfgUnload, CONCORD_NETCFG_exitNetCfg and NETCFG_query_api_version report
 *   nothing: a refused or failed call leaves no trace for the caller, and the query's two
 *   values stay as the caller left them.
 * - A call failing with -9 is made once, whatever the connection's reconnect setting, and a
 *   handle whose input-copy flag is neither 0 nor 1 is traced and used with copies of the
 *   inputs. CONCORD_NETCFG_netcfgGetIPV6State alone refuses such a handle with -12 after the
 *   trace, and repeats a call failing with -9 every 2 s while the connection reconnects, until
 *   more than the handle's time-out has passed (none below 1 s), or answers -103 once its
 *   ticket is cancelled.
 * - A CONCORD_NETCFG Get writes the reply's record into the caller's one, and the record's
 *   strings (module information, network, protocol and AppleTalk texts, the MAC filter's 100
 *   addresses, the NetBIOS, SMB, DNS, SNMP, MIB, print-server and SNTP texts, community names
 *   among them) are the runtime's allocations: the caller releases each non-null one with
 *   concord_free before the record goes or is read into again. A record the caller sends stays
 *   the caller's and is only read; a null record is sent as absent. Fixed arrays travel whole,
 *   byte arrays (the 33-byte SNMP user fields, the Tarsel MIB's 10 bytes, the SNTP settings'
 *   5 by 5) with every byte, also after a NUL: they are no strings. A failed call writes
 *   nothing into the caller's record, value or buffer.
 * - CONCORD_NETCFG_netcfgGetSNTP reads the SNTP settings into the caller's record, as the
 *   other Gets do, and CONCORD_NETCFG_netcfgSaveSNTP sends them. Its wire form is our own (the
 *   server's sends the record and reads nothing back, leaving no way to read the settings): a
 *   real server does not read its request as sent.
 * - CONCORD_NETCFG_netbaseGetMacAddress writes exactly six bytes into the caller's buffer,
 *   which must hold six.
 * - The NetWare print server's failures, CONCORD_RESULT_PSERVER_NO_IPX_FRAMES (-900) to
 *   CONCORD_RESULT_PSERVER_NOT_LOGGED_IN (-914), arrive as the operations' results.
 * - CONCORD_NETCFG_netcfgSetLogicalNet sends the caller's record and the net, like
 *   CONCORD_NETCFG_netcfgSetPhysicalNet, and reads the result alone: the caller's record is left
 *   as it was, and CONCORD_NETCFG_netcfgGetLogicalNet reads the settings back. Its wire form is
 *   our own (the server's sends the net alone and overwrites the caller's record with the
 *   server's, so the settings never arrive): a real server does not read its request as sent.
 * The name and description functions of the enumerated types answer a constant string the
 * caller never frees, or null for a value the type does not have.
 *
 * SPECIAL (2.3) is computed in the client:
 * - SPECIAL_getEvents, SPECIAL_getEventsEx and SPECIAL_getEventsEx2 take the caller's job-manager
 *   session and run on the caller's ticket until it is cancelled; the ticket then reports -103,
 *   or the failure of the subscription's own connect or sessions (nothing of it stays open); a call
 *   without a ticket is refused with -1, since nothing could end it. The
 *   subscription opens a connection of its own with the caller's host and credentials (and, for
 *   job managers newer than 3.12, one for thumbnails). The first summary is always delivered,
 *   later ones only when what they put forward changed. A summary belongs to the library and is
 *   valid during the callback only, its server handle included; SPECIAL_duplicateConcordJobSummaryEvent
 *   makes a copy that owns a copy of the server handle (0, -1 for a null address or source, -3
 *   when the record cannot be allocated), which goes back through
 *   SPECIAL_freeConcordJobSummaryEvent (null releases nothing).
 * - concord_server_debug answers 0 with the level the server reports stored back, -100 when the
 *   server answers no level (the level left as it was), and 0 without a call for a handle that
 *   cannot be used.
 * - SPECIAL_getHWMargins and SPECIAL_getPageDimensions answer 0, -18 when the description file
 *   gives fewer values than asked for (those read are stored), or the failure of c10's attribute
 *   session or query; every value not found is 0.0. The numbers are read alike under every
 *   locale. */
#pragma once

#include "cquarn_stubs.h"

#include "AddressEntryLists.h"

#include <stdbool.h>
#include <stdint.h>

/* NESTING (1.7), RQMM (1.0), SETUP_PS (1.0) and TILING (1.0) are generated operations only.
 * What their replies allocate comes from the runtime's allocator and belongs to the caller, who
 * releases it with concord_free (these interfaces have no release function): the nest string of
 * NESTING_create_nest; the arrays of NESTING_get_nest_arrangement and NESTING_get_nest_criteria
 * and each non-null string of their records; the string of the parameter record that
 * NESTING_get_nest_parameters fills; the template list of RQMM_getJobTemplates (one block) and
 * the content of RQMM_getJobTemplateItem; the record of TILING_getAttributes, its text and its
 * rectangle array; the value string of SETUP_PS_get.
 * - Records passed by value travel as they were at the call, whenever a ticket runs the call;
 *   the strings and arrays they point to are read when the request is marshalled, unless the
 *   connection asks for copies of the inputs.
 * - NESTING_do_auto_nest_arrangement and NESTING_get_nest_jobinfomation receive the jobs through
 *   the caller's array of record pointers: a pointer that designates a record has the reply's
 *   job written into it (its string then is the caller's to release), a null pointer receives a
 *   record allocated for the caller. A reply with more jobs than the count sent (a null count
 *   counts none) is refused with -10 and writes nothing.
 * - SETUP_PS_set and SETUP_PS_get run in a session the caller opened elsewhere; a null session
 *   or one without a server answers -12.
 * - RQMM keeps its older contract: a handle that cannot be used (invalid, stale, disconnected,
 *   a failed bridge or no bridge function) makes no call and answers 0 with every output as the
 *   caller set it beforehand; a call failing with -9 is never repeated, whatever the
 *   connection's reconnect setting; an input-copy flag neither 0 nor 1 is traced and counts as
 *   set. RQMM_setJobTemplate answers a negative byte count with -1 and sends nothing. */

/* QUARNM connects (QUARNM_connect, QUARNM_connect2, QUARNM_connect3, QUARNM_connectUTF8 and
 * their worker quarnm_connect) open a connection through c10 and equip it with a user's
 * password from the server: the authentication service's, else the stored one
 * (QUARNM_getBDP), else a new one of 31 capital letters, drawn from the system's cryptographic
 * source, that QUARNM_createBDP stores. On success the handle's `user` and `password` hold
 * copies of the user name in use and that password (the disconnect releases them), its call
 * time-out is 0 and c10 has been asked for its pipe transport (c10 has none; the answer is not
 * looked at). Passwords are never traced.
 *
 * A budget is in seconds for the whole call: negative means 64, 0 no overall limit (each attempt
 * is then bounded by 32 s). Retries are the attempts after the first; negative leaves only the
 * budget. Attempts are 1 s apart on the runtime's clock. With budget 0 and negative retries the
 * call tries until its ticket is cancelled: that is the caller's explicit choice.
 *
 * QUARNM_connect (host, budget, retries, record): connects the caller's record as user "admin".
 * 0; -103 when the ticket was cancelled (checked before each attempt); -102 when the budget or
 * the retries ran out, whatever made the attempts fail: the failures of the lookups are not
 * reported. A failed attempt leaves the record disconnected.
 *
 * quarnm_connect and the three connects that run it make a handle through c10's INIT_connect
 * (INIT_connectUTF8 with the UTF-8 flag), always on the standard port (port -1) at the level
 * the server agrees (-1), with one try and no automatic reconnection: the port, level and
 * automatic-reconnection arguments of QUARNM_connect3 and quarnm_connect do not reach c10. A
 * NULL user means "admin". A user the server does not know (-15 from the authentication
 * service or the stored-password lookup, -15 or -1 from QUARNM_createBDP) makes the call go on
 * as "admin" and succeed with the administrator's password: the handle's `user` says which user
 * is in use. 0 with *handle connected; -103 when cancelled; otherwise the last failure of a
 * password lookup, or -9 when none was recorded (a server never reached). After an attempt
 * whose connection was closed again, *handle is NULL; the handle is released with
 * INIT_disconnect. */
CONCORD_EXPORT ConcordResult quarnm_connect(const char* host, const char* user,
                                            const char* applicationName,
                                            const char* applicationKey, const char* mode,
                                            int32_t port, int32_t level, int32_t budget,
                                            int32_t retries, bool utf8, bool autoReconnect,
                                            ConcordServerHandle** handle,
                                            ConcordNBTicket* ticket);

/* PPD lookup. QUARNM_getPPDEx (handle, device index, PDL, locale, local path) copies the
 * device's description file in the locale's language (a locale name such as "en_US", "de" or
 * "fr_FR") from the server to the local path: a ".pdd" file for the PDL "pcl", else a ".ppd"
 * file. It looks up the device's name, then its pretty name, in the language's mapping file
 * "lang.<language>" of the device's directory and by the "*LanguageVersion:" of the file named
 * after the device; a locale other than "en" then tries English, "en" the device's name again
 * and the empty name. QUARNM_getPPD is QUARNM_getPPDEx for the PDL "ps".
 * An empty local path asks for a new temporary file "/tmp/quarnm.get_file.tmp.XXXXXX", whose
 * name is written into the caller's buffer, which must then hold QUARNM_PPD_TEMPORARY_NAME_BYTES;
 * the file is the caller's to delete. A call that fails leaves no file of its own behind (the
 * buffer is empty again).
 * 0; -1 for a null PDL, locale or local path or a device index outside the device name list;
 * the code of DEV's lists or of FT_openSession when they fail; when no file arrived, -3 (no file
 * name found by the last lookup of "en") or the last transfer's code, -5 when no transfer was
 * made; -12, -9 and -103 as every operation. A name the server gives that would lead out of the
 * device's directory (a ".." segment) or does not fit (device names 4104 bytes, server paths
 * 2048 bytes, with the NUL) finds no file. */
#define QUARNM_PPD_TEMPORARY_NAME_BYTES 32

/* 1 when the device's default "LOCL_ENGLISHSWAP" is "YES" (the lookup then exchanges "English"
 * and "EnglishOther"), else 0, also when the attribute service cannot be reached. */
CONCORD_EXPORT int32_t check_swap_english(ConcordServerHandle* handle, int32_t deviceIndex);

/* A re-entrant strtok: the next word of `text` (NULL: of the text the last call stopped in)
 * between any of the separators, or NULL; the position is kept in *state. The text is changed
 * as strtok changes it. locl_strtok is the same function. */
CONCORD_EXPORT char* quarnm_strtok(char* text, const char* separators, char** state);
CONCORD_EXPORT char* locl_strtok(char* text, const char* separators, char** state);

/* Secure print jobs. QUARNM_addSecurePrintPassword, QUARNM_getNumPasswordSecuredJobs,
 * QUARNM_getPasswordSecuredJobList and QUARNM_preserveDocumentUserInfo take the id through
 * `idRef`, which is read on the call's ticket thread: the caller keeps it (and `list` and
 * `count`) alive and unchanged until the call has completed. A NULL idRef, or a NULL count of
 * QUARNM_getPasswordSecuredJobList, gives -1 before anything is copied or started. Each runs the
 * remote set trpc_physical_X, which takes the id by value, on a local ticket. The job list's
 * `count` holds the room of `list` on the way in and the number of entries on the way out; each
 * entry is a string the runtime allocated, released with concord_free; a negative room sends
 * nothing (-1), a reply of more entries than the room is refused (-10) and writes nothing.
 * QUARNM_clearSecureJobs works on a session of the server.
 *
 * Preflight. QUARNM_getPreflightResultFile and QUARNM_performPreflightAction hand the call to
 * c10's job-management service (trpc_physical_JOBM_getPreflightResultFile and
 * trpc_physical_JOBM_performPreflightAction) on a JOBM session; their results are c10's. The
 * result file's name is released with concord_free.
 *
 * Dictionaries. QUARNM_dictEnumerateDicts hands out a QUARNMDictList, released whole with
 * QUARNM_dictFreeList (no handle, no server; the C library's free); the strings of
 * QUARNM_dictEnumerate, QUARNM_dictRead and QUARNM_dictReadIndex are released with
 * concord_free. Dictionary names, keys and values are never traced.
 *
 * FSP path lists. QUARNM_FSP_get hands out a ConcordFSP_List: QUARNM_FSP_freeList releases its
 * strings and its paths array (the record keeps the released `paths` address and its `count`),
 * then the caller releases the record with concord_free. QUARNM_FSP_freeList with a NULL handle
 * releases; on a down connection it answers -9 and releases nothing. The credentials are never
 * traced. concord_check_and_free releases a runtime block unless it is NULL. */
CONCORD_EXPORT void concord_check_and_free(void* block);

/* QUARNM_getOutlineData fills the caller's `outline` buffer, which must hold this many bytes; a
 * reply whose outline does not fit (with its NUL) fails the call with -10 and leaves the buffer
 * as it was. */
#define QUARNM_OUTLINE_DATA_BYTES 4096

/* Further QUARNM operations: QUARNM_getBDP's password, and the mapping and job id strings of
 * QUARNM_getFileMapping, QUARNM_createFileMapping, QUARNM_getJobId and QUARNM_getJobIdByKeelId,
 * are released with concord_free; QUARNM_getJobPreparse's names and values with freeStringList
 * and the count that came with them. QUARNM_enableKRDHacks answers -100 without a call.
 * QUARNM_query_api_version and QUARNM_client_api_version report nothing: outputs a call does
 * not reach stay as the caller set them. */

/* QUARNM marshalling self-tests (QUARNM_s_io to QUARNM_asizestruct64_om) move one shape of data
 * each. An _o or _io array is the caller's storage: the count it points to is its room on the way
 * in and the reply's number of entries on the way out; a NULL count pointer gives -1, a negative
 * room is not sent, and a reply of more entries than the room fails with -10 and writes nothing.
 * An array of record pointers is written through: the reply fills the records the entries point
 * to (an entry pointing nowhere cannot take one: -10). The strings, arrays and nested records a
 * reply writes into the caller's records, and everything an _om reply hands out, come from the
 * runtime's allocator: the caller releases them level by level with concord_free; cquarn has no
 * release operation for these records. QUARNM_aai_io takes the six values of an int32_t[2][3]
 * row by row. QUARNM_ai8_io to QUARNM_ai64_io only send their values.
 *
 * Server control and diagnostics: QUARNM_signalSomething, QUARNM_trpcDebugInit and
 * QUARNM_trpcDebugFinish report nothing, whatever happens. QUARNM_testTRPCPIA,
 * QUARNM_getResourceCountersF32 and QUARNM_getResourceCountersI32 take `count` as the number of
 * rows or names sent and the room of the caller's output (rows of 3 for QUARNM_testTRPCPIA),
 * with the rules of the self-tests' counts above; a negative buffer length is not sent (-1). */

/* Event subscriptions of MAIL (the mail event 68814) and CPOOL (the pool event 6000):
 * MAIL_getEvents, MAIL_getEventsEx and CPOOL_getEvents register their code on the handle's
 * connection and run on the caller's ticket until the caller cancels it; the ticket's result is
 * then -103. A call without a ticket is refused with -1 before anything is registered. The
 * callbacks run on the connection's event thread and none runs once the ticket is cancelled; a
 * subscription without a callback still runs and drops its events. Event data, as the server
 * sends them:
 * - 68814: the value, a little-endian int32 in the first four bytes (0 for shorter data); the
 *   record's handle is the subscription's;
 * - 6000: a text, up to its NUL or the data's end; ConcordCpoolEvent.data is a copy of it (NULL
 *   for an event without data), released when the callback returns.
 * Each record lives only during its callback: a subscriber keeps a pool event with
 * trpc_blocking_CPOOL_duplicateConcordCpoolEvent and releases that copy with
 * trpc_blocking_CPOOL_freeConcordCpoolEvent (the copy shares the server handle; neither touches
 * it). Their first arguments are not used. Duplicating answers 0, -1 without a source or a place
 * for the copy, -3 without memory (no copy stored).
 *
 * MAIL releases nothing: MAIL_freeMail answers -100 once the handle passed its checks (-12, -9),
 * and so does trpc_blocking_MAIL_freeAddrList for any argument. The mail of
 * MAIL_getOutgoingMail, and everything under it, comes from the runtime's allocator: the caller
 * releases it level by level with concord_free: in each body part its data, texts, attributes
 * and nested mail, then the part; each address and attribute element's texts, then the
 * element; the mail's texts, then the mail. The item of cpool_action is released the same way:
 * its two byte arrays, then the item. */
CONCORD_EXPORT ConcordResult trpc_do_MAIL_getEventsExEx(ConcordServerHandle* handle,
                                                        MailEventCallback callback,
                                                        MailEventCallbackEx callbackEx,
                                                        void* userData, ConcordNBTicket* ticket);
CONCORD_EXPORT ConcordResult trpc_blocking_MAIL_freeAddrList(ConcordServerHandle* handle,
                                                             mailsvc_addr* list,
                                                             ConcordNBTicket* ticket);
CONCORD_EXPORT ConcordResult trpc_blocking_CPOOL_duplicateConcordCpoolEvent(
    void* unused, ConcordCpoolEvent** copy, const ConcordCpoolEvent* source);
CONCORD_EXPORT ConcordResult trpc_blocking_CPOOL_freeConcordCpoolEvent(void* unused,
                                                                       ConcordCpoolEvent* record);

/* The connection callbacks the subscriptions install: (event, the subscription's context). */
CONCORD_EXPORT void trpc_callback_MAIL_getEvents(const ConcordEvent* event, void* context);
CONCORD_EXPORT void trpc_callback_CPOOL_getEvents(const ConcordEvent* event, void* context);

/* TAB (1.2): tab templates and the tabs of a job, in a session that TAB_openSession opens with
 * the handle's own user and password (-12 for a NULL handle, nothing sent; a NULL session is
 * refused with -12 by the remote set). Every operation exists in an old form (records with fixed
 * runs of eight values) and, for templates and tabs, an extended one (a counted value list). A
 * server that does not offer an extended operation (-100) is served through the old one: the
 * records are converted and the old operation is called, so its result (and the handle's
 * lastCall) is the old one's. A record whose values do not fit the old form makes the call
 * answer -1 without an old call: a template whose valueCount is not 8, a job setting with more
 * than 8 values, and any list that counts values or settings it has no array for. Without a
 * job to convert, TAB_getTabsEx stores NULL through `job`; a NULL extended job is sent as none.
 * When the client runs out of memory converting an old template list, TAB_getTemplatesEx answers
 * -11 with a count of 0 and stores no list.
 * In bridge mode the bridge function of the extended operation takes the whole call (-100 when
 * it is missing, with no fallback).
 *
 * Records a reply hands out (the template list, its records, a job) come from the runtime's
 * allocator: TAB_freeConcordTabTemplate(Ex) and TAB_freeConcordTabJob(Ex) release what a record
 * holds (strings, value lists, a job's settings), never the record itself; the caller then
 * releases each record block and the list's pointer array with concord_free. The frees accept
 * NULL, answer 0 and need no connection; a record goes through a free once. TAB_client_api_version
 * stores 1 and 2 without a server.
 *
 * The conversions the fallbacks use. tab_copy_templateEx makes a new list of `count` extended
 * templates from an old list (each with the eight old value13..value20 as its value list),
 * releasing and clearing the old records' strings but not their blocks; it does nothing for a
 * NULL list or destination or a count below 1. tab_copy_template makes a new old template from
 * an extended one (0; nothing for NULL); -1 when the values do not fit, leaving a record without
 * strings at *copy. tab_copy_tab_jobEx fills the caller's old job from an extended one (0; -1
 * when a setting does not fit; settings behind it stay zero) and tab_copy_tab_job fills the
 * caller's extended job from an old one (0): either way the filled record is released with the
 * job free of its kind. */
CONCORD_EXPORT void tab_copy_templateEx(ConcordTabTemplate** oldList,
                                        ConcordTabTemplateEx*** newList, int32_t count);
CONCORD_EXPORT ConcordResult tab_copy_template(const ConcordTabTemplateEx* source,
                                               ConcordTabTemplate** copy);
CONCORD_EXPORT ConcordResult tab_copy_tab_jobEx(const ConcordTabJobEx* source, ConcordTabJob* copy);
CONCORD_EXPORT ConcordResult tab_copy_tab_job(const ConcordTabJob* source, ConcordTabJobEx* copy);

/* TESSEL (3.0), the copier integration. TESSEL_getComponents asks the server's newer query
 * (TESSEL_new_getComponents, eight values) and, only when the server does not offer it (-100),
 * the older one (four values, sent as "TESSEL_getComponents" at API 1.6), whose result it then
 * returns; components no reply sets are 0, and every other failure of the newer query is
 * returned as it is. All eight outputs must be given: a NULL one gives -1 before anything is
 * written or sent. In bridge mode NEW_BRIDGE_TESSEL_getComponents takes the call (-100 without
 * it). What the replies allocate (log and job-list entry arrays with their strings, the counters'
 * pointer array and records, paper-source strings, copier-information arrays) is the caller's,
 * released with concord_free. TESSEL_client_api_version stores 3 and 0 without a server. */

/* ADOBE (0.0), a PDF library's file-system callbacks carried out by the print server. Each
 * operation answers the remote procedure's own 32-bit result, and 0 after almost every failure:
 * a missing, stale or closed handle, a failed bridge or a bridge without the function, a call
 * that fails on its way (the server unreachable, a reply that does not read), a negative size of
 * ASFileSysReadProc or ASFileSysWriteProc and a null size pointer of ASFileSysReadProc. The
 * caller cannot tell a failure from a server result of 0. The only other codes are -99 (the
 * server's operation does not match; it holds for the rest of the process), -100 (in-process
 * mode without the in-process function) and a failed start on the caller's ticket. A failed
 * call writes no output.
 * - ASFileSysDisposePathNameProc, ASFileSysClearOutstandingMReadsProc and
 *   ADOBE_query_api_version answer nothing, whatever happens; the query's two values stay as the
 *   caller left them after a failure.
 * - Every operation makes one attempt: a call failing with -9 is not repeated, whatever the
 *   connection's reconnect setting. A handle whose input-copy flag is neither 0 nor 1 is traced
 *   and used with copies of the inputs.
 * - ASFileSysReadProc sends *size and fills the caller's buffer, which holds that many bytes,
 *   with as many bytes as the reply's new size, which replaces *size; a reply of more bytes
 *   than were sent as the size is refused (0, nothing written, *size unchanged).
 * - ASFileSysGetNameProc fills `name`, a buffer of maxLength bytes with the terminating NUL
 *   counted among them; a longer name is refused (0, nothing written).
 * - ASFileSysRenameProc sends the value *fileHandle holds (absent for a null pointer) and never
 *   changes it.
 * Nothing is allocated for the caller. */
