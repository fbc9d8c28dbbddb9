/* Exported surface of cktsetup, the client of the print server's KT setup interface: feature
 * classes, control bars and their EPS data, halftone spot functions (cktsetup_stubs.h, generated
 * from ktsetup.ops).
 *
 * Operations return ConcordResult values; the version operations return nothing. The value
 * arrays of the feature-class operations, and every string in them, come from the runtime's
 * allocator and belong to the caller, who releases each with concord_free (the runtime's
 * concord_core_free); this library has no release function for them. A session lives from
 * KT_openSession or KT_openSessionOnDevice, which send the handle's own user name and password,
 * to KT_closeSession or KT_closeSessionOnDevice; the caller owns the session record.
 *
 * Setup events: KT_getEvents and KT_getEventsEx register the server event 75000 on the
 * session's connection and run on the caller's ticket until the caller cancels it; the
 * ticket's result is then -103. A call without a ticket is refused with -1 before anything is
 * registered. The callbacks run on the connection's event thread and none runs once the ticket
 * is cancelled. The event's data are its text: KTSetupEvent.value is that text (up to its NUL,
 * or all the data when they hold none), NULL for an event without data; eventCode is 75000.
 * The record and its text live only during the callbacks: a subscriber copies what it keeps. */
#pragma once

#include "cktsetup_stubs.h"

/* The subscription loop of both operations: calls `callback`, then `callbackEx` with the user
 * data, for every event (either may be NULL). 0 after the ticket was cancelled, -12 without a
 * session, -1 without a ticket or a session without a server, -3 without memory. */
CONCORD_EXPORT ConcordResult trpc_do_KT_getEventsExEx(ConcordSessionHandle* session,
                                                      KTSetupEventCallback callback,
                                                      KTSetupEventCallbackEx callbackEx,
                                                      void* userData, ConcordNBTicket* ticket);

/* The connection callback the loop installs: (event, the subscription's context). */
CONCORD_EXPORT void trpc_callback_KT_getEvents(const ConcordEvent* event, void* context);
