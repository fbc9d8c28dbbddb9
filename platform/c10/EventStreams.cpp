// The blocking halves of the event streams: each runs on the call's ticket until it is
// cancelled (EventStream.h) and reports progress 0.0 once the server sends the events. Called
// without a ticket of the caller's, a stream waits on a ticket no one can cancel and does not
// return. Each event of code Concord<Kind>EventCode carries one marshalled record; the record
// the callback is handed lives for the callback only.
#include "c10.h"

#include "AttributeSelection.h"
#include "EventStream.h"
#include "ResultCodes.h"

namespace {

using c10::DecodedBlocks;
using c10::Delivery;
using c10::EventStream;

// A job or accounting event: the travelling record, read into the record the callback takes,
// which names the connection the event came on.
template <typename Event, typename Callback> class ConnectionEventDelivery : public Delivery
{
public:
    ConnectionEventDelivery(Callback callback, void* userData)
        : m_callback(callback), m_userData(userData)
    {}
    // Hands out the address of this object's own member, so the event ends with the delivery.
    void Deliver() override { m_callback(&event, m_userData); }

    // The decoder fills this field by field. Its attributes pointer leads into the blocks below,
    // so the two have to live equally long.
    Event event{};
    DecodedBlocks blocks;

private:
    const Callback m_callback;
    void* const m_userData;
};

// Holds the calling thread for the stream's whole life. The stream is a local object, so its
// delivery thread has been joined by the time this returns, after a failed start too.
ConcordResult Run(ConcordServerHandle* server, int32_t eventCode, const char* operation,
                  EventStream::Decoder decode, ConcordNBTicket* ticket)
{
    EventStream stream(server, eventCode, operation, std::move(decode));
    return stream.RunUntilCancelled(ticket);
}

// A stream whose events carry one Record each, handed to the callback as it travelled.
template <typename Record, typename Callback>
ConcordResult RunRecordStream(ConcordServerHandle* handle, int32_t eventCode, const char* operation,
                              const char* format, const ConcordOffset* offsets, Callback callback,
                              void* userData, ConcordNBTicket* ticket)
{
    // Refused before a stream exists, so no thread is started and no interest is set.
    if (callback == nullptr)
        return cbasic::ResultBadParam;
    // The decoder keeps the handle as a plain pointer and reads it for each event, so the handle
    // must stay valid until Run returns. Only Record is spelled out; the callback's type is
    // deduced.
    return Run(handle, eventCode, operation,
               c10::RecordDecoder<Record>(handle, format, offsets, callback, userData), ticket);
}

// Builds the function that turns one job event into a delivery: it unmarshals the record, thins
// its attributes to the selection, and copies the fields into the event the callback takes.
EventStream::Decoder JobEventDecoder(ConcordServerHandle* server,
                                     const ConcordAttributes* selection,
                                     ConcordJobEventCallback callback, void* userData)
{
    // The selection is converted once, here, and the closure carries its own copy of the names, so
    // the caller's list is not read again when events arrive.
    return [server, keep = c10::AttributeSelection(selection), callback,
            userData](const ConcordEvent& event) -> std::unique_ptr<Delivery> {
        using JobDelivery = ConnectionEventDelivery<ConcordJobEvent, ConcordJobEventCallback>;
        // Made before decoding because its blocks take ownership of what DecodeRecord allocates.
        // If decoding fails, returning null destroys the delivery and releases those blocks with
        // it.
        auto delivery = std::make_unique<JobDelivery>(callback, userData);
        void* record = nullptr;
        if (!c10::DecodeRecord(event, *server, g_ConcordJobEventData_fmt,
                               g_ConcordJobEventData_offsets, &record, delivery->blocks))
            return nullptr;
        const auto& data = *static_cast<const ConcordJobEventData*>(record);
        // The record is const but the list it points to is not, so Keep can shorten it in place.
        // An event without attributes passes through with its null pointer.
        keep.Keep(data.attributes);
        delivery->event.type = data.type;
        delivery->event.jobId = data.jobId;
        delivery->event.pageNumber = data.pageNumber;
        // Only the pointer is copied; the list itself remains in the delivery's blocks.
        delivery->event.attributes = data.attributes;
        // The connection is not taken from the record but added from the closure, so a callback
        // shared by several streams can tell their events apart.
        delivery->event.server = server;
        return delivery;
    };
}

// Follows the same steps as JobEventDecoder for accounting records, which carry a record number
// where a job event has a job id and a page number.
EventStream::Decoder AccountingEventDecoder(ConcordServerHandle* server,
                                            const ConcordAttributes* selection,
                                            ConcordAccountingEventCallback callback, void* userData)
{
    return [server, keep = c10::AttributeSelection(selection), callback,
            userData](const ConcordEvent& event) -> std::unique_ptr<Delivery> {
        using AccountingDelivery =
            ConnectionEventDelivery<ConcordExtendedAccountingEvent, ConcordAccountingEventCallback>;
        // Owns the decoded blocks from the start, so the early return below releases them.
        auto delivery = std::make_unique<AccountingDelivery>(callback, userData);
        void* record = nullptr;
        if (!c10::DecodeRecord(event, *server, g_ConcordAccountingEventData_fmt,
                               g_ConcordAccountingEventData_offsets, &record, delivery->blocks))
            return nullptr;
        const auto& data = *static_cast<const ConcordAccountingEventData*>(record);
        // Thinning the list leaks nothing: the entries dropped here still belong to the delivery's
        // blocks and go with them.
        keep.Keep(data.attributes);
        delivery->event.type = data.type;
        delivery->event.recordNumber = data.recordNumber;
        delivery->event.attributes = data.attributes;
        delivery->event.server = server;
        return delivery;
    };
}

} // namespace

// The two integers after the session are taken and not used. The selection narrows attributes, not
// events: an event with none of the selected names is still delivered, with an attribute count of
// 0.
CONCORD_EXPORT ConcordResult trpc_blocking_JOBM_getFilteredEvents(
    ConcordSessionHandle* session, int32_t, int32_t, const ConcordAttributes* selection,
    ConcordJobEventCallback callback, void* userData, ConcordNBTicket* ticket)
{
    if (callback == nullptr)
        return cbasic::ResultBadParam;
    // The stream runs on the session's server connection, so it shares that connection's interest
    // count with other streams of the same event code.
    return Run(session->server, ConcordJobEventCode, "JOBM_getFilteredEvents",
               JobEventDecoder(session->server, selection, callback, userData), ticket);
}

// The selection works as it does for job events: null keeps each attribute, and an empty one
// removes them all while the events still arrive.
CONCORD_EXPORT ConcordResult trpc_blocking_ACCT_getEventsWithSelectedAttributes(
    ConcordSessionHandle* session, ConcordAccountingEventCallback callback, void* userData,
    const ConcordAttributes* selection, ConcordNBTicket* ticket)
{
    // Checked here because this path does not go through RunRecordStream, which makes the same
    // check for the streams below.
    if (callback == nullptr)
        return cbasic::ResultBadParam;
    return Run(session->server, ConcordAccountingEventCode, "ACCT_getEventsWithSelectedAttributes",
               AccountingEventDecoder(session->server, selection, callback, userData), ticket);
}

// Has no selection: the callback gets a pointer to the decoded record itself, with no copying into
// a second structure.
CONCORD_EXPORT ConcordResult trpc_blocking_SERVER_getEventsEx(ConcordServerHandle* handle,
                                                              ConcordServerEventCallback callback,
                                                              void* userData,
                                                              ConcordNBTicket* ticket)
{
    return RunRecordStream<ConcordServerEvent>(
        handle, ConcordServerEventCode, "SERVER_getEventsEx", g_ConcordServerEvent_fmt,
        g_ConcordServerEvent_offsets, callback, userData, ticket);
}

// The format and the offsets must both describe the Record type named here, since the decoded
// block is cast to it unchecked.
CONCORD_EXPORT ConcordResult trpc_blocking_DEV_getEventsEx(ConcordServerHandle* handle,
                                                           ConcordDeviceEventCallback callback,
                                                           void* userData, ConcordNBTicket* ticket)
{
    return RunRecordStream<ConcordDeviceEvent>(
        handle, ConcordDeviceEventCode, "DEV_getEventsEx", g_ConcordDeviceEvent_fmt,
        g_ConcordDeviceEvent_offsets, callback, userData, ticket);
}

// Attribute events are not thinned either; the record reaches the callback with whatever it
// carried.
CONCORD_EXPORT ConcordResult trpc_blocking_ATTR_getEventsEx(ConcordServerHandle* handle,
                                                            ConcordAttrEventCallback callback,
                                                            void* userData, ConcordNBTicket* ticket)
{
    return RunRecordStream<ConcordAttrEvent>(handle, ConcordAttrEventCode, "ATTR_getEventsEx",
                                             g_ConcordAttrEvent_fmt, g_ConcordAttrEvent_offsets,
                                             callback, userData, ticket);
}
