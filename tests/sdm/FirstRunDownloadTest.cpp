// A first run that downloads the description files of three devices (real PPD files of the
// sample, CTest fixture ppd_sample), hands them out in the server-data document and removes them
// when the session terminates. The download numbering is process-wide, so this is the program's
// only test.
#include "FirstRunFixture.h"

#include "FileContents.h"
#include "printsim/PpdSample.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace sdmtest;

constexpr uint32_t kDownloadAll = 0x1 | 0x4 | 0x8 | 0x10;
const char* const DeviceFiles[] = {"Front.ppd", "Back.ppd", "Side.ppd"};

// The first three English files of the sample.
std::vector<std::string> SamplePPDs()
{
    std::vector<std::string> files;
    for (const printsim::SampleFile& file : printsim::ReadPpdSample(PPD_SAMPLE_LIST)) {
        if (file.languageVersion == "English" && files.size() < 3)
            files.push_back(file.contents);
    }
    files.resize(3);
    return files;
}

// Each device of ThreeDevices() with its file, which the server finds by the device's name.
printsim::Scenario ThreeDevicesWithPPDs(const std::vector<std::string>& files)
{
    printsim::Scenario scenario = ThreeDevices();
    for (std::size_t i = 0; i < scenario.devices.size(); ++i)
        scenario.devices[i].files[DeviceFiles[i]] = files[i];
    return scenario;
}

class DownloadingRun : public FirstRunTest
{
protected:
    DownloadingRun() : DownloadingRun(SamplePPDs()) {}

    const std::vector<std::string> m_files;
    const std::filesystem::path m_folder = TestFolder();

private:
    explicit DownloadingRun(std::vector<std::string> files)
        : FirstRunTest(ThreeDevicesWithPPDs(files)), m_files(std::move(files))
    {}
};

TEST_F(DownloadingRun, HandsOutTheDownloadsAndRemovesThemAtTheEnd)
{
    for (const std::string& file : m_files)
        ASSERT_FALSE(file.empty()) << "extract the sample first: ctest -R ppd_sample_extract";
    CSDMToAP& session = NewSession();
    SDMSettings settings = Settings(kDownloadAll);
    std::strncpy(settings.szTmpPath, m_folder.c_str(), sizeof settings.szTmpPath - 1);
    SDMFuncList table{};
    CountedTicket ticket;

    ASSERT_EQ(session.SDMInitialize(&settings, &table, ticket.Get()), kSDMOk);
    ASSERT_TRUE(ticket.WaitForCompletion());
    ASSERT_EQ(ticket.Result(), kSDMOk);

    const std::filesystem::path sessionFolder =
        std::filesystem::path(std::wstring(session.GetPPDFile(0))).parent_path();
    EXPECT_EQ(sessionFolder.parent_path(), m_folder);
    const std::vector<std::filesystem::path> downloads = {sessionFolder / "SDMTmp0.ppd",
                                                          sessionFolder / "SDMTmp1.ppd",
                                                          sessionFolder / "SDMTmp2.ppd"};
    for (std::size_t i = 0; i < downloads.size(); ++i)
        EXPECT_EQ(FileContents(downloads[i]), m_files[i]) << downloads[i];
    wchar_t* text = nullptr;
    ASSERT_EQ(table.sdmFuncPtrGetServerData(table.pDataHandle, &text), kSDMOk);
    const std::wstring document(text);
    EXPECT_EQ(table.sdmFuncPtrFree(reinterpret_cast<void**>(&text)), kSDMOk);
    const std::wstring declaration = document.substr(0, document.find(L"?>"));
    EXPECT_EQ(declaration.rfind(L"<?xml", 0), 0u) << declaration;
    EXPECT_NE(declaration.find(L"encoding=\"UTF-16\""), std::wstring::npos) << declaration;
    for (const std::filesystem::path& download : downloads)
        EXPECT_NE(document.find(download.wstring()), std::wstring::npos) << download;

    EXPECT_EQ(session.SDMTerminate(), kSDMOk);
    EXPECT_TRUE(std::filesystem::is_empty(m_folder)) << "the session's folder goes as well";
    std::filesystem::remove_all(m_folder);
}

} // namespace
