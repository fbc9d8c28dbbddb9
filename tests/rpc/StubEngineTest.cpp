// The generated operation stub sets against the loopback server: every shape of operation,
// the handle checks, in-process and bridge paths, fingerprints, the retry stage and the
// pre-copy of inputs. This executable exports the runtime's string duplication, which can plant
// an extension record behind the texts it copies.
#include "ConnectedHandle.h"
#include "FakeClock.h"
#include "Gate.h"
#include "TicketResult.h"
#include "TraceLog.h"
#include "concordprobe_stubs.h"
#include "loopback/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <malloc.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <unistd.h>

namespace {

// Atomic because a call with a ticket runs on another thread. The counts grow for the life of the
// process, so tests compare them with a value taken just before the call.
std::atomic<int> g_inProcessCalls{0};
std::atomic<int> g_bridgeCalls{0};

// While set, each text the runtime duplicates carries this record behind it, laid out as the
// runtime lays out a handle's extension: its marker right behind the NUL, its address at the
// next multiple of 32.
std::atomic<cshx*> g_plantedExtension{nullptr};

char* CopyWithExtensionBehind(const char* text, cshx* extension)
{
    constexpr char Marker[4] = {'c', 's', 'h', 'x'};
    constexpr std::size_t Alignment = 32;
    const std::size_t length = std::strlen(text);
    // The gap between marker and slot is largest, a full 32 bytes, when the marker ends exactly on
    // a multiple of 32. Counting the whole Alignment makes the pointer fit in that case too.
    auto* block = static_cast<char*>(
        std::malloc(length + 1 + sizeof Marker + Alignment + sizeof extension));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, text, length + 1);
    std::memcpy(block + length + 1, Marker, sizeof Marker);
    const auto afterMarker = reinterpret_cast<uintptr_t>(block + length + 1 + sizeof Marker);
    // Rounds up to a multiple that lies strictly behind the marker, even if the marker already
    // ends on one.
    const uintptr_t slot = (afterMarker / Alignment + 1) * Alignment;
    // What is stored is the record's address, not the record, so the record must outlive every
    // read through the copy.
    std::memcpy(block + (slot - reinterpret_cast<uintptr_t>(block)), &extension, sizeof extension);
    return block;
}

} // namespace

extern "C" __attribute__((visibility("default"))) char* concord_core_strdup(const char* text)
{
    using Strdup = char* (*)(const char*);
    // RTLD_NEXT looks for the definition that follows this executable's in the search order. An
    // ordinary lookup by name could find this very function and recurse without end. The static
    // keeps the address after the first call.
    static const auto next = reinterpret_cast<Strdup>(dlsym(RTLD_NEXT, "concord_core_strdup"));
    // Read once, so that the test for null and the use below see the same pointer even if a test
    // clears it meanwhile.
    cshx* const planted = g_plantedExtension;
    // A null text goes on to the next definition even while a record is planted, because strlen
    // cannot take it.
    return text != nullptr && planted != nullptr ? CopyWithExtensionBehind(text, planted) : next(text);
}

// Found by name over the process: the test executable exports them.
extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_PROBE_echoInt(int32_t value, int32_t* doubled)
{
    // The factor tells the paths apart: for 5 this function gives 15, while the server's handler
    // would give 10.
    ++g_inProcessCalls;
    *doubled = value * 3;
    return 0;
}

extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_PROBE_renamed(int32_t value)
{
    // For 1 this gives 101, which cannot be mistaken for the 7 that the server answers under the
    // wire name.
    return value + 100;
}

extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_PROBE_echoInt(ConcordServerHandle*, int32_t, int32_t*, ConcordNBTicket*)
{
    // Leaves the output alone and answers -9, the result that makes the engine mark the handle's
    // bridge as failed.
    ++g_bridgeCalls;
    return -9;
}

// What the lenient operation's bridge function was handed: the text's address and contents.
struct BridgedText
{
    // The bridge function may run on a ticket's thread while the test reads on its own. The
    // address is only ever compared, not followed, since a copy made for the call need not outlive
    // it.
    std::mutex mutex;
    const char* address = nullptr; // guarded by mutex
    std::string text;              // guarded by mutex
};

BridgedText g_bridgedText;
BridgedText g_quietText;
// Holds the lenient operation's bridge function, when set, until the test opens it.
std::atomic<Gate*> g_lenientGate{nullptr};

extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_PROBE_lenientText(ConcordServerHandle*, const char* text, ConcordNBTicket*)
{
    // The wait comes before the text is read and before the lock is taken. A test can therefore
    // change its buffer while the call is held, and the call then sees either the change or an
    // earlier copy.
    if (Gate* gate = g_lenientGate.load(); gate != nullptr)
        gate->Wait();
    std::lock_guard<std::mutex> lock(g_bridgedText.mutex);
    g_bridgedText.address = text;
    g_bridgedText.text = text != nullptr ? text : "<null>";
    return 3;
}

extern "C" __attribute__((visibility("default"))) void
NEW_BRIDGE_PROBE_quietText(ConcordServerHandle*, const char* text, ConcordNBTicket*)
{
    // With no result to return, the recorded address and text are the only sign of what this
    // function was handed.
    std::lock_guard<std::mutex> lock(g_quietText.mutex);
    g_quietText.address = text;
    g_quietText.text = text != nullptr ? text : "<null>";
}

extern "C" __attribute__((visibility("default"))) uint8_t trpc_actual_PROBE_byteEcho(int32_t value)
{
    // The cast keeps the low byte, so 255 gives 0.
    return static_cast<uint8_t>(value + 1);
}

// The argument the in-process shutdown was last handed (-1 before any).
std::atomic<int32_t> g_shutdownArgument{-1};

extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_PROBE_shutdown(int32_t argument)
{
    g_shutdownArgument = argument;
    // An arbitrary result that shows the call ended up here, as the fixture's server has no
    // handler for this operation.
    return 17;
}

namespace {

// The constructor gives the server one handler per operation before any test body runs. A test may
// replace a handler by registering the same name again. An operation's result usually travels as
// the first value of the reply, and the handler's return value is the status of the call itself.
class StubEngine : public testing::Test
{
protected:
    StubEngine()
    {
        server.Handle("PROBE_echoInt", [](loopback::ServerCall& call) {
            int32_t value = 0;
            if (call.Read("%O%n", nullptr, nullptr, &value) != 0)
                return -10;
            const int32_t doubled = value * 2;
            call.Reply("%n%0n", 0, &doubled);
            return 0;
        });
        server.Handle("PROBE_echoText", [this](loopback::ServerCall& call) {
            char* text = nullptr;
            call.Read("%O%08s", nullptr, nullptr, &text);
            {
                // The lock ends with this block, before the wait at the gate, so the recorded
                // values can be read while the call is held.
                std::lock_guard<std::mutex> lock(m_seenMutex);
                m_seenText = text != nullptr ? text : "<null>";
                m_seenFingerprint = call.fingerprint;
            }
            if (m_textGate != nullptr)
                m_textGate->Wait();
            call.Reply("%n%0s", 0, text);
            return 0;
        });
        // Both operations look the same to the server. They differ only in what the client checks
        // before it sends.
        for (const char* operation : {"PROBE_sumBytes", "PROBE_sumCheckedBytes"}) {
            server.Handle(operation, [](loopback::ServerCall& call) {
                uint8_t* bytes = nullptr;
                int32_t arrayCount = 0;
                call.Read("%O%8n%0n@8i", nullptr, nullptr, nullptr, &bytes, 1, &arrayCount);
                int32_t sum = 0;
                for (int32_t i = 0; i < arrayCount; ++i)
                    sum += bytes[i];
                call.Reply("%n%0n", 0, &sum);
                return 0;
            });
        }
        server.Handle("PROBE_sessionEcho", [](loopback::ServerCall& call) {
            int32_t value = 0;
            int32_t sessionId = 0;
            call.Read("%O%n%n", nullptr, nullptr, &value, &sessionId);
            // The sum proves that both numbers arrived: value 5 in session 100 gives 105.
            const int32_t echoed = value + sessionId;
            call.Reply("%n%0n", 0, &echoed);
            return 0;
        });
        server.Handle("PROBE_openThing", [](loopback::ServerCall& call) {
            const int32_t thing = 41;
            call.Reply("%n%0n", 0, &thing);
            return 0;
        });
        server.Handle("PROBE_query_api_version", [](loopback::ServerCall& call) {
            const int32_t major = 1;
            const int32_t minor = 4;
            // There is no leading result here, and minor goes before major, while the stub's
            // parameters run major, minor. A stub that took the reply in parameter order would
            // return 4 and 1.
            call.Reply("%0n%0n", &minor, &major);
            return 0;
        });
    }

    std::string SeenText()
    {
        std::lock_guard<std::mutex> lock(m_seenMutex);
        return m_seenText;
    }
    std::string SeenFingerprint()
    {
        std::lock_guard<std::mutex> lock(m_seenMutex);
        return m_seenFingerprint;
    }

    loopback::LoopbackServer server;
    // Declared after the server because it needs the port, and so destroyed before it: the client
    // side goes away while the server still exists.
    ConnectedHandle connection{server.Port()};
    // An alias into the connection, not a copy. Tests write its fields directly, so they put back
    // the ones they spoil before they end.
    ConcordServerHandle& handle = connection.handle;
    Gate* m_textGate = nullptr; // set before a call, read by the handler

private:
    std::mutex m_seenMutex;
    std::string m_seenText;        // guarded by m_seenMutex
    std::string m_seenFingerprint; // guarded by m_seenMutex
};

TEST_F(StubEngine, BlockingCallsOfEveryShapeRoundTrip)
{
    ASSERT_TRUE(connection.IsConnected());
    int32_t doubled = 0;
    EXPECT_EQ(PROBE_echoInt(&handle, 21, &doubled, nullptr), 0);
    EXPECT_EQ(doubled, 42);
    EXPECT_STREQ(handle.lastCall, "PROBE_echoInt");

    char* echoed = nullptr;
    EXPECT_EQ(PROBE_echoText(&handle, "hello", &echoed, nullptr), 0);
    EXPECT_STREQ(echoed, "hello");
    // Texts that a stub returns are allocated for the caller, who releases them with concord_free.
    concord_free(echoed);

    const uint8_t bytes[] = {1, 2, 3, 4};
    int32_t sum = 0;
    EXPECT_EQ(PROBE_sumBytes(&handle, bytes, 4, &sum, nullptr), 0);
    EXPECT_EQ(sum, 10);

    // A session is an id together with its server handle. The stub reaches the connection through
    // that pointer and sends the id as one of the inputs.
    ConcordSessionHandle session{100, &handle};
    int32_t sessionEcho = 0;
    EXPECT_EQ(PROBE_sessionEcho(&session, 5, &sessionEcho, nullptr), 0);
    EXPECT_EQ(sessionEcho, 105);

    int32_t thing = 0;
    EXPECT_EQ(PROBE_openThing(&handle, "name", &thing, nullptr), 0);
    EXPECT_EQ(thing, 42) << "the hand-written half adds one to the physical call's answer";

    int32_t major = 0;
    int32_t minor = 0;
    PROBE_query_api_version(&handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 4);
}

// A duplicate's host is an exact copy with no extension behind it: the runtime reads nothing
// there. Here a record planted behind each copied text would refuse every call (its input-copy
// flag is uninitialised).
TEST_F(StubEngine, ADuplicatedHandleWorksForEveryCall)
{
    cshx planted{};
    planted.copyInputs = 2;
    ConcordServerHandle* copy = nullptr;
    // Planted only around the duplication, so that only texts copied there carry the record. It is
    // cleared before the ASSERT, because a failing ASSERT leaves the test and would let the global
    // point at a dead local.
    g_plantedExtension = &planted;
    const int32_t duplicated = concord_duplicateConcordServerHandle(&copy, &handle);
    g_plantedExtension = nullptr;
    ASSERT_EQ(duplicated, 0);
    int32_t doubled = 0;
    EXPECT_EQ(PROBE_echoInt(copy, 21, &doubled, nullptr), 0);
    EXPECT_EQ(doubled, 42);
    char* echoed = nullptr;
    ConcordNBTicket ticket{};
    ASSERT_EQ(PROBE_echoText(copy, "copied", &echoed, &ticket), 0);
    // The call runs on the ticket's thread and fills echoed there, so the output is read only
    // after the ticket has been destroyed.
    ASSERT_EQ(NB_destroy(&ticket), 0);
    EXPECT_STREQ(echoed, "copied");
    concord_free(echoed);
    ConcordSessionHandle session{100, copy};
    EXPECT_EQ(PROBE_sessionEcho(&session, 5, &doubled, nullptr), 0);
    EXPECT_EQ(doubled, 105);
    concord_freeConcordServerHandle(copy);
}

// A handle made elsewhere whose host is followed by a stray marker and a pointer where an
// extension record would sit: the runtime reads nothing behind its host.
TEST_F(StubEngine, AForeignHandleIsRefusedAndNothingBehindItsHostIsRead)
{
    cshx planted{};
    // The same layout as CopyWithExtensionBehind makes, built by hand. The text has its NUL at
    // offset 9 and the marker from offset 10. The array is 32 bytes long in a 32-aligned struct,
    // so slot falls on offset 32, just where a reader would look.
    struct alignas(32) HostBytes
    {
        char text[32] = "127.0.0.1\0cshx";
        cshx* slot = nullptr;
    } bytes;
    bytes.slot = &planted;
    char* exact = concord_core_strdup("127.0.0.1"); // no byte behind its NUL
    for (char* host : {bytes.text, exact}) {
        SCOPED_TRACE(host == exact ? "exact host" : "host with a stray marker");
        // The copy has a good transport and gets its own address in self, so neither of those can
        // cause the refusal. It lacks only an extension that the runtime knows, hence the null and
        // the -12.
        ConcordServerHandle foreign = handle;
        foreign.host = host;
        foreign.self = &foreign;
        EXPECT_EQ(concord_get_cshx(&foreign), nullptr);
        int32_t doubled = 0;
        EXPECT_EQ(PROBE_echoInt(&foreign, 21, &doubled, nullptr), -12);
        // The copy shares the fixture's transport. Refusing the disconnect is what keeps the real
        // connection usable, as checked below.
        EXPECT_EQ(INIT_disconnectFromServer(&foreign, nullptr), -12);
    }
    concord_core_free(exact);
    EXPECT_EQ(server.CallCount("PROBE_echoInt"), 0);
    EXPECT_TRUE(connection.IsConnected());
}

// A reply without a payload used to read as success with the outputs unwritten.
TEST_F(StubEngine, AReplyWithoutAWholePayloadIsNoSuccess)
{
    struct Case
    {
        const char* what;
        int32_t status;
        std::string payload; // raw reply payload; empty: none
        ConcordResult expected;
    };
    // A status of 0 without a complete payload becomes -10, while a nonzero status such as 7 is
    // passed on as it is. The explicit length in the last row is needed: built from the literal
    // alone, the string would end at the first NUL and be empty, which here means no payload.
    const Case cases[] = {
        {"no payload", 0, "", -10},
        {"a positive status without payload", 7, "", 7},
        {"a short payload", 0, std::string("\0\0", 2), -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the fixture's handler for each row. It refers to the row itself, which is fine
        // because the blocking call below ends within the same pass.
        server.Handle("PROBE_echoInt", [&c](loopback::ServerCall& call) {
            if (!c.payload.empty())
                call.ReplyRaw(c.payload.data(), c.payload.size());
            return c.status;
        });
        int32_t doubled = -1;
        EXPECT_EQ(PROBE_echoInt(&handle, 21, &doubled, nullptr), c.expected);
        EXPECT_EQ(doubled, -1);
    }
}

TEST_F(StubEngine, RecordsAndCallersBuffersFromTheReply)
{
    server.Handle("PROBE_getAttributes", [](loopback::ServerCall& call) {
        int32_t entries = 0;
        call.Read("%O%n", nullptr, nullptr, &entries);
        ConcordAttributes list{};
        for (int32_t i = 0; i < entries; ++i)
            concord_update_attribute(&list, std::to_string(i).c_str(), "value", 1);
        call.Reply("%n%0*{", 0, &list, g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
        // The list was made by this handler, so it releases the parts one by one, and only after
        // Reply has used them. The record itself is a local and is not freed.
        for (int32_t i = 0; i < list.count; ++i) {
            concord_free(list.names[i]);
            concord_free(list.values[i]);
        }
        concord_free(list.names);
        concord_free(list.values);
        concord_free(list.flags);
        concord_free(list.subAttributes);
        return 0;
    });
    ConcordAttributes* list = nullptr;
    ASSERT_EQ(PROBE_getAttributes(&handle, 3, &list, nullptr), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 3);
    // Each entry is named after its index, so the last name shows that the order survived. On the
    // client the whole record is allocated, and one call to freeConcordAttributes releases it.
    EXPECT_STREQ(list->names[2], "2");
    freeConcordAttributes(list);

}

// A caller's string buffer is filled only within its bound, fixed ("[16]") or given as an
// argument ("[*]"); a longer reply fails the call and leaves every byte of the buffer.
TEST_F(StubEngine, ACallersStringBufferIsFilledOnlyWithinItsBound)
{
    // Shared with both handlers by reference. It changes only between blocking calls, so no
    // handler reads it during the assignment.
    std::string reply;
    for (const char* operation : {"PROBE_fillName", "PROBE_fillSizedName"}) {
        server.Handle(operation, [&reply](loopback::ServerCall& call) {
            call.Reply("%n%0s", 0, reply.c_str());
            return 0;
        });
    }
    struct Case
    {
        bool sized;       // PROBE_fillSizedName with a bound of 8
        const char* text;
        ConcordResult result;
    };
    // The bound includes the NUL. Fifteen characters need 16 bytes and just fit in 16, sixteen
    // need 17 and fail. With a bound of 8, seven characters fit and eight do not.
    const Case cases[] = {
        {false, "short", 0},
        {false, "fifteen bytes..", 0},
        {false, "sixteen bytes...", -10},
        {true, "seven..", 0},
        {true, "eight...", -10},
        {true, "a name longer than the whole buffer", -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reply = c.text;
        // Larger than both bounds, so that a write just past a bound lands on an 'x' that is
        // checked below and not outside the array.
        char buffer[40];
        std::memset(buffer, 'x', sizeof buffer);
        const ConcordResult result = c.sized ? PROBE_fillSizedName(&handle, buffer, 8, nullptr)
                                             : PROBE_fillName(&handle, buffer, nullptr);
        EXPECT_EQ(result, c.result);
        if (c.result == 0) {
            EXPECT_STREQ(buffer, c.text);
        }
        // After a success the bytes behind the NUL must be untouched: "short" takes 6 bytes, so
        // the check starts at 6. After a failure it starts at 0 and covers the whole buffer.
        const std::size_t untouchedFrom = c.result == 0 ? std::strlen(c.text) + 1 : 0;
        EXPECT_EQ(std::string(buffer + untouchedFrom, sizeof buffer - untouchedFrom),
                  std::string(sizeof buffer - untouchedFrom, 'x'));
    }
}

TEST_F(StubEngine, ACallersArrayOfFixedRowsHoldsAsManyRowsAsItsCountSaid)
{
    std::atomic<int32_t> rowsSent{0};
    server.Handle("PROBE_fillNames", [&rowsSent](loopback::ServerCall& call) {
        ProbeName rows[4] = {"first", "second", "third", "fourth"};
        call.Reply("%n%O%0n@i", 0, nullptr, rows, 2, rowsSent.load(), 8);
        return 0;
    });
    struct Case
    {
        int32_t rows;
        ConcordResult result;
        int32_t count;
        const char* secondRow;
    };
    // The count goes in as the capacity, 3, and comes out as the number of rows received. Two rows
    // leave the third as it was. Four do not fit, so the call gives -10 and changes neither the
    // rows nor the count.
    const Case cases[] = {{2, 0, 2, "second"}, {3, 0, 3, "second"}, {4, -10, 3, "kept"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        rowsSent = c.rows;
        ProbeName names[3] = {"kept", "kept", "kept"};
        int32_t count = 3;
        EXPECT_EQ(PROBE_fillNames(&handle, names, &count, nullptr), c.result);
        EXPECT_EQ(count, c.count);
        EXPECT_STREQ(names[1], c.secondRow);
        EXPECT_STREQ(names[2], c.rows == 3 ? "third" : "kept");
    }
}

TEST_F(StubEngine, ANonBlockingCallReturnsZeroAndLeavesItsResultOnTheTicket)
{
    int32_t doubled = 0;
    ConcordNBTicket ticket{};
    // This 0 only says that the call was started. The operation's own result has to be fetched
    // from the ticket.
    ASSERT_EQ(PROBE_echoInt(&handle, 4, &doubled, &ticket), 0);
    EXPECT_EQ(ticket.serverHandle, &handle);
    // Waits for the call to finish; before that neither the result nor doubled may be relied on.
    ASSERT_EQ(NB_block(&ticket), 0);
    int32_t result = -1;
    ASSERT_EQ(NB_checkTicket(&ticket, nullptr, nullptr, &result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(doubled, 8);
    EXPECT_EQ(NB_destroy(&ticket), 0);
    EXPECT_EQ(ticket.serverHandle, nullptr);
}

TEST_F(StubEngine, AStaleSelfGivesInvalidHandleAndLeavesTheLastCall)
{
    handle.lastCall = "before";
    // A handle is valid only if self holds its own address. That check comes before lastCall is
    // written, so the old name survives a refusal. A null handle and a session without a server
    // handle get the same -12.
    handle.self = nullptr;
    int32_t doubled = 0;
    EXPECT_EQ(PROBE_echoInt(&handle, 1, &doubled, nullptr), -12);
    EXPECT_STREQ(handle.lastCall, "before");
    EXPECT_EQ(PROBE_echoInt(nullptr, 1, &doubled, nullptr), -12);
    ConcordSessionHandle orphan{1, nullptr};
    EXPECT_EQ(PROBE_sessionEcho(&orphan, 1, &doubled, nullptr), -12);
    handle.self = &handle;
}

TEST_F(StubEngine, ADisconnectedRecordIsAnInvalidHandleForEveryOperation)
{
    // What a disconnect leaves: all words zero but the transport.
    ConcordServerHandle disconnected{};
    // Because self is null here, the answer is -12 and not the -9 that a closed transport gives on
    // a handle with a good self. The retry stage, called directly, makes the same check.
    disconnected.transport = CONCORD_CORE_TRANSPORT_CLOSED;
    int32_t value = 0;
    char* text = nullptr;
    EXPECT_EQ(PROBE_echoInt(&disconnected, 1, &value, nullptr), -12);
    EXPECT_EQ(PROBE_echoText(&disconnected, "x", &text, nullptr), -12);
    EXPECT_EQ(PROBE_openThing(&disconnected, "x", &value, nullptr), -12);
    EXPECT_EQ(trpc_retry_trpc_blocking_PROBE_echoInt(&disconnected, 1, &value, nullptr), -12);
}

TEST_F(StubEngine, AnUninitialisedCopyFlagIsTracedAndRefused)
{
    TraceLog trace;
    // Neither 0 nor 1, so the engine treats the flag as uninitialised. This operation then writes
    // the trace and refuses before it sends anything.
    connection.extension->copyInputs = 2;
    int32_t doubled = 0;
    EXPECT_EQ(PROBE_echoInt(&handle, 1, &doubled, nullptr), -12);
    EXPECT_EQ(trace.Text(), "ERROR: uninitialized field in cshx, when calling PROBE_echoInt\n");
    EXPECT_EQ(server.CallCount("PROBE_echoInt"), 0);
    connection.extension->copyInputs = 0;
}

TEST_F(StubEngine, AClosedHandleFailsAtTheEntryEvenWithATicket)
{
    const int32_t transport = handle.transport;
    // The handle itself stays valid, so the name is recorded in lastCall before the closed
    // transport gives -9. The caller learns this from the entry's return value, and the ticket
    // stays unused.
    handle.transport = CONCORD_CORE_TRANSPORT_CLOSED;
    int32_t doubled = 0;
    ConcordNBTicket ticket{};
    EXPECT_EQ(PROBE_echoInt(&handle, 1, &doubled, &ticket), -9);
    EXPECT_EQ(ticket.core, 0) << "nothing was spawned";
    EXPECT_STREQ(handle.lastCall, "PROBE_echoInt");
    handle.transport = transport;
    // With the transport open again, the extension's state alone leads to the same -9.
    connection.extension->state = 3333;
    EXPECT_EQ(PROBE_echoInt(&handle, 1, &doubled, nullptr), -9);
    connection.extension->state = 0;
    EXPECT_EQ(server.CallCount("PROBE_echoInt"), 0);
}

TEST_F(StubEngine, BridgeModeNeedsABridgeFunction)
{
    int32_t doubled = 0;
    handle.bridge = 1;
    // A bridge function for this operation exists, but it is not looked for while bridgeLookup is
    // 0.
    EXPECT_EQ(PROBE_echoInt(&handle, 1, &doubled, nullptr), -100) << "bridgeLookup is off";
    handle.bridgeLookup = 1;
    char* echoed = nullptr;
    EXPECT_EQ(PROBE_echoText(&handle, "x", &echoed, nullptr), -100) << "no NEW_BRIDGE_ function";
    const int before = g_bridgeCalls;
    EXPECT_EQ(PROBE_echoInt(&handle, 1, &doubled, nullptr), -9);
    EXPECT_EQ(g_bridgeCalls, before + 1);
    EXPECT_EQ(handle.bridge, -1) << "a bridged -9 marks the bridge failed";
    // From now on bridge is -1, so the call fails with -9 without reaching the function, as the
    // unchanged count shows. Tests must set bridge back to 0 to use the connection again.
    EXPECT_EQ(PROBE_echoInt(&handle, 1, &doubled, nullptr), -9);
    EXPECT_EQ(g_bridgeCalls, before + 1);
    handle.bridge = 0;
    handle.bridgeLookup = 0;
    EXPECT_EQ(server.CallCount("PROBE_echoInt"), 0);
}

TEST_F(StubEngine, InProcessCallsGoToTheActualFunction)
{
    handle.lpc = 1;
    int32_t tripled = 0;
    const int before = g_inProcessCalls;
    EXPECT_EQ(PROBE_echoInt(&handle, 5, &tripled, nullptr), 0);
    EXPECT_EQ(tripled, 15);
    EXPECT_EQ(g_inProcessCalls, before + 1);
    char* echoed = nullptr;
    // No trpc_actual_ function exists for this operation. The call answers -100 and does not fall
    // back to the server.
    EXPECT_EQ(PROBE_echoText(&handle, "x", &echoed, nullptr), -100);
    handle.lpc = 0;
    EXPECT_EQ(server.CallCount("PROBE_echoInt"), 0);
}

TEST_F(StubEngine, AnInProcessCallMayTakeTheConstantZero)
{
    handle.lpc = 1;
    // Set to -1 before each call, so the 0 checked afterwards must have been passed by that call.
    // The stub itself takes no such argument; the constant is supplied on the way.
    g_shutdownArgument = -1;
    EXPECT_EQ(PROBE_shutdown(&handle, nullptr), 17);
    EXPECT_EQ(g_shutdownArgument, 0);
    g_shutdownArgument = -1;
    EXPECT_EQ(trpc_blocking_PROBE_shutdown(&handle, nullptr), 17) << "the blocking half alike";
    EXPECT_EQ(g_shutdownArgument, 0);
    handle.lpc = 0;
    EXPECT_EQ(server.CallCount("PROBE_shutdown"), 0);
}

// The checks of a child process: each failure is written to the error output, which the parent
// shows, and makes the exit status 1.
class ChildChecks
{
public:
    void Expect(bool holds, const char* what)
    {
        if (holds)
            return;
        std::fprintf(stderr, "failed: %s\n", what);
        m_failed = true;
    }
    int Status() const { return m_failed ? 1 : 0; }

private:
    bool m_failed = false;
};

using StubEngineDeathTest = StubEngine;

// An operation's fingerprint answer lasts for the process, so the checks run in a child
// process, which no earlier run of the test has reached, however often the program runs it.
TEST_F(StubEngineDeathTest, FingerprintsDecideOncePerProcess)
{
    // In this style the child runs the test program afresh up to this test, so it has its own
    // fixture with a running server. A bare fork would copy only the calling thread and leave the
    // server's threads behind.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto decideOnce = [this] {
        ChildChecks checks;
        // No table yet: the lookup answers "not known", the call sends the second fingerprint
        // and the next call asks again.
        char* echoed = nullptr;
        checks.Expect(PROBE_echoText(&handle, "a", &echoed, nullptr) == 0,
                      "a call before the table is answered");
        concord_free(echoed);
        // The handler noted this while it answered the call above, so the value belongs to the
        // last call made.
        checks.Expect(SeenFingerprint() == "10112233445566778899aabbccddeeff",
                      "before the table the call sends the second fingerprint");

        // The second value equals the one the client has just sent. The server now has a pair to
        // list for this operation.
        server.SetFingerprints("PROBE_echoText", "1f1e2d3c4b5a69788796a5b4c3d2e1f0",
                               "10112233445566778899aabbccddeeff");
        char* reply = nullptr;
        // Asks for the table with a raw call. The result is the number of operations listed, and
        // the reply text belongs to the caller, who frees it once the table has been filled from
        // it.
        checks.Expect(trpc_call(handle.transport, "trpc_get_fingerprints", nullptr, 0, 0, &reply,
                                handle.protocolLevel, 0, 0, 64, 0, 0, nullptr, nullptr,
                                "phrase") == 1,
                      "the server lists one operation");
        checks.Expect(trpc_client_add_fingerprints(&handle, reply) == 1,
                      "the table takes the one operation");
        concord_free(reply);
        checks.Expect(PROBE_echoText(&handle, "b", &echoed, nullptr) == 0,
                      "a call with the table is answered");
        concord_free(echoed);
        checks.Expect(SeenFingerprint() == "match", "with the table the call sends \"match\"");

        // The table lacks PROBE_incompatible: -99 now and for the rest of the process.
        checks.Expect(PROBE_incompatible(&handle, 1, nullptr) == -99,
                      "an operation the table lacks is incompatible");
        // Offered too late: the answer was settled by the call above, so even a matching entry no
        // longer changes it.
        server.SetFingerprints("PROBE_incompatible", "8f1e2d3c4b5a69788796a5b4c3d2e1f0",
                               "80112233445566778899aabbccddeeff");
        checks.Expect(PROBE_incompatible(&handle, 1, nullptr) == -99,
                      "it stays incompatible once the server offers it");
        checks.Expect(server.CallCount("PROBE_incompatible") == 0,
                      "an incompatible operation is never sent");
        return checks.Status();
    };
    // The lambda runs only in the child. _exit ends it at once without running destructors or exit
    // handlers, and the empty pattern accepts whatever the child wrote to its error output.
    EXPECT_EXIT(_exit(decideOnce()), testing::ExitedWithCode(0), "");
}

TEST_F(StubEngine, RetryWhileReconnectingEndsWithCanceled)
{
    FakeClock clock;
    ConcordNBTicket reconnect{};
    // A state of 3333 together with a reconnect ticket makes the retry stage sleep and try again
    // instead of giving up.
    connection.extension->reconnectTicket = &reconnect;
    connection.extension->state = 3333;

    ConcordNBTicket ticket{};
    Gate idle;
    auto wait = [](void* gate) -> int32_t {
        static_cast<Gate*>(gate)->Wait();
        return 0;
    };
    // The retry stage is called directly, so the test supplies a running ticket itself. The gate
    // keeps its function busy, which leaves the ticket in use until it is cancelled.
    ASSERT_EQ(NB_spawn(wait, &idle, &ticket), 0);
    // Cancels from within the third sleep. The loop notices this before another sleep, so the
    // count stays at 3 and the result is -103.
    clock.afterSleep = [&ticket](int number) {
        if (number == 3)
            nb_cancel(&ticket);
    };
    int32_t doubled = 0;
    EXPECT_EQ(trpc_retry_trpc_blocking_PROBE_echoInt(&handle, 1, &doubled, &ticket), -103);
    EXPECT_EQ(clock.Sleeps(), 3);
    // The spawned function is still waiting at the gate and has to be let go before its ticket is
    // destroyed.
    idle.Open();
    EXPECT_EQ(NB_destroy(&ticket), 0);

    // With a time-out the retries stop once it has passed.
    handle.timeout = 5;
    EXPECT_EQ(trpc_retry_trpc_blocking_PROBE_echoInt(&handle, 1, &doubled, nullptr), -9);
    EXPECT_EQ(clock.Sleeps(), 6);
    handle.timeout = 0;
    connection.extension->state = 0;
    connection.extension->reconnectTicket = nullptr;
}

// The handle's time-outs are read by every call (its retry stage and what it sends) while
// another thread may set them; under the thread sanitizer a plain field here is a race.
TEST_F(StubEngine, TheTimeOutsMayChangeWhileCallsRun)
{
    ASSERT_TRUE(connection.IsConnected());
    constexpr int Calls = 200;
    std::atomic<int> answered{0};
    std::thread caller([&] {
        for (int i = 0; i < Calls; ++i) {
            int32_t doubled = 0;
            // Comparing with 2 * i also catches a reply that was paired with the wrong call.
            // Successes are counted here and checked after the join.
            if (PROBE_echoInt(&handle, i, &doubled, nullptr) == 0 && doubled == 2 * i)
                ++answered;
        }
    });
    for (int i = 0; i < Calls; ++i) {
        // The values alternate between 30 and 31, and below between 8 and 9, so that every pass
        // really changes the field and not just rewrites it.
        EXPECT_EQ(INIT_setTimeout(&handle, 30 + i % 2, nullptr), 0);
        EXPECT_EQ(INIT_setIdleTimeout(&handle, 8 + i % 2, nullptr), 0);
    }
    caller.join();
    EXPECT_EQ(answered, Calls);
    EXPECT_EQ(INIT_setTimeout(&handle, 0, nullptr), 0);
    EXPECT_EQ(INIT_setIdleTimeout(&handle, 8, nullptr), 0);
}

TEST_F(StubEngine, ANegativeCountIsRefusedBeforeSending)
{
    const uint8_t bytes[] = {1};
    int32_t sum = 7;
    // The client itself refuses with -1. The output keeps its 7 and the server sees no call.
    EXPECT_EQ(PROBE_sumBytes(&handle, bytes, -1, &sum, nullptr), -1);
    EXPECT_EQ(sum, 7);
    EXPECT_EQ(server.CallCount("PROBE_sumBytes"), 0);
}

// Without the entry's check a negative count is found on the ticket's thread: the caller's
// ticket runs and carries the refusal. With it the entry answers at once, copies nothing and
// starts no ticket.
TEST_F(StubEngine, AnEntryCountCheckRefusesANegativeCountBeforeAnyTicketRuns)
{
    // With copying on, the entry would have to copy as many bytes as the count says, which is what
    // makes a negative count matter this early.
    connection.extension->copyInputs = 1;
    const uint8_t bytes[] = {1, 2};
    int32_t sum = 7;
    ConcordNBTicket unchecked{};
    // The entry returns 0 because the call was started, and the -1 appears only as the ticket's
    // result.
    EXPECT_EQ(PROBE_sumBytes(&handle, bytes, -1, &sum, &unchecked), 0);
    EXPECT_EQ(ResultOf(unchecked), -1);

    ConcordNBTicket checked{};
    EXPECT_EQ(PROBE_sumCheckedBytes(&handle, bytes, -1, &sum, &checked), -1);
    EXPECT_EQ(checked.serverHandle, nullptr) << "the ticket was never started";
    EXPECT_EQ(PROBE_sumCheckedBytes(&handle, bytes, -1, &sum, nullptr), -1);
    EXPECT_EQ(sum, 7);
    EXPECT_EQ(server.CallCount("PROBE_sumBytes") + server.CallCount("PROBE_sumCheckedBytes"), 0);

    // A valid count passes the same check, and the bytes 1 and 2 add up to 3.
    EXPECT_EQ(PROBE_sumCheckedBytes(&handle, bytes, 2, &sum, nullptr), 0);
    EXPECT_EQ(sum, 3);
    connection.extension->copyInputs = 0;
}

TEST_F(StubEngine, AMalformedReplyGivesAProtocolErrorAndKeepsTheOutputs)
{
    server.Handle("PROBE_echoInt", [](loopback::ServerCall& call) {
        // The four zero bytes could pass for a result of 0, but the two bytes behind them are not
        // a whole output. The call must fail as a unit and not report success with doubled half
        // read.
        const uint8_t garbage[] = {0, 0, 0, 0, 9, 9};
        call.ReplyRaw(garbage, sizeof garbage);
        return 0;
    });
    int32_t doubled = 5;
    EXPECT_EQ(PROBE_echoInt(&handle, 1, &doubled, nullptr), -10);
    EXPECT_EQ(doubled, 5);
}

// The body's bridge function reads the text only after the caller has changed it: it sees the
// original only through the entry's copy.
TEST_F(StubEngine, CopiedInputsAreTakenBeforeTheEntryReturns)
{
    connection.extension->copyInputs = 1;
    handle.bridge = 1;
    handle.bridgeLookup = 1;
    Gate gate;
    // Must be set before the call, and cleared only after the ticket is destroyed, since the
    // bridge function uses the gate from the ticket's thread and the gate is a local of this test.
    g_lenientGate = &gate;
    char text[16] = "original";
    ConcordNBTicket ticket{};
    ASSERT_EQ(PROBE_lenientText(&handle, text, &ticket), 0);
    // The entry has returned and the function is still held at the gate, so this write surely
    // comes before the text is read.
    std::strcpy(text, "changed");
    gate.Open();
    ASSERT_EQ(NB_destroy(&ticket), 0);
    g_lenientGate = nullptr;
    handle.bridge = 0;
    handle.bridgeLookup = 0;
    connection.extension->copyInputs = 0;
    std::lock_guard<std::mutex> lock(g_bridgedText.mutex);
    EXPECT_EQ(g_bridgedText.text, "original");
}

TEST_F(StubEngine, ANoResultCallCopiesItsInputsWhenTheCopyFlagIsUninitialised)
{
    TraceLog trace;
    connection.extension->copyInputs = 2;
    handle.bridge = 1;
    handle.bridgeLookup = 1;
    char text[16] = "original";
    // An operation without a result has no way to report -12. It traces the flag and goes on, and
    // it copies the inputs as if the flag were 1; the different address below shows the copy.
    PROBE_quietText(&handle, text, nullptr);
    handle.bridge = 0;
    handle.bridgeLookup = 0;
    connection.extension->copyInputs = 0;
    EXPECT_EQ(trace.Text(), "ERROR: uninitialized field in cshx, when calling PROBE_quietText\n");
    std::lock_guard<std::mutex> lock(g_quietText.mutex);
    EXPECT_NE(g_quietText.address, text);
    EXPECT_EQ(g_quietText.text, "original");
}

TEST_F(StubEngine, AClientOperationWithCallerArgumentsGetsTheCallersOwnPointers)
{
    connection.extension->copyInputs = 1;
    const char text[] = "mine";
    const char* seen = nullptr;
    ConcordNBTicket ticket{};
    ASSERT_EQ(PROBE_clientText(&handle, text, &seen, &ticket), 0);
    ASSERT_EQ(NB_destroy(&ticket), 0);
    connection.extension->copyInputs = 0;
    // The same address although copyInputs is 1: nothing was copied for this operation. Its
    // arguments must therefore stay valid until the ticket is done.
    EXPECT_EQ(seen, text);
}

// A spawn refused on a ticket still in use frees the inputs the entry copied. Refused many
// times over on this thread, it leaves the heap this thread allocates from (the main arena, the
// one mallinfo2 reports) as it was: a kept copy would add a block each time. Under a sanitizer
// the heap is the sanitizer's own, which mallinfo2 does not see; its leak check judges there.
TEST_F(StubEngine, ARefusedSpawnReleasesTheCopiedInputs)
{
    constexpr int Refusals = 2000;
    connection.extension->copyInputs = 1;
    ConcordNBTicket ticket{};
    int32_t doubled = 0;
    ASSERT_EQ(PROBE_echoInt(&handle, 1, &doubled, &ticket), 0);
    // The first call has finished, but its ticket is not yet destroyed and so still counts as in
    // use. That is what makes every later spawn on it answer -61.
    ASSERT_EQ(NB_block(&ticket), 0);
    char* echoed = nullptr;
    // One refusal before the measurement, so that memory allocated once on this path is not
    // counted as lost.
    EXPECT_EQ(PROBE_echoText(&handle, "copied", &echoed, &ticket), -61);
    const auto heldBefore = static_cast<long long>(mallinfo2().uordblks);
    // Stops at the first failure, so that a broken refusal is reported once and not thousands of
    // times.
    for (int i = 0; i < Refusals && !HasFailure(); ++i)
        EXPECT_EQ(PROBE_echoText(&handle, "copied", &echoed, &ticket), -61);
    const auto heldAfter = static_cast<long long>(mallinfo2().uordblks);
    EXPECT_EQ(NB_destroy(&ticket), 0);
    connection.extension->copyInputs = 0;
    EXPECT_EQ(echoed, nullptr);
    // A kept copy costs at least one byte per refusal, which would make 2000 or more. The limit
    // catches that and still allows for a small, constant difference.
    EXPECT_LT(heldAfter - heldBefore, Refusals) << "bytes still held after the refusals";
}

TEST_F(StubEngine, AWireNameTravelsApartFromTheSymbolName)
{
    server.Handle("PROBE_SERVICE_renamed", [](loopback::ServerCall& call) {
        call.Reply("%n", 7);
        return 0;
    });
    EXPECT_EQ(PROBE_renamed(&handle, 1, nullptr), 7);
    // lastCall holds the wire name, the same one the server counts.
    EXPECT_STREQ(handle.lastCall, "PROBE_SERVICE_renamed");
    EXPECT_EQ(server.CallCount("PROBE_SERVICE_renamed"), 1);

    handle.lpc = 1;
    EXPECT_EQ(PROBE_renamed(&handle, 1, nullptr), 101) << "looked up by the symbol name";
    handle.lpc = 0;

    TraceLog trace;
    connection.extension->copyInputs = 2;
    EXPECT_EQ(PROBE_renamed(&handle, 1, nullptr), -12);
    // The trace uses the symbol name, unlike lastCall.
    EXPECT_EQ(trace.Text(), "ERROR: uninitialized field in cshx, when calling PROBE_renamed\n");
    connection.extension->copyInputs = 0;
    EXPECT_EQ(server.CallCount("PROBE_renamed"), 0);
}

// The bridge function runs on the ticket's thread with the values the body unpacked: a copy
// shows as text at an address of its own.
TEST_F(StubEngine, ALenientCopyFlagIsTracedAndTheCallGoesOnWithCopies)
{
    TraceLog trace;
    connection.extension->copyInputs = 2;
    handle.bridge = 1;
    handle.bridgeLookup = 1;
    char text[16] = "original";
    // The 3 comes from the bridge function, so the call went through. With the same flag
    // PROBE_echoInt is refused with -12; which of the two happens depends on the operation.
    EXPECT_EQ(PROBE_lenientText(&handle, text, nullptr), 3);
    handle.bridge = 0;
    handle.bridgeLookup = 0;
    connection.extension->copyInputs = 0;
    EXPECT_EQ(trace.Text(), "ERROR: uninitialized field in cshx, when calling PROBE_lenientText\n");
    std::lock_guard<std::mutex> lock(g_bridgedText.mutex);
    EXPECT_NE(g_bridgedText.address, text);
    EXPECT_EQ(g_bridgedText.text, "original");
}

TEST_F(StubEngine, AByteResultArrivesAsTheLowByteFromEveryLevel)
{
    server.Handle("PROBE_byteEcho", [](loopback::ServerCall& call) {
        int32_t value = 0;
        call.Read("%n", &value);
        call.Reply("%n", value);
        return 0;
    });
    struct Case
    {
        int32_t value;
        uint8_t answer;
    };
    // Only the low byte is kept: 300 - 256 is 44, 256 - 12 is 244 and 256 - 100 is 156.
    for (const Case& c : {Case{300, 44}, Case{-12, 244}, Case{-100, 156}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PROBE_byteEcho(&handle, c.value, nullptr), c.answer);
        EXPECT_EQ(trpc_blocking_PROBE_byteEcho(&handle, c.value, nullptr), c.answer);
    }
    handle.lpc = 1;
    EXPECT_EQ(PROBE_byteEcho(&handle, 255, nullptr), 0) << "the in-process function's byte";
    handle.lpc = 0;
    handle.self = nullptr;
    // The engine's own -12 for an invalid handle is narrowed in the same way and arrives as 244,
    // just like the server's -12 above. A caller cannot tell the two apart.
    EXPECT_EQ(PROBE_byteEcho(&handle, 1, nullptr), 244);
    EXPECT_EQ(trpc_retry_trpc_blocking_PROBE_byteEcho(&handle, 1, nullptr), 244);
    handle.self = &handle;
}

TEST_F(StubEngine, AnOperationMaySendItsOwnVersion)
{
    std::mutex seenMutex;
    std::map<std::string, std::pair<int32_t, int32_t>> seen;
    auto record = [&](loopback::ServerCall& call) {
        // The handler writes the map while it serves a call, and the test reads it later on its
        // own thread, hence the lock on both sides.
        std::lock_guard<std::mutex> lock(seenMutex);
        seen[call.Name()] = {call.major, call.minor};
        const int32_t doubled = 2;
        // One handler serves both operations, but only PROBE_echoInt expects an output behind the
        // result; without it that call would fail with -10.
        if (call.Name() == "PROBE_echoInt")
            call.Reply("%n%0n", 0, &doubled);
        else
            call.Reply("%n", 0);
        return 0;
    };
    server.Handle("PROBE_ownVersion", record);
    server.Handle("PROBE_echoInt", record);
    int32_t doubled = 0;
    ASSERT_EQ(PROBE_ownVersion(&handle, 1, nullptr), 0);
    ASSERT_EQ(PROBE_echoInt(&handle, 1, &doubled, nullptr), 0);
    int32_t major = 0;
    int32_t minor = 0;
    PROBE_client_api_version(&major, &minor, nullptr);

    std::lock_guard<std::mutex> lock(seenMutex);
    EXPECT_EQ(seen["PROBE_ownVersion"], std::make_pair(2, 7));
    // Sent on the same handle right after 2 and 7, so the operation's own version applies to its
    // call only and does not stick to the connection.
    EXPECT_EQ(seen["PROBE_echoInt"], std::make_pair(1, 4));
    EXPECT_EQ(std::make_pair(major, minor), std::make_pair(1, 4)) << "the interface's pair";
}

TEST_F(StubEngine, ServerErrorsComeBackAsTheResult)
{
    // The handler sends no reply at all. Its negative status alone becomes the call's result.
    server.Handle("PROBE_echoInt", [](loopback::ServerCall&) { return -15; });
    int32_t doubled = 0;
    EXPECT_EQ(PROBE_echoInt(&handle, 1, &doubled, nullptr), -15);
    // A server without handlers answers -100 for a name it does not know, the same number the
    // in-process and bridge paths give for a function they cannot find.
    loopback::LoopbackServer empty;
    ConnectedHandle other(empty.Port());
    EXPECT_EQ(PROBE_echoInt(&other.handle, 1, &doubled, nullptr), -100);
}

} // namespace
