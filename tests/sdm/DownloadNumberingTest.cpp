// The description files two sessions download from their servers in one process: numbered on
// from the first download of the program, each device's own file, and removed again by the
// disconnect of the session that downloaded them. This must stay the program's only test that
// downloads: the numbering is process-wide.
#include "CSDMToAP.h"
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

std::string ReadAll(const CStdStr<wchar_t>& path)
{
    std::ifstream in(std::filesystem::path(std::wstring(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

    CStdStr<wchar_t> Downloaded(const char* name) const { return (m_folder / name).wstring(); }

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

    EXPECT_EQ(firstSet.m_ppdLocations,
              (Paths{Downloaded("SDMTmp0.ppd"), Downloaded("SDMTmp1.ppd")}));
    EXPECT_EQ(firstSet.m_pddLocations, (Paths{Downloaded("SDMTmp2.pdd"), L""}));
    EXPECT_EQ(secondSet.m_ppdLocations, Paths{Downloaded("SDMTmp3.ppd")});
    EXPECT_EQ(ReadAll(Downloaded("SDMTmp0.ppd")), DescriptionFile("front PPD"));
    EXPECT_EQ(ReadAll(Downloaded("SDMTmp1.ppd")), DescriptionFile("back PPD"));
    EXPECT_EQ(ReadAll(Downloaded("SDMTmp2.pdd")), DescriptionFile("front PDD"));
    EXPECT_EQ(ReadAll(Downloaded("SDMTmp3.ppd")), DescriptionFile("front PPD"));
    EXPECT_EQ(first->GetPPDFile(1), Downloaded("SDMTmp1.ppd"));
    EXPECT_EQ(first->GetPDDFile(1), Downloaded("SDMTmp2.pdd"))
        << "one PDD file serves every device";

    Access::SetState(*first, CSDMToAP::kStateConnected);
    auto kept = std::make_unique<CSDMData>();
    *kept = firstSet;
    first->SetSDMData(std::move(kept));
    EXPECT_EQ(first->SDMDisconnect(), 0);
    for (const char* name : {"SDMTmp0.ppd", "SDMTmp1.ppd", "SDMTmp2.pdd"})
        EXPECT_FALSE(std::filesystem::exists(m_folder / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(m_folder / "SDMTmp3.ppd")) << "the other session's";
    std::filesystem::remove_all(m_folder);
}

} // namespace
