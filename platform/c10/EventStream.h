#pragma once
// One running event stream of a connection: takes the server's events of one code off the
// connection (on the runtime's event thread), decodes each into a delivery and hands the
// deliveries one at a time to the caller's callback on a delivery thread of its own.
//
// Stop() ends the intake and joins the delivery thread: once it returns, no event reaches the
// callback, and deliveries still queued are dropped. A delivery owns what its callback is
// handed and releases it after the callback.

#include "c10.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace c10 {

class Delivery
{
public:
    virtual ~Delivery() = default;
    virtual void Deliver() = 0; // calls the caller's callback once
};

class EventStream
{
public:
    // Null for an event that does not decode: it is dropped.
    using Decoder = std::function<std::unique_ptr<Delivery>(const ConcordEvent& event)>;

    EventStream(ConcordServerHandle* server, int32_t eventCode, const char* operation,
                Decoder decode);
    ~EventStream();
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

    // Starts the stream, reports progress 0.0 on the ticket once the server sends the events and
    // delivers them until the ticket is cancelled; 0 then, or the code of a failed start.
    ConcordResult RunUntilCancelled(ConcordNBTicket* ticket);

private:
    ConcordResult Start();
    void Stop();
    static void OnRuntimeEvent(const ConcordEvent* event, void* context);
    void Take(const ConcordEvent& event);
    void DeliverQueued();

    // The runtime's event thread waits while this many events wait for the callback, so a
    // server that sends faster than the caller takes them is held back by the runtime.
    static constexpr std::size_t MaxQueuedEvents = 1024;

    ConcordServerHandle* const m_server;
    const int32_t m_transport;
    const int32_t m_eventCode;
    const char* const m_operation;
    const Decoder m_decode;
    bool m_receiving = false; // the runtime calls OnRuntimeEvent; Start and Stop only

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_taken;
    std::deque<std::unique_ptr<Delivery>> m_queue; // guarded by m_mutex
    bool m_stopping = false;                       // guarded by m_mutex
    std::thread m_delivery;                        // declared last: starts after what it uses
};

// The blocks of one decoded record, released together (the runtime's allocation list).
class DecodedBlocks
{
public:
    DecodedBlocks() = default;
    ~DecodedBlocks() { trpc_client_trpc_sscanf_free_allocs(m_allocations); }
    DecodedBlocks(const DecodedBlocks&) = delete;
    DecodedBlocks& operator=(const DecodedBlocks&) = delete;
    void** Address() { return &m_allocations; }

private:
    void* m_allocations = nullptr;
};

// Reads an event's data, one marshalled record (the payload's length in four bytes, then the
// record), into `record`; false, with nothing kept, when it does not decode.
bool DecodeRecord(const ConcordEvent& event, const ConcordServerHandle& server, const char* format,
                  const ConcordOffset* offsets, void** record, DecodedBlocks& blocks);

// A delivery of a record the callback takes as it travelled.
template <typename Record, typename Callback> class RecordDelivery : public Delivery
{
public:
    RecordDelivery(Callback callback, void* userData) : m_callback(callback), m_userData(userData)
    {}
    void Deliver() override { m_callback(record, m_userData); }

    Record* record = nullptr;
    DecodedBlocks blocks;

private:
    const Callback m_callback;
    void* const m_userData;
};

// The decoder of events that carry one Record each, handed to `callback` as they travelled.
template <typename Record, typename Callback>
EventStream::Decoder RecordDecoder(ConcordServerHandle* server, const char* format,
                                   const ConcordOffset* offsets, Callback callback, void* userData)
{
    return [=](const ConcordEvent& event) -> std::unique_ptr<Delivery> {
        auto delivery = std::make_unique<RecordDelivery<Record, Callback>>(callback, userData);
        void* record = nullptr;
        if (!DecodeRecord(event, *server, format, offsets, &record, delivery->blocks))
            return nullptr;
        delivery->record = static_cast<Record*>(record);
        return delivery;
    };
}

} // namespace c10
