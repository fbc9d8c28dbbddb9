// The manager interface's server control and diagnostic operations against the simulated print
// server: the order their items travel in, their counts, call modes, the operations without a
// result or a bridge step, and the in-process shutdown.
#include "QuarnmDiagnostics.h"
#include "TraceLog.h"
#include "support/ResultCodes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Begins at -1 because the argument a test expects is 0; a start at 0 could not be told from a
// call.
std::atomic<int32_t> g_shutdownArgument{-1};
// Only ever grows, so a test compares it with the value it read beforehand.
std::atomic<int> g_doQdmBridged{0};

} // namespace

// Found by name over the process: the test program exports them.
extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_QUARNM_concordShutdown(int32_t argument)
{
    // Records the argument and returns 21, a value that lets the shutdown test recognise this
    // function's result as the one passed back to the caller.
    g_shutdownArgument = argument;
    return 21;
}

// Stands in for the remote call of QUARNM_doQDM on a bridged handle. It sends nothing to the
// server, so the counter is the evidence that it ran. QUARNM_serverSleep must stay without such a
// function, because the bridge test expects NotAvailable from it.
extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_QUARNM_doQDM(ConcordServerHandle*, const char*, ConcordNBTicket*)
{
    ++g_doQdmBridged;
    return 0;
}

namespace {

using Texts = std::vector<std::string>;

// Adds nothing to its base but a suite name of its own. The tests make real calls through the
// connected handle and then read what the server recorded, by Calls for the number and Items for
// the values of the last call as text.
class QuarnmControl : public QuarnmDiagnostics
{
};

TEST_F(QuarnmControl, ItemsTravelLastFirst)
{
    // Items holds the values in the order they arrived, so the parameters 1, 2, "a", "b", "c" show
    // up from "c" back to "1".
    ASSERT_EQ(QUARNM_forcePrint_media(handle, 1, 2, "a", "b", "c", nullptr), 0);
    EXPECT_EQ(Items("QUARNM_forcePrint_media"), (Texts{"c", "b", "a", "2", "1"}));
    ASSERT_EQ(QUARNM_forcePrint_finishing(handle, 1, 2, nullptr), 0);
    EXPECT_EQ(Items("QUARNM_forcePrint_finishing"), (Texts{"2", "1"}));
    // A null string keeps its place in the sequence and is recorded as "(null)"; the other items
    // do not move up.
    ASSERT_EQ(QUARNM_smbValidate(handle, "1", nullptr, "3", "4", "5", nullptr), 0);
    EXPECT_EQ(Items("QUARNM_smbValidate"), (Texts{"5", "4", "3", "(null)", "1"}));
    const int8_t bytes[] = {8, -9};
    // Only the order of the parameters is reversed, not that of an array's elements. The array
    // goes as its count and then its bytes from first to last, and the 7 that precedes it in the
    // call follows it.
    ASSERT_EQ(QUARNM_externalVideoCommand(handle, 7, bytes, 2, nullptr), 0);
    EXPECT_EQ(Items("QUARNM_externalVideoCommand"), (Texts{"2", "8", "-9", "7"}));
    ASSERT_EQ(QUARNM_ignoreBuffer(handle, bytes, 2, nullptr), 0);
    EXPECT_EQ(Items("QUARNM_ignoreBuffer"), (Texts{"2", "8", "-9"}));
    ASSERT_EQ(QUARNM_doQDM(handle, nullptr, nullptr), 0);
    EXPECT_EQ(Items("QUARNM_doQDM"), (Texts{"(null)"}));
    QUARNM_signalSomething(handle, "x", 5, nullptr);
    EXPECT_EQ(Items("QUARNM_signalSomething"), (Texts{"5", "x"}));
}

// A negative count is not sent and leaves every output; 0 is sent as an empty array.
TEST_F(QuarnmControl, NegativeCountsSendNothingAndZeroIsSent)
{
    const char* names[] = {"a"};
    float values[1] = {4.0f};
    const int8_t input[4] = {1, 2, 3, 4};
    int16_t output[3] = {5, 5, 5};
    const int8_t bytes[] = {1};
    struct Case
    {
        const char* operation;
        // Takes the count by pointer because two of the operations write it back; the other two
        // are passed its value. The loop can thus check for each that the count is unchanged.
        std::function<ConcordResult(int32_t*)> call; // given the count
    };
    const Case cases[] = {
        {"QUARNM_getResourceCountersF32",
         [&](int32_t* n) { return QUARNM_getResourceCountersF32(handle, names, values, n, nullptr); }},
        {"QUARNM_testTRPCPIA",
         [&](int32_t* n) { return QUARNM_testTRPCPIA(handle, input, output, n, nullptr); }},
        {"QUARNM_ignoreBuffer",
         [&](int32_t* n) { return QUARNM_ignoreBuffer(handle, bytes, *n, nullptr); }},
        {"QUARNM_externalVideoCommand",
         [&](int32_t* n) { return QUARNM_externalVideoCommand(handle, 3, bytes, *n, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Each operation is first called with -1, which must not reach the server, and then with
        // 0, which must. The single call counted afterwards is therefore the second one.
        int32_t count = -1;
        EXPECT_EQ(c.call(&count), BadParam);
        EXPECT_EQ(count, -1);
        EXPECT_EQ(Calls(c.operation), 0);
        count = 0;
        EXPECT_EQ(c.call(&count), 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(Calls(c.operation), 1);
        // An array begins with its count, so an empty one is recorded as "0" at the front,
        // whatever other items follow.
        EXPECT_EQ(Items(c.operation).front(), "0");
    }
    EXPECT_EQ(values[0], 4.0f);
    EXPECT_EQ(output[0], 5);
    // A null count is refused like a negative one, since it gives no length for the arrays.
    EXPECT_EQ(QUARNM_testTRPCPIA(handle, input, output, nullptr, nullptr), BadParam);
    EXPECT_EQ(QUARNM_getResourceCountersI32(handle, names, nullptr, nullptr, nullptr), BadParam);
    // The one call is that of QUARNM_testTRPCPIA with count 0 in the loop above; none of the
    // refused calls was sent.
    EXPECT_EQ(Calls("QUARNM_testTRPCPIA") + Calls("QUARNM_getResourceCountersI32"), 1);
}

TEST_F(QuarnmControl, CountersFillOnlyWhatTheServerSent)
{
    sim.State().With([](printsim::ServerData& data) {
        // The server knows two of the three names asked for below. The 12.75 has a fraction so
        // that the integer form shows how it converts.
        data.scenario.manager.diagnostics.resourceCounters = {{"jobs", 12.75f}, {"pages", 3.0f}};
    });
    const char* names[] = {"jobs", "unknown", "pages"};
    int32_t values[3] = {-7, -7, -7};
    int32_t count = 3;
    ASSERT_EQ(QUARNM_getResourceCountersI32(handle, names, values, &count, nullptr), 0);
    EXPECT_EQ(Items("QUARNM_getResourceCountersI32"), (Texts{"3", "jobs", "unknown", "pages"}));
    EXPECT_EQ(count, 2);
    // The values found come packed at the front: "pages" was asked for third but its 3 is at index
    // 1, since "unknown" has no entry. An index into values is therefore not an index into names.
    // The integer form drops the fraction, 12.75 becoming 12.
    EXPECT_EQ(values[0], 12);
    EXPECT_EQ(values[1], 3);
    EXPECT_EQ(values[2], -7) << "the third element was not written";
    float floats[3] = {};
    count = 3;
    ASSERT_EQ(QUARNM_getResourceCountersF32(handle, names, floats, &count, nullptr), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(floats[0], 12.75f);
}

// Rows of four bytes go out, rows of three shorts come back into the caller's rows.
TEST_F(QuarnmControl, TwoLevelArraysTravelInRowsOfTheirOwnWidth)
{
    const int8_t input[2][4] = {{1, 2, 3, 4}, {10, 20, 30, -40}};
    // Count is in rows, not elements: 2 stands for eight bytes out and room for six shorts back.
    int16_t output[2][3] = {};
    int32_t count = 2;
    ASSERT_EQ(QUARNM_testTRPCPIA(handle, &input[0][0], &output[0][0], &count, nullptr), 0);
    EXPECT_EQ(Items("QUARNM_testTRPCPIA"),
              (Texts{"2", "1", "2", "3", "4", "10", "20", "30", "-40"}));
    EXPECT_EQ(count, 2);
    // Each short is the sum of two neighbours in its row: 1 + 2 = 3, 3 + 4 = 7 and 30 + -40 = -10.
    // A wrong row width on either side would mix the rows and change these values.
    EXPECT_EQ(output[0][0], 3);
    EXPECT_EQ(output[0][2], 7);
    EXPECT_EQ(output[1][2], -10);
}

// A reply of more entries than the caller's room is refused and writes nothing.
TEST_F(QuarnmControl, RepliesLongerThanTheRoomAreRefused)
{
    // Makes the server answer with three entries while the callers below have room for two.
    SetAnswerCount(3);
    const char* names[] = {"a", "b"};
    float floats[2] = {9.0f, 9.0f};
    int32_t values[2] = {9, 9};
    const int8_t input[2][4] = {};
    int16_t output[2][3] = {{9, 9, 9}, {9, 9, 9}};
    int32_t count = 2;
    // The count must stay 2 after the refusal, also because the same variable states the room for
    // the calls that follow.
    EXPECT_EQ(QUARNM_getResourceCountersF32(handle, names, floats, &count, nullptr), ProtocolError);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(QUARNM_getResourceCountersI32(handle, names, values, &count, nullptr), ProtocolError);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(QUARNM_testTRPCPIA(handle, &input[0][0], &output[0][0], &count, nullptr),
              ProtocolError);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(floats[0], 9.0f);
    EXPECT_EQ(values[1], 9);
    EXPECT_EQ(output[1][2], 9);
}

TEST_F(QuarnmControl, TestFloatsWritesBackEachValueGiven)
{
    // The server adds 1 to the integers and doubles the other two: 3 becomes 4, 1.25 becomes 2.5,
    // -2.5 becomes -5 and 7 becomes 8. All of these are exact in binary, so plain equality is
    // enough.
    int32_t number1 = 3;
    float floatValue = 1.25f;
    double doubleValue = -2.5;
    int32_t number2 = 7;
    ASSERT_EQ(QUARNM_testFloats(handle, &number1, &floatValue, &doubleValue, &number2, nullptr), 0);
    EXPECT_EQ(Items("QUARNM_testFloats"), (Texts{"7", "-2.500000", "1.250000", "3"}));
    EXPECT_EQ(number1, 4);
    EXPECT_EQ(floatValue, 2.5f);
    EXPECT_EQ(doubleValue, -5.0);
    EXPECT_EQ(number2, 8);

    // Each pointer is optional. A null one is still sent, recorded as "(null)", and nothing is
    // written back through it.
    ASSERT_EQ(QUARNM_testFloats(handle, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Items("QUARNM_testFloats"), (Texts{"(null)", "(null)", "(null)", "(null)"}));
}

// Exactly four operations call with mode 1; every one of the eighteen reaches the server.
TEST_F(QuarnmControl, CallModeOneForExactlyFourOperations)
{
    // QUARNM_enableRealFTDriveNames takes a session instead of the handle, so one has to be opened
    // first.
    ConcordSessionHandle* session = connection.FileTransfer();
    ASSERT_NE(session, nullptr);
    const int8_t bytes[] = {1};
    // A count of 0 is what allows null arrays in the calls below, as there are no elements to read
    // or write.
    int32_t count = 0;
    int32_t number = 0;
    QUARNM_signalSomething(handle, "s", 1, nullptr);
    QUARNM_trpcDebugInit(handle, nullptr);
    QUARNM_trpcDebugFinish(handle, nullptr);
    // The handle is not marked as in-process here, so this goes to the simulated server, which
    // goes on answering the calls after it.
    EXPECT_EQ(QUARNM_concordShutdown(handle, nullptr), 0);
    EXPECT_EQ(QUARNM_testTRPCPIA(handle, nullptr, nullptr, &count, nullptr), 0);
    EXPECT_EQ(QUARNM_testFloats(handle, &number, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(QUARNM_ignoreBuffer(handle, bytes, 1, nullptr), 0);
    EXPECT_EQ(QUARNM_enableRealFTDriveNames(session, true, nullptr), 0);
    EXPECT_EQ(QUARNM_unhideATTRKeys(handle, 1, nullptr), 0);
    EXPECT_EQ(QUARNM_serverSleep(handle, 2, nullptr), 0);
    EXPECT_EQ(QUARNM_allowExternalConnections(handle, 3, nullptr), 0);
    EXPECT_EQ(QUARNM_doQDM(handle, "q", nullptr), 0);
    EXPECT_EQ(QUARNM_getResourceCountersF32(handle, nullptr, nullptr, &count, nullptr), 0);
    EXPECT_EQ(QUARNM_getResourceCountersI32(handle, nullptr, nullptr, &count, nullptr), 0);
    EXPECT_EQ(QUARNM_externalVideoCommand(handle, 1, bytes, 1, nullptr), 0);
    EXPECT_EQ(QUARNM_forcePrint_finishing(handle, 1, 2, nullptr), 0);
    EXPECT_EQ(QUARNM_forcePrint_media(handle, 1, 2, "a", "b", "c", nullptr), 0);
    EXPECT_EQ(QUARNM_smbValidate(handle, "1", "2", "3", "4", "5", nullptr), 0);

    const std::map<std::string, int32_t> modes = Diagnostics().callModes;
    // The map has one entry for each operation name, so 18 entries mean that each of the calls
    // above arrived under a name of its own. Without this check, an operation that was never sent
    // would go unnoticed in the loop.
    ASSERT_EQ(modes.size(), 18u);
    for (const auto& [operation, mode] : modes) {
        const bool isModeOne = operation == "QUARNM_concordShutdown" ||
                               operation == "QUARNM_signalSomething" ||
                               operation == "QUARNM_trpcDebugInit" ||
                               operation == "QUARNM_trpcDebugFinish";
        EXPECT_EQ(mode, isModeOne ? 1 : 0) << operation;
    }
    EXPECT_EQ(Items("QUARNM_enableRealFTDriveNames"),
              (Texts{"1", std::to_string(session->sessionId)}));
}

TEST_F(QuarnmControl, DriveNamesNeedASessionWithAServer)
{
    // Without a server pointer there is no connection to send on, so the client refuses the
    // session itself. The unknown id below has a server and is refused there, hence the count of 1
    // at the end.
    ConcordSessionHandle orphan{5, nullptr};
    EXPECT_EQ(QUARNM_enableRealFTDriveNames(&orphan, true, nullptr), InvalidHandle);
    ConcordSessionHandle unknown{987654, handle};
    EXPECT_EQ(QUARNM_enableRealFTDriveNames(&unknown, false, nullptr), InvalidHandle)
        << "the server's answer";
    EXPECT_EQ(Calls("QUARNM_enableRealFTDriveNames"), 1);
}

// Without a result nothing is reported: a down connection sends nothing, an uninitialised copy
// flag is traced and the call still made.
TEST_F(QuarnmControl, OperationsWithoutAResultReportNothing)
{
    cshx* extension = concord_get_cshx(handle);
    ASSERT_NE(extension, nullptr);
    // Marks the connection as down; it is set back to 0 right after the call so that later
    // operations work again. With no result to return, the server's count is the only thing to
    // check.
    extension->state = 3333;
    QUARNM_trpcDebugInit(handle, nullptr);
    extension->state = 0;
    EXPECT_EQ(Calls("QUARNM_trpcDebugInit"), 0);

    // Created after the call on the down connection, so the exact comparison below covers just the
    // two calls made with the bad copy flag.
    TraceLog trace;
    extension->copyInputs = 2;
    QUARNM_trpcDebugInit(handle, nullptr);
    QUARNM_signalSomething(handle, "copied", 4, nullptr);
    extension->copyInputs = 0;
    EXPECT_EQ(trace.Text(),
              "ERROR: uninitialized field in cshx, when calling QUARNM_trpcDebugInit\n"
              "ERROR: uninitialized field in cshx, when calling QUARNM_signalSomething\n");
    EXPECT_EQ(Calls("QUARNM_trpcDebugInit"), 1);
    EXPECT_EQ(Items("QUARNM_signalSomething"), (Texts{"4", "copied"}));
}

// The four operations without a bridge step make the remote call on a bridged handle; the
// others go to their bridge function, or fail without one.
TEST_F(QuarnmControl, OnlyOperationsWithABridgeStepGoToTheBridge)
{
    // Both fields are needed for a call to go to the bridge: bridge marks the handle, bridgeLookup
    // allows the function to be found.
    handle->bridge = 1;
    handle->bridgeLookup = 1;
    EXPECT_EQ(QUARNM_smbValidate(handle, "1", "2", "3", "4", "5", nullptr), 0);
    EXPECT_EQ(Calls("QUARNM_smbValidate"), 1);
    const int before = g_doQdmBridged;
    EXPECT_EQ(QUARNM_doQDM(handle, "q", nullptr), 0);
    EXPECT_EQ(g_doQdmBridged, before + 1);
    EXPECT_EQ(QUARNM_serverSleep(handle, 1, nullptr), NotAvailable) << "no bridge function";
    // The bridge function still exists, but without the lookup it is not found. The operation then
    // fails and does not fall back on the remote call, as the zero count below confirms.
    handle->bridgeLookup = 0;
    EXPECT_EQ(QUARNM_doQDM(handle, "q", nullptr), NotAvailable);
    handle->bridge = 0;
    EXPECT_EQ(Calls("QUARNM_doQDM") + Calls("QUARNM_serverSleep"), 0);
}

TEST_F(QuarnmControl, ShutdownInProcessTakesTheConstantZero)
{
    // Makes the shutdown call trpc_actual_QUARNM_concordShutdown in this process instead of
    // sending it. The caller passes no argument, so the 0 recorded there is supplied by the client
    // code.
    handle->lpc = 1;
    g_shutdownArgument = -1;
    EXPECT_EQ(QUARNM_concordShutdown(handle, nullptr), 21);
    // Set back before the fixture ends, so that whatever it still does with the handle takes the
    // usual path.
    handle->lpc = 0;
    EXPECT_EQ(g_shutdownArgument, 0);
    EXPECT_EQ(Calls("QUARNM_concordShutdown"), 0);
}

} // namespace
