// The PERF probes against the loopback server: the call mode each probe hands the runtime, the
// bytes of the two buffer probes, and the refusal of a negative length before anything is sent.
#include "ServedHandle.h"
#include "cbasic.h"
#include "cquarn.h"

#include <atomic>
#include <functional>
#include <string>

namespace {

using PerfProbe = ServedHandle;

// Each test installs a handler on the loopback server under a probe's name, calls the probe
// through the fixture's handle and checks what the handler saw. The handlers write to locals of
// the current loop round through references, so a probe must not be called after its round until a
// new handler is installed. The last test installs none and relies on the server's call counts to
// show that nothing arrived.
const uint8_t Bytes[] = {1, 2, 3, 250};

TEST_F(PerfProbe, OnlyPushBufferAndNopUseCallModeOne)
{
    struct Case
    {
        const char* operation;
        std::function<void(ConcordServerHandle*)> call;
        int32_t callMode;
    };
    const Case cases[] = {
        {"PERF_sleep", [](ConcordServerHandle* h) { PERF_sleep(h, 5, nullptr); }, 0},
        {"PERF_ignoreBuffer",
         [](ConcordServerHandle* h) { PERF_ignoreBuffer(h, Bytes, 4, nullptr); }, 0},
        {"PERF_pushBuffer", [](ConcordServerHandle* h) { PERF_pushBuffer(h, Bytes, 4, nullptr); },
         1},
        {"PERF_nop", [](ConcordServerHandle* h) { PERF_nop(h, nullptr); }, 1},
        {"PERF_query_api_version",
         [](ConcordServerHandle* h) {
             int32_t major = 0;
             int32_t minor = 0;
             PERF_query_api_version(h, &major, &minor, nullptr);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Starts at a value no probe is expected to send, so a handler that never ran fails the
        // check. It is atomic because the handler may run on another thread than the test.
        std::atomic<int32_t> callMode{-1};
        server.Handle(c.operation, [&callMode](loopback::ServerCall& call) {
            callMode = call.callMode;
            return 0;
        });
        c.call(&handle);
        EXPECT_EQ(callMode, c.callMode);
    }
}

TEST_F(PerfProbe, BothBufferProbesSendTheBytesAlike)
{
    for (const char* operation : {"PERF_ignoreBuffer", "PERF_pushBuffer"}) {
        SCOPED_TRACE(operation);
        std::atomic<int32_t> sum{-1};
        server.Handle(operation, [&sum](loopback::ServerCall& call) {
            uint8_t* bytes = nullptr;
            int32_t arrayCount = 0;
            // A request of another shape ends in -10, which then fails the comparison of the
            // probe's result with 4.
            if (call.Read("%8n%0n@8i", nullptr, &bytes, 1, &arrayCount) != 0)
                return -10;
            int32_t total = 0;
            for (int32_t i = 0; i < arrayCount; ++i)
                total += bytes[i];
            sum = total;
            // The count goes back as the probe's result, which ties the 4 and the 0 expected below
            // to what the server read.
            call.Reply("%n", arrayCount);
            return 0;
        });
        const auto probe =
            std::string(operation) == "PERF_pushBuffer" ? PERF_pushBuffer : PERF_ignoreBuffer;
        EXPECT_EQ(probe(&handle, Bytes, 4, nullptr), 4);
        // 1 + 2 + 3 + 250. Read as signed, the last byte would be -6 and the sum 0, so the total
        // also shows that high bytes arrive unchanged.
        EXPECT_EQ(sum, 256);
        EXPECT_EQ(probe(&handle, nullptr, 0, nullptr), 0) << "no bytes may be a null pointer";
    }
}

TEST_F(PerfProbe, ANegativeLengthIsRefusedBeforeSending)
{
    // The refusal must be the same whether the inputs are copied or used in place.
    for (int32_t copyInputs : {0, 1}) {
        SCOPED_TRACE(copyInputs);
        connection.extension->copyInputs = copyInputs;
        for (auto probe : {PERF_ignoreBuffer, PERF_pushBuffer}) {
            EXPECT_EQ(probe(&handle, Bytes, -1, nullptr), -1);
            ConcordNBTicket ticket{};
            // With a ticket the call itself returns 0 even for a bad length; the -1 comes out of
            // NB_checkTicket once NB_block has returned.
            ASSERT_EQ(probe(&handle, Bytes, -5, &ticket), 0);
            int32_t result = 0;
            ASSERT_EQ(NB_block(&ticket), 0);
            ASSERT_EQ(NB_checkTicket(&ticket, nullptr, nullptr, &result), 0);
            EXPECT_EQ(result, -1);
            // The ticket is a local of this round, so it is destroyed before it goes out of scope.
            EXPECT_EQ(NB_destroy(&ticket), 0);
        }
    }
    connection.extension->copyInputs = 0;
    EXPECT_EQ(server.CallCount("PERF_ignoreBuffer"), 0);
    EXPECT_EQ(server.CallCount("PERF_pushBuffer"), 0);
}

} // namespace
