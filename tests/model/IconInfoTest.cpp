/*
 * Follows an option's icon from keyword to picture. A QnIconInfo table, built with a list of
 * renamed keywords, returns the icon records of a keyword; the record with the matching option key
 * gives an icon id, and FindOptionIconImage turns that id into an SVG picture. The tests pin down
 * the built-in records, the keyword translation and the artwork behind each id.
 */
#include "QnIconInfo.h"
#include "QnOptionIconImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

// Pairs of (current keyword, older keyword). The first two form a chain through *QnPunchEdge,
// which the translation test relies on.
const std::vector<KeyValue> ChangedKeywords = {KeyValue(L"*QnPunchEdge", L"*QnPunch"),
                                               KeyValue(L"*QnPunchHoleType", L"*QnPunchEdge"),
                                               KeyValue(L"*QnHTScreen", L"*QnScreen")};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
// lookup the caller still gets the list.
std::vector<ICON_INFO> Icons(const QnIconInfo& table, const std::wstring& keyword)
{
    std::vector<ICON_INFO> icons;
    EXPECT_EQ(table.GetControlIconInfo(keyword, icons), kModelResultOk);
    return icons;
}

// The id of the record for the option key, or -1.
int32_t IconOf(const std::vector<ICON_INFO>& icons, const std::wstring& optionKey)
{
    auto icon = std::find_if(icons.begin(), icons.end(),
                             [&optionKey](const ICON_INFO& i) { return i.optionKey == optionKey; });
    return icon == icons.end() ? -1 : icon->iconId;
}

TEST(IconTable, HoldsTheBuiltInRecords)
{
    // Count, first and last id are fixed here, so adding or removing built-in records means
    // updating these numbers.
    const std::vector<int32_t> ids = QnIconInfo::GetAllIconIds();
    EXPECT_EQ(ids.size(), 249u);
    EXPECT_EQ(ids.front(), 3000);
    EXPECT_EQ(ids.back(), 4892);
    QnIconInfo table({});
    struct Case
    {
        const wchar_t* keyword;
        const wchar_t* option;
        int32_t iconId;
    };
    // Options may share an icon, as Right and TopTop do with 4007. "*" is compared literally as an
    // option key here, not as a wildcard.
    const Case cases[] = {
        {L"*QnDuplex", L"Right", 4007},
        {L"*QnDuplex", L"TopTop", 4007},
        {L"*QnUserRotate180", L"*", 4241},
        {L"*QnUserRotate180", L"False", 4240},
        {L"*QnOutputOrder", L"QnOutputOrderDEF", 3050},
        {L"*QnStapler", L"4Right", 4049},
        {L"*QnTrayAlignment", L"True", 4891},
        {L"*QnNUpOption", L"16URV", 4330},
        // The output tray shows its tray for every bin.
        {L"*QnOutputBin", L"*", 4892},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.keyword)) + " " +
                     testing::PrintToString(std::wstring(c.option)));
        EXPECT_EQ(IconOf(Icons(table, c.keyword), c.option), c.iconId);
    }
    EXPECT_EQ(Icons(table, L"*QnStapler").size(), 38u);
    EXPECT_EQ(Icons(table, L"*QnPunchHoleType").size(), 35u);
}

// Translation goes one step only: *QnPunch gets the icons of *QnPunchEdge (3050) and does not go
// on to those of *QnPunchHoleType (3210). Without the list, *QnPunchEdge keeps its own 17 records.
TEST(IconTable, OlderKeywordsUseTheIconsOfTheirCurrentName)
{
    QnIconInfo translating(ChangedKeywords);
    QnIconInfo plain({});
    EXPECT_EQ(Icons(translating, L"*QnPunch").front().iconId, 3050);     // *QnPunchEdge's
    EXPECT_EQ(Icons(translating, L"*QnPunchEdge").front().iconId, 3210); // *QnPunchHoleType's
    EXPECT_EQ(Icons(translating, L"*QnScreen").front().iconId, 4080);    // *QnHTScreen's
    EXPECT_EQ(Icons(plain, L"*QnPunchEdge").size(), 17u);
    // Filled beforehand to show that a failed lookup leaves the caller's list as it was.
    std::vector<ICON_INFO> untouched = {ICON_INFO{L"x", 1}};
    EXPECT_EQ(plain.GetControlIconInfo(L"*QnPunch", untouched), kModelResultFailed);
    EXPECT_EQ(plain.GetControlIconInfo(L"*QnScreen", untouched), kModelResultFailed);
    // Keywords are case-sensitive: *QnDuplex has records, this spelling has none.
    EXPECT_EQ(plain.GetControlIconInfo(L"*qnduplex", untouched), kModelResultFailed);
    EXPECT_EQ(untouched.size(), 1u);
}

TEST(OptionIconImages, EveryIconIdResolvesButTheTenWithoutArtwork)
{
    // Checked in both directions: these ids must have no picture and all other ids must have one,
    // so new artwork for one of them means removing it here.
    const std::set<int32_t> withoutImage = {4102, 4103, 4104, 4105, 4121,
                                            4122, 4132, 4133, 4134, 4135};
    for (int32_t id : QnIconInfo::GetAllIconIds()) {
        SCOPED_TRACE(id);
        const SvgPicture* picture = FindOptionIconImage(id);
        if (withoutImage.count(id) != 0) {
            EXPECT_EQ(picture, nullptr);
            continue;
        }
        ASSERT_NE(picture, nullptr);
        // Option icons are 40 by 40, and the SVG is drawn for that size.
        EXPECT_EQ(picture->width, 40);
        EXPECT_EQ(picture->height, 40);
        int width = 0, height = 0;
        // Skips whatever precedes the root element, so that the first width found is the root's
        // own. The scan then needs height to follow directly after width and expects both numbers
        // to be read.
        const char* svg = std::strstr(picture->svg, "<svg ");
        ASSERT_NE(svg, nullptr);
        ASSERT_EQ(std::sscanf(std::strstr(svg, "width="), "width=\"%d\" height=\"%d\"", &width,
                              &height),
                  2);
        EXPECT_EQ(width, 40);
        EXPECT_EQ(height, 40);
    }
    // One picture, two ids.
    EXPECT_EQ(FindOptionIconImage(3050)->svg, FindOptionIconImage(4853)->svg);
    // An unknown id gives nullptr, not a substitute picture.
    EXPECT_EQ(FindOptionIconImage(99999), nullptr);
}

} // namespace
