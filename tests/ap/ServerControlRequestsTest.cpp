// Restart, reboot, devices, printing on every device, job actions, the description file and
// server files through the request thread against a simulated print server.
#include "comm/requests/directory/CDataFileTransfer.h"
#include "FileContents.h"
#include "data/CDataMgr.h"
#include "data/CDataSourceUserInfo.h"
#include "gateway/CPPDFileSelectionRule.h"
#include "ServerRequestsFixture.h"
#include "gateway/SingletonHolderMod.h"
#include "printsim/PpdSample.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace servercomm;
using ControlCalls = std::vector<std::pair<std::string, int32_t>>;

// Together with the device of AdminScenario this makes three, with indexes 0 to 2.
printsim::Scenario ThreeDevices()
{
    printsim::Scenario scenario = AdminScenario();
    scenario.AddDevice("Printer_2", "Back printer")
        .AddDevice("Printer_3", "Side printer")
        .AddJob("1", {})
        .AddJob("2", {})
        .AddFile("/srv/report.txt", "report contents");
    return scenario;
}

class ServerControlRequests : public ServerRequestsTest
{
protected:
    ServerControlRequests() : ServerRequestsTest(ThreeDevices()) {}

    // Returns the calls logged since the last take and empties the log, so a check sees just the
    // calls of its own step.
    ControlCalls TakeControlCalls()
    {
        return Sim([](printsim::ServerData& data) {
            return std::exchange(data.jobRequests.controlCalls, {});
        });
    }

    // The data manager's record of the server, with this many devices.
    void RecordDevices(std::size_t count)
    {
        // Runs again for each case of a test, so the data source may already exist; the result is
        // dropped for that reason.
        CDataMgr* manager = SingletonHolderMod<CDataMgr>::GetInstance();
        (void)manager->AddDataSrc(Server);
        // Held until the function returns, because the record pointer obtained below refers to the
        // manager's own data.
        const auto lock = manager->GetLock();
        CDataSourceUserInfo* record = nullptr;
        ASSERT_EQ(manager->GetDataSourceUserInfo(Server, record), kApOk);
        // The new devices are default ones: the count alone matters, and it may differ from the
        // number of devices the simulated server has.
        record->m_vDevices.resize(count);
    }

    // The process ID keeps test processes running at the same time apart. The folder is not
    // created until a test needs it.
    std::filesystem::path m_folder = std::filesystem::temp_directory_path() /
                                     ("ap-server-control-" + std::to_string(::getpid()));
};

// Connect() is left out on purpose: the requests must fail in the gateway, and the empty log
// proves that none of them reached the server.
TEST_F(ServerControlRequests, WithoutATicketNothingIsSent)
{
    EXPECT_EQ(m_gateway.RestartServer(Server, true), kApDataSourceNotFound);
    EXPECT_EQ(m_gateway.SuspendDevice(Server, 0, true), kApDataSourceNotFound);
    EXPECT_EQ(m_gateway.HoldJobs(Server, {L"1"}, true), kApDataSourceNotFound);
    EXPECT_TRUE(TakeControlCalls().empty());
}

TEST_F(ServerControlRequests, EachRequestMakesItsCall)
{
    Connect();
    struct Case
    {
        // The lambdas run later, in the loop, so each call falls between two takes of the log.
        // Calls that concern no device are logged with -1.
        const char* name;
        std::function<int32_t()> run;
        ControlCalls calls;
    };
    const Case cases[] = {
        {"restart",
         [this] { return m_gateway.RestartServer(Server, true); },
         {{"SERVER_restart", -1}}},
        {"reboot",
         [this] { return m_gateway.RebootServer(Server, true); },
         {{"SERVER_reboot", -1}}},
        {"suspend device 2",
         [this] { return m_gateway.SuspendDevice(Server, 2, true); },
         {{"DEV_pause", 2}}},
        {"resume device 1",
         [this] { return m_gateway.ResumeDevice(Server, 1, true); },
         {{"DEV_resume", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), kApOk);
        EXPECT_EQ(TakeControlCalls(), c.calls);
    }
    EXPECT_EQ(m_gateway.SuspendDevice(Server, 7, true), -16) << "the server's answer";
}

// The loop goes by the device count in the data manager's record and does not stop at a failure.
// With device 1 answering -5 and device 2 answering -6, all three are called and the result is -5.
TEST_F(ServerControlRequests, PrintingGoesThroughEveryDeviceAndAnswersTheFirstFailure)
{
    Connect();
    struct Case
    {
        const char* name;
        bool suspend;
        std::size_t devices;
        // Device index to the answer the server gives for it; devices not listed succeed.
        std::map<int32_t, int32_t> failing;
        int32_t result;
        // With no recorded device, index 0 is still called once before the bounds error is
        // returned, so the bound is checked after the call.
        ControlCalls calls;
    };
    const Case cases[] = {
        {"three devices",
         true,
         3,
         {},
         kApOk,
         {{"DEV_pause", 0}, {"DEV_pause", 1}, {"DEV_pause", 2}}},
        {"two failing",
         true,
         3,
         {{1, -5}, {2, -6}},
         -5,
         {{"DEV_pause", 0}, {"DEV_pause", 1}, {"DEV_pause", 2}}},
        {"only the last failing",
         false,
         3,
         {{2, -6}},
         -6,
         {{"DEV_resume", 0}, {"DEV_resume", 1}, {"DEV_resume", 2}}},
        {"no device", true, 0, {}, kApIndexOutOfBounds, {{"DEV_pause", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordDevices(c.devices);
        // The whole map is replaced, so failures set for one case do not reach the next.
        Sim([&c](printsim::ServerData& data) { data.jobRequests.failingDevices = c.failing; });
        const int32_t result = c.suspend ? m_gateway.SuspendPrinting(Server, true)
                                         : m_gateway.ResumePrinting(Server, true);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(TakeControlCalls(), c.calls);
    }
}

// The cases build on each other and must stay in this order: job 1 goes from held to waiting to
// print to cancelled. The empty list is still sent, with action 1, and leaves the job cancelled.
TEST_F(ServerControlRequests, JobActionsSendTheirCodesAndTheServerActsOnThem)
{
    Connect();
    struct Case
    {
        const char* name;
        std::function<int32_t()> run;
        std::vector<std::string> ids;
        int32_t action;
        const char* status; // of job 1 afterwards
    };
    const Case cases[] = {
        {"hold",
         [this] {
             return m_gateway.HoldJobs(Server, {L"1", L"2"}, true);
         },
         {"1", "2"},
         7,
         "held"},
        {"resume suspended",
         [this] { return m_gateway.ResumePrintingSuspendedJobs(Server, {L"1"}, true); },
         {"1"},
         8,
         "waiting to print"},
        {"cancel processing",
         [this] { return m_gateway.CancelProcessingJob(Server, L"1", true); },
         {"1"},
         10,
         "cancelled"},
        {"empty list",
         [this] { return m_gateway.PrintJobs(Server, {}, true); },
         {},
         1,
         "cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), kApOk);
        // The pair holds copies, so nothing refers to the server's data once the callback has
        // returned. The last logged action is the one just sent, and the status is read from the
        // first attribute of the first job.
        const auto [sent, status] = Sim([](printsim::ServerData& data) {
            return std::make_pair(data.jobRequests.jobActions.back(),
                                  *data.scenario.jobs.front().attributes.front().value);
        });
        EXPECT_EQ(sent.jobIds, c.ids);
        EXPECT_EQ(sent.action, c.action);
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(ServerControlRequests, CopiesServerFilesWithinASessionOfTheirOwn)
{
    Connect();
    std::filesystem::create_directories(m_folder);
    // Must outlive the record, which holds a bare pointer into this string.
    const std::string fetched = (m_folder / "fetched.txt").string();
    CDataFileTransfer get;
    // The first path is the source and the second the target: server to local here, local to
    // server for the upload below.
    get.m_pszFirstPath = "/srv/report.txt";
    get.m_pszSecondPath = fetched.c_str();
    ASSERT_EQ(m_gateway.GetServerFile(Server, &get, true), kApOk);
    EXPECT_EQ(FileContents(fetched), "report contents");

    const std::string local = (m_folder / "upload.txt").string();
    // The temporary stream closes here, so the upload reads the complete text.
    std::ofstream(local) << "uploaded";
    CDataFileTransfer set;
    set.m_pszFirstPath = local.c_str();
    set.m_pszSecondPath = "/srv/upload.txt";
    ASSERT_EQ(m_gateway.SetServerFile(Server, &set, true), kApOk);
    EXPECT_EQ(FileContents(m_sim.Files().Root() / "srv" / "upload.txt"), "uploaded");
    EXPECT_EQ(OpenSessions(printsim::Service::FileTransfer), 0);
    // Two copies, two closes: a session is not shared between requests.
    EXPECT_EQ(Calls("FT_closeSession"), 2);

    // Both paths are left unset, which is refused without leaving a session open.
    CDataFileTransfer missing;
    EXPECT_EQ(m_gateway.GetServerFile(Server, &missing, true), kApNullParameter);
    EXPECT_EQ(OpenSessions(printsim::Service::FileTransfer), 0);
    // Lets the copy fail at reading, after the session is open; this is the case where a missing
    // close would leak it.
    m_sim.SetSwitch("FT_read", -5);
    EXPECT_EQ(m_gateway.GetServerFile(Server, &get, true), -5);
    EXPECT_EQ(OpenSessions(printsim::Service::FileTransfer), 0) << "a failed copy closes it too";
    std::filesystem::remove_all(m_folder);
}

// A real description file of the PPD sample, the first in English.
std::string EnglishSampleFile()
{
    // An unset variable or a sample without an English file gives an empty string. The fixture's
    // constructor accepts that, and the test itself reports it.
    const char* list = std::getenv("DECK_PPD_SAMPLE_LIST");
    if (list == nullptr)
        return {};
    const auto file = printsim::FindByLanguage(printsim::ReadPpdSample(list), "English");
    return file ? file->contents : std::string();
}

printsim::Scenario DeviceWithDescriptionFile()
{
    printsim::Scenario scenario = AdminScenario();
    scenario.WithFile("Printer.ppd", EnglishSampleFile()); // "Printer_1" looks for "Printer"
    return scenario;
}

class DescriptionFileRequest : public ServerRequestsTest
{
protected:
    DescriptionFileRequest() : ServerRequestsTest(DeviceWithDescriptionFile()) {}
};

TEST_F(DescriptionFileRequest, LandsInTheCallersPathByteForByte)
{
    // Read a second time, independently of the copy handed to the server, and checked before
    // connecting so that an empty file cannot pass as a match.
    const std::string expected = EnglishSampleFile();
    ASSERT_FALSE(expected.empty()) << "extract the sample first: ctest -R ppd_sample_extract";
    Connect();
    const std::filesystem::path local =
        std::filesystem::temp_directory_path() / ("ap-ppd-" + std::to_string(::getpid()) + ".ppd");
    CPPDFileSelectionRule rule;
    rule.m_sLocalPath = local.string();
    rule.m_sPDLType = "postscript";
    rule.m_sLocale = "en";
    ASSERT_EQ(m_gateway.GetPPDFile(Server, rule, true), kApOk);
    EXPECT_EQ(FileContents(local), expected);
    std::filesystem::remove(local);

    // Type and locale stay as in the successful request, so the empty path alone causes the
    // refusal.
    rule.m_sLocalPath.clear();
    EXPECT_EQ(m_gateway.GetPPDFile(Server, rule, true), kApNullParameter)
        << "no temporary name is written into the request";
}

} // namespace
