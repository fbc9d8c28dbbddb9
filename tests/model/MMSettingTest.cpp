/*
 * Checks single settings and the tab text structures apart from any settings list. The first tests
 * cover the static helpers that name headers, put insert markers on pages and take them off, and
 * compare property lists. The later ones follow tab text values between the stored words or
 * degrees, the codes used by the window, and the attribute structures that read and write them as
 * pairs. Several conversions are not exact inverses, and the tables hold the inputs where the two
 * directions part.
 */
#include "MixedMediaTestSupport.h"
#include "QUARN_TEXT_ATTRIBUTES.h"
#include "QnMMSetting.h"
#include "Qn_TAB_TEXT.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The default page and position let a test change one thing at a time and compare with an
// otherwise equal tab.
QnMMSetting Tab(Pairs properties, const wchar_t* range = L"5", bool before = true)
{
    return QnMMSetting(MMSettingTab, std::move(properties), range, before);
}

} // namespace

TEST(MMSetting, SettingHeadersAreExact)
{
    for (const wchar_t* key : {L"PageRange", L"Front", L"Back", L"Chapters", L"SubsetFinishing"})
        EXPECT_TRUE(QnMMSetting::IsSettingHeader(key)) << testing::PrintToString(key);
    for (const wchar_t* key : {L"pagerange", L"*PageRange", L"front", L"Chapter", L""})
        EXPECT_FALSE(QnMMSetting::IsSettingHeader(key)) << testing::PrintToString(key);

    EXPECT_EQ(QnMMSetting::GetSettingHeader(MMSettingFrontCover), L"Front");
    EXPECT_EQ(QnMMSetting::GetSettingHeader(MMSettingBackCover), L"Back");
    // Page ranges and both inserts share one header, so the header alone cannot tell them apart
    // when a list is read.
    for (enumMMSettingType type : {MMSettingPageRange, MMSettingBlankInsert, MMSettingTab})
        EXPECT_EQ(QnMMSetting::GetSettingHeader(type), L"PageRange");
}

TEST(MMSetting, InsertMarkersGoOnAndComeOff)
{
    struct Case
    {
        const wchar_t* range;
        bool before;
        const wchar_t* marked;
    };
    const Case cases[] = {
        {L"3,5,7", true, L"^3,^5,^7"},
        {L"3,5,7", false, L"3^,5^,7^"},
        {L"4", true, L"^4"},
        {L"4", false, L"4^"},
        {L"", true, L""},
        {L"", false, L"^"},
        {L"-1", false, L"-1^"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.range)) + (c.before ? " before" : ""));
        EXPECT_EQ(QnMMSetting::ConvertInsertRange(c.range, c.before), c.marked);
        // An empty range has no way back: before gives no marker at all, while after gives a lone
        // ^.
        if (*c.range == L'\0')
            continue;
        // Starts with the opposite value, so the call has to write the flag for the check to pass.
        bool before = !c.before;
        EXPECT_EQ(QnMMSetting::RevertInsertRange(c.marked, before), c.range);
        EXPECT_EQ(before, c.before);
    }

    bool before = false;
    // One marked page is enough to make the whole range go before, and the unmarked 5 is kept as
    // it is. With no marker at all the flag is set to false, even though it was true from the call
    // above.
    EXPECT_EQ(QnMMSetting::RevertInsertRange(L"^3,5", before), L"3,5");
    EXPECT_TRUE(before);
    EXPECT_EQ(QnMMSetting::RevertInsertRange(L"3,5", before), L"3,5");
    EXPECT_FALSE(before);
}

TEST(MMSetting, SameSettingsLookOneWayAndIgnoreTheTabNumber)
{
    const Pairs tab1{{L"*TabNum", L"1"}, {L"*Text", L"A"}};
    const Pairs tab2{{L"*TabNum", L"2"}, {L"*Text", L"A"}};
    const Pairs wider{{L"*Text", L"A"}, {L"*Font", L"Arial"}};
    const Pairs otherText{{L"*Text", L"B"}};

    EXPECT_TRUE(QnMMSetting::IsSameSettings(tab1, tab2));
    // A later *Text with a different value does not spoil the match with the earlier one.
    EXPECT_TRUE(QnMMSetting::IsSameSettings(otherText, {{L"*Text", L"B"}, {L"*Text", L"A"}}));
    EXPECT_FALSE(QnMMSetting::IsSameSettings(tab1, otherText));
    // tab1 has a *TabNum that wider lacks, but that key is skipped, so only *Text has to be found.
    // In the other direction *Font is missing from tab1.
    EXPECT_TRUE(QnMMSetting::IsSameSettings(tab1, wider)) << "a subset is the same";
    EXPECT_FALSE(QnMMSetting::IsSameSettings(wider, tab1)) << "but not conversely";

    const QnMMSetting a = Tab(tab1);
    const QnMMSetting renumbered = Tab(tab2);
    EXPECT_TRUE(a.IsSame(&a));
    EXPECT_TRUE(a.IsSame(&renumbered));
    EXPECT_FALSE(a.IsSame(nullptr));
    // These three settings each differ from a in one point only, the range, the position or the
    // kind, so each of them must matter to IsSame.
    const QnMMSetting otherRange = Tab(tab1, L"6");
    const QnMMSetting after = Tab(tab1, L"5", false);
    const QnMMSetting blank(MMSettingBlankInsert, tab1, L"5", true);
    EXPECT_FALSE(a.IsSame(&otherRange));
    EXPECT_FALSE(a.IsSame(&after));
    EXPECT_FALSE(a.IsSame(&blank));
}

TEST(MMSetting, SetSettingReplacesOnlyKnownKeys)
{
    // With the key held twice, only the first pair is replaced. *Font is not in the list and is
    // dropped, not appended, so a setting keeps the set of keys it was made with.
    QnMMSetting tab = Tab({{L"*Text", L"A"}, {L"*Text", L"B"}});
    tab.SetSetting(KeyValue(L"*Text", L"C"));
    tab.SetSetting(KeyValue(L"*Font", L"Arial"));
    EXPECT_EQ(tab.GetProperties(), (Pairs{{L"*Text", L"C"}, {L"*Text", L"B"}}));
}

TEST(MMSetting, OnlyInsertsGoBefore)
{
    EXPECT_TRUE(QnMMSetting(MMSettingBlankInsert, {}, L"3", true).IsInsertBefore());
    EXPECT_TRUE(Tab({}).IsInsertBefore());
    EXPECT_FALSE(Tab({}, L"5", false).IsInsertBefore());
    // The flag is true here and still does not count, because the kind must be an insert as well.
    // Page ranges and covers can carry a true flag.
    EXPECT_FALSE(QnMMSetting(MMSettingPageRange, {}, L"3", true).IsInsertBefore());
    EXPECT_FALSE(QnMMSetting(MMSettingFrontCover, {}, L"1", true).IsInsertBefore());
}

TEST(MMSetting, TabTextCodesBetweenStoredAndWindowForm)
{
    struct Case
    {
        const wchar_t* stored;
        const wchar_t* code;
    };
    // Known degrees become codes, so 90 gives 1 and 270 gives 0. Other numbers pass through
    // unchanged, and text that is no number is treated like 0 degrees, giving 2.
    for (const Case& c : {Case{L"90", L"1"}, Case{L"270", L"0"}, Case{L"0", L"2"},
                          Case{L"45", L"45"}, Case{L"-90", L"-90"}, Case{L"abc", L"2"}}) {
        SCOPED_TRACE(testing::PrintToString(c.stored));
        EXPECT_EQ(QnMMSetting::TabTextRotationToUI(c.stored), c.code);
    }
    EXPECT_EQ(QnMMSetting::TabTextRotationFromUI(TabRotation270), L"270");
    EXPECT_EQ(QnMMSetting::TabTextRotationFromUI(TabRotation90), L"90");
    EXPECT_EQ(QnMMSetting::TabTextRotationFromUI(TabRotation0), L"0");
    // Unknown codes fall back to 270, so 45 passes to the window as 45 but does not come back as
    // 45.
    EXPECT_EQ(QnMMSetting::TabTextRotationFromUI(45), L"270");

    // The words must match in lower case: RIGHT and the empty text give 0, the code for left. In
    // the other direction an unknown code such as 7 gives center, so the two fallbacks differ.
    for (const Case& c : {Case{L"left", L"0"}, Case{L"center", L"1"}, Case{L"right", L"2"},
                          Case{L"5", L"5"}, Case{L"RIGHT", L"0"}, Case{L"", L"0"}}) {
        SCOPED_TRACE(testing::PrintToString(c.stored));
        EXPECT_EQ(QnMMSetting::TabTextAlignmentToUI(c.stored), c.code);
    }
    EXPECT_EQ(QnMMSetting::TabTextAlignmentFromUI(TabAlignLeft), L"left");
    EXPECT_EQ(QnMMSetting::TabTextAlignmentFromUI(TabAlignCenter), L"center");
    EXPECT_EQ(QnMMSetting::TabTextAlignmentFromUI(TabAlignRight), L"right");
    EXPECT_EQ(QnMMSetting::TabTextAlignmentFromUI(7), L"center");
}

TEST(TextAttributes, DefaultsWriteFourPairs)
{
    Pairs settings;
    QUARN_TEXT_ATTRIBUTES().GetSettings(settings);
    // Colour and colour space are empty by default and are left out, so four of the six attributes
    // are written.
    EXPECT_EQ(settings, (Pairs{{L"*Font", L"Helvetica"},
                               {L"*Fontsize", L"12"},
                               {L"*Rotation", L"270"},
                               {L"*Align", L"center"}}));
}

TEST(TextAttributes, RoundTripThroughSettings)
{
    QUARN_TEXT_ATTRIBUTES attributes(L"Arial", L"14", TabRotation90, TabAlignRight);
    attributes.color = L"1 0 0";
    attributes.colorSpace = L"RGB";
    Pairs settings;
    attributes.GetSettings(settings);
    EXPECT_EQ(settings, (Pairs{{L"*Font", L"Arial"},
                               {L"*Fontsize", L"14"},
                               {L"*Color", L"1 0 0"},
                               {L"*CSpace", L"RGB"},
                               {L"*Rotation", L"90"},
                               {L"*Align", L"right"}}));

    // Starts from defaults that differ from the written values in all six fields, so a key that
    // was not read would show.
    QUARN_TEXT_ATTRIBUTES read;
    read.SetSettings(settings);
    EXPECT_EQ(read.font, L"Arial");
    EXPECT_EQ(read.size, L"14");
    EXPECT_EQ(read.color, L"1 0 0");
    EXPECT_EQ(read.colorSpace, L"RGB");
    EXPECT_EQ(read.rotation, TabRotation90);
    EXPECT_EQ(read.alignment, TabAlignRight);
}

// Reading replaces the attributes as a whole and does not merge. A missing *Fontsize clears the
// default 12, a missing *Rotation gives 0 degrees where the default is 270, and a missing *Align
// gives left where the default is center.
TEST(TextAttributes, MissingKeysReadAsEmpty)
{
    QUARN_TEXT_ATTRIBUTES attributes;
    attributes.SetSettings({{L"*Font", L"Times"}});
    EXPECT_EQ(attributes.font, L"Times");
    EXPECT_EQ(attributes.size, L"");
    EXPECT_EQ(attributes.rotation, TabRotation0);
    EXPECT_EQ(attributes.alignment, TabAlignLeft);
}

TEST(TabText, SetAttributesKeepsTheColour)
{
    Qn_TAB_TEXT row;
    // Colour is not among the arguments of SetAttributes, so it is set beforehand to show that the
    // call leaves it alone.
    row.attributes.color = L"0 0 1";
    row.SetAttributes(L"Intro", L"Courier", L"9", TabRotation0, TabAlignLeft);
    EXPECT_EQ(row.text, L"Intro");
    EXPECT_EQ(row.attributes.font, L"Courier");
    EXPECT_EQ(row.attributes.size, L"9");
    EXPECT_EQ(row.attributes.rotation, TabRotation0);
    EXPECT_EQ(row.attributes.alignment, TabAlignLeft);
    EXPECT_EQ(row.attributes.color, L"0 0 1");
}
