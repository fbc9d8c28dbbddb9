// The scan requests through the request thread against a simulated print server: starting a
// scan, copying a scanned image into a local file, listing scan jobs, the scan server's
// attributes.
#include "comm/requests/scan/CDataScan.h"
#include "FileContents.h"
#include "gateway/RequestNames.h"
#include "ScanFixture.h"
#include "comm/requests/scan/ScanJobs.h"
#include "TestPaths.h"

#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace servercomm;
namespace fs = std::filesystem;

// Expected result when the local file cannot be opened, as with an empty path or a missing folder.
constexpr int32_t LocalFileError = -11;

// Jobs for the mailbox filter: 1001 and 1002 belong to "alice" with the key in different case,
// 1003 differs in the case of the value, and 1004 and 1005 name no mailbox. The initiation test
// expects the numbers that follow, 1006 and 1007, so check it when adding a job here.
printsim::Scenario ScanScenario()
{
    printsim::Scenario scenario = AdminScenario();
    scenario.scan.AddJob(1001, 0, {{"MAILBOX", "alice"}})
        .AddJob(1002, 0, {{"mailbox", "alice"}, {"NAME", "second"}})
        .AddJob(1003, 0, {{"MAILBOX", "Alice"}})
        .AddJob(1004, 0, {})
        .AddJob(1005, 0, {});
    return scenario;
}

// A JPEG of more than 64 KiB made by the toolkit's JPEG handler from noise.
std::string NoiseJpeg()
{
    wxInitializer toolkit;
    // AddHandler takes ownership of the new handler; the lookup avoids registering a second one.
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
        wxImage::AddHandler(new wxJPEGHandler);
    wxImage image(400, 300);
    unsigned char* pixels = image.GetData();
    // The fixed seed gives the same pixels on each run. The unsigned product wraps modulo 2^32,
    // which is well defined, and the byte is taken from bits 16 to 23 because the low bits of such
    // a generator repeat quickly.
    uint32_t seed = 12345;
    for (int i = 0; i < 400 * 300 * 3; ++i) {
        seed = seed * 1103515245u + 12345u;
        pixels[i] = static_cast<unsigned char>(seed >> 16);
    }
    // Noise at full quality hardly compresses, which carries the file past the size the chunk test
    // asks for.
    image.SetOption(wxIMAGE_OPTION_QUALITY, 100);
    wxMemoryOutputStream stream;
    EXPECT_TRUE(image.SaveFile(stream, wxBITMAP_TYPE_JPEG));
    std::string bytes(stream.GetLength(), '\0');
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

class ScanRequests : public ScanSessionTest
{
protected:
    ScanRequests() : ScanSessionTest(ScanScenario()) {}

    // May be called repeatedly, since create_directories accepts an existing folder. Nothing is
    // cleared, so files of earlier tests or runs can still be there.
    fs::path Folder()
    {
        const fs::path folder = fs::path(ArtifactsDir()) / "scan-requests";
        fs::create_directories(folder);
        return folder;
    }

    // Replaces the whole attribute list, so flags of a previous case do not carry over.
    void ServerAttributes(std::vector<std::pair<std::string, std::string>> attributes)
    {
        ChangeScan([&](printsim::ScanScenario& scan) { scan.serverAttributes = attributes; });
    }
};

TEST_F(ScanRequests, AScanStartsWithTheSettingsAndKeepsTheServersAnswer)
{
    CDataScanInitiation withSettings;
    // The accented letter is U+00E9, which must arrive at the server as the two bytes C3 A9.
    withSettings.m_vSettings = {{L"resolution", L"300"}, {L"colour", L"grey \u00e9"}};
    ASSERT_EQ(Run(FUNC_NAME_InitiateScan, &withSettings), kApOk);
    EXPECT_EQ(withSettings.m_nResult, 1006);

    CDataScanInitiation without;
    ASSERT_EQ(Run(FUNC_NAME_InitiateScan, &without), kApOk);
    EXPECT_EQ(without.m_nResult, 1007);

    // An ASSERT in this lambda leaves the lambda and not the test, and it compiles because the
    // lambda returns void.
    m_sim.State().With([](printsim::ServerData& data) {
        const printsim::ScanJobEntry* first = data.scenario.scan.FindJob(1006);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->attributes.size(), 2u);
        EXPECT_EQ(first->attributes[1].key, "colour");
        EXPECT_EQ(first->attributes[1].value, "grey \xc3\xa9") << "sent as UTF-8";
        EXPECT_TRUE(data.scenario.scan.FindJob(1007)->attributes.empty());
    });
}

TEST_F(ScanRequests, AFailedScanLeavesNoResult)
{
    // The switch makes the simulated call answer -20, which the request must hand back unchanged.
    m_sim.State().SetSwitch("SCAN_initiateScan", -20);
    CDataScanInitiation record;
    // Starts at a value that is neither -1 nor a job number of this scenario, so the -1 below
    // proves that the request resets the field on failure.
    record.m_nResult = 5;
    EXPECT_EQ(Run(FUNC_NAME_InitiateScan, &record), -20);
    EXPECT_EQ(record.m_nResult, -1);
}

TEST_F(ScanRequests, TheImageIsCopiedChunkByChunkByteForByte)
{
    const std::string jpeg = NoiseJpeg();
    // More than 131072 bytes at 65536 per chunk means at least one chunk that is neither the first
    // nor the last, so a wrong offset or a lost middle part would show.
    ASSERT_GT(jpeg.size(), 2u * 65536u) << "three chunks at least";
    ChangeScan([&](printsim::ScanScenario& scan) { scan.AddJob(2001, 0, {}).WithData(jpeg); });
    CDataScanRetrieval record;
    record.m_nJobNumber = 2001;
    record.m_strLocalFile = (Folder() / "image.jpg").wstring().c_str();

    ASSERT_EQ(Run(FUNC_NAME_ScanRetrieval, &record), kApOk);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole binary content.
    EXPECT_TRUE(FileContents(Folder() / "image.jpg") == jpeg);
}

TEST_F(ScanRequests, ARetrievalNeedsAFileItCanWrite)
{
    const fs::path existing = Folder() / "old.bin";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // request opens the file. A size of 0 later then proves truncation.
    std::ofstream(existing) << "left over";
    const struct
    {
        const char* name;
        fs::path path;
        int32_t job;
        int32_t result;
        // The unknown job fails with -50 and still leaves an empty file: the local file is created
        // before the server refuses the job. The file's presence is therefore no sign of success.
        bool fileAfterwards;
    } cases[] = {
        {"empty path", {}, 1001, LocalFileError, false},
        {"missing folder", Folder() / "missing" / "x.bin", 1001, LocalFileError, false},
        {"a first chunk of 0 bytes", existing, 1004, kApOk, true},
        {"an unknown job", Folder() / "unknown.bin", 77, -50, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDataScanRetrieval record;
        record.m_nJobNumber = c.job;
        record.m_strLocalFile = c.path.wstring().c_str();
        EXPECT_EQ(Run(FUNC_NAME_ScanRetrieval, &record), c.result);
        // An empty path names no file, so the result code is the whole check.
        if (c.path.empty())
            continue;
        EXPECT_EQ(fs::exists(c.path), c.fileAfterwards);
        if (c.fileAfterwards) {
            EXPECT_EQ(fs::file_size(c.path), 0u) << "created empty or truncated";
        }
    }
}

// The result reveals which read was chosen: the plain read finds job 2002 and gives kApOk, the
// mailbox read fails with -15. Both flags must be exactly "YES" for the latter.
TEST_F(ScanRequests, ReadsFromTheMailboxOnlyWithPasswordsSupportedAndEnabled)
{
    ChangeScan([](printsim::ScanScenario& scan) { scan.AddJob(2002, 10, {}); });
    const struct
    {
        const char* name;
        // Pairs instead of a map, because two cases repeat a key and depend on the order. Enabled
        // as YES then NO ends as disabled, while supported as NO then YES stays unsupported.
        std::vector<std::pair<std::string, std::string>> attributes;
        int32_t result; // the mailbox read names the empty mailbox, which the server lacks
    } cases[] = {
        {"none", {}, kApOk},
        {"supported only", {{"S_MBOX_PASSWORD", "YES"}}, kApOk},
        {"supported and enabled", {{"S_MBOX_PASSWORD", "YES"}, {"E_MBOX_PASSWORD", "YES"}}, -15},
        {"the last enabled entry decides",
         {{"S_MBOX_PASSWORD", "YES"}, {"E_MBOX_PASSWORD", "YES"}, {"E_MBOX_PASSWORD", "NO"}},
         kApOk},
        {"the first supported entry decides",
         {{"S_MBOX_PASSWORD", "NO"}, {"S_MBOX_PASSWORD", "YES"}, {"E_MBOX_PASSWORD", "YES"}},
         kApOk},
        {"keys are exact", {{"s_mbox_password", "YES"}, {"E_MBOX_PASSWORD", "YES"}}, kApOk},
        {"values are exact", {{"S_MBOX_PASSWORD", "yes"}, {"E_MBOX_PASSWORD", "YES"}}, kApOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerAttributes(c.attributes);
        CDataScanRetrieval record;
        record.m_nJobNumber = 2002;
        record.m_strLocalFile = (Folder() / "mailbox.bin").wstring().c_str();
        EXPECT_EQ(Run(FUNC_NAME_ScanRetrieval, &record), c.result);
    }
}

// The user is "alice" from the data source, not the "admin" of the connection. A flag combination
// that allows no listing is still a success with an empty list.
TEST_F(ScanRequests, ListsTheJobsTheMailboxFlagsSelect)
{
    const std::vector<std::pair<std::string, std::string>> all = {{"S_STR_MBOX_NAMES", "YES"},
                                                                  {"S_MBOX_PASSWORD", "YES"},
                                                                  {"E_STR_MBOX_NAMES", "YES"},
                                                                  {"E_MBOX_PASSWORD", "YES"}};
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> attributes;
        // With names alone, the jobs are filtered by their attribute: 1001 and 1002 match, 1003 is
        // dropped for "Alice". Password support without its enabling flag empties the list
        // although names are enabled.
        std::vector<int32_t> jobs;
    } cases[] = {
        {"names not supported", {}, {}},
        {"names supported, not enabled", {{"S_STR_MBOX_NAMES", "YES"}}, {}},
        {"names supported and enabled: the user's jobs",
         {{"S_STR_MBOX_NAMES", "YES"}, {"E_STR_MBOX_NAMES", "YES"}},
         {1001, 1002}},
        {"passwords supported, not enabled",
         {{"S_STR_MBOX_NAMES", "YES"}, {"E_STR_MBOX_NAMES", "YES"}, {"S_MBOX_PASSWORD", "YES"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerAttributes(c.attributes);
        // A new record for each case, so jobs found by an earlier case cannot be counted again.
        CDataScanJobList record;
        ASSERT_EQ(Run(FUNC_NAME_GetMailBoxJobList, &record), kApOk);
        std::vector<int32_t> ids;
        for (const CScanJob& job : record.m_vJobs)
            ids.push_back(job.m_nId);
        EXPECT_EQ(ids, c.jobs);
    }
    ServerAttributes(all);
    CDataScanJobList record;
    EXPECT_NE(Run(FUNC_NAME_GetMailBoxJobList, &record), kApOk)
        << "all four flags read alice's mailbox, which the server lacks";
    // The flags are set even though the request failed, so they are filled in before the mailbox
    // is read.
    EXPECT_TRUE(record.m_bMailboxNamesSupported && record.m_bMailboxPasswordsSupported &&
                record.m_bMailboxNamesEnabled && record.m_bMailboxPasswordsEnabled);
}

TEST_F(ScanRequests, WithAllFlagsEveryJobOfTheMailboxIsListed)
{
    ChangeScan([](printsim::ScanScenario& scan) {
        scan.serverAttributes = {{"S_STR_MBOX_NAMES", "YES"},
                                 {"S_MBOX_PASSWORD", "YES"},
                                 {"E_STR_MBOX_NAMES", "YES"},
                                 {"E_MBOX_PASSWORD", "YES"}};
        // Name and password equal those the fixture gives the data source, so the mailbox read can
        // succeed here.
        scan.AddMailbox("alice", "wonder");
        scan.AddJob(3001, 0, {{"NAME", "in the box"}}).InMailbox("alice");
        scan.AddJob(3002, 0, {}).InMailbox("alice");
    });
    CDataScanJobList record;
    ASSERT_EQ(Run(FUNC_NAME_GetMailBoxJobList, &record), kApOk);
    // Jobs 1001 and 1002 carry a mailbox attribute for alice but were not put into this mailbox. A
    // size of 2 shows that membership decides on this path, not the attribute.
    ASSERT_EQ(record.m_vJobs.size(), 2u);
    EXPECT_EQ(record.m_vJobs[0].m_nId, 3001);
    // The text is built from the job number; the NAME attribute does not replace it and stays in
    // the attribute list.
    EXPECT_EQ(record.m_vJobs[0].m_strText1, L"Scan 3001");
    ASSERT_EQ(record.m_vJobs[0].m_vAttributes.size(), 1u);
    EXPECT_EQ(record.m_vJobs[0].m_vAttributes[0].value, L"in the box");
    EXPECT_TRUE(record.m_vJobs[1].m_vAttributes.empty()) << "no MAILBOX attribute needed";
}

// Calls the filter directly. The whole key must match, so neither a longer nor a shorter one
// passes, and a trailing space in the value is enough to reject it.
TEST(ScanJobFilter, MatchesTheMailboxKeyInAnyCaseAndTheUserExactly)
{
    const struct
    {
        const char* key;
        const char* value;
        const char* user;
        bool valid;
    } cases[] = {
        {"MAILBOX", "alice", "alice", true},
        {"MailBox", "alice", "alice", true},
        {"MAILBOX", "Alice", "alice", false},
        {"MAILBOXES", "alice", "alice", false},
        {"MAILBO", "alice", "alice", false},
        {"MAILBOX", "alice ", "alice", false},
        {"MAILBOX", "", "", true},
        {"OWNER", "alice", "alice", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // The key under test comes second, so the filter has to look past the first entry.
        char* keys[] = {const_cast<char*>("NAME"), const_cast<char*>(c.key)};
        char* values[] = {const_cast<char*>("x"), const_cast<char*>(c.value)};
        const ScanAttributes list{keys, values, 2};
        EXPECT_EQ(IsJobValidForUser(c.user, &list), c.valid);
    }
    // Null arrays with a count of 0 must not be read. An empty user matches an empty MAILBOX value
    // above, but not a list that lacks the key.
    const ScanAttributes empty{nullptr, nullptr, 0};
    EXPECT_FALSE(IsJobValidForUser("", &empty));
}

TEST_F(ScanRequests, TheServersAttributesAreAppended)
{
    CDataScanServerAttributes record;
    record.m_vAttributes = {{L"kept", L"1"}};
    ASSERT_EQ(Run(FUNC_NAME_GetScanServerAttributes, &record), kApOk);
    EXPECT_EQ(record.m_vAttributes.size(), 1u) << "an empty list leaves the record unchanged";

    ServerAttributes({{"A", "1"}, {"B", ""}});
    // The same record is used again: the one kept entry plus two new ones makes 3, with the new
    // ones at index 1 and 2. An empty value is kept as an entry.
    ASSERT_EQ(Run(FUNC_NAME_GetScanServerAttributes, &record), kApOk);
    ASSERT_EQ(record.m_vAttributes.size(), 3u);
    EXPECT_EQ(record.m_vAttributes[1].key, L"A");
    EXPECT_EQ(record.m_vAttributes[2].key, L"B");
    EXPECT_EQ(record.m_vAttributes[2].value, L"");
}

TEST_F(ScanRequests, WithoutAScanSessionNothingIsCalled)
{
    CServerTicket* ticket = m_comm->GetSrvTicket(Server);
    // Close first, while the handle still identifies the session, and clear it afterwards. The
    // ticket itself stays, yet the requests answer as if the data source were unknown.
    SCAN_closeSession(ticket->m_pSCANSession.get(), nullptr);
    *ticket->m_pSCANSession = ConcordSessionHandle{};
    CDataScanServerAttributes attributes;
    EXPECT_EQ(Run(FUNC_NAME_GetScanServerAttributes, &attributes), kApDataSourceNotFound);
    CDataScanJobList jobs;
    EXPECT_EQ(Run(FUNC_NAME_GetMailBoxJobList, &jobs), kApDataSourceNotFound);
}

} // namespace
