// The job-summary subscriptions: special_get_events opens the engine's own connection through
// c10, keeps the client-side job list, starts the worker and runs until the caller's ticket is
// cancelled, then tears everything down in order.
#include "SpecialSubscription.h"

#include <cstdio>
#include <new>

namespace special {

namespace {

// What the subscribing thread opened, so that teardown closes exactly that.
struct OpenedParts
{
    ConcordServerHandle* connection = nullptr;
    ConcordSessionHandle eventSession{};
    ConcordSessionHandle previewSession{};
    ConcordSessionHandle fileSession{};
    // The sessions are held by value and cannot show whether they were opened, so these flags tell
    // TearDown which ones to close.
    bool fileSessionOpen = false;
    bool previewSessionOpen = false;
    bool thumbnailChannel = false;
    ConcordNBTicket eventTicket{0, nullptr};
    bool eventsRequested = false;
    void* worker = nullptr;
    // Filled when IsAtLeast320 holds; otherwise null goes to the event request.
    ConcordAttributes* eventSelection = nullptr;
};

// The initial values are what the new connection uses when the caller's handle has no extension
// record.
struct CallerConnection
{
    const char* mode = "rqm";
    bool flagByte = false;
    const char* applicationName = nullptr;
    const char* applicationKey = nullptr;
    int32_t utf8Connection = 0;
};

// The strings are borrowed from the extension record, not copied, so the caller's handle must stay
// alive while the result is in use.
CallerConnection ReadCaller(const ConcordServerHandle* server)
{
    CallerConnection caller;
    const cshx* extension = concord_get_cshx(server);
    if (extension == nullptr)
        return caller;
    caller.mode = extension->mode;
    // The flag byte behind the input-copy flag: the low byte of the word that follows it.
    caller.flagByte = static_cast<uint8_t>(extension->unused14) != 0;
    caller.applicationName = extension->appName;
    caller.applicationKey = extension->appKey;
    caller.utf8Connection = extension->utf8Accepted == 1 ? 1 : 0;
    return caller;
}

// Returns null when the record itself cannot be allocated. A mutex that could not be made stays
// null in the record, and special_get_events checks the three. The record points into parts, so
// parts must outlive it.
SpecialSubscription* MakeSubscription(OpenedParts& parts)
{
    auto* s = new (std::nothrow) SpecialSubscription();
    if (s == nullptr)
        return nullptr;
    s->previewSession = &parts.previewSession;
    s->fileSession = &parts.fileSession;
    s->jobListLock = osa_mutex_create(1);
    s->queueLock = osa_mutex_create(1);
    s->wakeSignal = osa_mutex_create(1);
    return s;
}

// Copes with a record whose mutexes were only partly made. The worker and the event request must
// have ended before this runs, because the locks and jobs they could reach are released here.
void DestroySubscription(SpecialSubscription* s)
{
    for (void* mutex : {s->jobListLock, s->queueLock, s->wakeSignal}) {
        if (mutex != nullptr)
            osa_mutex_destroy(mutex);
    }
    free_job_summary_event(s->lastSummary);
    while (s->jobs != nullptr) {
        SpecialJobInfo* job = s->jobs;
        // The head moves on before the job is freed, because next is read from the job itself.
        s->jobs = job->next;
        SPECIAL_free_job_info(job);
    }
    special_release_queue(s);
    delete s;
}

// A failed connection is no error for the subscription: usePreviewFiles keeps its value,
// thumbnailChannel stays false, and TearDown skips the channel.
void OpenThumbnailChannel(SpecialSubscription* s, const char* host, OpenedParts& parts)
{
    ConcordServerHandle* channel = &s->thumbnailConnection;
    if (INIT_connectToNonStandardServer(host, nullptr, nullptr, "trpc", -1, -1, -1, channel,
                                        nullptr) != 0)
        return;
    s->usePreviewFiles = 0;
    con_set_interest(channel, channel->transport, ConcordThumbnailEventCode, 1, 0,
                     channel->encryptedMarshal);
    con_add_callback(channel->transport, special_collect_thumbnail_event, s);
    parts.thumbnailChannel = true;
}

// The file-transfer and preview sessions; the first failure, or 0.
ConcordResult OpenSessions(OpenedParts& parts)
{
    // When this succeeds and the preview session then fails, fileSessionOpen is already true, so
    // TearDown closes the file session alone.
    ConcordResult result = FT_openSession(parts.connection, &parts.fileSession, nullptr);
    if (result != 0)
        return result;
    parts.fileSessionOpen = true;
    result = JOBM_openSession(parts.connection, &parts.previewSession, nullptr);
    parts.previewSessionOpen = result == 0;
    return result;
}

// Stops the intake, joins the worker, closes what was opened and releases the record.
void TearDown(SpecialSubscription* s, OpenedParts& parts)
{
    // The stop flag is set before the signal is given, so a thread woken by the signal already
    // finds the stop requested.
    s->stopRequested.store(1);
    osa_mutex_give(s->wakeSignal);
    if (parts.eventsRequested) {
        // The event request was given the subscription as its callback data. It is cancelled and
        // waited for here, so that it has ended before the record is deleted below.
        NB_cancel(&parts.eventTicket);
        NB_block(&parts.eventTicket);
        NB_destroy(&parts.eventTicket);
    }
    if (parts.thumbnailChannel) {
        ConcordServerHandle* channel = &s->thumbnailConnection;
        // The callback goes before the interest and the connection, since it holds the
        // subscription pointer too.
        con_delete_callback(channel->transport, special_collect_thumbnail_event, s);
        con_unset_interest(channel, channel->transport, ConcordThumbnailEventCode, 1, 0,
                           channel->encryptedMarshal);
        INIT_disconnectFromServer(channel, nullptr);
    }
    // The thread is joined before the sessions are closed, because the subscription it was given
    // points at the file and preview sessions in parts.
    if (parts.worker != nullptr)
        nb_wait_thread(parts.worker);
    if (parts.fileSessionOpen)
        FT_closeSession(&parts.fileSession, nullptr);
    if (parts.previewSessionOpen)
        JOBM_closeSession(&parts.previewSession, nullptr);
    JOBM_closeSession(&parts.eventSession, nullptr);
    INIT_disconnect(parts.connection, nullptr);
    DestroySubscription(s);
    freeConcordAttributes(parts.eventSelection);
}

// Two copies are needed: lastSummary stays with the subscription until DestroySubscription frees
// it, while the delivered summary is freed here once special_deliver returns.
void DeliverFirstSummary(SpecialSubscription* s)
{
    ConcordJobSummaryEvent* summary = create_job_summary_event(s);
    if (summary == nullptr)
        return;
    s->lastSummary = dup_job_summary_event(summary);
    special_deliver(s, summary, /*dataFormFirst=*/false);
    free_job_summary_event(summary);
}

} // namespace

// The callback arrives untyped, and withUserData must match its real signature: 1 selects the form
// that takes userData, any other value the plain one. The call blocks until the ticket is
// cancelled, so parts can live on this stack frame for the whole subscription.
int32_t special_get_events(ConcordSessionHandle* session, void* callback, void* userData,
                           int32_t withUserData, ConcordNBTicket* ticket, int32_t ex2)
{
    ConcordServerHandle* caller = session->server;
    const CallerConnection from = ReadCaller(caller);
    OpenedParts parts;
    ConcordResult result =
        INIT_connect_auto(caller->host, caller->user, caller->password, from.applicationName,
                          from.applicationKey, from.mode, -1, 16, -1, 1, false, from.flagByte,
                          &parts.connection, nullptr);
    if (result != 0)
        return result;
    result = JOBM_openSession(parts.connection, &parts.eventSession, nullptr);
    if (result != 0) {
        INIT_disconnect(parts.connection, nullptr);
        return result;
    }
    SpecialSubscription* s = MakeSubscription(parts);
    // Nothing but the connection and the event session is open yet, so they are closed by hand
    // instead of through TearDown.
    if (s == nullptr || s->jobListLock == nullptr || s->queueLock == nullptr ||
        s->wakeSignal == nullptr) {
        if (s != nullptr)
            DestroySubscription(s);
        JOBM_closeSession(&parts.eventSession, nullptr);
        INIT_disconnect(parts.connection, nullptr);
        return -3; // CONCORD_RESULT_SYSTEM_ERROR
    }
    s->userData = userData;
    if (withUserData == 1)
        s->summaryCallbackWithData = reinterpret_cast<SpecialSummaryCallbackWithData>(callback);
    else
        s->summaryCallback = reinterpret_cast<SpecialSummaryCallback>(callback);
    s->utf8Connection = from.utf8Connection;
    s->ex2CopyRule = ex2;
    // Held until the initial list is in place. Events are requested before that list is read, so
    // code that takes this lock waits and then finds the list filled.
    osa_mutex_take(s->jobListLock);
    // Taken here so that a later take waits until the signal is given, as TearDown does.
    osa_mutex_take(s->wakeSignal);

    // The version is asked of the caller's server handle, not of the new connection, and decides
    // below on the event selection and the thumbnail channel.
    JOBM_query_api_version(caller, &s->jobmMajor, &s->jobmMinor, nullptr);
    if (IsAtLeast320(*s)) {
        parts.eventSelection = special_event_selection();
        std::printf("server_jobm_major_version:%d server_jobm_minor_version%d", s->jobmMajor,
                    s->jobmMinor);
        std::fflush(stdout);
    }
    if (IsNewerThan312(*s))
        OpenThumbnailChannel(s, caller->host, parts);
    else
        std::fputs("querying for thumbnails.\n", stderr);

    // Without these two sessions there is no initial list, no preview file and no server for
    // the summaries: the subscription ends with the failure.
    result = OpenSessions(parts);
    if (result != 0) {
        // The lock must be given back first, because TearDown destroys it. No worker or event
        // request exists yet, so those steps are skipped, while a thumbnail channel opened above
        // is still closed.
        osa_mutex_give(s->jobListLock);
        TearDown(s, parts);
        return result;
    }
    (void)trpc_physical_JOBM_sendThumbnailEvents(&parts.previewSession, nullptr);
    (void)JOBM_getFilteredEvents(&parts.eventSession, 0, 1, parts.eventSelection,
                                 job_summary_intermediate_callback, s, &parts.eventTicket);
    parts.eventsRequested = true;
    initialize_special_job_list(s);
    osa_mutex_give(s->jobListLock);
    // Delivered before the worker starts, so lastSummary is set before that thread can look at it.
    DeliverFirstSummary(s);

    // A null worker tells TearDown that there is no thread to join.
    if (nb_spawn_thread2(&parts.worker, special_event_thread, s) != 0)
        parts.worker = nullptr;
    if (nb_block_until_canceled(ticket) != 0)
        std::fputs("trpc_blocking_SPECIAL_getEvents: nb_block_until_canceled failed\n", stderr);
    TearDown(s, parts);
    return 0;
}

} // namespace special

// Passes withUserData 0, so the callback is stored as the form without user data.
CONCORD_EXPORT ConcordResult trpc_blocking_SPECIAL_getEvents(ConcordSessionHandle* session,
                                                             SpecialSummaryCallback callback,
                                                             ConcordNBTicket* ticket)
{
    if (session == nullptr || session->server == nullptr)
        return -12; // CONCORD_RESULT_INVALID_HANDLE
    return special::special_get_events(session, reinterpret_cast<void*>(callback), nullptr, 0,
                                       ticket, 0);
}

CONCORD_EXPORT ConcordResult trpc_blocking_SPECIAL_getEventsEx(
    ConcordSessionHandle* session, SpecialSummaryCallbackWithData callback, void* userData,
    ConcordNBTicket* ticket)
{
    if (session == nullptr || session->server == nullptr)
        return -12;
    return special::special_get_events(session, reinterpret_cast<void*>(callback), userData, 1,
                                       ticket, 0);
}

// Differs from SPECIAL_getEventsEx in the last argument alone: 1 instead of 0, kept as
// ex2CopyRule.
CONCORD_EXPORT ConcordResult trpc_blocking_SPECIAL_getEventsEx2(
    ConcordSessionHandle* session, SpecialSummaryCallbackWithData callback, void* userData,
    ConcordNBTicket* ticket)
{
    if (session == nullptr || session->server == nullptr)
        return -12;
    return special::special_get_events(session, reinterpret_cast<void*>(callback), userData, 1,
                                       ticket, 1);
}
