// cscan against the simulated print server's scan service, the way the job-properties module
// drives it: open a session with the handle's credentials, list the jobs, read a scan in
// 64 KiB chunks until a call delivers nothing, read the server's attributes, start a scan,
// release the list and close; with the connection's input-copy flag off and on.
#include "ScanConnection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t ChunkBytes = 65536;
// Exactly 16 chunks, so the last full chunk does not reveal the end of the data and one more call
// is needed to find it.
constexpr std::size_t ScanBytes = 1024 * 1024;

printsim::Scenario ModuleScenario()
{
    printsim::Scenario scenario;
    scenario.scan.AddJob(1001, ScanBytes, {{"title", "Invoice"}, {"pages", "3"}})
        .WithServerAttribute("SCAN_MAX_RESOLUTION", "600")
        .WithServerAttribute("SCAN_DUPLEX", "YES");
    return scenario;
}

// Reads a job's data as the module does; the bytes, or what the failing call answered.
std::string ReadScan(ConcordSessionHandle& session, int32_t jobNumber, ConcordResult& result)
{
    std::vector<char> buffer(ChunkBytes);
    std::string data;
    int32_t offset = 0;
    for (;;) {
        // Goes in as the room in the buffer and comes back as the number of bytes delivered, so it
        // must be set again for each call.
        int32_t count = ChunkBytes;
        result = SCAN_getData(&session, jobNumber, nullptr, offset, buffer.data(), &count, nullptr);
        // Success with a count of 0 marks the end of the data. On a failure the bytes read so far
        // are returned, so the caller has to look at result to tell the two apart.
        if (result != 0 || count == 0)
            return data;
        data.append(buffer.data(), static_cast<std::size_t>(count));
        // Advances by what was delivered and not by the chunk size, so a short chunk would leave
        // no gap.
        offset += count;
    }
}

TEST(ScanModuleRoad, OpensListsReadsStartsReleasesAndCloses)
{
    for (const int32_t copyInputs : {0, 1}) {
        SCOPED_TRACE("input-copy flag " + std::to_string(copyInputs));
        // A new connection and scenario for each round, so the job numbers begin again at 1001 and
        // the scan started below is 1002 both times.
        ScanConnection scan(ModuleScenario());
        ASSERT_EQ(scan.connection.result, 0);
        concord_get_cshx(scan.Handle())->copyInputs = copyInputs;

        ASSERT_EQ(scan.Open(), 0);
        EXPECT_EQ(scan.session.server, scan.Handle()) << "the very handle, not a copy";
        const std::vector<std::optional<std::string>> credentials = {"admin", "secret"};
        EXPECT_EQ(scan.LastStrings(), credentials);
        EXPECT_TRUE(scan.WithScan(
            [&](printsim::ScanScenario& s) { return s.IsOpen(scan.session.sessionId); }));

        ScanJobList* list = nullptr;
        ASSERT_EQ(SCAN_getJobList(&scan.session, &list, nullptr), 0);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count, 1);
        EXPECT_EQ(list->jobs[0].number, 1001);
        EXPECT_STREQ(list->jobs[0].text1, "Scan 1001");
        const std::vector<std::pair<std::string, std::string>> jobAttributes = {
            {"title", "Invoice"}, {"pages", "3"}};
        EXPECT_EQ(PairsOf(list->jobs[0].attributes[0]), jobAttributes);

        ConcordResult readResult = -1;
        const std::string data = ReadScan(scan.session, list->jobs[0].number, readResult);
        EXPECT_EQ(readResult, 0);
        ASSERT_EQ(data.size(), ScanBytes);
        // Counts the differing bytes and checks the total once, which avoids a million separate
        // expectations. The expected byte depends on the job and the position, so swapped or
        // repeated chunks would show up.
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < data.size(); ++i)
            wrong += static_cast<uint8_t>(data[i]) != printsim::ScanDataByte(1001, i);
        EXPECT_EQ(wrong, 0u);
        // 1,048,576 / 65,536 = 16 calls with data, plus the one that delivers nothing: 17.
        EXPECT_EQ(scan.Calls("SCAN_getData"), static_cast<int32_t>(ScanBytes / ChunkBytes) + 1);

        ScanAttributes* attributes = nullptr;
        ASSERT_EQ(SCAN_serverAttributes(&scan.session, &attributes, nullptr), 0);
        ASSERT_NE(attributes, nullptr);
        const std::vector<std::pair<std::string, std::string>> serverAttributes = {
            {"SCAN_MAX_RESOLUTION", "600"}, {"SCAN_DUPLEX", "YES"}};
        EXPECT_EQ(PairsOf(*attributes), serverAttributes);
        ReleaseScanAttributes(attributes, /*releaseRecord=*/true);

        char key[] = "resolution";
        char value[] = "300";
        char* keys[] = {key};
        char* values[] = {value};
        // The record merely points at the local arrays, which must therefore last until the call
        // returns. They are writable arrays because the fields are non-const pointers.
        ScanAttributes settings{keys, values, 1};
        int32_t started = 0;
        ASSERT_EQ(SCAN_initiateScan(&scan.session, &settings, &started, nullptr), 0);
        // The server gives the new scan the number after the existing job 1001. The settings are
        // then read back from job 1002 on the server's side.
        EXPECT_EQ(started, 1002);
        const std::vector<printsim::ScanPair> sentSettings =
            scan.WithScan([](printsim::ScanScenario& s) { return s.FindJob(1002)->attributes; });
        ASSERT_EQ(sentSettings.size(), 1u);
        EXPECT_EQ(sentSettings[0].value, "300");

        // The release takes the session as an argument, so it comes before the close.
        EXPECT_EQ(SCAN_freeScanList(&scan.session, list, nullptr), 0);
        const ConcordSessionHandle before = scan.session;
        EXPECT_EQ(SCAN_closeSession(&scan.session, nullptr), 0);
        EXPECT_EQ(scan.session.sessionId, before.sessionId);
        EXPECT_EQ(scan.session.server, before.server);
        // The closed record still shows its id, so the server's own list of sessions is what
        // proves that the close took effect.
        EXPECT_TRUE(scan.WithScan([](printsim::ScanScenario& s) { return s.sessions.empty(); }));
        scan.session = {};
    }
}

} // namespace
