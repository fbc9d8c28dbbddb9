// cquarn's SETUP_PS and TILING clients against the simulated print server: one call followed
// through the entry, the ticket's thread, the retry stage and the blocking half; absent strings
// and arrays; a record passed by value on a ticket; sessions without a server.
#include "FakeClock.h"
#include "Gate.h"
#include "LayoutExchange.h"
#include "TicketResult.h"
#include "TraceLog.h"
#include "support/ResultCodes.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Set by the test's thread and read on the ticket's thread, hence atomic. Null means that a
// bridged call passes without waiting.
std::atomic<Gate*> g_tilingGate{nullptr};
// The selector address the bridge received. The test compares it with its own buffer's address and
// does not read through it.
std::atomic<const char*> g_bridgedSelector{nullptr};

void WaitAtTheGate()
{
    if (Gate* gate = g_tilingGate.load(); gate != nullptr)
        gate->Wait();
}

} // namespace

// Both hold the call on the ticket's thread until the test has changed its inputs.
extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_TILING_getAttributes(ConcordServerHandle* handle, const char* selector,
                                TilingAttributes** attributes, ConcordNBTicket* ticket)
{
    WaitAtTheGate();
    g_bridgedSelector = selector;
    // Goes on into the retry stage, so a held call still reaches the simulated server and its
    // request can be examined afterwards.
    return trpc_retry_trpc_blocking_TILING_getAttributes(handle, selector, attributes, ticket);
}

// The record arrives by value, so its flags, numbers and pointers were fixed before this function
// began to wait; what the pointers lead to is still shared.
extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_TILING_setAttributes(ConcordServerHandle* handle, const char* selector,
                                TilingAttributes attributes, ConcordNBTicket* ticket)
{
    WaitAtTheGate();
    return trpc_retry_trpc_blocking_TILING_setAttributes(handle, selector, attributes, ticket);
}

namespace {

// The rectangles are one block however many there are, so a single release covers them. Both
// members go before the record that holds their pointers.
void FreeAttributes(TilingAttributes* attributes)
{
    if (attributes == nullptr)
        return;
    concord_free(attributes->text);
    concord_free(attributes->rectangles);
    concord_free(attributes);
}

class SetupTiling : public testing::Test, protected LayoutExchange
{
protected:
    // A fatal failure here keeps the test body from running with a connection that was not made.
    void SetUp() override { ASSERT_EQ(connection.result, 0); }

    // The ticket's thread waits at a gate (through the operation's bridge) until `change` ran.
    void HoldOnTheTicket(const std::function<ConcordResult(ConcordNBTicket*)>& call,
                         const std::function<void()>& change)
    {
        // Both fields send the call through the bridge functions above, which is where the
        // ticket's thread can be held.
        handle->bridge = 1;
        handle->bridgeLookup = 1;
        // The gate lives on this stack frame. Its global pointer is therefore cleared only after
        // the ticket's result has been taken, when the bridge no longer uses it.
        Gate gate;
        g_tilingGate = &gate;
        ConcordNBTicket ticket{};
        ASSERT_EQ(call(&ticket), 0);
        EXPECT_EQ(ticket.serverHandle, handle) << "the spawned ticket names the handle";
        // Runs between the start of the call and the opening of the gate: earlier, the call would
        // be made with the changed inputs; later, the request could already be on its way.
        change();
        gate.Open();
        EXPECT_EQ(ResultOf(ticket), 0);
        g_tilingGate = nullptr;
        handle->bridge = 0;
        handle->bridgeLookup = 0;
    }
};

// Runs first in this program: the operation's fingerprint answer is not yet kept.
TEST_F(SetupTiling, AGetCallFollowedThroughTheEntryTheTicketTheRetriesAndTheReply)
{
    // The address of this local serves as a marker: a refused call must leave the output pointer
    // on it, neither null nor some other record.
    TilingAttributes untouched{};
    TilingAttributes* attributes = &untouched;

    // The entry's checks: nothing is called and the record pointer stays.
    struct Refusal
    {
        const char* name;
        // Damages one field of the handle or of its extension, so each refusal can be put down to
        // that field alone.
        std::function<void(ConcordServerHandle&, cshx&)> spoil;
        ConcordResult result;
        bool traced;
    };
    const Refusal refusals[] = {
        {"stale handle", [](ConcordServerHandle& h, cshx&) { h.self = nullptr; }, InvalidHandle, false},
        {"uninitialised copy flag", [](ConcordServerHandle&, cshx& x) { x.copyInputs = 7; }, InvalidHandle, true},
        {"negative transport", [](ConcordServerHandle& h, cshx&) { h.transport = -1; }, ConnectionFailed, false},
        {"connection closed", [](ConcordServerHandle&, cshx& x) { x.state = 3333; }, ConnectionFailed, false},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Handle and extension are saved by value and restored right after the call, so one case's
        // damage does not carry over into the next.
        const ConcordServerHandle saved = *handle;
        const cshx savedExtension = *Extension();
        r.spoil(*handle, *Extension());
        TraceLog trace;
        EXPECT_EQ(TILING_getAttributes(handle, "sel", &attributes, nullptr), r.result);
        *handle = saved;
        *Extension() = savedExtension;
        EXPECT_EQ(attributes, &untouched);
        const bool traced = trace.Text().find("ERROR: uninitialized field in cshx, when calling "
                                              "TILING_getAttributes\n") != std::string::npos;
        EXPECT_EQ(traced, r.traced);
    }
    // Kept out of the table because the table's functions need a handle to change.
    EXPECT_EQ(TILING_getAttributes(nullptr, "sel", &attributes, nullptr), InvalidHandle);
    EXPECT_EQ(Calls("TILING_getAttributes"), 0);

    // The fingerprint answer: without the server's list (-2) the call sends the second
    // fingerprint and the next call asks again; with it, "match" from then on.
    const int32_t fingerprints = Extension()->fingerprintCount;
    // A count of zero makes the first call find no list from the server. Restoring it lets the
    // second call ask again and keep the answer for the third.
    Extension()->fingerprintCount = 0;
    EXPECT_EQ(TILING_getAttributes(handle, "sel", &attributes, nullptr), 0);
    Extension()->fingerprintCount = fingerprints;
    EXPECT_EQ(TILING_getAttributes(handle, "sel", &attributes, nullptr), 0);
    EXPECT_EQ(TILING_getAttributes(handle, "sel", &attributes, nullptr), 0);
    // The three calls send in turn a 32-character fingerprint, "match" and "match". An answer kept
    // by an earlier test would change the first, which is why this test has to run before the
    // others.
    const std::vector<std::string> sentFingerprints = Fingerprints("TILING_getAttributes");
    ASSERT_EQ(sentFingerprints.size(), 3u);
    EXPECT_EQ(sentFingerprints[0].size(), 32u);
    EXPECT_EQ(sentFingerprints[1], "match");
    EXPECT_EQ(sentFingerprints[2], "match");
    EXPECT_STREQ(handle->lastCall, "TILING_getAttributes");
    EXPECT_EQ(attributes, nullptr) << "the server sent no record";

    // The copy of the inputs: the selector the ticket's thread sends is the runtime's own.
    Extension()->copyInputs = 1;
    // "original" and "changed!" both have eight characters, so the overwrite fits the nine bytes
    // of this array.
    char selector[] = "original";
    HoldOnTheTicket(
        [&](ConcordNBTicket* ticket) { return TILING_getAttributes(handle, selector, &attributes, ticket); },
        [&] { std::strcpy(selector, "changed!"); });
    Extension()->copyInputs = 0;
    // Two separate proofs of the copy: the bridge got another address than the caller's buffer,
    // and the request carries the text from before the overwrite.
    EXPECT_NE(g_bridgedSelector.load(), selector);
    SentRequest copied(LastSent("TILING_getAttributes"));
    char* sentSelector = nullptr;
    ASSERT_EQ(copied.Read("%O%08s", nullptr, nullptr, &sentSelector), 0);
    EXPECT_STREQ(sentSelector, "original");

    // The retry stage on the fake clock: -9 is tried again every 2 s while the connection
    // reconnects, until the handle's time-out has passed.
    {
        FakeClock clock;
        ConcordNBTicket reconnect{};
        // A ticket set here tells the retry stage that a reconnect is under way. It is local to
        // this block, so the pointer is taken back before the block ends.
        Extension()->reconnectTicket = &reconnect;
        // With a limit of 3 s the tries fall at 0, 2 and 4 s. After the second, 2 is still below 3
        // and another wait follows; after the third, 4 is past it. That gives three calls and two
        // sleeps of 2000 ms.
        handle->timeout = 3;
        sim.SetSwitch("TILING_getAttributes", ConnectionFailed);
        const int32_t before = Calls("TILING_getAttributes");
        EXPECT_EQ(TILING_getAttributes(handle, "sel", &attributes, nullptr), ConnectionFailed);
        // Removing the switch lets the operation answer normally again for the rest of the test.
        sim.SetSwitch("TILING_getAttributes", std::nullopt);
        Extension()->reconnectTicket = nullptr;
        handle->timeout = 0;
        EXPECT_EQ(Calls("TILING_getAttributes") - before, 3);
        EXPECT_EQ(clock.Slept(), (std::vector<int32_t>{2000, 2000}));
    }

    // The reply: the record, its rectangles and its text allocated for the caller.
    TileRectangle rectangles[] = {{1, 2, 3, 4, true}, {5, 6, 7, 8, false}};
    TilingAttributes kept{true, rectangles, 2, 30, 40, false, const_cast<char*>("tiles")};
    Answer("TILING_getAttributes", "%n%08*{", 0, &kept, g_TilingAttributes_fmt,
           g_TilingAttributes_offsets);
    ASSERT_EQ(TILING_getAttributes(handle, "sel", &attributes, nullptr), 0);
    ASSERT_NE(attributes, nullptr);
    EXPECT_TRUE(attributes->firstFlag);
    // Fatal on a mismatch, since the next lines index the second rectangle.
    ASSERT_EQ(attributes->rectangleCount, 2);
    EXPECT_EQ(attributes->rectangles[1].third, 7);
    EXPECT_FALSE(attributes->rectangles[1].flag);
    EXPECT_EQ(attributes->secondNumber, 40);
    EXPECT_STREQ(attributes->text, "tiles");
    FreeAttributes(attributes);
}

TEST_F(SetupTiling, NullStringsAndAnEmptyRectangleListTravelAbsent)
{
    TilingAttributes empty{false, nullptr, 0, 1, 2, true, nullptr};
    ASSERT_EQ(TILING_setAttributes(handle, nullptr, empty, nullptr), 0);
    SentRequest sent(LastSent("TILING_setAttributes"));
    TilingAttributes* record = nullptr;
    // Starts as a non-null text, so a null afterwards shows that the read wrote it. The same trick
    // is used for the session strings further down.
    char* selector = const_cast<char*>("unread");
    ASSERT_EQ(sent.Read("%8{%08s", &record, g_TilingAttributes_fmt, g_TilingAttributes_offsets,
                        &selector),
              0);
    EXPECT_EQ(selector, nullptr);
    EXPECT_EQ(record->rectangles, nullptr);
    EXPECT_EQ(record->rectangleCount, 0);
    EXPECT_EQ(record->text, nullptr);
    EXPECT_TRUE(record->secondFlag);

    // The same empty record now travels the other way, to check that the reply also turns an
    // absent array into a null pointer with count 0.
    Answer("TILING_getAttributes", "%n%08*{", 0, &empty, g_TilingAttributes_fmt,
           g_TilingAttributes_offsets);
    TilingAttributes* received = nullptr;
    ASSERT_EQ(TILING_getAttributes(handle, nullptr, &received, nullptr), 0);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->rectangles, nullptr);
    EXPECT_EQ(received->rectangleCount, 0);
    FreeAttributes(received);

    ConcordSessionHandle session{42, handle};
    ASSERT_EQ(SETUP_PS_set(&session, 3, nullptr, nullptr, nullptr), 0);
    SentRequest set(LastSent("SETUP_PS_set"));
    char* value = const_cast<char*>("unread");
    char* name = const_cast<char*>("unread");
    int32_t* selectorNumber = nullptr;
    int32_t* sessionId = nullptr;
    // The items come in reverse of the arguments: value, name, selector number, session. The %8n
    // items hand back pointers to the numbers, which is why they are dereferenced below.
    ASSERT_EQ(set.Read("%08s%08s%8n%8n", &value, &name, &selectorNumber, &sessionId), 0);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(*selectorNumber, 3);
    EXPECT_EQ(*sessionId, 42) << "the session's id travels last";

    char marker[] = "marker";
    // Points at a local text first, so the null after the call must have been stored by it.
    char* got = marker;
    ASSERT_EQ(SETUP_PS_get(&session, 4, "key", &got, nullptr), 0);
    EXPECT_EQ(got, nullptr) << "a reply without a string leaves null";
    SentRequest get(LastSent("SETUP_PS_get"));
    ASSERT_EQ(get.Read("%O%08s%8n%8n", nullptr, nullptr, &name, &selectorNumber, &sessionId), 0);
    EXPECT_STREQ(name, "key");
    EXPECT_EQ(*selectorNumber, 4);
    EXPECT_EQ(*sessionId, 42);

    Answer("SETUP_PS_get", "%n%08s", 0, "value");
    ASSERT_EQ(SETUP_PS_get(&session, 4, "key", &got, nullptr), 0);
    EXPECT_STREQ(got, "value");
    concord_free(got);
}

// The flags, numbers and count go out as they were at the call; the rectangles are read through
// the record's pointer when the request is marshalled.
TEST_F(SetupTiling, AttributesSetOnATicketTravelAsTheyWereAtTheCall)
{
    TileRectangle rectangles[] = {{1, 2, 3, 4, true}, {5, 6, 7, 8, false}};
    TilingAttributes attributes{true, rectangles, 2, 30, 40, false, const_cast<char*>("tiles")};
    HoldOnTheTicket(
        [&](ConcordNBTicket* ticket) { return TILING_setAttributes(handle, "sel", attributes, ticket); },
        [&] {
            // Only fields held in the record itself are changed. Sending count 1 instead of 2, or
            // -1 instead of 30, would show that the late values were used. The rectangles stay as
            // they are, since they are still read through the pointer.
            attributes.firstFlag = false;
            attributes.rectangleCount = 1;
            attributes.firstNumber = -1;
            attributes.secondFlag = true;
        });
    SentRequest sent(LastSent("TILING_setAttributes"));
    TilingAttributes* record = nullptr;
    char* selector = nullptr;
    ASSERT_EQ(sent.Read("%8{%08s", &record, g_TilingAttributes_fmt, g_TilingAttributes_offsets,
                        &selector),
              0);
    EXPECT_TRUE(record->firstFlag);
    ASSERT_EQ(record->rectangleCount, 2);
    EXPECT_EQ(record->rectangles[1].fourth, 8);
    EXPECT_EQ(record->firstNumber, 30);
    EXPECT_FALSE(record->secondFlag);
    EXPECT_STREQ(record->text, "tiles");
    EXPECT_STREQ(selector, "sel");
}

TEST_F(SetupTiling, ASessionWithoutAServerIsRefusedAndVersionsAreOneZero)
{
    ConcordSessionHandle serverless{42, nullptr};
    char marker[] = "marker";
    char* value = marker;
    // The cast gives both list elements the same pointer type, without which the list's type could
    // not be deduced.
    for (ConcordSessionHandle* session : {static_cast<ConcordSessionHandle*>(nullptr), &serverless}) {
        EXPECT_EQ(SETUP_PS_set(session, 1, "key", "value", nullptr), InvalidHandle);
        EXPECT_EQ(SETUP_PS_get(session, 1, "key", &value, nullptr), InvalidHandle);
    }
    // The output still points at the marker, so the refused gets did not clear it.
    EXPECT_EQ(value, marker);
    EXPECT_EQ(Calls("SETUP_PS_set") + Calls("SETUP_PS_get"), 0);

    using Version = void (*)(int32_t*, int32_t*, ConcordNBTicket*);
    using Query = void (*)(ConcordServerHandle*, int32_t*, int32_t*, ConcordNBTicket*);
    // Pairs the version call that takes no handle with the one that takes it, so both interfaces
    // run through the same checks.
    const std::pair<Version, Query> interfaces[] = {
        {SETUP_PS_client_api_version, SETUP_PS_query_api_version},
        {TILING_client_api_version, TILING_query_api_version},
    };
    for (const auto& [client, query] : interfaces) {
        int32_t major = -1;
        int32_t minor = -1;
        client(&major, &minor, nullptr);
        EXPECT_EQ(major, 1);
        EXPECT_EQ(minor, 0);
        // Set back to -1 so that the query has to write both values itself; otherwise the client's
        // 1 and 0 would still be standing.
        major = minor = -1;
        query(handle, &major, &minor, nullptr);
        EXPECT_EQ(major, 1);
        EXPECT_EQ(minor, 0);
    }
}

} // namespace
