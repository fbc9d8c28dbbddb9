/* Exported surface of cscan, the scan client: the operation stub sets of the SCAN and MAILBOX
 * interfaces (cscan_stubs.h, generated from scan.ops and mailbox.ops), their records and the
 * name and description functions of their enumerated types.
 *
 * Sessions: SCAN_openSession opens a scan session with the user name and password the server
 * handle keeps (trpc_physical_SCAN_openSession takes them explicitly) and fills the caller's
 * ConcordSessionHandle: its server is the very handle passed, its sessionId the server's
 * number. A call that ends in -103 (a cancelled ticket) may have opened the session all the
 * same: when the record's server is set, close it with SCAN_closeSession. SCAN_closeSession
 * leaves the record as it was.
 *
 * The MAILBOX operations (cscan_stubs.h, generated from mailbox.ops) work on a scan session too
 * and send the scan interface's version. Their mailbox name and password, like those of the SCAN
 * operations on a mailbox, are kept out of traces. MAILBOX_renameObject, MAILBOX_duplicateJob,
 * MAILBOX_concatenateJobs and MAILBOX_importJobStart read and send all 512 bytes of their name
 * buffer, its text NUL-terminated within them. MAILBOX_searchObject takes its MailboxSearchRule
 * by value: the server gets the rule as it was at the call, also on a ticket.
 *
 * Results are ConcordResult values (the version operations return nothing); outputs are
 * written only from a reply. A negative count of an array sent (MAILBOX_shareObject,
 * MAILBOX_unShareObject, either array of MAILBOX_concatenateJobs) gives -1 and sends nothing; a
 * null array with the count 0 is sent as absent. What a reply allocates belongs to the caller:
 * - a ScanJobList goes back through SCAN_freeScanList or SCAN_freeScanJobList, a
 *   ScanMailboxList_t through SCAN_freeMailboxList; each releases the list exactly once, and
 *   a list that a refused SCAN_freeScanList kept is still the caller's;
 * - a ScanAttributes record (SCAN_serverAttributes, the saved attributes' get and merge
 *   operations, the page and thumbnail information), the keys and values SCAN_getDataEx and
 *   SCAN_getDataInMailbox put into the caller's settings record, a ScanSavedAttributesList
 *   (names and texts), the text of SCAN_getSavedAttributesEx and of SCAN_runUnitTests are
 *   released with concord_core_free: each string, then the arrays, then a record the library
 *   allocated;
 * - a MailboxObjectList (MAILBOX_getObjectList) and a MailboxObject
 *   (MAILBOX_getObjectAttributes) likewise: every key and value of each object's attributes,
 *   then each object's two arrays, then the object array and the list (or the object).
 * A reply that carries no list or record leaves null in the caller's pointer.
 *
 * Caller's buffers are bounded:
 * - SCAN_getData, SCAN_getDataEx, SCAN_getDataInMailbox: *byteCount is the buffer's capacity
 *   on the way in and the bytes delivered on the way out; a null byteCount gives -1, a negative
 *   count -1 as well (nothing is sent), and a reply with more bytes than the capacity -10
 *   (nothing written, the count left as it was).
 * - SCAN_getServerAttribute copies the value into a buffer of SCAN_SERVER_ATTRIBUTE_BYTES
 *   bytes at least; a longer value (its NUL included) gives -10 and nothing is written.
 * - SCAN_getSavedAttributes copies the set's text into a buffer of
 *   SCAN_SAVED_ATTRIBUTES_TEXT_BYTES bytes at least and leaves the caller's pointer as it was; a
 *   longer text (its NUL included) gives -10 and nothing is written.
 *
 * Event subscriptions: SCAN_getEvents (scan job events), SCAN_getEventsEx (job, page and
 * scanner-alert events with their attributes) and SCAN_getAlertEvents (scanner alerts) register
 * the server event codes of scan_events, scan_events_ex or scan_alerts on the handle's
 * connection and run on the caller's ticket until the caller cancels it; the ticket's result is
 * then -103. A call without a ticket is refused with -1 before anything is registered. The
 * callbacks run on the connection's event thread, one event at a time, and none runs once the
 * ticket is cancelled. Each record, with its attributes, texts and message, lives only during
 * its callback: a subscriber copies what it keeps and frees nothing. Event data, as the server
 * sends it:
 * - every event: its argument is the record's subject;
 * - 68806 (CONCORD_EVENT_SCAN_CONFIG_CHANGED): NUL-terminated "KEY=value" texts, one attribute
 *   each, up to the first empty text; a text without "=" leaves the record without attributes;
 * - 68851 to 68857 (the alerts): one NUL-terminated text, the attribute MESSAGE of
 *   SCAN_getEventsEx and the message of SCAN_getAlertEvents (copied up to its first NUL, with
 *   messageLength the number of data bytes);
 * - other codes: their data are not read.
 * A text whose NUL lies outside the event's data ends there and makes no attribute.
 *
 * The enumeration functions answer a constant string the caller never frees, or null for a
 * value the type does not have. */
#pragma once

#include "cscan_stubs.h"

/* The largest server attribute value SCAN_getServerAttribute takes, its NUL included (the
 * capacity of its reply item in scan.ops). */
#define SCAN_SERVER_ATTRIBUTE_BYTES 1024

/* The longest text of a saved attributes set SCAN_getSavedAttributes takes, its NUL included
 * (the capacity of its reply item in scan.ops). */
#define SCAN_SAVED_ATTRIBUTES_TEXT_BYTES 1024

/* A row of scan_events, scan_events_ex and scan_alerts: a server event code and the client
 * identifier it becomes (a ConcordScanEventID, or a ConcordScanAlertID for scan_alerts). Each
 * table ends with the row (-1, -1). */
typedef struct ScanEventCodePair
{
    int32_t code;
    int32_t id;
} ScanEventCodePair;

CONCORD_EXPORT const ScanEventCodePair scan_events[];
CONCORD_EXPORT const ScanEventCodePair scan_events_ex[];
CONCORD_EXPORT const ScanEventCodePair scan_alerts[];

/* The connection callbacks the subscriptions install: (event, the subscription's context). */
CONCORD_EXPORT void trpc_callback_SCAN_getEvents(const ConcordEvent* event, void* context);
CONCORD_EXPORT void trpc_callback_SCAN_getEventsEx(const ConcordEvent* event, void* context);
CONCORD_EXPORT void trpc_callback_SCAN_getAlertEvents(const ConcordEvent* event, void* context);
