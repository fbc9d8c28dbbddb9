// The built-in pictures: the three tables, their images, and the loader's decoding of the
// shared icons (bitmaps themselves need a display: RuntimeBitmapTest).
#include "RuntimeFixture.h"

#include "JPIconStore.h"
#include "JPFolders.h"
#include "JPIconTables.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cstring>
#include <map>
#include <string>

namespace {

using Icons = RuntimeFixture;

wxImage ImageOf(const char* const* xpm)
{
    return xpm != nullptr ? wxImage(xpm) : wxImage();
}

bool SameImage(const char* const* a, const char* const* b)
{
    return a != nullptr && a == b;
}

} // namespace

TEST(IconTables, GiveEveryRowADecodableImage)
{
    int32_t count = 0;
    const JPIconRow* rows = JPIconTables::IdRows(count);
    ASSERT_EQ(count, 267);
    std::vector<const JPIconRow*> all;
    for (int32_t i = 0; i < count; ++i)
        all.push_back(&rows[i]);
    for (int32_t entry = 1; entry < JPIconTables::CommonCount; ++entry)
        all.push_back(JPIconTables::CommonRow(entry));
    for (int32_t entry = 0; entry < JPIconTables::BookletCount; ++entry)
        all.push_back(JPIconTables::BookletRow(entry));
    // Pictures of their own size: the lock pictures, the icon frame and the parts of the job page
    // pictures (page content, insert marker, image-shift corners); the rest are icons.
    const std::map<std::string, int> ownWidths = {
        {"vp_locked", 12}, {"vp_locked_focus", 12}, {"vp_unlocked", 12},
        {"vp_unlocked_focus", 12}, {"icon_frame", 38}, {"Aa", 29}, {"insert_arrow", 12},
        {"upleft", 8}, {"upright", 8}, {"downleft", 8}, {"downright", 8},
    };
    for (const JPIconRow* row : all) {
        SCOPED_TRACE(row->image);
        const wxImage image = ImageOf(JPIconTables::FindImage(row->image));
        ASSERT_TRUE(image.IsOk());
        const auto own = ownWidths.find(row->image);
        EXPECT_EQ(image.GetWidth(),
                  own != ownWidths.end() ? own->second : JPIconTables::ControlBitmapSize);
    }
}

TEST(IconTables, LookIdsUpAndFallBackToTheDefaultIcon)
{
    const char* const* defaultIcon = JPIconTables::FindImage("defaulticon");
    ASSERT_NE(defaultIcon, nullptr);
    EXPECT_EQ(JPIconTables::FindXPMName(99999), nullptr);
    EXPECT_TRUE(SameImage(JPIconTables::GetXPMName(99999), defaultIcon));
    EXPECT_TRUE(SameImage(JPIconTables::GetXPMName(4853), defaultIcon));
    EXPECT_TRUE(SameImage(JPIconTables::GetXPMName(3214), JPIconTables::FindImage("2holebottom")));
    // The common rows 13 and 14 show the same default icon.
    EXPECT_STREQ(JPIconTables::CommonRow(13)->image, "defaulticon");
    EXPECT_EQ(JPIconTables::CommonRow(14)->id, 2513);
    EXPECT_EQ(JPIconTables::CommonRow(0), nullptr);
    EXPECT_EQ(JPIconTables::CommonRow(46), nullptr);
    EXPECT_EQ(JPIconTables::BookletRow(88), nullptr);
    EXPECT_EQ(JPIconTables::FindImage("no such picture"), nullptr);
}

TEST(IconStore, DecodesCommonPicturesOnceAndBookletPicturesOnlyWhenAsked)
{
    JPIconStore store;
    EXPECT_FALSE(store.IsInitialised());
    store.InitBitmaps();
    EXPECT_TRUE(store.HasCommonImage(0));
    EXPECT_FALSE(store.HasCommonImage(1));
    int asked = 0;
    store.LoadCommonImages([&asked] { return ++asked > 3; }); // aborted after three entries
    EXPECT_TRUE(store.HasCommonImage(3));
    EXPECT_FALSE(store.HasCommonImage(4));
    store.LoadCommonImages([] { return false; });
    EXPECT_TRUE(store.HasCommonImage(45));
    EXPECT_FALSE(store.HasBookletImage(0));
    store.LoadBookletImages([] { return false; });
    EXPECT_TRUE(store.HasBookletImage(87));
    EXPECT_FALSE(store.HasCommonImage(46));
}

TEST_F(Icons, LoadsBookletPicturesForServersWithBookletMaker30)
{
    // The loader of each server runs LoadBitmaps too; entries are decoded once whoever comes first.
    JPServer& plain = Begin(HostOf({Device(L"lx6000")}));
    control.LoadBitmaps(&plain);
    EXPECT_TRUE(control.Icons().IsInitialised());
    EXPECT_FALSE(control.Icons().HasBookletImage(0));
    EXPECT_FALSE(plain.IsLoadingBitmaps());

    FakeHost::Scenario scenario;
    scenario.features = {{L"BOOKLETVERSION", L"30"}};
    JPServer& booklet = Begin(HostOf({Device(L"lx6000")}, scenario));
    control.LoadBitmaps(&booklet);
    EXPECT_TRUE(control.Icons().HasBookletImage(0));
    EXPECT_TRUE(control.Icons().HasBookletImage(87));
}

TEST(JPFolderNames, KeepOutsideIdsInsideOneFolder)
{
    struct Case
    {
        const wchar_t* id;
        const char* name;
    };
    const Case cases[] = {
        {L"1041", "1041"},
        {L"job_7-a.b", "job_7-a.b"},
        {L"", "%"},
        {L".", "%2E"},
        {L"..", "%2E."},
        {L"../../etc", "%2E.%2F..%2Fetc"},
        {L"a/b", "a%2Fb"},
        {L".hidden", "%2Ehidden"},
        {L"50%", "50%25"},
        {L"%41", "%2541"},
        {L"Qualit\u00e9 job", "Qualit%C3%A9%20job"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JPFolders::MakeFolderName(c.id), c.name);
    }
}
