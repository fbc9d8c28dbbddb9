/*
 * Moves events from the runtime's thread to the caller's callback through a bounded queue.
 * OnRuntimeEvent filters by code, Take decodes and queues, and DeliverQueued runs the callbacks on
 * its own thread. The mutex guards the queue and the stop flag, and both waits check that flag so
 * Stop can end them.
 */
#include "EventStream.h"

#include "EventInterests.h"

#include <cstring>

namespace c10 {

namespace {

// A record's data is one marshalled block: the payload's length in four bytes, the payload.
constexpr int32_t BlockHeaderBytes = 4;

} // namespace

bool DecodeRecord(const ConcordEvent& event, const ConcordServerHandle& server, const char* format,
                  const ConcordOffset* offsets, void** record, DecodedBlocks& blocks)
{
    // The length check comes first so that the subtraction below cannot go negative. An event of
    // 20 bytes must then state a payload of exactly 16.
    if (event.data == nullptr || event.length < BlockHeaderBytes)
        return false;
    uint32_t payloadBytes = 0;
    std::memcpy(&payloadBytes, event.data, sizeof payloadBytes);
    if (payloadBytes != static_cast<uint32_t>(event.length - BlockHeaderBytes))
        return false;
    // A null record is refused even if the read succeeded, because the decoders dereference it.
    return trpc_client_trpc_sscanf_with_alloc_tail(
               blocks.Address(), server.protocolLevel, server.encryptedMarshal, nullptr,
               static_cast<const char*>(event.data), "%08*{", record, format, offsets) == 0 &&
           *record != nullptr;
}

EventStream::EventStream(ConcordServerHandle* server, int32_t eventCode, const char* operation,
                         Decoder decode)
    : m_server(server), m_transport(server->transport), m_eventCode(eventCode),
      m_operation(operation), m_decode(std::move(decode)), m_delivery([this] { DeliverQueued(); })
{}

EventStream::~EventStream()
{
    // After RunUntilCancelled has stopped the stream, this second call finds no callback to remove
    // and no thread to join.
    Stop();
}

ConcordResult EventStream::RunUntilCancelled(ConcordNBTicket* ticket)
{
    const ConcordResult result = Start();
    if (result != 0)
        return result;
    nb_update_progress(ticket, 0.0f, 1);
    nb_block_until_canceled(ticket);
    Stop();
    return 0;
}

ConcordResult EventStream::Start()
{
    // The callback is registered before the interest is set, so events the server sends at once
    // are not missed.
    if (con_add_callback(m_transport, OnRuntimeEvent, this) != 0)
        return -9; // CONCORD_RESULT_CONNECTION_FAILED: the connection is gone
    // Set before the interest is requested, so that Stop takes the callback off again if the
    // request fails.
    m_receiving = true;
    const int32_t status = EventInterests::Process().Add(m_server, m_transport, m_eventCode);
    if (status != 0) {
        Stop();
        return concord_client_trpc_map_return_codes(status, m_server, m_operation);
    }
    return 0;
}

// Delivery stops first: the callback running now is the last one.
void EventStream::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    m_taken.notify_all();
    if (m_receiving) {
        con_delete_callback(m_transport, OnRuntimeEvent, this);
        EventInterests::Process().Remove(m_server, m_transport, m_eventCode);
        m_receiving = false;
    }
    if (m_delivery.joinable())
        m_delivery.join();
}

void EventStream::OnRuntimeEvent(const ConcordEvent* event, void* context)
{
    auto* stream = static_cast<EventStream*>(context);
    // The registration names a transport but no event code, so the code is checked here.
    if (event != nullptr && event->code == stream->m_eventCode)
        stream->Take(*event);
}

void EventStream::Take(const ConcordEvent& event)
{
    // Decoded before the lock is taken, so the delivery thread is not held up meanwhile.
    std::unique_ptr<Delivery> delivery = m_decode(event);
    if (delivery == nullptr)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    // At 1024 queued deliveries this waits until one is taken or the stream stops.
    m_taken.wait(lock, [this] { return m_stopping || m_queue.size() < MaxQueuedEvents; });
    if (m_stopping)
        return;
    m_queue.push_back(std::move(delivery));
    m_queued.notify_one();
}

void EventStream::DeliverQueued()
{
    for (;;) {
        std::unique_ptr<Delivery> delivery;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_queued.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            delivery = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_taken.notify_one();
        // Runs without the lock, so events can be queued during a slow callback. The delivery and
        // its blocks are destroyed at the end of this pass, before the next wait.
        delivery->Deliver();
    }
}

} // namespace c10
