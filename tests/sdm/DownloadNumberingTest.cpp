// The description files two sessions download from their servers in one process: numbered on
// from the first download of the program, each device's own file in its session's own folder,
// and removed again with that folder by the disconnect of the session that downloaded them. This
// must stay the program's only test that downloads: the numbering is process-wide.
#include "CSDMToAP.h"
#include "FileContents.h"
#include "ProcessGatewayFixture.h"
#include "SDMResultCodes.h"
#include "SDMTestAccess.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sdmtest;
using Access = CSDMToAPTestAccess;
using Paths = std::vector<CStdStr<wchar_t>>;

std::string DescriptionFile(const std::string& what)
{
    return "*PPD-Adobe: \"4.3\"\n*LanguageVersion: English\n*% " + what + "\n";
}

// Device 0 "Front_1" with its PPD and PDD file, device 1 "Back_2" with its PPD file (the server
// looks a device up by its name without the "_<digit>").
printsim::Scenario TwoDevicesWithFiles()
{
    printsim::Scenario scenario;
    AddDevice(scenario.AddUser("admin", "secret"), "Front_1")
        .WithFile("Front.ppd", DescriptionFile("front PPD"))
        .WithFile("Front.pdd", DescriptionFile("front PDD"));
    AddDevice(scenario, "Back_2").WithFile("Back.ppd", DescriptionFile("back PPD"));
    return scenario;
}

class DescriptionFileDownloads : public ProcessGatewayTest
{
protected:
    DescriptionFileDownloads() : ProcessGatewayTest(TwoDevicesWithFiles()) {}

    // A session of `server` connected with `devices` devices, downloading into the folder, and
    // the set its first run would build.
    std::unique_ptr<CSDMToAP> Session(const char* server, int32_t devices, CSDMData& set)
    {
        auto session = std::make_unique<CSDMToAP>(server);
        Access::SetDeviceCount(*session, devices);
        Access::SetDownloadFolder(*session, m_folder.wstring());
        set.m_server = CStdStr<wchar_t>(server);
        set.m_encoding = L"UTF8";
        set.InitDeviceData(devices);
        return session;
    }

    // The session's folder inside the download folder, where its first download went.
    static std::filesystem::path SessionFolder(const CSDMToAP& session)
    {
        return std::filesystem::path(std::wstring(session.GetPPDFile(0))).parent_path();
    }
    static CStdStr<wchar_t> Downloaded(const CSDMToAP& session, const char* name)
    {
        return (SessionFolder(session) / name).wstring();
    }

    const std::filesystem::path m_folder = TestFolder();
};

TEST_F(DescriptionFileDownloads, AreNumberedOnAcrossConnectionsAndRemovedAtDisconnect)
{
    Connect(L"127.0.0.1");
    Connect(L"localhost");
    CSDMData firstSet;
    const auto first = Session("127.0.0.1", 2, firstSet);
    CSDMData secondSet;
    const auto second = Session("localhost", 1, secondSet);

    ASSERT_EQ(first->DownloadPDLFiles(&firstSet, CSDMToAP::kPDLTypePPD), 0);
    ASSERT_EQ(first->DownloadPDLFiles(&firstSet, CSDMToAP::kPDLTypePDD), 0);
    ASSERT_EQ(second->DownloadPDLFiles(&secondSet, CSDMToAP::kPDLTypePPD), 0);

    const std::filesystem::path firstFolder = SessionFolder(*first);
    EXPECT_EQ(firstFolder.parent_path(), m_folder);
    EXPECT_EQ(SessionFolder(*second).parent_path(), m_folder);
    EXPECT_NE(SessionFolder(*second), firstFolder);
    auto downloaded = [&](const char* name) { return Downloaded(*first, name); };
    EXPECT_EQ(firstSet.m_ppdLocations,
              (Paths{downloaded("SDMTmp0.ppd"), downloaded("SDMTmp1.ppd")}));
    EXPECT_EQ(firstSet.m_pddLocations, (Paths{downloaded("SDMTmp2.pdd"), L""}));
    EXPECT_EQ(secondSet.m_ppdLocations, Paths{Downloaded(*second, "SDMTmp3.ppd")});
    EXPECT_EQ(FileContents(std::wstring(downloaded("SDMTmp0.ppd"))), DescriptionFile("front PPD"));
    EXPECT_EQ(FileContents(std::wstring(downloaded("SDMTmp1.ppd"))), DescriptionFile("back PPD"));
    EXPECT_EQ(FileContents(std::wstring(downloaded("SDMTmp2.pdd"))), DescriptionFile("front PDD"));
    EXPECT_EQ(FileContents(std::wstring(Downloaded(*second, "SDMTmp3.ppd"))), DescriptionFile("front PPD"));
    EXPECT_EQ(first->GetPPDFile(1), downloaded("SDMTmp1.ppd"));
    EXPECT_EQ(first->GetPDDFile(1), downloaded("SDMTmp2.pdd"))
        << "one PDD file serves every device";

    Access::SetState(*first, CSDMToAP::kStateConnected);
    auto kept = std::make_unique<CSDMData>();
    *kept = firstSet;
    first->SetSDMData(std::move(kept));
    EXPECT_EQ(first->SDMDisconnect(), 0);
    EXPECT_FALSE(std::filesystem::exists(firstFolder)) << "the folder goes with its files";
    EXPECT_TRUE(std::filesystem::exists(std::wstring(Downloaded(*second, "SDMTmp3.ppd"))))
        << "the other session's";
    EXPECT_EQ(second->SDMDisconnect(), 0);
    std::filesystem::remove_all(m_folder);
}

} // namespace
