// "ImportJobs" through the request thread against a simulated print server: one download
// session per file, in the order of the files' paths.
#include "comm/requests/import/CDataImportFiles.h"
#include "ServerRequestsFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace servercomm;

// Drives the import of local files as jobs and checks what the simulated server received. FilesOf
// writes small files into a folder of the test's own and describes them in a request; Downloads
// and the session counts then show how they arrived. Each file goes through open, download,
// attributes and close before the next one starts. A remote server is sent the contents, while one
// on this machine is given the path.
class JobImport : public ServerRequestsTest
{
protected:
    JobImport() { std::filesystem::create_directories(m_folder); }
    // Runs even when an ASSERT leaves the test early, so the files never outlive the test.
    ~JobImport() override { std::filesystem::remove_all(m_folder); }

    // Files named by their contents, each with one attribute "name" = its contents.
    CDataImportFiles FilesOf(const std::vector<std::string>& names)
    {
        CDataImportFiles files;
        files.m_strJobText = L"queue";
        for (const std::string& name : names) {
            const std::filesystem::path path = m_folder / name;
            // The temporary stream closes at the end of this statement, so the contents are on
            // disk before the import reads them.
            std::ofstream(path) << name;
            files.m_mapFiles[CStdStr<wchar_t>(path.wstring().c_str())] = {KeyValue(
                L"name", CStdStr<wchar_t>(std::wstring(name.begin(), name.end()).c_str()))};
        }
        return files;
    }

    std::vector<printsim::DownloadedJob> Downloads()
    {
        return Sim([](printsim::ServerData& data) { return data.jobRequests.downloads; });
    }

    // The process id keeps test runs going on at the same time out of each other's folders.
    std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("ap-import-" + std::to_string(::getpid()));
};

TEST_F(JobImport, ImportsEveryFileInPathOrderThroughSessionsOfTheirOwn)
{
    Connect();
    // The names are given out of order on purpose: b, a, c must arrive as a, b, c.
    ASSERT_EQ(m_gateway.ImportFiles(Server, FilesOf({"b.ps", "a.ps", "c.ps"}), true), kApOk);
    const auto downloads = Downloads();
    ASSERT_EQ(downloads.size(), 3u);
    const char* expected[] = {"a.ps", "b.ps", "c.ps"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(downloads[i].contents, expected[i]) << "sent by contents";
        EXPECT_FALSE(downloads[i].remotePath.has_value());
    }
    const auto jobs = Sim([](printsim::ServerData& data) { return data.scenario.jobs; });
    ASSERT_EQ(jobs.size(), 3u);
    ASSERT_EQ(jobs[0].attributes.size(), 1u);
    EXPECT_EQ(jobs[0].attributes[0].name, "name");
    EXPECT_EQ(jobs[0].attributes[0].value, std::string("a.ps"));
    EXPECT_EQ(Calls("DL_openSession"), 3);
    // Three opens and none left open mean that each session was closed.
    EXPECT_EQ(OpenSessions(printsim::Service::Download), 0);
}

TEST_F(JobImport, AServerOnThisMachineReadsTheFileByItsPath)
{
    Connect(L"localhost");
    const CDataImportFiles files = FilesOf({"local.ps"});
    ASSERT_EQ(m_gateway.ImportFiles(L"localhost", files, true), kApOk);
    const auto downloads = Downloads();
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].remotePath, (m_folder / "local.ps").string());
    EXPECT_EQ(downloads[0].contents, "local.ps");
}

TEST_F(JobImport, AFailedStepClosesTheOpenSessionAndEndsTheImport)
{
    Connect();
    // The download of a.ps succeeds and setting its attributes then fails, so one download is
    // recorded, its session is closed and b.ps is never started.
    m_sim.SetSwitch("JOBM_setJobAttributes", -5);
    EXPECT_EQ(m_gateway.ImportFiles(Server, FilesOf({"a.ps", "b.ps"}), true), -5);
    EXPECT_EQ(Downloads().size(), 1u);
    EXPECT_EQ(Calls("DL_closeSession"), 1);
    EXPECT_EQ(OpenSessions(printsim::Service::Download), 0);
}

TEST_F(JobImport, NeedsASecondConnectionAndSucceedsWithoutFiles)
{
    AddTicket("");
    EXPECT_EQ(m_gateway.ImportFiles(Server, FilesOf({"a.ps"}), true), kApDataSourceNotFound);
    // With no files there is nothing to open a session for, so the same missing connection does no
    // harm.
    EXPECT_EQ(m_gateway.ImportFiles(Server, CDataImportFiles{}, true), kApOk);
    EXPECT_EQ(Calls("DL_openSession"), 0);
}

} // namespace
