// The server-event subscriptions of cscan (scan events, scan events with attributes, scanner
// alerts), cktsetup (setup events), and cquarn (mail and colour-pool events) against the
// simulated print server, connected through c10; with them the mail service's operations and the
// colour pool's action.
#include "C10Connection.h"
#include "HandleCredentials.h"
#include "RunningSubscription.h"
#include "TraceLog.h"
#include "cktsetup.h"
#include "cquarn.h"
#include "cscan.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A scan record as the callback saw it.
struct ScanSeen
{
    // Starts at 0, as do the other numbers, so a field that a callback did not fill in shows up in
    // the comparison instead of holding garbage.
    int32_t id = 0;
    int32_t subject = 0;
    // Kept to be compared by address with the subscribing handle; the record does not own it.
    ConcordServerHandle* server = nullptr;
    Pairs attributes;
};

// An alert copied out while its callback runs, so that the test thread can look at it afterwards.
// An absent message stays distinct from an empty one: a null pointer leaves the optional without a
// value.
struct AlertSeen
{
    int32_t id = 0;
    int32_t hasMessage = 0;
    std::optional<std::string> message; // messageLength bytes and the NUL behind them
    int32_t messageLength = 0;
    // The alerts checked for this field in the code table test arrive with -1.
    int32_t shownByClient = 0;
    ConcordServerHandle* server = nullptr;
};

// Copies the names and values into strings the test owns, in list order. A null array or entry
// becomes "<null>", so that it fails a comparison with a readable text instead of being
// dereferenced. A count of 0 reads neither array and gives an empty list.
Pairs PairsOf(const ConcordAttributes& list)
{
    auto text = [](char** array, int32_t i) {
        return array != nullptr && array[i] != nullptr ? std::string(array[i]) : "<null>";
    };
    Pairs pairs;
    for (int32_t i = 0; i < list.count; ++i)
        pairs.emplace_back(text(list.names, i), text(list.values, i));
    return pairs;
}

// The scan callbacks carry no user data: they reach the test through these.
Inbox<ScanSeen>& ScanEvents()
{
    // Constructed on the first call and kept until the process ends, so records outlive the test
    // that caused them. The fixture's SetUp empties it for that reason.
    static Inbox<ScanSeen> inbox;
    return inbox;
}

// Kept apart from ScanEvents because the two scan subscriptions run side by side in one test,
// which has to tell which of them received a code.
Inbox<ScanSeen>& ScanEventsEx()
{
    static Inbox<ScanSeen> inbox;
    return inbox;
}

Inbox<AlertSeen>& ScanAlerts()
{
    static Inbox<AlertSeen> inbox;
    return inbox;
}

// Leaves the attributes empty, since the plain event has none to copy; both scan callbacks can
// then share one record type and one comparison.
void OnScanEvent(ConcordScanEvent* event)
{
    ScanEvents().Add({event->eventId, event->subject, event->server, {}});
}

void OnScanEventEx(ConcordScanEventEx* event)
{
    ScanEventsEx().Add({event->eventId, event->subject, event->server, PairsOf(event->attributes)});
}

// Runs for each alert delivered and copies everything the tests compare before it returns.
void OnScanAlert(ConcordScanAlert* alert)
{
    AlertSeen seen{alert->alertId, alert->hasMessage, std::nullopt, alert->messageLength,
                   alert->shownByClient, alert->server};
    // Built from a pointer and a length, so NULs inside the text are kept. One byte more than
    // messageLength is read to show the terminator: data of 4 bytes gives a string of 5.
    if (alert->message != nullptr)
        seen.message.emplace(alert->message, static_cast<std::size_t>(alert->messageLength) + 1);
    ScanAlerts().Add(std::move(seen));
}

// Gives the simulated server its one user. The name and password have to match those SetUp puts on
// the handle.
printsim::Scenario WithOperator()
{
    printsim::Scenario scenario;
    scenario.AddUser("operator", "secret");
    return scenario;
}

// Gives each test its own simulated server, a connection to it and empty scan inboxes. The inboxes
// for setup and mail events are not emptied here; the tests that use them do so themselves.
class EventSubscriptions : public testing::Test
{
protected:
    void SetUp() override
    {
        // Checked first because the next step uses the handle of this connection. A fatal failure
        // in SetUp also keeps the test body from running.
        ASSERT_EQ(connection.result, 0);
        GiveCredentials(handle, "operator", "secret");
        ScanEvents().Clear();
        ScanEventsEx().Clear();
        ScanAlerts().Clear();
    }

    // Sends the data with its explicit size, so NULs inside it reach the client and a missing
    // terminator stays missing. Without data the event carries zero bytes.
    void Send(int32_t code, int32_t argument = 0, const std::string& data = {})
    {
        sim.Server().SendEvent(code, argument, data.data(), data.size());
    }

    loopback::LoopbackServer& Server() { return sim.Server(); }

    // Declared before the connection, which needs its port. Members are destroyed in reverse
    // order, so the connection goes away while its server still exists.
    printsim::PrintSim sim{WithOperator()};
    C10Connection connection{sim.Port()};
    // Refers to the connection's own pointer instead of copying it, and the const keeps a test
    // from replacing the handle through this name.
    ConcordServerHandle* const& handle = connection.handle;
};

// Needed for data with embedded NULs, where building a string from the literal alone would stop at
// the first one. The length decides whether a final NUL belongs to the data: Bytes("jam\0", 4)
// includes it, a plain "jam" does not.
std::string Bytes(const char* text, std::size_t length) { return std::string(text, length); }

// ---- Scan events ---------------------------------------------------------------------------

TEST_F(EventSubscriptions, EachServerCodeReachesTheScanSubscriptionsItsTablesName)
{
    // The three subscriptions share one connection, so a single event may reach none of them, one
    // or two. 68809 is the last code the plain subscription registers. The other two name no code
    // here, as the waits below cover them.
    RunningSubscription events(Server(), 68809, [&](ConcordNBTicket* ticket) {
        return SCAN_getEvents(handle, OnScanEvent, ticket);
    });
    RunningSubscription eventsEx([&](ConcordNBTicket* ticket) {
        return SCAN_getEventsEx(handle, OnScanEventEx, ticket);
    });
    RunningSubscription alerts([&](ConcordNBTicket* ticket) {
        return SCAN_getAlertEvents(handle, OnScanAlert, ticket);
    });
    ASSERT_EQ(events.started, 0);
    ASSERT_EQ(eventsEx.started, 0);
    ASSERT_EQ(alerts.started, 0);
    // The runtime asks the server once per code: the 17 of scan_events_ex cover all three.
    while (Server().CallCount("trpc_set_interest") < 17)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Registered codes alone do not show that these two subscriptions are ready, so each is polled
    // until it waits for events. Testing IsRunning first ends the loop for a subscription that has
    // already finished, which would otherwise be polled forever.
    for (RunningSubscription* s : {&eventsEx, &alerts})
        while (s->IsRunning() && !s->IsWaiting())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));

    struct Case
    {
        int32_t code;
        int32_t event;   // -1: not delivered
        int32_t eventEx; // -1: not delivered
        int32_t alert;   // -1: not delivered
    };
    // The columns follow the three tables: 8 codes reach the plain subscription, the same 8 and 9
    // more make the 17 of the extended one, and 7 of those 9 are also alerts. One code can have
    // two identifiers, as 68851 is scan event 14 and alert 4. Code -1 equals the mark that ends
    // the tables, so its row shows that a lookup stops there instead of matching it.
    const Case cases[] = {
        {68797, 0, 0, -1},   {68798, 1, 1, -1},   {68799, 2, 2, -1},   {68800, 3, 3, -1},
        {68801, 5, 5, -1},   {68802, -1, -1, -1}, {68803, -1, -1, -1}, {68804, 6, 6, -1},
        {68805, -1, -1, -1}, {68806, 7, 7, -1},   {68807, -1, 8, -1},  {68808, -1, 9, -1},
        {68809, 21, 21, -1}, {68851, -1, 14, 4},  {68852, -1, 15, 5},  {68853, -1, 16, 6},
        {68854, -1, 17, 7},  {68855, -1, 11, 1},  {68856, -1, 12, 2},  {68857, -1, 13, 3},
        {68810, -1, -1, -1}, {6000, -1, -1, -1},  {-1, -1, -1, -1},
    };
    std::vector<ScanSeen> wantEvents;
    std::vector<ScanSeen> wantEventsEx;
    std::vector<AlertSeen> wantAlerts;
    for (const Case& c : cases) {
        // Gives each code a subject of its own, for example 797 for 68797, so an event delivered
        // under the wrong code is noticed even where the identifier happens to fit.
        const int32_t subject = c.code == -1 ? 0 : c.code - 68000;
        Send(c.code, subject);
        // The expected lists grow in sending order and skip the codes marked -1. An unwanted
        // delivery therefore shifts the records behind it and breaks the comparison.
        if (c.event >= 0)
            wantEvents.push_back({c.event, subject, handle, {}});
        if (c.eventEx >= 0)
            wantEventsEx.push_back({c.eventEx, subject, handle, {}});
        // No data was sent, so the expected alert has no message, a length of 0 and -1 for
        // shownByClient.
        if (c.alert >= 0)
            wantAlerts.push_back({c.alert, 0, std::nullopt, 0, -1, handle});
    }
    // One connection delivers in order: once these arrive, every event before them has been seen.
    Send(68809, 1);
    // The code before this one reaches both scan subscriptions, and this one reaches the extended
    // subscription and the alerts, so the pair closes all three lists. Subject 1 tells them apart
    // from the table's own 809 and 851.
    Send(68851, 1);
    wantEvents.push_back({21, 1, handle, {}});
    wantEventsEx.push_back({21, 1, handle, {}});
    wantEventsEx.push_back({14, 1, handle, {}});
    wantAlerts.push_back({4, 0, std::nullopt, 0, -1, handle});

    // The size assertion returns from the lambda only, before the loop can index past the shorter
    // list; the checks after the call still run.
    auto sameScan = [](const std::vector<ScanSeen>& got, const std::vector<ScanSeen>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].id, want[i].id);
            EXPECT_EQ(got[i].subject, want[i].subject);
            EXPECT_EQ(got[i].server, want[i].server);
            EXPECT_TRUE(got[i].attributes.empty());
        }
    };
    sameScan(ScanEvents().WaitFor(wantEvents.size()), wantEvents);
    sameScan(ScanEventsEx().WaitFor(wantEventsEx.size()), wantEventsEx);
    const std::vector<AlertSeen> gotAlerts = ScanAlerts().WaitFor(wantAlerts.size());
    // Has to hold before the loop, which indexes both lists by the same position.
    ASSERT_EQ(gotAlerts.size(), wantAlerts.size());
    for (std::size_t i = 0; i < gotAlerts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gotAlerts[i].id, wantAlerts[i].id);
        EXPECT_EQ(gotAlerts[i].hasMessage, 0);
        EXPECT_FALSE(gotAlerts[i].message);
        EXPECT_EQ(gotAlerts[i].shownByClient, -1);
        EXPECT_EQ(gotAlerts[i].server, handle);
    }
}

// Sends well-formed data, malformed data and data on codes that have no use for it through one
// subscription, then compares the attributes by position. This works because each code used is one
// the extended subscription delivers, in the order sent.
TEST_F(EventSubscriptions, ScanEventDataBecomeAttributesOnlyWhereTheCodeCarriesThem)
{
    RunningSubscription eventsEx(Server(), 68857, [&](ConcordNBTicket* ticket) {
        return SCAN_getEventsEx(handle, OnScanEventEx, ticket);
    });
    ASSERT_EQ(eventsEx.started, 0);
    // Three NUL-terminated texts of 6, 12 and 12 bytes, hence the length of 30.
    const std::string changes = Bytes("KEY=a\0OLD_VALUE=b\0NEW_VALUE=c\0", 30);
    const Pairs threeChanges = {{"KEY", "a"}, {"OLD_VALUE", "b"}, {"NEW_VALUE", "c"}};
    struct Case
    {
        const char* what;
        int32_t code;
        std::string data;
        Pairs attributes;
    };
    // A list of changes counts as a whole or not at all: one text without '=', without its closing
    // NUL or with no characters drops the good pairs beside it. The name ends at the first '=', so
    // "K=a=b" gives the value "a=b". A message needs a NUL within its length: "jam" with 3 bytes
    // gives no attribute, while "ab" NUL "cd" with 5 bytes gives "ab".
    const Case cases[] = {
        {"three changes", 68806, changes, threeChanges},
        {"a text without '='", 68806, Bytes("KEY=a\0OLD_VALUE\0NEW_VALUE=c\0", 28), {}},
        {"a last change cut by the length", 68806, Bytes("KEY=a\0K=b", 9), {}},
        {"an empty first text", 68806, Bytes("\0KEY=a\0", 7), {}},
        {"a value holding '='", 68806, Bytes("K=a=b\0", 6), {{"K", "a=b"}}},
        {"a message with its NUL", 68855, Bytes("jam\0", 4), {{"MESSAGE", "jam"}}},
        {"a message cut by the length", 68855, "jam", {}},
        {"a message with a NUL inside", 68856, Bytes("ab\0cd", 5), {{"MESSAGE", "ab"}}},
        {"a message of another alert", 68851, Bytes("full\0", 5), {{"MESSAGE", "full"}}},
    };
    for (const Case& c : cases)
        Send(c.code, 0, c.data);
    // Without data, or with data of a code that carries none: no attributes.
    const int32_t withoutAttributes[] = {68797, 68798, 68799, 68800, 68801, 68804, 68807,
                                         68808, 68809, 68851, 68852, 68853, 68854, 68855,
                                         68856, 68857, 68806};
    // 68806 and the codes from 68851 up can carry attributes, so they are sent empty here. The
    // others get the well-formed list of changes, which has to be ignored for them.
    for (int32_t code : withoutAttributes)
        Send(code, 0, code == 68806 || code >= 68851 ? std::string() : changes);

    // 9 cases and the 17 codes of the extended table, each sent once more, make 26 events. A code
    // that was not delivered would shift the positions used below.
    const std::vector<ScanSeen> got =
        ScanEventsEx().WaitFor(std::size(cases) + std::size(withoutAttributes));
    ASSERT_EQ(got.size(), std::size(cases) + std::size(withoutAttributes));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(got[i].attributes, cases[i].attributes);
    }
    // The second group starts behind the cases, so position 9 belongs to the first code of
    // withoutAttributes.
    for (std::size_t i = std::size(cases); i < got.size(); ++i) {
        SCOPED_TRACE(withoutAttributes[i - std::size(cases)]);
        EXPECT_TRUE(got[i].attributes.empty());
    }
}

// The message buffer holds messageLength + 1 bytes: the text up to its first NUL, then zeros. The
// length still reports all the data received, so a reader cannot take it for the length of the
// text.
TEST_F(EventSubscriptions, AnAlertsMessageIsItsTextWithTheFullDataLength)
{
    RunningSubscription alerts(Server(), 68857, [&](ConcordNBTicket* ticket) {
        return SCAN_getAlertEvents(handle, OnScanAlert, ticket);
    });
    ASSERT_EQ(alerts.started, 0);
    struct Case
    {
        const char* what;
        std::string data;
        std::optional<std::string> message; // the messageLength + 1 bytes
    };
    // In the third case 5 bytes arrive and "cd" lies behind the NUL, so the result is "ab"
    // followed by four NULs, 6 bytes in all. In the last case 3 bytes without a NUL become 4, the
    // terminator being added.
    const Case cases[] = {
        {"no data", "", std::nullopt},
        {"a text and its NUL", Bytes("jam\0", 4), Bytes("jam\0\0", 5)},
        {"a NUL inside", Bytes("ab\0cd", 5), Bytes("ab\0\0\0\0", 6)},
        {"no NUL", "xyz", Bytes("xyz\0", 4)},
    };
    for (const Case& c : cases)
        Send(68855, 0, c.data);
    const std::vector<AlertSeen> got = ScanAlerts().WaitFor(std::size(cases));
    ASSERT_EQ(got.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(got[i].id, 1);
        EXPECT_EQ(got[i].message, cases[i].message);
        EXPECT_EQ(got[i].hasMessage, cases[i].message ? 1 : 0);
        // The length is compared only where there is a message; for an event without data, the
        // absent text and the cleared hasMessage are what counts.
        if (cases[i].message) {
            EXPECT_EQ(got[i].messageLength, static_cast<int32_t>(cases[i].data.size()));
        }
    }
}

// Walks each table by its known number of rows and expects the end mark directly behind them.
// Adding or removing a mapping means changing the row count here, and the 17 that the first test
// waits for if the extended table changes.
TEST_F(EventSubscriptions, TheCodeTablesEndWithTheirMarkAndLeaveOutTheUnmappedIdentifiers)
{
    struct Case
    {
        const char* name;
        const ScanEventCodePair* table;
        std::size_t rows;
    };
    const Case cases[] = {
        {"scan_events", scan_events, 8},
        {"scan_events_ex", scan_events_ex, 17},
        {"scan_alerts", scan_alerts, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.rows; ++i) {
            EXPECT_NE(c.table[i].code, -1);
            for (int32_t unmapped : {68802, 68803, 68805})
                EXPECT_NE(c.table[i].code, unmapped);
            // Alert identifiers are numbered separately, and 4 is a valid one there, so the list
            // of unused scan identifiers does not apply to this table.
            if (c.table == scan_alerts)
                continue;
            for (int32_t never : {4, 10, 18, 19, 20})
                EXPECT_NE(c.table[i].id, never);
        }
        // The row behind the last mapping carries -1 in both fields. Code that scans a table
        // without knowing its size depends on this row.
        EXPECT_EQ(c.table[c.rows].code, -1);
        EXPECT_EQ(c.table[c.rows].id, -1);
    }
}

// A null result means that the value does not exist, while a value that merely lacks a description
// still answers with a text. For scan events, 21 gives an empty string and 22 gives null.
TEST_F(EventSubscriptions, EnumerationTextsAnswerForTheirValuesOnly)
{
    struct Case
    {
        const char* (*function)(int32_t);
        int32_t value;
        const char* text; // null: no text
    };
    // The texts are matched to the letter, so a change to a name or description has to be made
    // here as well. The rows sit mostly at the edges of each enumeration, such as -1 and the first
    // value past the end.
    const Case cases[] = {
        {trpc_enum_ConcordScanEventID_get_description, 21, ""},
        {trpc_enum_ConcordScanEventID_get_description, 22, nullptr},
        {trpc_enum_ConcordScanEventID_get_name, 8, "CONCORD_EVENT_SCAN_PAGE_SCANNED"},
        {trpc_enum_ConcordScanEventID_get_description, 7,
         "Scan Configuration Changed. Attrs: KEY, OLD_VALUE, NEW_VALUE"},
        {trpc_enum_ConcordScanEventID_get_name, -1, nullptr},
        {trpc_enum_ConcordScanAlertID_get_name, 8, nullptr},
        {trpc_enum_ConcordScanAlertID_get_name, 2, "CONCORD_SCAN_ALERT_EVENT_ADF_OPEN"},
        {trpc_enum_ConcordScanAlertID_get_description, 7,
         "User required to reload orignal pages in ADF."},
        {trpc_enum_cpool_act_get_description, 3, "<no description for cpool__get>"},
        {trpc_enum_cpool_act_get_description, 7, nullptr},
        {trpc_enum_cpool_act_get_name, 0, "cpool__start"},
        {trpc_enum_mailsvc_bodyType_get_name, 1, "MAILBODY_FILE"},
        {trpc_enum_mailsvc_bodyType_get_name, 3, nullptr},
        {trpc_enum_mailsvc_bodyType_get_name, -1, nullptr},
        {trpc_enum_mailsvc_bodyType_get_description, 2, "<no description for MAILBODY_MAIL>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const char* text = c.function(c.value);
        if (c.text == nullptr)
            EXPECT_EQ(text, nullptr);
        else
            EXPECT_STREQ(text, c.text);
    }
}

// Makes the server refuse each registration and looks at two outcomes: the plain scan subscription
// finishes by itself, while the other four subscriptions tried here trace the refusal and keep
// running until they are cancelled.
TEST_F(EventSubscriptions, AFailedInterestEndsOnlyThePlainScanSubscriptionAndIsTraced)
{
    TraceLog trace;
    // Replaces the server's answer before any subscription starts, so each registration in this
    // test receives -7.
    Server().Handle("trpc_set_interest", [](loopback::ServerCall&) { return -7; });
    RunningSubscription events([&](ConcordNBTicket* ticket) {
        return SCAN_getEvents(handle, OnScanEvent, ticket);
    });
    // The plain subscription reports 0 in spite of the refusal. Its caller cannot learn of the
    // failure from the result; only the trace shows it.
    EXPECT_EQ(events.Result(), 0);
    EXPECT_NE(trace.Text().find("SCAN_getEvents: con_set_interest failed (-7)\n"),
              std::string::npos);

    struct Case
    {
        const char* trace;
        RunningSubscription::Start start;
    };
    const Case cases[] = {
        {"SCAN_getEventsEx: con_set_interest failed (-7)\n",
         [&](ConcordNBTicket* t) { return SCAN_getEventsEx(handle, OnScanEventEx, t); }},
        {"SCAN_getAlertEvents: con_set_interest failed (-7)\n",
         [&](ConcordNBTicket* t) { return SCAN_getAlertEvents(handle, OnScanAlert, t); }},
        {"MAIL_getEvents: con_set_interest failed (-7)\n",
         [&](ConcordNBTicket* t) { return MAIL_getEvents(handle, nullptr, t); }},
        {"CPOOL_getEvents: con_set_interest failed (-7)\n",
         [&](ConcordNBTicket* t) { return CPOOL_getEvents(handle, nullptr, nullptr, t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        RunningSubscription waiting(c.start);
        ASSERT_EQ(waiting.started, 0);
        // The trace comes from the running subscription at a time the test cannot know, so it is
        // polled, at most 500 times 10 ms or about 5 seconds. No code gets registered here that
        // could be waited for instead.
        for (int i = 0; i < 500 && trace.Text().find(c.trace) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_NE(trace.Text().find(c.trace), std::string::npos);
        // Checked after the trace has appeared, so it shows that the subscription outlived the
        // refusal and was not merely slow to notice it.
        EXPECT_TRUE(waiting.IsRunning());
        EXPECT_EQ(waiting.Cancel(), -103);
    }
}

// ---- Every subscription --------------------------------------------------------------------

struct Starter
{
    // Shown by SCOPED_TRACE, so a failure inside the shared loops names its subscription.
    const char* name;
    int32_t code; // the last code the subscription registers
    // One signature serves all the starters: the setup subscriptions use the session, the others
    // the server handle, and each lambda ignores the argument it has no need of. The ticket is
    // handed on unchanged, so a null one reaches the function under test.
    std::function<ConcordResult(ConcordServerHandle*, ConcordSessionHandle*, ConcordNBTicket*)>
        start;
};

// Lists the starters that the next two tests run through, so a new subscription is covered by both
// once it has a row here. Setup, mail and pool subscriptions get null callbacks, because these
// tests look at starting and ending and send no events.
std::vector<Starter> EverySubscription()
{
    return {
        {"SCAN_getEvents", 68809,
         [](ConcordServerHandle* h, ConcordSessionHandle*, ConcordNBTicket* t) {
             return SCAN_getEvents(h, OnScanEvent, t);
         }},
        {"SCAN_getEventsEx", 68857,
         [](ConcordServerHandle* h, ConcordSessionHandle*, ConcordNBTicket* t) {
             return SCAN_getEventsEx(h, OnScanEventEx, t);
         }},
        {"SCAN_getAlertEvents", 68857,
         [](ConcordServerHandle* h, ConcordSessionHandle*, ConcordNBTicket* t) {
             return SCAN_getAlertEvents(h, OnScanAlert, t);
         }},
        {"KT_getEvents", 75000,
         [](ConcordServerHandle*, ConcordSessionHandle* s, ConcordNBTicket* t) {
             return KT_getEvents(s, nullptr, t);
         }},
        {"KT_getEventsEx", 75000,
         [](ConcordServerHandle*, ConcordSessionHandle* s, ConcordNBTicket* t) {
             return KT_getEventsEx(s, nullptr, nullptr, t);
         }},
        {"MAIL_getEvents", 68814,
         [](ConcordServerHandle* h, ConcordSessionHandle*, ConcordNBTicket* t) {
             return MAIL_getEvents(h, nullptr, t);
         }},
        {"MAIL_getEventsEx", 68814,
         [](ConcordServerHandle* h, ConcordSessionHandle*, ConcordNBTicket* t) {
             return MAIL_getEventsEx(h, nullptr, nullptr, t);
         }},
        {"CPOOL_getEvents", 6000,
         [](ConcordServerHandle* h, ConcordSessionHandle*, ConcordNBTicket* t) {
             return CPOOL_getEvents(h, nullptr, nullptr, t);
         }},
    };
}

// Calls each starter with a null ticket, then the loops and blocking forms directly. Each has to
// answer -1, and the server's count of registrations must not move.
TEST_F(EventSubscriptions, ASubscriptionWithoutATicketIsRefusedBeforeAnyInterest)
{
    ConcordSessionHandle session{};
    ASSERT_EQ(KT_openSession(handle, &session, nullptr), 0);
    // Taken after the session was opened, so that only calls made by the refused subscriptions
    // could change the count.
    const int32_t interestsBefore = Server().CallCount("trpc_set_interest");
    for (const Starter& s : EverySubscription()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.start(handle, &session, nullptr), -1);
    }
    EXPECT_EQ(trpc_do_KT_getEventsExEx(&session, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(trpc_do_MAIL_getEventsExEx(handle, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(trpc_blocking_SCAN_getEvents(handle, OnScanEvent, nullptr), -1);
    EXPECT_EQ(trpc_blocking_CPOOL_getEvents(handle, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(Server().CallCount("trpc_set_interest"), interestsBefore);
    // The session still closes normally, so the refused calls have not disturbed it.
    EXPECT_EQ(KT_closeSession(&session, nullptr), 0);
}

// Runs the subscriptions one after another on the same connection and compares how many codes each
// registered with how many it withdrew.
TEST_F(EventSubscriptions, EverySubscriptionEndsWithCanceledAndWithdrawsItsInterests)
{
    ConcordSessionHandle session{};
    ASSERT_EQ(KT_openSession(handle, &session, nullptr), 0);
    for (const Starter& s : EverySubscription()) {
        SCOPED_TRACE(s.name);
        // The server's counters keep growing over the whole test, so each round works with
        // differences from its own starting values.
        const int32_t registeredBefore = Server().CallCount("trpc_set_interest");
        const int32_t withdrawnBefore = Server().CallCount("trpc_unset_interest");
        // Naming the last code that the subscription registers keeps the cancellation from coming
        // while it is still registering the earlier ones.
        RunningSubscription running(Server(), s.code, [&](ConcordNBTicket* ticket) {
            return s.start(handle, &session, ticket);
        });
        ASSERT_EQ(running.started, 0);
        EXPECT_TRUE(running.IsRunning());
        EXPECT_EQ(running.Cancel(), -103);
        const int32_t registered = Server().CallCount("trpc_set_interest") - registeredBefore;
        // Keeps the next comparison from passing as 0 equals 0. It also depends on the round
        // before: the runtime asks the server once per code, so a code left registered would not
        // be asked for again.
        EXPECT_GT(registered, 0);
        EXPECT_EQ(Server().CallCount("trpc_unset_interest") - withdrawnBefore, registered);
    }
    EXPECT_EQ(KT_closeSession(&session, nullptr), 0);
}

// Cancels a subscription while events are queued behind a slow callback and more keep arriving,
// and checks that no callback starts once the cancellation has returned.
TEST_F(EventSubscriptions, NoCallbackRunsOnceTheTicketIsCancelledEvenForQueuedEvents)
{
    // These three are static because the callback is a lambda without captures, which can still
    // use static variables. They are atomic because the callback, the flooding thread and the test
    // all touch them.
    static std::atomic<int32_t> delivered{0};
    static std::atomic<bool> ended{false};
    static std::atomic<int32_t> afterEnd{0};
    // Looks at ended before counting, so a call that begins after the cancellation is recorded as
    // late as well as delivered.
    auto onEvent = [](ConcordScanEventEx*) {
        if (ended.load())
            afterEnd.fetch_add(1);
        delivered.fetch_add(1);
        // A slow subscriber lets events queue up in the runtime behind it.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    // Five rounds give the race between delivery and cancellation several chances to show.
    // delivered and ended start afresh in each round, while afterEnd adds up over all of them and
    // is checked once at the end.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        delivered = 0;
        ended = false;
        RunningSubscription running(Server(), 68857, [&](ConcordNBTicket* ticket) {
            return SCAN_getEventsEx(handle, onEvent, ticket);
        });
        ASSERT_EQ(running.started, 0);
        // Up to 500 events ahead of the subscriber: queued in the runtime, within its bounds.
        std::atomic<bool> flooding{true};
        // Keeps sending until told to stop, including during and after the cancellation. When
        // delivery ends, the backlog grows to 500 and the thread merely yields from then on.
        std::thread flood([&] {
            for (int32_t sent = 0; flooding.load();) {
                if (sent - delivered.load() >= 500) {
                    std::this_thread::yield();
                    continue;
                }
                Send(68855, 1, Bytes("jam\0", 4));
                ++sent;
            }
        });
        // Waits at most about 5 seconds for 20 deliveries. Since the sender may be 500 events
        // ahead, the cancellation is meant to meet a backlog and not an idle subscription.
        for (int i = 0; i < 5000 && delivered.load() < 20; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(delivered.load(), 20);
        EXPECT_EQ(running.Cancel(), -103);
        // Set only after Cancel has returned, because callbacks up to that moment are allowed.
        ended = true;
        const int32_t atEnd = delivered.load();
        // The flood goes on during this pause. At 200 microseconds a call, 50 ms leaves room for a
        // good number of late callbacks, which would raise the count above atEnd.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Has to be cleared before the join, as the flooding loop has no other way to end.
        flooding = false;
        flood.join();
        EXPECT_EQ(delivered.load(), atEnd);
    }
    EXPECT_EQ(afterEnd.load(), 0);
}

// ---- KT setup events -----------------------------------------------------------------------

struct KtSeen
{
    // Tells which of the two callbacks made the record. It points to a literal, so the tests
    // compare it as text and not by address.
    const char* callback;
    std::optional<std::string> value;
    int32_t code;
    void* userData;
};

// Both setup callbacks write into this one inbox, which lets a test check the order in which they
// ran for the same event.
Inbox<KtSeen>& KtEvents()
{
    static Inbox<KtSeen> inbox;
    return inbox;
}

// Copies a C string up to its first NUL and turns a null pointer into an absent value, so that
// null and empty stay distinguishable in the records.
std::optional<std::string> TextOf(const char* text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// This form of callback receives no user data; the null recorded in its place sets it apart from
// the extended form, which the tests give a marker's address.
void OnKtEvent(KTSetupEvent* event) { KtEvents().Add({"plain", TextOf(event->value), event->eventCode, nullptr}); }

void OnKtEventEx(KTSetupEvent* event, void* userData)
{
    KtEvents().Add({"extended", TextOf(event->value), event->eventCode, userData});
}

// Adds an open session to the fixture, since the setup subscriptions take a session instead of the
// server handle.
class KtEventsTest : public EventSubscriptions
{
protected:
    void SetUp() override
    {
        // Has to come first: it checks the connection and puts the credentials on the handle with
        // which the session is opened.
        EventSubscriptions::SetUp();
        KtEvents().Clear();
        ASSERT_EQ(KT_openSession(handle, &session, nullptr), 0);
    }

    // Runs before the fixture's members are destroyed, so the session is closed while its
    // connection and the server still exist.
    void TearDown() override { KT_closeSession(&session, nullptr); }

    ConcordSessionHandle session{};
};

// Sends foreign codes among the setup events and three shapes of data: a terminated text, none at
// all, and a text without its NUL. Then it repeats a delivery through the extended form to check
// the user data.
TEST_F(KtEventsTest, OnlyTheSetupEventArrivesWithItsTextOrWithout)
{
    int marker = 0;
    RunningSubscription plain(Server(), 75000, [&](ConcordNBTicket* ticket) {
        return KT_getEvents(&session, OnKtEvent, ticket);
    });
    ASSERT_EQ(plain.started, 0);
    Send(75001, 0, Bytes("x\0", 2));
    Send(75000, 0, Bytes("bar\0", 4));
    Send(68814, 0, Bytes("y\0", 2));
    Send(75000, 0, "");
    Send(75000, 0, "abc");
    // Waiting for the three expected records before cancelling makes sure that none of them is
    // still queued when the subscription ends.
    EXPECT_EQ(KtEvents().WaitFor(3).size(), 3u);
    EXPECT_EQ(plain.Cancel(), -103);

    RunningSubscription extended(Server(), 75000, [&](ConcordNBTicket* ticket) {
        return KT_getEventsEx(&session, OnKtEventEx, &marker, ticket);
    });
    ASSERT_EQ(extended.started, 0);
    Send(75000, 0, Bytes("baz\0", 4));
    // The inbox still holds the three plain records, so the single new event brings the total to
    // 4.
    const std::vector<KtSeen> got = KtEvents().WaitFor(4);
    ASSERT_EQ(got.size(), 4u);
    const std::optional<std::string> values[] = {"bar", std::nullopt, "abc", "baz"};
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].value, values[i]);
        EXPECT_EQ(got[i].code, 75000);
        EXPECT_STREQ(got[i].callback, i < 3 ? "plain" : "extended");
        EXPECT_EQ(got[i].userData, i < 3 ? nullptr : &marker);
    }
}

// The loop called directly on a ticket of the test's own.
struct LoopArguments
{
    ConcordSessionHandle* session;
    // Filled in by the start function, since the ticket is known only when the subscription is
    // being started.
    ConcordNBTicket* ticket;
    void* userData;
};

// Fits the loop, which takes several arguments, to the single pointer that trpc_nb_spawn passes
// on. Both callbacks are given, a combination the public starters do not offer.
int32_t RunBothKtCallbacks(void* argument)
{
    const auto* arguments = static_cast<const LoopArguments*>(argument);
    return trpc_do_KT_getEventsExEx(arguments->session, OnKtEvent, OnKtEventEx,
                                    arguments->userData, arguments->ticket);
}

// Two events and two callbacks make four records, and their order shows that both callbacks finish
// with one event before the next is delivered.
TEST_F(KtEventsTest, TheLoopGivenBothCallbacksCallsThePlainOneFirst)
{
    int marker = 0;
    // Declared before the subscription and so destroyed after it, because the spawned function
    // reads it by address.
    LoopArguments arguments{&session, nullptr, &marker};
    RunningSubscription both(Server(), 75000, [&](ConcordNBTicket* ticket) {
        // Has to happen before the spawn, as the new thread may read the arguments at once.
        arguments.ticket = ticket;
        return trpc_nb_spawn(ticket, RunBothKtCallbacks, &arguments, 1, "KT_getEventsExEx");
    });
    ASSERT_EQ(both.started, 0);
    Send(75000, 0, Bytes("one\0", 4));
    Send(75000, 0, Bytes("two\0", 4));
    const std::vector<KtSeen> got = KtEvents().WaitFor(4);
    ASSERT_EQ(got.size(), 4u);
    const char* const order[] = {"plain", "extended", "plain", "extended"};
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(got[i].callback, order[i]);
        // Records 0 and 1 belong to the first event, 2 and 3 to the second; within each pair the
        // extended callback has the odd position and the marker.
        EXPECT_EQ(got[i].value, i < 2 ? "one" : "two");
        EXPECT_EQ(got[i].userData, i % 2 == 0 ? nullptr : &marker);
    }
    // Called directly, the loop answers its own 0: only the retry stage makes -103 of it.
    EXPECT_EQ(both.Cancel(), 0);
}

// ---- Mail events and the mail service ------------------------------------------------------

struct MailSeen
{
    const char* callback;
    int32_t value;
    // Tells which of the two connections delivered the event, as each has a handle of its own.
    ConcordServerHandle* handle;
    void* userData;
};

// Shared by both mail callbacks, so one wait covers the deliveries of two connections.
Inbox<MailSeen>& MailEvents()
{
    static Inbox<MailSeen> inbox;
    return inbox;
}

void OnMail(ConcordMailEvent* event) { MailEvents().Add({"plain", event->value, event->handle, nullptr}); }

void OnMailEx(ConcordMailEvent* event, void* userData)
{
    MailEvents().Add({"extended", event->value, event->handle, userData});
}

// Subscribes once on each of two connections and sends each event through the server, so the two
// valid mail events lead to four records.
TEST_F(EventSubscriptions, OnlyTheMailEventArrivesWithTheValueOfItsData)
{
    // The fixture's SetUp leaves this inbox alone, so records of an earlier test have to be
    // removed here.
    MailEvents().Clear();
    int marker = 0;
    RunningSubscription plain(Server(), 68814, [&](ConcordNBTicket* ticket) {
        return MAIL_getEvents(handle, OnMail, ticket);
    });
    C10Connection second(sim.Port());
    ASSERT_EQ(second.result, 0);
    RunningSubscription extended([&](ConcordNBTicket* ticket) {
        return MAIL_getEventsEx(second.handle, OnMailEx, &marker, ticket);
    });
    ASSERT_EQ(plain.started, 0);
    ASSERT_EQ(extended.started, 0);
    // Waits for two registrations of the code, one per connection. The second subscription started
    // without a code to wait for, and sending earlier could miss it.
    Server().WaitForInterest(68814, 2);
    Send(68813, 0, Bytes("\1\0\0\0", 4));
    Send(6000, 0, Bytes("\1\0\0\0", 4));
    // The value is read from the four data bytes with the lowest first, so 04 03 02 81 becomes
    // 0x81020304, a negative number as int32_t. The argument 9 must not appear as the value. The
    // next event has only three bytes and yields 0.
    Send(68814, 9, Bytes("\x04\x03\x02\x81", 4));
    Send(68814, 9, Bytes("\7\0\0", 3));
    const std::vector<MailSeen> got = MailEvents().WaitFor(4);
    ASSERT_EQ(got.size(), 4u);
    // Each connection delivers in order; the two connections' deliveries interleave.
    for (const char* callback : {"plain", "extended"}) {
        SCOPED_TRACE(callback);
        std::vector<int32_t> values;
        // Picks out the records of one callback, since an order is guaranteed only within a
        // connection.
        for (const MailSeen& seen : got) {
            if (std::strcmp(seen.callback, callback) != 0)
                continue;
            values.push_back(seen.value);
            const bool isPlain = std::strcmp(callback, "plain") == 0;
            EXPECT_EQ(seen.handle, isPlain ? handle : second.handle);
            EXPECT_EQ(seen.userData, isPlain ? nullptr : &marker);
        }
        EXPECT_EQ(values, (std::vector<int32_t>{static_cast<int32_t>(0x81020304u), 0}));
    }
}

// Both subscriptions use the same connection and share the alert codes. Ending the second must not
// withdraw them at the server while the first still needs them.
TEST_F(EventSubscriptions, OneSubscriptionsEndLeavesTheCodesAnotherReliesOn)
{
    RunningSubscription eventsEx(Server(), 68857, [&](ConcordNBTicket* ticket) {
        return SCAN_getEventsEx(handle, OnScanEventEx, ticket);
    });
    ASSERT_EQ(eventsEx.started, 0);
    {
        RunningSubscription alerts([&](ConcordNBTicket* ticket) {
            return SCAN_getAlertEvents(handle, OnScanAlert, ticket);
        });
        ASSERT_EQ(alerts.started, 0);
        // Lets the alert subscription get as far as waiting, so that its cancellation really ends
        // a shared registration.
        while (alerts.IsRunning() && !alerts.IsWaiting())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(alerts.Cancel(), -103);
    }
    // 68855 belongs to both tables. It arrives as scan event 11 with its message, which shows that
    // the code is still registered.
    Send(68855, 3, Bytes("jam\0", 4));
    const std::vector<ScanSeen> got = ScanEventsEx().WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 11);
    EXPECT_EQ(got[0].attributes, (Pairs{{"MESSAGE", "jam"}}));
}

// Sends a mail event that has nowhere to go and allows 50 ms for it to be handled. The
// subscription has to still be running after that and end with the usual -103.
TEST_F(EventSubscriptions, AMailSubscriptionWithoutCallbackStillRunsUntilCancelled)
{
    RunningSubscription silent(Server(), 68814, [&](ConcordNBTicket* ticket) {
        return MAIL_getEvents(handle, nullptr, ticket);
    });
    ASSERT_EQ(silent.started, 0);
    Send(68814, 0, Bytes("\1\0\0\0", 4));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(silent.IsRunning());
    EXPECT_EQ(silent.Cancel(), -103);
}

// The call answers -100 with or without a mail and leaves both the pointer and the text as they
// were. The text is a local array, so the test would notice if it were released or changed.
TEST_F(EventSubscriptions, FreeMailReleasesNothingAndChecksItsHandle)
{
    char text[] = "kept";
    mailsvc_mail mail{};
    mail.text1 = text;
    EXPECT_EQ(MAIL_freeMail(handle, &mail, nullptr), -100);
    EXPECT_EQ(MAIL_freeMail(handle, nullptr, nullptr), -100);
    EXPECT_EQ(mail.text1, text);
    EXPECT_STREQ(text, "kept");

    // A handle counts as valid when its self field points to itself. The copy's field points to
    // the original, so it is refused with -12, as is a null handle. The address list call below
    // answers -100 even for a null handle.
    ConcordServerHandle stale = *handle;
    stale.self = handle;
    EXPECT_EQ(MAIL_freeMail(&stale, &mail, nullptr), -12);
    EXPECT_EQ(MAIL_freeMail(nullptr, &mail, nullptr), -12);
    mailsvc_addr address{};
    EXPECT_EQ(trpc_blocking_MAIL_freeAddrList(handle, &address, nullptr), -100);
    EXPECT_EQ(trpc_blocking_MAIL_freeAddrList(nullptr, nullptr, nullptr), -100);
}

// The mail tree as text, null fields as "-", so two trees compare whole.
std::string Describe(const mailsvc_mail* mail);

// The quotes keep an empty text, '', apart from a null one, and mark where one field ends and the
// next begins.
std::string Text(const char* text) { return text != nullptr ? "'" + std::string(text) + "'" : "-"; }

// Follows the chain of entries and puts each in parentheses, so the number and order of entries
// count too. A null list gives "[]", and an entry with only its first text set to Cc gives
// "[('Cc'--)]".
std::string Describe(const mailsvc_addr* address)
{
    std::string out = "[";
    for (; address != nullptr; address = address->next)
        out += "(" + Text(address->text1) + Text(address->text2) + Text(address->text3) + ")";
    return out + "]";
}

// Writes name and value of each entry; a header X-B without a value reads ('X-B'=-).
std::string Describe(const mailsvc_attr* attribute)
{
    std::string out = "[";
    for (; attribute != nullptr; attribute = attribute->next)
        out += "(" + Text(attribute->name) + "=" + Text(attribute->value) + ")";
    return out + "]";
}

// Writes each body part and descends into a mail it may contain. A part of type 0 with the data
// bytes 'h' and 'i', length 2 and small value 3 gives (0-[]data:104,105,-len2small3nomail). Null
// data is written as "nodata:", which keeps it distinct from data of length 0.
std::string Describe(const mailsvc_body* body)
{
    std::string out = "[";
    for (; body != nullptr; body = body->next) {
        out += "(" + std::to_string(body->type) + Text(body->text1) + Describe(body->attributes);
        out += body->data != nullptr ? "data:" : "nodata:";
        for (int32_t i = 0; body->data != nullptr && i < body->length; ++i)
            out += std::to_string(body->data[i]) + ",";
        out += Text(body->text2) + "len" + std::to_string(body->length) +
               "small" + std::to_string(body->smallValue) + Describe(body->mail) + ")";
    }
    return out + "]";
}

// Calls the body overload, which calls this one again for nested mails; a null mail ends the
// recursion. A field added to the structure has to be added here too, or a difference in it would
// go unnoticed.
std::string Describe(const mailsvc_mail* mail)
{
    if (mail == nullptr)
        return "nomail";
    const mailsvc_date& d = mail->date;
    return "{" + Describe(mail->addressList1) + Describe(mail->addressList2) +
           Describe(mail->addressList3) + Describe(mail->addressList4) + "date" +
           std::to_string(d.part1) + "/" + std::to_string(d.part2) + "/" + std::to_string(d.part3) +
           "/" + std::to_string(d.part4) + "/" + std::to_string(d.part5) + "/" +
           std::to_string(d.part6) + "/" + std::to_string(d.part7) + Text(mail->text1) +
           std::to_string(mail->shortValue) + Text(mail->text2) + Text(mail->text3) +
           Text(mail->text4) + Text(mail->text5) + Describe(mail->attributes) +
           Describe(mail->bodies) + "}";
}

// Releases a mail the runtime allocated, level by level, as cquarn.h tells callers to.
void ReleaseMail(mailsvc_mail* mail);

// Reads the next pointer before the entry is released, since the entry must not be touched
// afterwards. The texts go before the structure that holds their addresses.
void ReleaseAddresses(mailsvc_addr* address)
{
    while (address != nullptr) {
        mailsvc_addr* next = address->next;
        concord_core_free(address->text1);
        concord_core_free(address->text2);
        concord_core_free(address->text3);
        concord_core_free(address);
        address = next;
    }
}

void ReleaseAttributes(mailsvc_attr* attribute)
{
    while (attribute != nullptr) {
        mailsvc_attr* next = attribute->next;
        concord_core_free(attribute->name);
        concord_core_free(attribute->value);
        concord_core_free(attribute);
        attribute = next;
    }
}

// Releases what a part owns before the part itself, including a nested mail through ReleaseMail,
// so the depth of recursion follows the nesting of the mails.
void ReleaseBodies(mailsvc_body* body)
{
    while (body != nullptr) {
        mailsvc_body* next = body->next;
        concord_core_free(body->text1);
        ReleaseAttributes(body->attributes);
        concord_core_free(body->data);
        concord_core_free(body->text2);
        ReleaseMail(body->mail);
        concord_core_free(body);
        body = next;
    }
}

// Must be given only trees received from the runtime; the mails a test builds from local variables
// do not belong to this allocator. Null is accepted because most body parts contain no mail.
void ReleaseMail(mailsvc_mail* mail)
{
    if (mail == nullptr)
        return;
    for (mailsvc_addr* list : {mail->addressList1, mail->addressList2, mail->addressList3,
                               mail->addressList4})
        ReleaseAddresses(list);
    for (char* text : {mail->text1, mail->text2, mail->text3, mail->text4, mail->text5})
        concord_core_free(text);
    ReleaseAttributes(mail->attributes);
    ReleaseBodies(mail->bodies);
    concord_core_free(mail);
}

// Builds a mail that contains another mail, hands both to the service, fetches them back and
// compares their descriptions. Lists of two entries, null and empty texts, negative numbers and a
// zero data byte are all part of it.
TEST_F(EventSubscriptions, AMailTreeComesBackWholeFromTheService)
{
    // Arrays instead of literals, because the structures hold pointers to non-const characters.
    char ann[] = "Ann", annAddress[] = "ann@example.org", to[] = "To", bob[] = "Bob",
         cc[] = "Cc", subject[] = "Subject", empty[] = "", four[] = "four", header[] = "X-A",
         one[] = "1", second[] = "X-B", plain[] = "plain", charset[] = "charset",
         utf8[] = "utf-8", inner[] = "inner";
    uint8_t bytes[] = {0, 1, 255};
    uint8_t hi[] = {'h', 'i'};
    // Each chain is built from its last entry forwards, as an entry needs the address of the one
    // behind it.
    mailsvc_addr bobAddress{bob, nullptr, nullptr, nullptr};
    mailsvc_addr annEntry{ann, annAddress, to, &bobAddress};
    mailsvc_addr ccEntry{cc, nullptr, nullptr, nullptr};
    mailsvc_attr secondHeader{second, nullptr, nullptr};
    mailsvc_attr firstHeader{header, one, &secondHeader};
    mailsvc_attr bodyHeader{charset, utf8, nullptr};
    mailsvc_body innerBody{0, nullptr, nullptr, hi, nullptr, nullptr, 2, nullptr, 3};
    mailsvc_mail innerMail{};
    innerMail.text1 = inner;
    innerMail.bodies = &innerBody;
    mailsvc_body mailPart{2, nullptr, nullptr, nullptr, nullptr, &innerMail, 0, nullptr, -1};
    // First of two parts: plain data with an attribute, followed by the part that holds the inner
    // mail.
    mailsvc_body textPart{0, plain, &bodyHeader, bytes, nullptr, nullptr, 3, &mailPart, 5};
    mailsvc_mail mail{};
    mail.addressList1 = &annEntry;
    mail.addressList3 = &ccEntry;
    mail.date = {2026, 12, 15, 1, 2, 3, -60};
    mail.text1 = subject;
    mail.shortValue = -2;
    mail.text3 = empty;
    mail.text4 = four;
    mail.attributes = &firstHeader;
    mail.bodies = &textPart;
    // Described before the call, so that the comparison after sending also shows that the caller's
    // tree was left unchanged.
    const std::string sent = Describe(&mail);

    ASSERT_EQ(MAIL_putIncomingMail(handle, &mail, nullptr), 0);
    ASSERT_EQ(MAIL_putIncomingMail(handle, &innerMail, nullptr), 0);
    EXPECT_EQ(Describe(&mail), sent);
    // A value that the service would not report here, so the 1 expected below must have been
    // written by the call. It counts the mails left after this one was taken, not including it.
    int32_t waiting = 77;
    mailsvc_mail* fetched = nullptr;
    ASSERT_EQ(MAIL_getOutgoingMail(handle, &waiting, &fetched, nullptr), 0);
    EXPECT_EQ(Describe(fetched), sent);
    EXPECT_EQ(waiting, 1);
    ReleaseMail(fetched);
    fetched = nullptr;
    // The count is optional; passing null still fetches the second mail, which proves the order of
    // the queue.
    ASSERT_EQ(MAIL_getOutgoingMail(handle, nullptr, &fetched, nullptr), 0);
    EXPECT_EQ(Describe(fetched), Describe(&innerMail));
    ReleaseMail(fetched);
    fetched = nullptr;
    // An empty queue is not an error: the call answers 0 with no mail and sets the count to 0.
    ASSERT_EQ(MAIL_getOutgoingMail(handle, &waiting, &fetched, nullptr), 0);
    EXPECT_EQ(fetched, nullptr);
    EXPECT_EQ(waiting, 0);
}

// Sends reports, log lines and a loopback text, then looks into the simulated server's own state
// to see what arrived.
TEST_F(EventSubscriptions, TheMailServiceReceivesReportsLogLinesAndLoopBackTexts)
{
    EXPECT_EQ(MAIL_outgoingMailSendResult(handle, 3, -4, nullptr), 0);
    EXPECT_EQ(MAIL_putLogMsg(handle, "queue empty", nullptr), 0);
    // A null text has to reach the server as absent, not as an empty string; the recorded log
    // lines check this.
    EXPECT_EQ(MAIL_putLogMsg(handle, nullptr, nullptr), 0);
    EXPECT_EQ(MAIL_loopBackTest(handle, "ping", nullptr), 0);
    sim.State().With([](printsim::ServerData& data) {
        EXPECT_EQ(data.mail.sendResults, (std::vector<std::pair<int32_t, int32_t>>{{3, -4}}));
        EXPECT_EQ(data.mail.logMessages,
                  (std::vector<std::optional<std::string>>{"queue empty", std::nullopt}));
        EXPECT_EQ(data.mail.loopBackTexts, (std::vector<std::optional<std::string>>{"ping"}));
    });
    int32_t major = 0, minor = 0;
    MAIL_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(std::make_pair(major, minor), std::make_pair(1, 10));
    // Cleared so that the second query cannot pass on the numbers the first one left behind.
    major = minor = 0;
    MAIL_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(std::make_pair(major, minor), std::make_pair(1, 10));
}

// ---- Colour pool ---------------------------------------------------------------------------

struct PoolSeen
{
    std::optional<std::string> data;
    ConcordServerHandle* server;
    void* userData;
    ConcordCpoolEvent* copy; // the subscriber's duplicate
};

// Finds its inbox through the user data, so no static one is needed. The duplicate is made while
// the event is still valid, and the test that reads the inbox has to free it.
void OnPoolEvent(ConcordCpoolEvent* event, void* userData)
{
    auto* inbox = static_cast<Inbox<PoolSeen>*>(userData);
    ConcordCpoolEvent* copy = nullptr;
    EXPECT_EQ(trpc_blocking_CPOOL_duplicateConcordCpoolEvent(nullptr, &copy, event), 0);
    inbox->Add({TextOf(event->data), event->server, userData, copy});
}

// Sends a foreign code and three pool events, then checks the duplicates after the subscription
// has ended, which shows that they do not depend on it.
TEST_F(EventSubscriptions, PoolEventsReachTheSubscriberWithTheirTextAndUserData)
{
    // Declared before the subscription, so it outlives the callbacks that write to it.
    Inbox<PoolSeen> inbox;
    RunningSubscription pool(Server(), 6000, [&](ConcordNBTicket* ticket) {
        return CPOOL_getEvents(handle, OnPoolEvent, &inbox, ticket);
    });
    ASSERT_EQ(pool.started, 0);
    Send(6001, 0, Bytes("no\0", 3));
    Send(6000, 0, "abc");
    // The text ends at its first NUL, so this event and the one before it both arrive as "abc".
    // The empty event that follows gives a null text.
    Send(6000, 0, Bytes("abc\0zz", 6));
    Send(6000, 0, "");
    const std::vector<PoolSeen> got = inbox.WaitFor(3);
    EXPECT_EQ(pool.Cancel(), -103);
    ASSERT_EQ(got.size(), 3u);
    const std::optional<std::string> texts[] = {"abc", "abc", std::nullopt};
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].data, texts[i]);
        EXPECT_EQ(got[i].server, handle);
        EXPECT_EQ(got[i].userData, &inbox);
        ASSERT_NE(got[i].copy, nullptr);
        EXPECT_EQ(TextOf(got[i].copy->data), texts[i]);
        EXPECT_EQ(got[i].copy->server, handle);
        EXPECT_EQ(trpc_blocking_CPOOL_freeConcordCpoolEvent(nullptr, got[i].copy), 0);
    }
    // The copies shared the handle; releasing them left it whole.
    EXPECT_EQ(handle->self, handle);
    cpool_item* answer = nullptr;
    // A call on the same handle shows that it still works once the copies are freed. The service
    // answers with the number of the action, here 6, and returns no item as none was sent.
    EXPECT_EQ(cpool_action(handle, 6, nullptr, &answer, nullptr), 6);
    EXPECT_EQ(answer, nullptr);
}

// Without a source or without a place for the result the call answers -1, and the output pointer
// stays null. Freeing a null event is accepted with 0.
TEST_F(EventSubscriptions, DuplicatingAPoolEventNeedsASourceAndAPlace)
{
    ConcordCpoolEvent source{nullptr, handle};
    ConcordCpoolEvent* copy = nullptr;
    EXPECT_EQ(trpc_blocking_CPOOL_duplicateConcordCpoolEvent(nullptr, nullptr, &source), -1);
    EXPECT_EQ(trpc_blocking_CPOOL_duplicateConcordCpoolEvent(nullptr, &copy, nullptr), -1);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(trpc_blocking_CPOOL_freeConcordCpoolEvent(nullptr, nullptr), 0);
}

// Sends an item with two byte arrays of different lengths, 3 and 1, so that mixing up the arrays
// or their lengths would be noticed.
TEST_F(EventSubscriptions, APoolItemTravelsBothWays)
{
    uint8_t first[] = {1, 2, 3};
    uint8_t second[] = {250};
    cpool_item item{first, 3, second, 1, 42};
    cpool_item* answer = nullptr;
    // The result is the action's number and not a status, so 2 means success here.
    ASSERT_EQ(cpool_action(handle, 2, &item, &answer, nullptr), 2);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(answer->bytes1, answer->bytes1 + answer->length1),
              (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::vector<uint8_t>(answer->bytes2, answer->bytes2 + answer->length2),
              (std::vector<uint8_t>{250}));
    EXPECT_EQ(answer->number, 42);
    // The answer consists of three allocations that now belong to the test; the arrays are
    // released before the structure that points to them.
    concord_core_free(answer->bytes1);
    concord_core_free(answer->bytes2);
    concord_core_free(answer);

    int32_t major = 0, minor = 0;
    CPOOL_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(std::make_pair(major, minor), std::make_pair(1, 2));
    major = minor = 0;
    CPOOL_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(std::make_pair(major, minor), std::make_pair(1, 2));
}

} // namespace
