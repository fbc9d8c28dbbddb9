// Where a session puts the description files it downloads: a folder of its own that no other
// user can enter, inside the folder the host names (the user's temporary folder when it names
// none), and gone again after the disconnect. The file numbers are process-wide, so no test here
// relies on them.
#include "CSDMToAP.h"
#include "FileContents.h"
#include "ProcessGatewayFixture.h"
#include "SDMResultCodes.h"
#include "SDMTestAccess.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sdmtest;
using Access = CSDMToAPTestAccess;
namespace fs = std::filesystem;

const std::string Description = "*PPD-Adobe: \"4.3\"\n*LanguageVersion: English\n";

printsim::Scenario OneDeviceWithItsFile()
{
    printsim::Scenario scenario;
    AddDevice(scenario.AddUser("admin", "secret"), "Front_1").WithFile("Front.ppd", Description);
    return scenario;
}

mode_t ModeOf(const fs::path& path)
{
    struct stat status
    {
    };
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class DownloadFolder : public ProcessGatewayTest
{
protected:
    DownloadFolder() : ProcessGatewayTest(OneDeviceWithItsFile()) {}

    void SetUp() override
    {
        ProcessGatewayTest::SetUp();
        Connect(L"127.0.0.1");
    }

    // A session of one device downloading into `folder`, and its set.
    std::unique_ptr<CSDMToAP> Session(const std::wstring& folder)
    {
        auto session = std::make_unique<CSDMToAP>("127.0.0.1");
        Access::SetDeviceCount(*session, 1);
        Access::SetDownloadFolder(*session, folder);
        m_set.m_server = L"127.0.0.1";
        m_set.m_encoding = L"UTF8";
        m_set.InitDeviceData(1);
        return session;
    }

    static fs::path Download(const CSDMToAP& session)
    {
        return fs::path(std::wstring(session.GetPPDFile(0)));
    }

    CSDMData m_set;
};

// Another user of a shared folder plants every name a download could take; none of them is
// written, and the download lands in an owner-only folder of the session.
TEST_F(DownloadFolder, DownloadsGoToAnOwnerOnlyFolderOfTheSession)
{
    const fs::path shared = TestFolder();
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    for (int number = 0; number < 20; ++number)
        std::ofstream(shared / ("SDMTmp" + std::to_string(number) + ".ppd")) << "planted";

    const auto session = Session(shared.wstring());
    ASSERT_EQ(session->DownloadPDLFiles(&m_set, CSDMToAP::kPDLTypePPD), 0);

    const fs::path download = Download(*session);
    EXPECT_EQ(download.parent_path().parent_path(), shared) << download;
    EXPECT_EQ(ModeOf(download.parent_path()), 0700u);
    EXPECT_EQ(ModeOf(download), 0600u);
    EXPECT_EQ(FileContents(download), Description);
    for (int number = 0; number < 20; ++number) {
        const fs::path planted = shared / ("SDMTmp" + std::to_string(number) + ".ppd");
        EXPECT_EQ(FileContents(planted), "planted") << planted;
    }
    EXPECT_EQ(session->SDMDisconnect(), 0);
    fs::remove_all(shared);
}

TEST_F(DownloadFolder, AnEmptyPathMeansTheUsersTemporaryFolder)
{
    const auto session = Session(L"");
    ASSERT_EQ(session->DownloadPDLFiles(&m_set, CSDMToAP::kPDLTypePPD), 0);

    const fs::path download = Download(*session);
    EXPECT_TRUE(download.is_absolute()) << download;
    EXPECT_EQ(download.parent_path().parent_path(), fs::temp_directory_path()) << download;
    EXPECT_EQ(FileContents(download), Description);
    EXPECT_EQ(session->SDMDisconnect(), 0);
    EXPECT_FALSE(fs::exists(download.parent_path()));
}

// A run that fails leaves no server-data set, yet the disconnect still takes its downloads.
TEST_F(DownloadFolder, TheDisconnectRemovesTheFolderAlsoWithoutASet)
{
    const fs::path folder = TestFolder();
    const auto session = Session(folder.wstring());
    ASSERT_EQ(session->DownloadPDLFiles(&m_set, CSDMToAP::kPDLTypePPD), 0);
    ASSERT_TRUE(fs::exists(Download(*session)));

    EXPECT_EQ(session->SDMDisconnect(), 0);
    EXPECT_TRUE(fs::is_empty(folder)) << "nothing of the session is left";
    fs::remove_all(folder);
}

// A fault that hands the disconnect another path than the session's folder removes nothing
// there, not even a file that bears the name of the session's download.
TEST_F(DownloadFolder, TheDisconnectRemovesNothingAtAnotherPath)
{
    const fs::path folder = TestFolder();
    const auto session = Session(folder.wstring());
    ASSERT_EQ(session->DownloadPDLFiles(&m_set, CSDMToAP::kPDLTypePPD), 0);
    const fs::path download = Download(*session);
    const fs::path victim = folder / "victim";
    fs::create_directories(victim);
    std::ofstream(victim / download.filename()) << "another's";
    std::ofstream(victim / "other") << "another's";
    Access::PlantDownloadFolderPath(*session, victim.string());

    EXPECT_EQ(session->SDMDisconnect(), 0);
    EXPECT_EQ(FileContents(victim / download.filename()), "another's");
    EXPECT_EQ(FileContents(victim / "other"), "another's");
    fs::remove_all(folder);
}

// The host names a file, not a folder: no folder can be made there, so nothing is asked of the
// server and nothing lands in the working folder.
TEST_F(DownloadFolder, AFolderThatCannotBeMadeFailsTheDownload)
{
    const fs::path folder = TestFolder();
    fs::create_directories(folder);
    const fs::path file = folder / "a-file";
    std::ofstream(file) << "not a folder";
    const auto session = Session(file.wstring());

    EXPECT_EQ(session->DownloadPDLFiles(&m_set, CSDMToAP::kPDLTypePPD), kSDMDownloadFailed);
    EXPECT_TRUE(session->GetPPDFile(0).empty());
    EXPECT_EQ(FileContents(file), "not a folder");
    EXPECT_EQ(m_sim.Server().CallCount("FT_read"), 0);
    fs::remove_all(folder);
}

} // namespace
