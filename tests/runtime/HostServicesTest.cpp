// The host's server services through the callback table: toners, trays, thumbnails, server
// information, colour profiles, saving and printing, and the first model's description.
#include "HostList.h"
#include "RuntimeFixture.h"

#include "JPJob.h"
#include "SDMHeap.h"

#include <gtest/gtest.h>

namespace {

using HostServices = RuntimeFixture;

} // namespace

// Toner13 and Toner3 both end in 3 but give L and K, so the ending 13 has to be recognised as a
// whole. A name without a known ending, such as Black or the empty one, gives K.
TEST(TonerColors, NameTheColourByTheNamesEnd)
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* colour;
    };
    const Case cases[] = {
        {L"Toner13", L"L"}, {L"Toner3", L"K"}, {L"6", L"C"},     {L"x7", L"M"},
        {L"8", L"Y"},       {L"", L"K"},       {L"13", L"L"},    {L"Black", L"K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(JPServer::GetTonerColor(c.name), c.colour);
    }
    // A capacity of 0 gives -1 in place of a level. The toner with 10 of 0 and the tray with 3 of
    // 0 in the next test come out the same way.
    EXPECT_EQ(JPServer::GetLevel(40, 100), 40);
    EXPECT_EQ(JPServer::GetLevel(40, 0), -1);
}

TEST_F(HostServices, ReadsTonersAndTraysAndGivesTheListsBack)
{
    FakeHost::Scenario scenario;
    // Each toner adds one letter and one level at the same position: Toner6 gives C and 80,
    // Toner13 gives L and -1 for its capacity of 0, and Toner1 gives K and 55. Together they make
    // "CLK" and {80, -1, 55}.
    scenario.toners = {{L"Toner6", 80, 100}, {L"Toner13", 10, 0}, {L"Toner1", 55, 100}};
    scenario.trays = {{L"Tray 1", L"Plain", 70, 100, false}, {L"Bypass", L"", 3, 0, true}};
    FakeHost& host = HostOf({Device(L"lx6000")}, scenario);
    JPServer& server = Begin(host);

    CStdStr<wchar_t> colours;
    std::vector<int32_t> levels;
    ASSERT_TRUE(server.GetTonerInfo(colours, levels));
    EXPECT_EQ(colours, L"CLK");
    EXPECT_EQ(levels, (std::vector<int32_t>{80, -1, 55}));

    std::vector<UITrayInfo> trays;
    ASSERT_TRUE(server.GetPaperTrayInfo(trays));
    ASSERT_EQ(trays.size(), 2u);
    EXPECT_EQ(trays[0].strTrayName, L"Tray 1");
    EXPECT_EQ(trays[0].strMediaName, L"Plain");
    EXPECT_EQ(trays[0].nLevel, 70);
    EXPECT_FALSE(trays[0].bBypass);
    EXPECT_EQ(trays[1].strMediaName, L""); // a null text reads as empty
    EXPECT_EQ(trays[1].nLevel, -1);
    EXPECT_TRUE(trays[1].bBypass);
    EXPECT_TRUE(host.WasCalled("GetTonerInfo 0"));
    EXPECT_TRUE(host.WasCalled("GetTrayInfo 0"));
    // The session is still open here, so the lists went back once they were read and not only at
    // its end.
    EXPECT_EQ(host.OutstandingBlocks(), 0);
}

// Covers two kinds of absence: a host which has the slot but nothing to give, and a table whose
// slot is null.
TEST_F(HostServices, AnswersWithoutAListOrASlot)
{
    FakeHost& host = HostOf({Device(L"lx6000")}); // no toners, trays or server information
    JPServer& server = Begin(host);
    CStdStr<wchar_t> colours;
    std::vector<int32_t> levels;
    std::vector<UITrayInfo> trays;
    // Filled beforehand, so the test can see that a refused request leaves the caller's text as it
    // was.
    CStdStr<wchar_t> info = L"before";
    EXPECT_FALSE(server.GetTonerInfo(colours, levels));
    EXPECT_FALSE(server.GetPaperTrayInfo(trays));
    EXPECT_FALSE(server.GetServerInfo(3, info));
    EXPECT_EQ(info, L"before");

    // Emptied while the session runs. The answers must then be a count of 0 and the failure code,
    // without a call through the null pointer.
    host.Table()->sdmFuncPtrGetPreviewPagesCount = nullptr;
    host.Table()->sdmFuncPtrGetDeviceLinkProfile = nullptr;
    EXPECT_EQ(server.GetJobThumnailCount(L"1"), 0);
    CStdStr<wchar_t> profile;
    EXPECT_EQ(server.GetDeviceLinkProfile(0, {}, {}, profile), kModelResultFailed);
}

TEST_F(HostServices, PassesThumbnailsProfilesAndServerInformationThrough)
{
    FakeHost::Scenario scenario;
    scenario.previewPages = 4;
    scenario.serverInfo = {{2, L"Quarn LX 8000"}};
    FakeHost& host = HostOf({Device(L"lx6000")}, scenario);
    JPServer& server = Begin(host);

    EXPECT_EQ(server.GetJobThumnailCount(L"1041"), 4);
    // Starts at 0, so the 2 checked below must have been written by the call.
    int32_t value = 0;
    EXPECT_TRUE(server.GetJobPageBitmap(L"1041", 2, L"/tmp/p2.png", value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(host.WasCalled("GetPreviewPageThumbnailPNG 1041 2 /tmp/p2.png"));

    CStdStr<wchar_t> profile;
    // Here 0 means success, where the missing slot above gave kModelResultFailed. The host's log
    // shows that both keys arrive with their star.
    EXPECT_EQ(server.GetDeviceLinkProfile(1, KeyValue(L"*Src", L"sRGB"),
                                          KeyValue(L"*Dst", L"Press"), profile),
              0);
    EXPECT_EQ(profile, L"sRGB-Press");
    EXPECT_TRUE(host.WasCalled("GetDeviceLinkProfile 1 *Src=sRGB *Dst=Press"));

    CStdStr<wchar_t> info;
    EXPECT_TRUE(server.GetServerInfo(2, info));
    EXPECT_EQ(info, L"Quarn LX 8000");
    EXPECT_TRUE(server.IsLocalHost());
    EXPECT_TRUE(host.WasCalled("IsLocalHost srv"));
    EXPECT_EQ(host.OutstandingBlocks(), 0);
}

TEST_F(HostServices, SavesEveryJobAndPrintsOnlyWhenAsked)
{
    FakeHost& host = HostOf({Device(L"lx6000")});
    JPServer& server = Begin(host);
    // Given as *PageSize but saved as PageSize: the star is gone by the time the host gets the
    // setting.
    server.AddJob(0, &HostList{{L"ID", L"7"}, {L"*PageSize", L"A4"}}, nullptr);
    server.SavePrintJob(0, /*print=*/false);
    server.SavePrintJob(0, /*print=*/true);
    // Only index 0 exists, so this call adds neither a saved job nor a print. That is why two
    // entries are expected after three calls.
    server.SavePrintJob(3, /*print=*/true); // no such job
    EXPECT_EQ(host.SavedJobs(),
              (std::vector<std::string>{"7 ID=7 PageSize=A4", "7 ID=7 PageSize=A4"}));
    const std::vector<std::string> calls = host.Calls();
    // Counted rather than just looked for, since a print from the call with print=false would also
    // leave this line.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PrintJob 7"), 1);
}

TEST_F(HostServices, DescribesTheFirstModelsControls)
{
    JPServer& server = Begin(HostOf({Device(L"lx6000")}));
    SDMKeyValueList* controls = nullptr;
    // The list belongs to the caller from here on and goes back through SDMFree.
    ASSERT_TRUE(server.GetControlList(&controls));
    const PairList listed = Pairs(controls);
    EXPECT_NE(std::find(listed.begin(), listed.end(),
                        std::make_pair(std::wstring(L"*Duplex"), std::wstring(L"*Duplex"))),
              listed.end());
    SDMFree(controls);

    wchar_t* name = nullptr;
    SDMKeyValueList* options = nullptr;
    SDMKeyValue* defaultOption = nullptr;
    // Name, options and default are three separate blocks, each freed on its own.
    ASSERT_TRUE(server.GetControlInfo(L"*PageSize", &name, &options, &defaultOption));
    EXPECT_EQ(std::wstring(name), L"*PageSize");
    EXPECT_EQ(Pairs(options), (PairList{{L"A4", L"A4"}, {L"Letter", L"Letter"}}));
    ASSERT_NE(defaultOption, nullptr);
    SDMFree(name);
    SDMFree(options);
    SDMFree(defaultOption);
    // An unknown key and a null key are both refused, and the null places for the results are not
    // written to.
    EXPECT_FALSE(server.GetControlInfo(L"*Unknown", nullptr, nullptr, nullptr));
    EXPECT_FALSE(server.GetControlInfo(nullptr, nullptr, nullptr, nullptr));
}

TEST_F(HostServices, DescribesTheFirstModelsSheetsInPoints)
{
    JPServer& server = Begin(HostOf({SessionDevice()}));
    SDMKeyValueList* sheet = nullptr;
    SDMKeyValueList* sizes = nullptr;
    SDMKeyValueList* areas = nullptr;
    ASSERT_TRUE(server.GetSheetInfo(&sheet, &sizes, &areas));
    const PairList sheetInfo = Pairs(sheet);
    ASSERT_EQ(sheetInfo.size(), 5u);
    // One entry carries two ranges, the first in its key and the second in its value. At 72 points
    // an inch they run from 1 to 17 and from 1 to 24 inches.
    EXPECT_EQ(sheetInfo[0], PairList::value_type(L"72.00 1224.00", L"72.00 1728.00"));
    EXPECT_EQ(sheetInfo[4], PairList::value_type(L"HWMargins", L"12 12 12 12"));
    EXPECT_EQ(Pairs(sizes), (PairList{{L"A4", L"595.0 842.0"},
                                      {L"Letter", L"612.0 792.0"},
                                      {L"CustomPageSize0", L"612.0 792.0"}}));
    // For A4 and Letter the area is the sheet less the margin of 12 on each side, written as left,
    // bottom, right, top: A4 ends at 595 - 12 = 583 and 842 - 12 = 830, Letter at 600 and 780.
    EXPECT_EQ(Pairs(areas), (PairList{{L"A4", L"12.0 12.0 583.0 830.0"},
                                      {L"Letter", L"12.0 12.0 600.0 780.0"},
                                      {L"CustomPageSize0", L"0.0 0.0 12.0 0.0"}}));
    SDMFree(sheet);
    SDMFree(sizes);
    SDMFree(areas);
    // Each of the three lists is optional: with no place for any of them the call still succeeds.
    EXPECT_TRUE(server.GetSheetInfo(nullptr, nullptr, nullptr));
}
