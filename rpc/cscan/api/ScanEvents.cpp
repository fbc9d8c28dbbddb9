// The scan event subscriptions: the tables from server event codes to client identifiers, the
// subscriptions' blocking halves over the shared loop, and their connection callbacks, which
// build each record on their own stack for the one delivery.
#include "cscan.h"

#include "ScanEventData.h"

#include <concord/EventSubscription.h>
#include <concord/StubSupport.h>

#include <cstdlib>
#include <iterator>

using concord::events::Deliver;
using concord::events::NoExtendedCallback;
using concord::events::Subscriber;
using concord::events::SubscriptionKind;

// New rows go before the closing (-1, -1): Lookup stops there, and Codes leaves out exactly the
// last row when it gathers the codes to register.
CONCORD_EXPORT const ScanEventCodePair scan_events[] = {
    {68797, 0}, {68798, 1}, {68799, 2}, {68800, 3}, {68801, 5},
    {68804, 6}, {68806, 7}, {68809, 21}, {-1, -1},
};

// The alert codes 68851 to 68857 become 11 to 17 here, each ten above its identifier in
// scan_alerts: 68851 gives 14 here and 4 there, 68855 gives 11 and 1.
CONCORD_EXPORT const ScanEventCodePair scan_events_ex[] = {
    {68797, 0},  {68798, 1},  {68799, 2},  {68800, 3},  {68801, 5},  {68804, 6},
    {68806, 7},  {68807, 8},  {68808, 9},  {68809, 21}, {68851, 14}, {68852, 15},
    {68853, 16}, {68854, 17}, {68855, 11}, {68856, 12}, {68857, 13}, {-1, -1},
};

CONCORD_EXPORT const ScanEventCodePair scan_alerts[] = {
    {68851, 4}, {68852, 5}, {68853, 6}, {68854, 7}, {68855, 1}, {68856, 2}, {68857, 3}, {-1, -1},
};

namespace {

// No row of the two event tables has the identifier 4, so a lookup that answers 4 means the code
// is absent; a row given this identifier would be dropped by the callbacks.
constexpr int32_t InvalidEvent = 4; // CONCORD_EVENT_SCAN_INVALID
// The alert table needs a marker of its own, since 4 is a real alert there; 0 in turn is a real
// event in the other two tables.
constexpr int32_t InvalidAlert = 0; // CONCORD_SCAN_ALERT_INVALID
constexpr int32_t ConfigChanged = 7;
constexpr int32_t FirstAlertEvent = 10;
constexpr int32_t LastAlertEvent = 17;

const char* const MessageName[] = {"MESSAGE"};

const char WaitFailed[] = "trpc_blocking_SCAN_getEvents: nb_block_until_canceled failed\n";

// The identifier of the first row with the code; `missing` when a row of -1 comes first.
int32_t Lookup(const ScanEventCodePair* table, int32_t code, int32_t missing)
{
    // A -1 in either column ends the walk, so no row before the last may hold one. In scan_events,
    // 68801 is met at the fifth row and gives 5, while 68807 runs into the closing row and gives
    // `missing`.
    for (; table->code != -1 && table->id != -1; ++table)
        if (table->code == code)
            return table->id;
    return missing;
}

// The server event codes of a table, for the interest registrations.
template <std::size_t N> struct Codes
{
    // Takes the table by reference to its array, so N counts the closing row too: scan_events has
    // 9 rows and yields 8 codes.
    explicit Codes(const ScanEventCodePair (&table)[N])
    {
        for (std::size_t i = 0; i + 1 < N; ++i)
            values[i] = table[i].code;
    }
    int32_t values[N - 1];
};

// These stand after the tables because cscan.h declares the tables without a size; std::size needs
// the full definitions.
const Codes<std::size(scan_events)> g_eventCodes{scan_events};
const Codes<std::size(scan_events_ex)> g_eventExCodes{scan_events_ex};
const Codes<std::size(scan_alerts)> g_alertCodes{scan_alerts};

// The kind refers to the array inside `codes` and does not copy it, so the Codes object must live
// as long as the kind; the namespace-level objects above do.
template <std::size_t N>
SubscriptionKind KindOf(const char* name, const Codes<N>& codes, ConcordEventCallback callback,
                        bool endsWhenInterestFails)
{
    return SubscriptionKind{name,       codes.values,
                            N - 1,      callback,
                            WaitFailed, /*waitFailureToStandardError=*/false,
                            /*reportsProgress=*/true, endsWhenInterestFails};
}

int32_t get_scan_event_id(int32_t code) { return Lookup(scan_events, code, InvalidEvent); }

int32_t get_scan_eventex_id(int32_t code) { return Lookup(scan_events_ex, code, InvalidEvent); }

int32_t get_scan_alert_id(int32_t code) { return Lookup(scan_alerts, code, InvalidAlert); }

// The record's eventId must be set before the call, as it selects how the data are read. The
// answers of both conversions are ignored on purpose of delivery: a failed one empties the list,
// and the event still goes out without attributes.
void ConvertEventData(ConcordScanEventEx& record, const ConcordEvent& event)
{
    if (event.data == nullptr || event.length < 1)
        return;
    const auto* data = static_cast<const char*>(event.data);
    // For example, 68806 has become 7 and is split into keys and values, 68851 has become 14 and
    // yields one MESSAGE, and 68807, now 8, takes neither branch.
    if (record.eventId == ConfigChanged)
        cscan::keyvalue_buf2attrs(data, event.length, &record.attributes);
    else if (record.eventId >= FirstAlertEvent && record.eventId <= LastAlertEvent)
        cscan::value_buf2attrs(data, event.length, MessageName, 1, &record.attributes);
}

} // namespace

// The context is the Subscriber that RunSubscription allocates and frees only after removing this
// callback. The callback is installed without a list of codes, so it must itself drop codes
// outside its table: 68851 becomes 4 here and is not delivered.
CONCORD_EXPORT void trpc_callback_SCAN_getEvents(const ConcordEvent* event, void* context)
{
    const auto& subscriber = *static_cast<const Subscriber*>(context);
    ConcordScanEvent record{};
    record.eventId = get_scan_event_id(event->code);
    if (record.eventId == InvalidEvent)
        return;
    record.subject = event->argument;
    record.server = subscriber.handle;
    // The client's function travels as void* from Subscribe to here, so the type named must be the
    // one trpc_blocking_SCAN_getEvents accepts.
    Deliver<ScanEventCallback, NoExtendedCallback>(subscriber, &record);
}

CONCORD_EXPORT void trpc_callback_SCAN_getEventsEx(const ConcordEvent* event, void* context)
{
    const auto& subscriber = *static_cast<const Subscriber*>(context);
    ConcordScanEventEx record{};
    if (concord_trace_is_on() != 0)
        concord_trace("Getting event.ID = %d\n", static_cast<int>(event->code));
    record.eventId = get_scan_eventex_id(event->code);
    if (record.eventId == InvalidEvent)
        return;
    if (concord_trace_is_on() != 0)
        concord_trace("event.ID (%d) valid\n", static_cast<int>(record.eventId));
    record.subject = event->argument;
    record.server = subscriber.handle;
    ConvertEventData(record, *event);
    Deliver<ScanEventExCallback, NoExtendedCallback>(subscriber, &record);
    // Runs after the delivery, since the subscriber reads the attributes in place; a record that
    // received none still has the empty list it was initialised with.
    cscan::free_attrs(&record.attributes);
}

CONCORD_EXPORT void trpc_callback_SCAN_getAlertEvents(const ConcordEvent* event, void* context)
{
    const auto& subscriber = *static_cast<const Subscriber*>(context);
    ConcordScanAlert record{};
    record.alertId = get_scan_alert_id(event->code);
    if (record.alertId == InvalidAlert)
        return;
    record.shownByClient = -1;
    record.server = subscriber.handle;
    record.message = cscan::copy_alert_message(static_cast<const char*>(event->data), event->length);
    // Without a message the alert is delivered all the same, with hasMessage and messageLength
    // left at 0.
    if (record.message != nullptr) {
        record.hasMessage = 1;
        // Counts the data bytes, not the characters of the text: the three bytes 'A', 'B', NUL
        // give 3, although the text is 2 long.
        record.messageLength = event->length;
    }
    Deliver<ScanAlertCallback, NoExtendedCallback>(subscriber, &record);
    std::free(record.message);
}

namespace {

// If the runtime refuses even one code, this subscription does not wait: RunSubscription withdraws
// the codes that were taken and returns 0.
const SubscriptionKind g_eventsKind = KindOf("SCAN_getEvents", g_eventCodes,
                                             trpc_callback_SCAN_getEvents,
                                             /*endsWhenInterestFails=*/true);
// Here a refused code is only traced, and the subscription waits on with the codes that were
// taken; the alerts below do the same.
const SubscriptionKind g_eventsExKind = KindOf("SCAN_getEventsEx", g_eventExCodes,
                                               trpc_callback_SCAN_getEventsEx,
                                               /*endsWhenInterestFails=*/false);
const SubscriptionKind g_alertsKind = KindOf("SCAN_getAlertEvents", g_alertCodes,
                                             trpc_callback_SCAN_getAlertEvents,
                                             /*endsWhenInterestFails=*/false);

// Holds the calling thread until the wait ends. The two nulls are the extended callback and the
// user data, which the scan subscriptions do not offer.
ConcordResult Subscribe(const SubscriptionKind& kind, ConcordServerHandle* handle,
                        void* callback, ConcordNBTicket* ticket)
{
    return concord::events::RunSubscription(kind, handle, ticket, callback, nullptr, nullptr);
}

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_SCAN_getEvents(ConcordServerHandle* handle,
                                                          ScanEventCallback callback,
                                                          ConcordNBTicket* ticket)
{
    return Subscribe(g_eventsKind, handle, reinterpret_cast<void*>(callback), ticket);
}

CONCORD_EXPORT ConcordResult trpc_blocking_SCAN_getEventsEx(ConcordServerHandle* handle,
                                                            ScanEventExCallback callback,
                                                            ConcordNBTicket* ticket)
{
    return Subscribe(g_eventsExKind, handle, reinterpret_cast<void*>(callback), ticket);
}

CONCORD_EXPORT ConcordResult trpc_blocking_SCAN_getAlertEvents(ConcordServerHandle* handle,
                                                               ScanAlertCallback callback,
                                                               ConcordNBTicket* ticket)
{
    return Subscribe(g_alertsKind, handle, reinterpret_cast<void*>(callback), ticket);
}
