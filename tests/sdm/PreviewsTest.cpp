// Page counts, page thumbnails (slots 12 and 11) and device-link profiles (slot 8) against a
// simulated server.
#include "ConnectedSessionFixture.h"

#include "SDMHeap.h"

#include <algorithm>
#include <filesystem>

namespace {

using namespace sdmtest;

printsim::Scenario JobsWithPreviews()
{
    printsim::Scenario scenario = TwoPrinters();
    // The server counts the pages of "Counted" only; "Probed" has previews of pages 1 to 5.
    scenario.AddJob("Counted", {}).jobs.back().pageCount = 3;
    scenario.AddJob("Probed", {});
    // The server numbers its pages from 1 while the slots count from 0, so the path stored under 1
    // belongs to the slot's page 0.
    for (int32_t page = 1; page <= 5; ++page)
        scenario.jobs.back().previewPaths[page] = "/p/" + std::to_string(page) + ".png";
    // Orientation 2 of server page 1 is what the thumbnail test gets back as a rotation of 90 for
    // page 0.
    scenario.jobs.back().previewOrientations[1] = 2;
    scenario.files["/p/1.png"] = "png";
    scenario.AddJob("Blank", {});
    // The text shown for the profile "LinkProfile". Slot 8 answers with this text and not with the
    // stored name.
    scenario.devices[0].strings["en"]["*QnSimulation"]["LinkProfile"] = "Linked display";
    return scenario;
}

class Previews : public ConnectedSession
{
protected:
    Previews() : ConnectedSession(JobsWithPreviews()) {}

    void SetUp() override
    {
        ConnectedSession::SetUp();
        ASSERT_EQ(m_session.SDMFillFuncList(&m_table), kSDMOk);
    }

    // Compares whole names, so "JOBM_getPreviewFilename" and "JOBM_getPreviewFilename2" are
    // counted apart. The log covers the whole test, not just the last step.
    std::size_t CallCount(const std::string& operation)
    {
        const std::vector<std::string> calls = m_sim.State().Calls();
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), operation));
    }

    SDMFuncList m_table{};
};

TEST_F(Previews, APageCountTheServerDoesNotKnowIsProbed)
{
    int32_t count = -1;
    ASSERT_EQ(m_table.sdmFuncPtrGetPreviewPagesCount(&m_session, L"Counted", &count), kSDMOk);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(CallCount("JOBM_getPreviewFilename2"), 0u) << "a server's count is not probed";

    ASSERT_EQ(m_table.sdmFuncPtrGetPreviewPagesCount(&m_session, L"Probed", &count), kSDMOk);
    EXPECT_EQ(count, 5);
    // The probe goes up from page 0 until one is missing: five hits and one miss make 6 calls and
    // a count of 5. The total holds because "Counted" added none.
    EXPECT_EQ(CallCount("JOBM_getPreviewFilename2"), 6u) << "pages 0 to 4, then the missing one";
}

TEST_F(Previews, AJobWithoutPreviewsGivesTheConvertedCodeOfTheFirstProbe)
{
    // Asks the gateway directly for page 0 to learn the unconverted code. The slot has to give the
    // same code after ConvertResult, so the test depends on no fixed number.
    const int32_t probe = ProcessGateway().BlockDoesPreviewPageThumbnailPNGExist(Host, L"Blank", 0);
    ASSERT_NE(probe, 0);
    int32_t count = 77;
    EXPECT_EQ(m_table.sdmFuncPtrGetPreviewPagesCount(&m_session, L"Blank", &count),
              CSDMToAP::ConvertResult(probe));
    // 77 is still there: a first page that is missing gives an error, not a count of 0.
    EXPECT_EQ(count, 77);
}

// A page whose newer lookup finds nothing is asked with the older one, which here fails as a lost
// connection does: the pages counted so far are not the job's count.
TEST_F(Previews, AProbeThatLosesTheConnectionGivesItsCodeNotACount)
{
    // Pages 0 to 4 are found by the newer lookup. Page 5 is not, so the older one is asked and
    // gives -9; the slot must then report -9 and not the 5 pages counted so far.
    m_sim.SetSwitch("JOBM_getPreviewFilename", -9);
    int32_t count = 77;
    EXPECT_EQ(m_table.sdmFuncPtrGetPreviewPagesCount(&m_session, L"Probed", &count), -9);
    EXPECT_EQ(count, 77);
}

TEST_F(Previews, ThumbnailGoesToTheCallersFileAndItsPathStaysInPlace)
{
    const std::filesystem::path folder = TestFolder();
    std::filesystem::create_directories(folder);
    const std::wstring given = (folder / "given.png").wstring();
    // The slot takes the address of a writable pointer, because it can also be called with a null
    // path. The string "given" owns the characters and has to outlive the call.
    wchar_t* path = const_cast<wchar_t*>(given.c_str());
    int32_t rotation = -1;
    ASSERT_EQ(
        m_table.sdmFuncPtrGetPreviewPageThumbnailPNG(&m_session, L"Probed", 0, &path, &rotation),
        kSDMOk);
    // Compares addresses, not texts: a copy with the same path would fail here.
    EXPECT_EQ(path, given.c_str()) << "the caller's path stays in place";
    EXPECT_EQ(rotation, 90);
    EXPECT_TRUE(std::filesystem::exists(folder / "given.png"));

    std::filesystem::remove_all(folder);
}

TEST_F(Previews, AFailedThumbnailLeavesThePlacesAlone)
{
    wchar_t* path = nullptr;
    int32_t rotation = -1;
    // "Probed" ends at page 4, so page 7 has no preview. The null path and the -1 must come
    // through the failure unchanged.
    const int32_t code =
        m_table.sdmFuncPtrGetPreviewPageThumbnailPNG(&m_session, L"Probed", 7, &path, &rotation);
    EXPECT_NE(code, kSDMOk);
    EXPECT_EQ(path, nullptr);
    EXPECT_EQ(rotation, -1);

    int32_t count = 0;
    // One argument is null in each of the calls that follow, with the rest valid, so every refusal
    // can be traced to its own argument.
    EXPECT_EQ(m_table.sdmFuncPtrGetPreviewPageThumbnailPNG(nullptr, L"Probed", 0, &path, &rotation),
              kSDMNullParameter);
    EXPECT_EQ(
        m_table.sdmFuncPtrGetPreviewPageThumbnailPNG(&m_session, nullptr, 0, &path, &rotation),
        kSDMNullParameter);
    EXPECT_EQ(
        m_table.sdmFuncPtrGetPreviewPageThumbnailPNG(&m_session, L"Probed", 0, nullptr, &rotation),
        kSDMNullParameter);
    EXPECT_EQ(
        m_table.sdmFuncPtrGetPreviewPageThumbnailPNG(&m_session, L"Probed", 0, &path, nullptr),
        kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrGetPreviewPagesCount(nullptr, L"Probed", &count),
              kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrGetPreviewPagesCount(&m_session, nullptr, &count),
              kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrGetPreviewPagesCount(&m_session, L"Probed", nullptr),
              kSDMNullParameter);
    // Comes last, since from here on the session counts as not connected and its slots refuse
    // valid arguments too.
    CSDMToAPTestAccess::SetState(m_session, CSDMToAP::kStateNotConnected);
    EXPECT_EQ(m_table.sdmFuncPtrGetPreviewPagesCount(&m_session, L"Probed", &count),
              kSDMNotConnected);
}

// Adds the colour data of slot 8 to the preview server. A description leads to a profile file, and
// the ordered pair of two files leads to the device link.
class DeviceLinks : public Previews
{
protected:
    void SetUp() override
    {
        Previews::SetUp();
        Sim([](printsim::ServerData& data) {
            data.color.profiles = {{"Simulation description", "src.icc"},
                                   {"Output description", "dst.icc"}};
            // The key is ordered, simulation first. "src.icc" with "dst.icc" gives "LinkProfile",
            // shown as "Linked display"; the reverse pair has no entry.
            data.color.deviceLinks[{"src.icc", "dst.icc"}] = "LinkProfile";
        });
    }

    // Slot 8's profile for two settings, or the slot's code.
    std::wstring Profile(uint32_t device, SDMKeyValue first, SDMKeyValue second)
    {
        // The settings arrive by value, so the slot gets addresses of copies and the table's
        // entries stay as they are.
        wchar_t* profile = nullptr;
        const int32_t code =
            m_table.sdmFuncPtrGetDeviceLinkProfile(&m_session, device, &first, &second, &profile);
        // The code is turned into text so that one expected string covers both outcomes. An empty
        // string then means success without a device link, which is not the same as an error.
        if (code != kSDMOk)
            return L"code " + std::to_wstring(code);
        std::wstring name = profile;
        // The name is the caller's to free, here through the table's own free slot, which takes
        // the address of the pointer. It is copied before that.
        m_table.sdmFuncPtrFree(reinterpret_cast<void**>(&profile));
        return name;
    }
};

TEST_F(DeviceLinks, TheSettingsGoInTheCallersOrder)
{
    wchar_t simulationKey[] = L"*QnSimulation";
    wchar_t simulation[] = L"Simulation description";
    wchar_t outputKey[] = L"*QnOutProfile";
    wchar_t output[] = L"Output description";
    wchar_t unknown[] = L"unknown";
    const SDMKeyValue source{simulationKey, simulation};
    const SDMKeyValue destination{outputKey, output};
    const struct
    {
        const char* label;
        uint32_t device;
        SDMKeyValue first;
        SDMKeyValue second;
        std::wstring answer;
    } cases[] = {
        {"found", 0, source, destination, L"Linked display"},
        {"swapped: no device link", 0, destination, source, L""},
        {"unknown description", 0, {simulationKey, unknown}, destination, L"code 7308"},
        {"device past the devices", 2, source, destination, L"code 7119"},
        {"null key", 0, {nullptr, simulation}, destination, L"code 7100"},
        {"null value", 0, source, {outputKey, nullptr}, L"code 7100"},
    };
    // Swapped settings are valid and give an empty name, while an unknown description gives 7308.
    // Device 2 is one past the two printers, numbered 0 and 1, and gives 7119.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Profile(c.device, c.first, c.second), c.answer);
    }
    SDMKeyValue first = source;
    SDMKeyValue second = destination;
    wchar_t* profile = nullptr;
    EXPECT_EQ(m_table.sdmFuncPtrGetDeviceLinkProfile(&m_session, 0, nullptr, &second, &profile),
              kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrGetDeviceLinkProfile(&m_session, 0, &first, &second, nullptr),
              kSDMNullParameter);
    EXPECT_EQ(m_table.sdmFuncPtrGetDeviceLinkProfile(nullptr, 0, &first, &second, &profile),
              kSDMNullParameter);
    // The same variable went into the refused calls that had a place for the result, and none of
    // them wrote to it.
    EXPECT_EQ(profile, nullptr);
}

} // namespace
