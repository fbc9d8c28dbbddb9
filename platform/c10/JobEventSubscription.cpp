/*
 * Carries job events from the connection to a caller's callback across two threads. The runtime's
 * thread enters through OnRuntimeEvent, and Take decodes the block, trims its attributes and
 * queues the result; the delivery thread pops it in Deliver, calls the callback and frees it. Both
 * sides share the queue and the stop flag under one mutex, with one condition variable for queued
 * events and one for freed room. The exported call at the end starts a subscription, blocks on its
 * ticket and stops it. Stop has to come before the queue is emptied without the lock.
 */
#include "JobEventSubscription.h"

#include "EventInterests.h"
#include "ResultCodes.h"

#include <cstring>

namespace c10 {

namespace {

// A job event's data is one marshalled block: the payload's length in four bytes, the payload.
constexpr int32_t BlockHeaderBytes = 4;

// The event's data is one marshalled ConcordJobEventData; its strings and lists move into the
// ConcordJobEvent handed to the caller.
ConcordJobEvent* Decode(const ConcordEvent& event, ConcordServerHandle* server)
{
    // The block must at least hold the header that is read next, which also keeps the subtraction
    // below from going negative.
    if (event.data == nullptr || event.length < BlockHeaderBytes)
        return nullptr;
    uint32_t payloadBytes = 0;
    std::memcpy(&payloadBytes, event.data, sizeof payloadBytes);
    // The header has to account for the rest exactly: an event of 100 bytes needs a payload length
    // of 96, and any other value drops the event.
    if (payloadBytes != static_cast<uint32_t>(event.length - BlockHeaderBytes))
        return nullptr;
    ConcordJobEventData* data = nullptr;
    if (trpc_client_trpc_sscanf(server->protocolLevel, server->encryptedMarshal, nullptr,
                                static_cast<const char*>(event.data), "%08*{", &data,
                                g_ConcordJobEventData_fmt, g_ConcordJobEventData_offsets) != 0 ||
        data == nullptr)
        return nullptr;
    auto* decoded = static_cast<ConcordJobEvent*>(concord_core_calloc(1, sizeof(ConcordJobEvent)));
    if (decoded != nullptr) {
        decoded->type = data->type;
        decoded->jobId = data->jobId;
        decoded->pageNumber = data->pageNumber;
        decoded->attributes = data->attributes;
        decoded->server = server;
    } else {
        // Without a ConcordJobEvent to take them over, the identifier and the attributes are
        // released here; on success they now belong to it, and only the struct that carried them
        // is freed.
        concord_core_free(data->jobId);
        trpc_blocking_freeConcordAttributes(data->attributes);
    }
    concord_core_free(data);
    return decoded;
}

// Copies the names, so later matching does not depend on the caller's selection staying alive. A
// null selection gives an empty list too; m_selectsAll tells it apart from a selection without
// names, which keeps no attribute.
std::vector<std::string> NamesOf(const ConcordAttributes* selection)
{
    std::vector<std::string> names;
    for (int32_t i = 0; selection != nullptr && selection->names != nullptr && i < selection->count;
         ++i)
        if (selection->names[i] != nullptr)
            names.emplace_back(selection->names[i]);
    return names;
}

} // namespace

JobEventSubscription::JobEventSubscription(ConcordServerHandle* server,
                                           const ConcordAttributes* selection,
                                           ConcordJobEventCallback callback, void* userData)
    : m_server(server), m_transport(server->transport), m_selection(NamesOf(selection)),
      m_selectsAll(selection == nullptr), m_callback(callback), m_userData(userData),
      m_delivery([this] { Deliver(); })
{}

JobEventSubscription::~JobEventSubscription()
{
    Stop();
    // After Stop nothing is pushed or popped any more, so the leftovers are freed without taking
    // the lock.
    for (ConcordJobEvent* event : m_queue)
        trpc_blocking_JOBM_freeConcordJobEvent(nullptr, event);
}

ConcordResult JobEventSubscription::Start()
{
    if (con_add_callback(m_transport, OnRuntimeEvent, this) != 0)
        return -9; // CONCORD_RESULT_CONNECTION_FAILED: the connection is gone
    // Set before the request to the server so that, if that fails, Stop takes the callback off the
    // connection again.
    m_receiving = true;
    const int32_t status =
        EventInterests::Process().Add(m_server, m_transport, ConcordJobEventCode);
    if (status != 0) {
        Stop();
        return concord_client_trpc_map_return_codes(status, m_server, "JOBM_getFilteredEvents");
    }
    return 0;
}

// Delivery stops first: the callback running now is the last one.
void JobEventSubscription::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    m_taken.notify_all();
    // A repeated call, such as the destructor's after an explicit Stop, finds this flag cleared
    // and the thread already joined.
    if (m_receiving) {
        con_delete_callback(m_transport, OnRuntimeEvent, this);
        EventInterests::Process().Remove(m_server, m_transport, ConcordJobEventCode);
        m_receiving = false;
    }
    if (m_delivery.joinable())
        m_delivery.join();
}

void JobEventSubscription::OnRuntimeEvent(const ConcordEvent* event, void* context)
{
    if (event != nullptr && event->code == ConcordJobEventCode)
        static_cast<JobEventSubscription*>(context)->Take(*event);
}

void JobEventSubscription::Take(const ConcordEvent& event)
{
    ConcordJobEvent* decoded = Decode(event, m_server);
    if (decoded == nullptr)
        return;
    // Trimming comes before the lock is taken, so it does not hold up the delivery thread.
    KeepSelected(decoded->attributes);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_taken.wait(lock, [this] { return m_stopping || m_queue.size() < MaxQueuedEvents; });
    // This event was never queued, so the destructor would not find it; it has to be freed here.
    if (m_stopping) {
        lock.unlock();
        trpc_blocking_JOBM_freeConcordJobEvent(nullptr, decoded);
        return;
    }
    m_queue.push_back(decoded);
    m_queued.notify_one();
}

bool JobEventSubscription::Selects(const char* name) const
{
    if (m_selectsAll)
        return true;
    for (const std::string& selected : m_selection)
        if (name != nullptr && selected == name)
            return true;
    return false;
}

// Releases the entries the selection does not name and closes the gaps.
void JobEventSubscription::KeepSelected(ConcordAttributes* attributes) const
{
    if (attributes == nullptr || m_selectsAll || attributes->names == nullptr)
        return;
    // Compacts the parallel arrays in place: of the names A, B, C with A and C selected, B is
    // released, C moves to index 1 and the count becomes 2. Slots past the new count still hold
    // old pointers and must not be used.
    int32_t kept = 0;
    for (int32_t i = 0; i < attributes->count; ++i) {
        if (!Selects(attributes->names[i])) {
            concord_core_free(attributes->names[i]);
            if (attributes->values != nullptr)
                concord_core_free(attributes->values[i]);
            if (attributes->subAttributes != nullptr)
                trpc_blocking_freeConcordAttributes(attributes->subAttributes[i]);
            continue;
        }
        attributes->names[kept] = attributes->names[i];
        if (attributes->values != nullptr)
            attributes->values[kept] = attributes->values[i];
        if (attributes->flags != nullptr)
            attributes->flags[kept] = attributes->flags[i];
        if (attributes->subAttributes != nullptr)
            attributes->subAttributes[kept] = attributes->subAttributes[i];
        ++kept;
    }
    attributes->count = kept;
}

void JobEventSubscription::Deliver()
{
    for (;;) {
        ConcordJobEvent* event = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Stopping wins over waiting events; those stay in the queue for the destructor to
            // free.
            if (m_stopping)
                return;
            event = m_queue.front();
            m_queue.pop_front();
        }
        m_taken.notify_one();
        // Runs without the lock, so Take can queue further events meanwhile. The event is freed
        // right afterwards, so a callback that wants to keep it needs a copy.
        m_callback(event, m_userData);
        trpc_blocking_JOBM_freeConcordJobEvent(nullptr, event);
    }
}

} // namespace c10

// Runs on the call's ticket until it is cancelled, and reports progress 0.0 once the server
// sends the events (NB_waitForProgress). Called without a ticket of the caller's, it waits on a
// ticket no one can cancel and does not return.
CONCORD_EXPORT ConcordResult trpc_blocking_JOBM_getFilteredEvents(
    ConcordSessionHandle* session, int32_t, int32_t, const ConcordAttributes* selection,
    ConcordJobEventCallback callback, void* userData, ConcordNBTicket* ticket)
{
    if (callback == nullptr)
        return cbasic::ResultBadParam;
    c10::JobEventSubscription subscription(session->server, selection, callback, userData);
    // On failure the destructor still ends the delivery thread, which has been running since
    // construction.
    const ConcordResult result = subscription.Start();
    if (result != 0)
        return result;
    nb_update_progress(ticket, 0.0f, 1);
    nb_block_until_canceled(ticket);
    subscription.Stop();
    return 0;
}
