// cquarn's remote file-system callbacks against the simulated print server, through c10: the
// value form (the server's own result, 0 after a failure), the void form (nothing at all), the
// caller's buffers of the read and get-name callbacks, one attempt on a reconnecting handle and
// the versions.
#include "C10Connection.h"
#include "FakeClock.h"
#include "ServerSaw.h"
#include "TraceLog.h"
#include "cquarn.h"
#include "cquarn_fingerprints.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Drives the ASFileSys callbacks over a connection to the simulated print server and checks the
// returned value, the caller's outputs and the number of calls the server counted. Since 0 can be
// a real result, a refusal or a failure, the outputs and the counts tell these apart. Every test
// gets its own server, connection and handle from the fixture. Tests that change fields of the
// handle or its extension put them back before the fixture is torn down. The case whose effect
// outlasts a connection runs in a child process.
constexpr uint8_t Guard = 0xEE;

class RemoteFileSystem : public testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests use handle and
    // extension without checking them again.
    void SetUp() override
    {
        ASSERT_EQ(connection.result, 0);
        extension = concord_get_cshx(handle);
        ASSERT_NE(extension, nullptr);
    }

    // Counted on the server's side, so a call the client refuses by itself leaves the number
    // unchanged.
    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // A file of the server holding `bytes`, open at its start.
    int32_t FileWith(const std::string& bytes)
    {
        // The open and the write below go through the same callbacks the tests examine, so they
        // count as calls and must come before any switch that makes those operations fail.
        int32_t file = 0;
        EXPECT_EQ(ASFileSysOpenProc(handle, "/spool/data.bin", 0, &file, nullptr), 0);
        const auto size = static_cast<int32_t>(bytes.size());
        int32_t error = -1;
        EXPECT_EQ(ASFileSysWriteProc(handle, reinterpret_cast<const uint8_t*>(bytes.data()), size,
                                     1, file, &error, nullptr),
                  size);
        // The write leaves the position behind its last byte; without this step a first read would
        // find nothing.
        EXPECT_EQ(ASFileSysSetPosProc(handle, file, 0, nullptr), 0);
        return file;
    }

    // The order of these members matters: the connection needs the server's port and handle is
    // taken from the connection. Destruction runs in reverse, so the connection goes before the
    // server.
    printsim::PrintSim sim{printsim::Scenario{}};
    C10Connection connection{sim.Port()};
    ConcordServerHandle* handle = connection.handle;
    cshx* extension = nullptr;
};

// Repeats the alphabet, so a byte tells its offset modulo 26: offset 4 holds 'e' and offset 100
// holds 'w' (100 - 78 = 22). A read from a wrong position therefore shows up in the content.
std::string Bytes(std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>('a' + i % 26));
    return bytes;
}

TEST_F(RemoteFileSystem, AFileIsOpenedWrittenReadAndClosedOnTheServer)
{
    // Both settings of copyInputs must give the same results. The file is removed at the end of a
    // pass, so the second pass does not start with the first one's file.
    for (const int32_t copies : {0, 1}) {
        SCOPED_TRACE(copies);
        extension->copyInputs = copies;
        int32_t file = -1;
        ASSERT_EQ(ASFileSysOpenProc(handle, "/spool/job.pdf", 3, &file, nullptr), 0);
        EXPECT_GT(file, 0);
        EXPECT_STREQ(handle->lastCall, "ASFileSysOpenProc");
        // There are 64 bytes, which is 16 times 4, so even a stub that multiplied size by count
        // would stay inside the source.
        const std::string text = Bytes(64);
        int32_t error = -1;
        // Only `size` bytes travel, whatever the count.
        EXPECT_EQ(ASFileSysWriteProc(handle, reinterpret_cast<const uint8_t*>(text.data()), 16, 4,
                                     file, &error, nullptr),
                  16);
        EXPECT_EQ(error, 0);
        // An end of 64 here would mean that the count had multiplied the size; 16 shows that it
        // did not.
        int32_t endOfFile = -1;
        EXPECT_EQ(ASFileSysGetEofProc(handle, file, &endOfFile, nullptr), 0);
        EXPECT_EQ(endOfFile, 16);
        int32_t position = -1;
        EXPECT_EQ(ASFileSysGetPosProc(handle, file, &position, nullptr), 0);
        EXPECT_EQ(position, 16);
        // From position 4 only 12 of the 16 bytes are left, so the request for 32 below becomes a
        // short read.
        EXPECT_EQ(ASFileSysSetPosProc(handle, file, 4, nullptr), 0);
        std::array<uint8_t, 32> buffer{};
        // The guard value is no letter, so finding it at index 12 shows that nothing was stored
        // past the 12 bytes received.
        buffer.fill(Guard);
        int32_t size = 32;
        // Set back to -1 so that the 0 expected below has to come from this reply and not from the
        // write.
        error = -1;
        EXPECT_EQ(ASFileSysReadProc(handle, buffer.data(), &size, 1, file, &error, nullptr), 12);
        EXPECT_EQ(size, 12);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 12), text.substr(4, 12));
        EXPECT_EQ(buffer[12], Guard);
        EXPECT_EQ(
            ASFileSysIsSameFileProc(handle, file, "/spool/job.pdf", "/spool/job.pdf", nullptr), 1);
        EXPECT_EQ(ASFileSysCloseProc(handle, file, nullptr), 0);
        // The file is already closed, and the server's nonzero answer comes back unchanged instead
        // of being turned into 0.
        EXPECT_EQ(ASFileSysCloseProc(handle, file, nullptr), 9) << "the server's own result";
        EXPECT_EQ(ASFileSysRemoveProc(handle, "/spool/job.pdf", nullptr), 0);
    }
    extension->copyInputs = 0;
}

// The caller's buffer holds the size sent; the reply's size replaces it and that many bytes
// arrive. A reply of more bytes than were asked for is refused whole.
TEST_F(RemoteFileSystem, AReadFillsTheBufferWithTheRepliedBytesOnly)
{
    // 140 bytes take two reads with a 100-byte buffer: the first returns 100, the second the
    // remaining 40.
    const std::string text = Bytes(140);
    const int32_t file = FileWith(text);
    std::array<uint8_t, 100> buffer{};
    buffer.fill(Guard);
    int32_t size = 100;
    int32_t error = -1;
    ASSERT_EQ(ASFileSysReadProc(handle, buffer.data(), &size, 1, file, &error, nullptr), 100)
        << "the request carries the caller's size";
    EXPECT_EQ(size, 100);
    // Clears the first read's bytes, so that indexes 40 to 99 can show that the shorter reply left
    // them alone. The size is still 100 from the first reply and serves as the next request.
    buffer.fill(Guard);
    ASSERT_EQ(ASFileSysReadProc(handle, buffer.data(), &size, 1, file, &error, nullptr), 40);
    EXPECT_EQ(size, 40);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 40), text.substr(100));
    EXPECT_EQ(buffer[40], Guard);
    EXPECT_EQ(buffer[99], Guard);

    // Replaces the server's own answer with one that is consistent in itself, with result, length
    // and data all at 140, but larger than the 100 bytes requested.
    sim.Server().Handle("ASFileSysReadProc", [&text](loopback::ServerCall& call) {
        const int32_t error = 0;
        const int32_t length = 140;
        call.Reply("%n%0n%0n%0n@i", 140, &error, &length, text.data(), 1, length);
        return 0;
    });
    buffer.fill(Guard);
    size = 100;
    error = -1;
    EXPECT_EQ(ASFileSysReadProc(handle, buffer.data(), &size, 1, file, &error, nullptr), 0);
    EXPECT_EQ(size, 100);
    // The reply carried error 0, so the remaining -1 shows that no part of a refused reply reaches
    // the caller, not even the fields that would fit.
    EXPECT_EQ(error, -1);
    for (const uint8_t byte : buffer)
        ASSERT_EQ(byte, Guard);
}

TEST_F(RemoteFileSystem, ANegativeOrMissingSizeSendsNothing)
{
    const int32_t file = FileWith("abc");
    const uint8_t bytes[4] = {1, 2, 3, 4};
    uint8_t buffer[4] = {Guard, Guard, Guard, Guard};
    int32_t size = -1;
    int32_t error = -1;
    EXPECT_EQ(ASFileSysReadProc(handle, buffer, &size, 1, file, &error, nullptr), 0);
    EXPECT_EQ(size, -1);
    // Without a size there is neither a length to request nor a limit for the buffer, so the call
    // ends like the one with a negative size.
    EXPECT_EQ(ASFileSysReadProc(handle, buffer, nullptr, 1, file, &error, nullptr), 0);
    EXPECT_EQ(ASFileSysWriteProc(handle, bytes, -1, 1, file, &error, nullptr), 0);
    EXPECT_EQ(error, -1);
    EXPECT_EQ(buffer[0], Guard);
    // The answer 0 could also come from an empty read; the count proves that no request was made.
    EXPECT_EQ(Calls("ASFileSysReadProc"), 0);
    EXPECT_EQ(Calls("ASFileSysWriteProc"), 1) << "the file's own write";
}

// No size or position a request names makes a file outgrow the server's 1 MiB volume: such a
// request answers 28 and the file stays as it was.
TEST_F(RemoteFileSystem, AFileNeverOutgrowsTheVolume)
{
    constexpr int32_t NoSpace = 28;
    constexpr int32_t VolumeBytes = 1 << 20;
    const int32_t file = FileWith("abc");
    // Tries the largest value the parameter can hold and the first one past the limit, 1048577.
    EXPECT_EQ(ASFileSysSetEofProc(handle, file, INT32_MAX, nullptr), NoSpace);
    EXPECT_EQ(ASFileSysSetEofProc(handle, file, VolumeBytes + 1, nullptr), NoSpace);
    const uint8_t bytes[2] = {1, 2};
    // Moving past the end is allowed and only the write is refused. From 1048575 two bytes would
    // end at 1048577, one too many; from INT32_MAX - 1 the end would not fit in 32 bits, so the
    // sum must not wrap round to a small number.
    for (const int32_t position : {INT32_MAX - 1, VolumeBytes - 1}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(ASFileSysSetPosProc(handle, file, position, nullptr), 0);
        int32_t error = -1;
        EXPECT_EQ(ASFileSysWriteProc(handle, bytes, 2, 1, file, &error, nullptr), 0);
        EXPECT_EQ(error, NoSpace);
    }
    int32_t endOfFile = -1;
    EXPECT_EQ(ASFileSysGetEofProc(handle, file, &endOfFile, nullptr), 0);
    EXPECT_EQ(endOfFile, 3);
    // Exactly 1048576 bytes are accepted, which makes the limit inclusive.
    EXPECT_EQ(ASFileSysSetEofProc(handle, file, VolumeBytes, nullptr), 0) << "the volume fits";
}

// The name fills a buffer of maxLength bytes, its terminating NUL included.
TEST_F(RemoteFileSystem, TheNameFillsTheBufferWithinItsMaximumLength)
{
    // The canned result 5 differs from 0, so a name that was stored and one that was refused give
    // different answers.
    sim.Server().Handle("ASFileSysGetNameProc", [](loopback::ServerCall& call) {
        call.Reply("%n%0s", 5, "job.pdf");
        return 0;
    });
    struct Case
    {
        int32_t maxLength;
        int32_t result;
        const char* name; // the buffer afterwards
    };
    // "job.pdf" needs 8 bytes with its NUL, so 8 is the smallest length that works and 7 the
    // largest that fails. A name that does not fit is not cut short: the buffer keeps its old text
    // and the result is 0.
    for (const Case& c : {Case{16, 5, "job.pdf"}, Case{8, 5, "job.pdf"}, Case{7, 0, "untouched"},
                          Case{0, 0, "untouched"}}) {
        SCOPED_TRACE(c.maxLength);
        // The real buffer has 16 bytes whatever maxLength says, so a stub that ignored the limit
        // would change the text without writing outside the array.
        char name[16] = "untouched";
        EXPECT_EQ(ASFileSysGetNameProc(handle, name, "/spool/job.pdf", c.maxLength, nullptr),
                  c.result);
        EXPECT_STREQ(name, c.name);
    }
    // All four requests reached the server, so the limit is applied to the reply and does not stop
    // the call.
    EXPECT_EQ(Calls("ASFileSysGetNameProc"), 4);
}

TEST_F(RemoteFileSystem, RenameSendsTheHandlesValueAndLeavesIt)
{
    // An empty optional records that the handle pointer arrived as null, which a plain number
    // could not express.
    ServerSaw<std::optional<int32_t>> sent;
    sim.Server().Handle("ASFileSysRenameProc", [&sent](loopback::ServerCall& call) {
        char* to = nullptr;
        char* from = nullptr;
        int32_t* value = nullptr;
        // The request holds the arguments last first, so the file value, the first argument after
        // the handle, is read third.
        call.Read("%08s%08s%08n", &to, &from, &value);
        sent.Add(value != nullptr ? std::optional<int32_t>(*value) : std::nullopt);
        call.Reply("%n", 3);
        return 0;
    });
    for (const int32_t copies : {0, 1}) {
        extension->copyInputs = copies;
        int32_t file = 7;
        EXPECT_EQ(ASFileSysRenameProc(handle, &file, "/a", "/b", nullptr), 3);
        EXPECT_EQ(file, 7);
        EXPECT_EQ(ASFileSysRenameProc(handle, nullptr, "/a", "/b", nullptr), 3);
    }
    extension->copyInputs = 0;
    // Two entries for each setting of copyInputs: the value 7, then the null pointer.
    EXPECT_EQ(sent.All(), (std::vector<std::optional<int32_t>>{7, std::nullopt, 7, std::nullopt}));
}

// A missing, stale or closed handle, a failed bridge and a bridge without the function: the
// value form answers 0 and the void form returns, neither sends; only a usable handle records
// the call.
TEST_F(RemoteFileSystem, AnUnusableHandleAnswersZeroWithoutACall)
{
    const int32_t file = FileWith("abc");
    struct Case
    {
        const char* what;
        // Receives a copy of the handle but the fixture's own extension, so a change to the
        // extension has to be undone by the loop.
        void (*spoil)(ConcordServerHandle& handle, cshx& extension);
        bool recordsTheCall;
    };
    const Case cases[] = {
        {"stale", [](ConcordServerHandle& h, cshx&) { h.self = nullptr; }, false},
        {"closed transport", [](ConcordServerHandle& h, cshx&) { h.transport = -1; }, false},
        {"connection state", [](ConcordServerHandle&, cshx& e) { e.state = 4; }, false},
        {"failed bridge", [](ConcordServerHandle& h, cshx&) { h.bridge = -1; }, true},
        {"bridge without the function",
         [](ConcordServerHandle& h, cshx&) {
             h.bridge = 1;
             h.bridgeLookup = 1;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConcordServerHandle copy = *handle;
        // A usable handle points to itself through self. Without this line every copy would count
        // as stale and the other cases would never reach their own condition.
        copy.self = &copy;
        // A marker that shows whether the call got far enough to record its name.
        copy.lastCall = "before";
        c.spoil(copy, *extension);
        int32_t position = 42;
        EXPECT_EQ(ASFileSysGetPosProc(&copy, file, &position, nullptr), 0);
        EXPECT_EQ(position, 42);
        EXPECT_STREQ(copy.lastCall, c.recordsTheCall ? "ASFileSysGetPosProc" : "before");
        // The void form gives nothing to compare here; the call count after the loop is its check.
        ASFileSysDisposePathNameProc(&copy, "/spool/data.bin", nullptr);
        // Undoes the "connection state" case, which would otherwise make the cases after it fail
        // for the wrong reason.
        extension->state = 0;
    }
    int32_t position = 42;
    EXPECT_EQ(ASFileSysGetPosProc(nullptr, file, &position, nullptr), 0);
    // Calls the retry stage directly, without the public entry in front of it.
    EXPECT_EQ(trpc_retry_trpc_blocking_ASFileSysGetPosProc(nullptr, file, &position, nullptr), 0);
    ASFileSysDisposePathNameProc(nullptr, "/spool/data.bin", nullptr);
    EXPECT_EQ(position, 42);
    EXPECT_EQ(Calls("ASFileSysGetPosProc"), 0);
    EXPECT_EQ(Calls("ASFileSysDisposePathNameProc"), 0);
}

TEST_F(RemoteFileSystem, AFailedCallAnswersZeroAndLeavesTheOutputs)
{
    const int32_t file = FileWith("abc");
    // The switches are set only now because FileWith needs a working open.
    sim.SetSwitch("ASFileSysGetPosProc", -9);
    sim.SetSwitch("ASFileSysOpenProc", -9);
    int32_t position = 42;
    // The failure code -9 does not show in the value form: the caller gets 0 and can notice the
    // failure only by the untouched output.
    EXPECT_EQ(ASFileSysGetPosProc(handle, file, &position, nullptr), 0);
    EXPECT_EQ(position, 42);
    int32_t opened = 42;
    EXPECT_EQ(ASFileSysOpenProc(handle, "/spool/other", 0, &opened, nullptr), 0);
    EXPECT_EQ(opened, 42);
    EXPECT_STREQ(handle->lastCall, "ASFileSysOpenProc");
}

// Neither form repeats a failed call, whatever the reconnect setting; no pause is made.
TEST_F(RemoteFileSystem, AReconnectingHandleNeverRepeatsAFailedCall)
{
    FakeClock clock;
    ConcordNBTicket reconnect{};
    // Points to a local that ends before the fixture does, so it has to be cleared again below.
    extension->reconnectTicket = &reconnect;
    sim.SetSwitch("ASFileSysFlushProc", -9);
    sim.SetSwitch("ASFileSysClearOutstandingMReadsProc", -9);
    EXPECT_EQ(ASFileSysFlushProc(handle, 1, nullptr), 0);
    ASFileSysClearOutstandingMReadsProc(handle, 1, nullptr);
    extension->reconnectTicket = nullptr;
    // Exactly one call for each form shows that the request was sent and then not repeated, which
    // the answer 0 alone would not show.
    EXPECT_EQ(Calls("ASFileSysFlushProc"), 1);
    EXPECT_EQ(Calls("ASFileSysClearOutstandingMReadsProc"), 1);
    EXPECT_EQ(clock.Sleeps(), 0);
}

TEST_F(RemoteFileSystem, AnUninitialisedCopyFlagIsTracedAndTheCallGoesOn)
{
    const int32_t file = FileWith("abcdef");
    // Position 5 differs from both the initial -1 and the result 0, so finding it later proves
    // that the call really reached the server.
    ASSERT_EQ(ASFileSysSetPosProc(handle, file, 5, nullptr), 0);
    TraceLog trace;
    // Neither 0 nor 1, the two values the flag is meant to hold.
    extension->copyInputs = 7;
    int32_t position = -1;
    const int32_t result = ASFileSysGetPosProc(handle, file, &position, nullptr);
    extension->copyInputs = 0;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(position, 5);
    EXPECT_NE(trace.Text().find("ERROR: uninitialized field in cshx, when calling "
                                "ASFileSysGetPosProc\n"),
              std::string::npos);
}

TEST_F(RemoteFileSystem, InProcessWithoutAFunctionAnswersMinus100OrNothing)
{
    // With lpc set the call stays in the process. The value form's -100 keeps a function that is
    // not there apart from the 0 of an unusable handle.
    handle->lpc = 1;
    EXPECT_EQ(ASFileSysFlushProc(handle, 1, nullptr), -100);
    ASFileSysClearOutstandingMReadsProc(handle, 1, nullptr);
    handle->lpc = 0;
    EXPECT_EQ(Calls("ASFileSysFlushProc"), 0);
    EXPECT_EQ(Calls("ASFileSysClearOutstandingMReadsProc"), 0);
}

TEST_F(RemoteFileSystem, VersionsAreZeroZeroAndTheServersArriveMinorFirst)
{
    // Starts at 7 so that the zeros below must have been written by the call.
    int32_t major = 7;
    int32_t minor = 7;
    ADOBE_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 0);
    EXPECT_EQ(minor, 0);

    ServerSaw<std::string> fingerprints;
    sim.Server().Handle("ADOBE_query_api_version", [&](loopback::ServerCall& call) {
        fingerprints.Add(call.fingerprint);
        // The reply carries 4 and then 9, and the caller finds 9 in major and 4 in minor, so the
        // first value sent is the minor version.
        const int32_t first = 4;
        const int32_t second = 9;
        call.Reply("%0n%0n", &first, &second);
        return 0;
    });
    ADOBE_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 9);
    EXPECT_EQ(minor, 4);
    // A copy with a closed transport leaves the fixture's connection intact for the last query,
    // which must still reach the server.
    ConcordServerHandle closed = *handle;
    closed.self = &closed;
    closed.transport = -1;
    major = minor = 7;
    ADOBE_query_api_version(&closed, &major, &minor, nullptr);
    EXPECT_EQ(major, 7);
    EXPECT_EQ(minor, 7);
    ADOBE_query_api_version(handle, &major, &minor, nullptr);
    // Never asks whether the server's table matches: the second fingerprint every time.
    const std::string second = SecondFingerprint(g_cquarn_fingerprints, "ADOBE_query_api_version");
    // Three queries were made after the handler was set, but the one on the closed copy sent
    // nothing, so two fingerprints are expected.
    EXPECT_EQ(fingerprints.All(), (std::vector<std::string>{second, second}));
}

// The child's status: 0 when the operation stayed refused and the void form called.
int IncompatibleOperationStatus()
{
    printsim::PrintSim sim{printsim::Scenario{}};
    const std::string zeros(32, '0');
    // Replaces both fingerprints the server holds for this operation before the client connects,
    // so the first close already meets the changed table.
    sim.Server().SetFingerprints("ASFileSysCloseProc", zeros, zeros);
    C10Connection connection(sim.Port());
    // Status 2 keeps a failed connection apart from a failed check, which gives 1.
    if (connection.result != 0)
        return 2;
    // The second close checks that the refusal lasts and is not just the answer to the first
    // attempt.
    const bool refused = ASFileSysCloseProc(connection.handle, 1, nullptr) == -99 &&
                         ASFileSysCloseProc(connection.handle, 1, nullptr) == -99;
    ASFileSysDisposePathNameProc(connection.handle, "/a", nullptr);
    ASFileSysDisposePathNameProc(connection.handle, "/b", nullptr);
    const bool voidFormCalls = sim.Server().CallCount("ASFileSysDisposePathNameProc") == 2;
    // A count of 0 shows that neither close was carried out, although the server was running and
    // took both dispose calls.
    return refused && voidFormCalls && sim.Server().CallCount("ASFileSysCloseProc") == 0 ? 0 : 1;
}

// Runs in a child process: the answer "not compatible" lasts for the process. The server, and
// with it its store, ends before the child does.
void CheckAnIncompatibleOperation()
{
    // _exit runs no destructors, so the server and the connection live in the called function,
    // whose return destroys them first.
    _exit(IncompatibleOperationStatus());
}

TEST(RemoteFileSystemDeathTest, AnIncompatibleOperationStaysRefusedWhileTheVoidFormCalls)
{
    // In this style the child starts the test program afresh and runs only this test up to the
    // statement, instead of continuing from a fork of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckAnIncompatibleOperation(), testing::ExitedWithCode(0), "");
}

} // namespace
