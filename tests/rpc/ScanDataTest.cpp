// Scan data against the simulated print server: the byte count read before anything is sent,
// the caller's buffer bounded by the capacity it names, and the settings record that only the
// two forms returning attributes replace.
#include "ScanConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Runs the three chunk-reading operations through one table, so that each is held to the same
// rules for its count, buffer and settings. The count goes in as the buffer's capacity and comes
// back as the number of bytes delivered. The fixture fills the buffer with a marker byte, and the
// tests look for that marker to show that nothing was written. The exported in-process function
// leaves the count it was given in a shared atomic, which the last test reads after switching the
// handle over.
std::atomic<int32_t> g_inProcessCount{0};

} // namespace

extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_SCAN_getDataInMailbox(int32_t, const char*, const char*, int32_t, ScanAttributes*,
                                  int32_t, char*, int32_t* byteCount, void* extra)
{
    // Stores 99 if the extra argument is not null, so the test's single comparison with -1 covers
    // both the count and that argument.
    g_inProcessCount = extra == nullptr ? *byteCount : 99;
    return 5;
}

namespace {

// Differs from zero and from the 0x11 of the oversized reply, so either of them written to the
// buffer would show.
constexpr unsigned char Untouched = 0x55;

// Job 1001 belongs to the session and 2001 to the mailbox. Both carry a setting whose key differs
// from the "destination" the settings test passes in.
printsim::Scenario DataScenario()
{
    printsim::Scenario scenario;
    scenario.scan.AddMailbox("Box", "pw")
        .AddJob(1001, 300, {{"resolution", "300"}})
        .AddJob(2001, 50, {{"colour", "grey"}})
        .InMailbox("Box");
    return scenario;
}

// One chunk call of one of the three operations.
using DataCall = std::function<ConcordResult(
    ConcordSessionHandle* session, ScanAttributes* settings, char* buffer, int32_t* byteCount)>;

// The name is also the key for the simulator's call counter, so it must match the operation that
// the call makes. Where replacesSettings is true, the caller has new arrays to release after a
// successful call.
struct DataOperation
{
    const char* name;
    DataCall call;
    bool replacesSettings;
};

const DataOperation DataOperations[] = {
    {"SCAN_getData",
     [](ConcordSessionHandle* s, ScanAttributes* settings, char* buffer, int32_t* count) {
         return SCAN_getData(s, 1001, settings, 0, buffer, count, nullptr);
     },
     false},
    {"SCAN_getDataEx",
     [](ConcordSessionHandle* s, ScanAttributes* settings, char* buffer, int32_t* count) {
         return SCAN_getDataEx(s, 1001, settings, 0, buffer, count, nullptr);
     },
     true},
    {"SCAN_getDataInMailbox",
     [](ConcordSessionHandle* s, ScanAttributes* settings, char* buffer, int32_t* count) {
         return SCAN_getDataInMailbox(s, "Box", "pw", 2001, settings, 0, buffer, count, nullptr);
     },
     true},
};

class ScanData : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(scan.Open(), 0);
        std::memset(buffer, Untouched, sizeof buffer);
    }

    bool BufferIsUntouched() const
    {
        for (unsigned char byte : buffer)
            if (byte != Untouched)
                return false;
        return true;
    }

    ScanConnection scan{DataScenario()};
    ConcordSessionHandle* const session = &scan.session;
    unsigned char buffer[64];
    // The same storage as buffer, typed for the calls. Comparisons use the unsigned view, in which
    // bytes from 0x80 up cannot turn negative.
    char* const bytes = reinterpret_cast<char*>(buffer);
};

TEST_F(ScanData, TheByteCountIsReadBeforeAnythingIsSent)
{
    for (const DataOperation& op : DataOperations) {
        SCOPED_TRACE(op.name);
        int32_t negative = -1;
        EXPECT_EQ(op.call(session, nullptr, bytes, &negative), -1);
        EXPECT_EQ(negative, -1);
        EXPECT_EQ(op.call(session, nullptr, bytes, nullptr), -1);
        EXPECT_TRUE(BufferIsUntouched());
        EXPECT_EQ(scan.Calls(op.name), 0) << "refused counts are never sent";

        // Zero is a valid capacity: the request is sent, succeeds and delivers no bytes.
        int32_t none = 0;
        EXPECT_EQ(op.call(session, nullptr, bytes, &none), 0);
        EXPECT_EQ(none, 0);
        // Exactly one, because neither of the two refused calls above was counted.
        EXPECT_EQ(scan.Calls(op.name), 1);
        EXPECT_TRUE(BufferIsUntouched());
    }
}

TEST_F(ScanData, ChunksFillTheBufferFromTheOffset)
{
    int32_t count = 16;
    // The job holds 300 bytes, so from offset 290 a capacity of 16 yields only 10.
    ASSERT_EQ(SCAN_getData(session, 1001, nullptr, 290, bytes, &count, nullptr), 0);
    ASSERT_EQ(count, 10) << "the job ends 10 bytes on";
    // The expected byte depends on its position in the job, so a chunk read from the wrong offset
    // would not match.
    for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(buffer[i], printsim::ScanDataByte(1001, 290 + static_cast<std::size_t>(i)));
    EXPECT_EQ(buffer[count], Untouched);
}

TEST_F(ScanData, AReplyBeyondTheCapacityIsRefusedAndWritesNothing)
{
    // Replaces the simulator's own answer with one that ignores the requested 16 and delivers 40
    // bytes. The buffer really has 64, so an overrun would show up in the marker check instead of
    // damaging other memory.
    scan.sim.Server().Handle("SCAN_getData", [](loopback::ServerCall& call) {
        const std::vector<uint8_t> chunk(40, 0x11);
        const int32_t delivered = static_cast<int32_t>(chunk.size());
        call.Reply("%n%0n%0n@i", 0, &delivered, chunk.data(), 1, delivered);
        return 0;
    });
    int32_t count = 16;
    EXPECT_EQ(SCAN_getData(session, 1001, nullptr, 0, bytes, &count, nullptr), -10);
    // The count keeps the capacity passed in; it does not take on the 40 from the refused reply.
    EXPECT_EQ(count, 16);
    EXPECT_TRUE(BufferIsUntouched());
}

TEST_F(ScanData, OnlyTheFormsReturningAttributesReplaceTheSettings)
{
    for (const DataOperation& op : DataOperations) {
        SCOPED_TRACE(op.name);
        char key[] = "destination";
        char value[] = "file";
        char* keys[] = {key};
        char* values[] = {value};
        // The record and its arrays live on the stack, so the call may swap the pointers but must
        // not free what they pointed to.
        ScanAttributes settings{keys, values, 1};
        int32_t count = 8;
        ASSERT_EQ(op.call(session, &settings, bytes, &count), 0);
        EXPECT_EQ(count, 8);
        // An unreplaced record still points at the local arrays, so this branch has to leave
        // before the release below.
        if (!op.replacesSettings) {
            EXPECT_EQ(settings.keys, keys);
            EXPECT_EQ(settings.values, values);
            EXPECT_EQ(settings.count, 1);
            continue;
        }
        // Fatal on purpose: with the old pointers still in place, the release below would be
        // handed stack memory.
        ASSERT_NE(settings.keys, keys);
        EXPECT_EQ(PairsOf(settings).size(), 1u);
        EXPECT_NE(PairsOf(settings)[0].first, "destination");
        // Only the arrays came from the reply; the record is a local variable and must not be
        // released.
        ReleaseScanAttributes(&settings, /*releaseRecord=*/false);
    }
}

TEST_F(ScanData, AMailboxJobNeedsItsMailboxAndPassword)
{
    struct Case
    {
        const char* mailbox;
        const char* password;
        ConcordResult result;
    };
    // A missing mailbox name gives -15, while a wrong password and an absent one both give -2.
    const Case cases[] = {
        {nullptr, nullptr, -15},
        {"Box", "wrong", -2},
        {"Box", nullptr, -2},
        {"Box", "pw", 0},
    };
    for (const Case& c : cases) {
        int32_t count = 8;
        // Zeroed because the release at the end of the pass also runs after refused calls, when
        // nothing has been filled in.
        ScanAttributes settings{};
        EXPECT_EQ(SCAN_getDataInMailbox(session, c.mailbox, c.password, 2001, &settings, 0, bytes,
                                        &count, nullptr),
                  c.result);
        const std::vector<std::optional<std::string>> sent = {
            c.mailbox != nullptr ? std::optional<std::string>(c.mailbox) : std::nullopt,
            c.password != nullptr ? std::optional<std::string>(c.password) : std::nullopt};
        EXPECT_EQ(scan.LastStrings(), sent);
        ReleaseScanAttributes(&settings, /*releaseRecord=*/false);
    }
}

TEST_F(ScanData, TheInProcessFunctionTakesTheCountUnchecked)
{
    scan.Handle()->lpc = 1;
    // Over the transport this count would be refused with -1. Here it reaches the function as it
    // is, and the function's own 5 comes back.
    int32_t count = -1;
    EXPECT_EQ(SCAN_getDataInMailbox(session, "Box", "pw", 2001, nullptr, 0, bytes, &count, nullptr),
              5);
    EXPECT_EQ(g_inProcessCount, -1);
    scan.Handle()->lpc = 0;
}

} // namespace
