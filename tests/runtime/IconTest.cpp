// The built-in pictures: the three tables, their images, and the loader's decoding of the
// shared icons (bitmaps themselves need a display: RuntimeBitmapTest).
#include "RuntimeFixture.h"

#include "JPIconStore.h"
#include "JPFolders.h"
#include "JPIconTables.h"

#include <gtest/gtest.h>

#include <wx/gdicmn.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

using Icons = RuntimeFixture;

// Compares addresses, not contents: two lookups agree only when they lead to the same picture
// object. Two nulls don't count as the same, so a pair of failed lookups can't pass.
bool SameImage(const SvgPicture* a, const SvgPicture* b)
{
    return a != nullptr && a == b;
}

// The size an SVG picture is drawn for: the width and height of its svg element.
wxSize SvgSize(const char* svg)
{
    // A plain text search that starts at the svg element. The space in front of width keeps an
    // attribute such as stroke-width from matching.
    const char* element = std::strstr(svg, "<svg ");
    const char* width = element != nullptr ? std::strstr(element, " width=\"") : nullptr;
    const char* height = element != nullptr ? std::strstr(element, " height=\"") : nullptr;
    // wxDefaultSize is -1 x -1, which no stated size equals, so a picture without the attributes
    // fails its comparison and nothing reads through a null pointer.
    if (width == nullptr || height == nullptr)
        return wxDefaultSize;
    // Skips the 8 characters of ` width="` and the 9 of ` height="`. atoi then stops at the
    // closing quote, so ` width="40"` gives 40.
    return wxSize(std::atoi(width + 8), std::atoi(height + 9));
}

// The size each picture is shown at; 40 x 40 (option icons) when no rule names it.
wxSize StatedSize(const std::string& name)
{
    // Exact names, looked up before the prefix rules below. They have to win where both apply:
    // bookletmaker_cover_arrow_left is 17 x 33 here, while its prefix bookletmaker_cover_ would
    // make it 115 x 91.
    static const std::map<std::string, wxSize> sizes = {
        {"vp_locked", {12, 12}}, {"vp_locked_focus", {12, 12}}, {"vp_unlocked", {12, 12}},
        {"vp_unlocked_focus", {12, 12}}, {"icon_frame", {38, 38}}, {"Aa", {29, 29}},
        {"insert_arrow", {12, 12}}, {"panelheader", {40, 24}}, {"upleft", {8, 8}},
        {"upright", {8, 8}}, {"downleft", {8, 8}}, {"downright", {8, 8}},
        {"alignleft", {14, 11}}, {"aligncenter", {14, 11}}, {"alignright", {14, 11}},
        {"bookletmaker_sidepanel_art", {148, 212}}, {"bookletmaker_tobedone", {12, 14}},
        {"bookletmaker_current", {12, 14}}, {"bookletmaker_done", {12, 14}},
        {"bookletmaker_papersize_A", {72, 100}}, {"bookletmaker_papersize_B", {72, 100}},
        {"bookletmaker_papersize_top_A", {100, 72}}, {"bookletmaker_papersize_top_B", {100, 72}},
        {"bookletmaker_page_align_gutter_center", {128, 80}},
        {"bookletmaker_page_align_gutter_spine", {129, 81}},
        {"bookletmaker_page_align_margin_center", {65, 72}},
        {"bookletmaker_page_align_margin_spine", {65, 72}}, {"bookletmaker_creep_art", {99, 62}},
        {"bookletmaker_saddle_left_b", {117, 179}}, {"bookletmaker_saddle_top_b", {145, 134}},
        {"bookletmaker_saddle_right_b", {115, 163}},
        {"bookletmaker_nestedsaddle_left_b", {111, 163}},
        {"bookletmaker_nestedsaddle_top_b", {157, 155}},
        {"bookletmaker_nestedsaddle_right_b", {112, 142}},
        {"bookletmaker_perfect_left_b", {117, 176}}, {"bookletmaker_perfect_top_b", {144, 153}},
        {"bookletmaker_perfect_right_b", {117, 172}}, {"bookletmaker_saddle_left_c", {114, 176}},
        {"bookletmaker_saddle_top_c", {142, 142}}, {"bookletmaker_saddle_right_c", {115, 168}},
        {"bookletmaker_perfect_left_c", {120, 154}}, {"bookletmaker_perfect_top_c", {140, 120}},
        {"bookletmaker_perfect_right_c", {120, 154}},
        {"bookletmaker_cover_content_separate", {110, 20}},
        {"bookletmaker_cover_content_spread", {110, 20}},
        {"bookletmaker_PBcover_content_separate_", {110, 20}},
        {"bookletmaker_cover_arrow_left", {17, 33}}, {"bookletmaker_cover_arrow_top", {18, 32}},
        {"bookletmaker_cover_arrow_right", {18, 33}},
    };
    const auto stated = sizes.find(name);
    if (stated != sizes.end())
        return stated->second;
    // rfind with position 0 can only match at the very start of the name, so a prefix found
    // further inside doesn't count.
    auto starts = [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (starts("arrow"))
        return {16, 16};
    if (starts("tabpre"))
        return {52, 101};
    // The longer bookletmaker prefixes must stay ahead of the general one below, which would
    // otherwise give their pictures 127 x 108.
    if (starts("bookletmaker_cover_"))
        return {115, 91};
    // The part _lnds_ chooses the upright size of 117 x 167; the other gang-up pictures are wider
    // than they are high.
    if (starts("bookletmaker_gangup_"))
        return name.find("_lnds_") != std::string::npos ? wxSize(117, 167) : wxSize(160, 124);
    if (starts("bookletmaker_"))
        return {127, 108}; // the layout buttons, normal and selected
    return {JPIconTables::ControlBitmapSize, JPIconTables::ControlBitmapSize};
}

} // namespace

TEST(IconTables, GiveEveryRowAPictureOfItsStatedSize)
{
    int32_t count = 0;
    const JPIconRow* rows = JPIconTables::IdRows(count);
    // The number is fixed on purpose: adding or removing an id row needs a change here too.
    ASSERT_EQ(count, 268);
    std::vector<const JPIconRow*> all;
    for (int32_t i = 0; i < count; ++i)
        all.push_back(&rows[i]);
    // Starts at 1 because common entry 0 has no row: CommonRow(0) is null, and the loop below
    // reads through each pointer. The booklet rows start at 0.
    for (int32_t entry = 1; entry < JPIconTables::CommonCount; ++entry)
        all.push_back(JPIconTables::CommonRow(entry));
    for (int32_t entry = 0; entry < JPIconTables::BookletCount; ++entry)
        all.push_back(JPIconTables::BookletRow(entry));
    for (const JPIconRow* row : all) {
        SCOPED_TRACE(row->image);
        const SvgPicture* picture = JPIconTables::FindImage(row->image);
        ASSERT_NE(picture, nullptr);
        const wxSize stated = StatedSize(row->image);
        // The size is kept in two places, the picture's own fields and the text of its SVG. Both
        // are held against the stated size, so a change to just one of them is noticed.
        EXPECT_EQ(wxSize(picture->width, picture->height), stated);
        EXPECT_EQ(SvgSize(picture->svg), stated) << "the SVG is drawn for another size";
    }
}

TEST(IconTables, LookIdsUpAndFallBackToTheDefaultIcon)
{
    const SvgPicture* defaultIcon = JPIconTables::FindImage("defaulticon");
    ASSERT_NE(defaultIcon, nullptr);
    // The two lookups differ for an unknown id: FindXPMName answers null, while GetXPMName puts
    // the default icon in its place.
    EXPECT_EQ(JPIconTables::FindXPMName(99999), nullptr);
    EXPECT_TRUE(SameImage(JPIconTables::GetXPMName(99999), defaultIcon));
    EXPECT_TRUE(SameImage(JPIconTables::GetXPMName(4853), defaultIcon));
    EXPECT_TRUE(SameImage(JPIconTables::GetXPMName(3214), JPIconTables::FindImage("2holebottom")));
    // The output tray's own picture, not the default icon.
    ASSERT_NE(JPIconTables::FindXPMName(4892), nullptr);
    EXPECT_TRUE(SameImage(JPIconTables::GetXPMName(4892), JPIconTables::FindImage("output_tray")));
    EXPECT_FALSE(SameImage(JPIconTables::GetXPMName(4892), defaultIcon));
    // The common rows 13 and 14 show the same default icon.
    EXPECT_STREQ(JPIconTables::CommonRow(13)->image, "defaulticon");
    EXPECT_EQ(JPIconTables::CommonRow(14)->id, 2513);
    EXPECT_EQ(JPIconTables::CommonRow(0), nullptr);
    // 46 and 88 are the first entries past the end of the common and the booklet table; both
    // answer null and don't read beyond the table.
    EXPECT_EQ(JPIconTables::CommonRow(46), nullptr);
    EXPECT_EQ(JPIconTables::BookletRow(88), nullptr);
    EXPECT_EQ(JPIconTables::FindImage("no such picture"), nullptr);
}

TEST(IconStore, DecodesCommonPicturesOnceAndBookletPicturesOnlyWhenAsked)
{
    JPIconStore store;
    EXPECT_FALSE(store.IsInitialised());
    store.InitBitmaps();
    // InitBitmaps alone provides entry 0, the one without a row; the entries from 1 on wait for
    // LoadCommonImages.
    EXPECT_TRUE(store.HasCommonImage(0));
    EXPECT_FALSE(store.HasCommonImage(1));
    int asked = 0;
    // The callback is asked before each entry and true stops the load. It answers false at 1, 2
    // and 3 and true at 4, so entries 1 to 3 are decoded and 4 is not.
    store.LoadCommonImages([&asked] { return ++asked > 3; }); // aborted after three entries
    EXPECT_TRUE(store.HasCommonImage(3));
    EXPECT_FALSE(store.HasCommonImage(4));
    // A later run completes what the aborted one left, up to the last entry, 45.
    store.LoadCommonImages([] { return false; });
    EXPECT_TRUE(store.HasCommonImage(45));
    // Loading the common pictures to the end has not touched the booklet ones; they have their own
    // call.
    EXPECT_FALSE(store.HasBookletImage(0));
    store.LoadBookletImages([] { return false; });
    EXPECT_TRUE(store.HasBookletImage(87));
    // An index past the end is answered with false, even when everything is loaded.
    EXPECT_FALSE(store.HasCommonImage(46));
}

TEST_F(Icons, LoadsBookletPicturesForServersWithBookletMaker30)
{
    // The loader of each server runs LoadBitmaps too; entries are decoded once whoever comes first.
    JPServer& plain = Begin(HostOf({Device(L"lx6000")}));
    control.LoadBitmaps(&plain);
    EXPECT_TRUE(control.Icons().IsInitialised());
    // This server has no BOOKLETVERSION feature, so the booklet pictures stay out. It also shows
    // that the store holds none before the second server comes.
    EXPECT_FALSE(control.Icons().HasBookletImage(0));
    EXPECT_FALSE(plain.IsLoadingBitmaps());

    FakeHost::Scenario scenario;
    scenario.features = {{L"BOOKLETVERSION", L"30"}};
    // Both servers share the one icon store of control, and the feature is all that sets this one
    // apart, so the booklet pictures found below come from its load.
    JPServer& booklet = Begin(HostOf({Device(L"lx6000")}, scenario));
    control.LoadBitmaps(&booklet);
    EXPECT_TRUE(control.Icons().HasBookletImage(0));
    EXPECT_TRUE(control.Icons().HasBookletImage(87));
}

// Letters, digits, underscore, hyphen and inner dots stay as they are; other characters become %
// and two hex digits for each UTF-8 byte, so é gives %C3%A9. Only a leading dot is escaped, which
// is enough to keep "." and ".." from naming a folder above, and an escaped slash can't start a
// new one. The percent sign is escaped too, so the id "%41" doesn't look like an escape. The empty
// id becomes a lone "%", which differs from every escape because no digits follow it.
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
