// The job-key form of mixed media is what jobs stored on print servers carry: the worked example
// below is a golden record of it, read and written.

#include "MixedMediaFeatureFixture.h"
#include "QnMixedMediaSettings.h"
#include "QnUnknownSetting.h"

#include "ScopedLocale.h"

#include <gtest/gtest.h>

namespace {

// Converts between the flat list of the user interface and the job keys, in both directions. The
// feature is built at the first conversion, so a test can still change the model before that.
class MixedMediaJobKeysTest : public MixedMediaFeatureFixture
{
protected:
    Pairs Write(const Pairs& ui)
    {
        // The conversion rewrites the list it is given, so it works on a copy and the test data
        // stays as it is.
        Pairs keys = ui;
        feature().ConvertSettingsFromUI(keys);
        return keys;
    }

    // (mixed media, other keys) read from job keys.
    std::pair<Pairs, Pairs> Read(const Pairs& keys)
    {
        Pairs mixedMedia;
        Pairs others;
        feature().ConvertSettingsToUI(keys, mixedMedia, others);
        return {mixedMedia, others};
    }

    // Builds the feature with all sub-features unless a test has already called MakeFeature with
    // its own selection. Later calls return the same object, so model changes meant to affect its
    // setup must come before the first use.
    QnMixedMediaInfo& feature()
    {
        if (model->GetMixedMediaInfo() == nullptr)
            MakeFeature();
        return *model->GetMixedMediaInfo();
    }
};

// The list is flat: a PageRange entry opens a group, and the entries after it belong to it until
// the next PageRange. "^5" with the insertion type Tab is a tab before page 5.
const Pairs WorkedExampleUI{
    {L"Chapters", L"5,12"},    {L"SubsetFinishing", L"True"}, {L"PageRange", L"2-4"},
    {L"*QnPCMID", L"3"},       {L"*InputSlot", L"*"},         {L"PageRange", L"^5"},
    {L"*QnMMInsType", L"Tab"}, {L"*TotalCuts", L"5"},         {L"*TabNum", L"1"},
    {L"*Text", L"Part A"},     {L"*Font", L"Helvetica"},
};

// Groups are numbered from 0 in RangeNum, and their properties as RangeProp with group and
// position. *InputSlot is dropped because it is at "*", and catalog entry 3 gets its name added as
// a second property. In the tab, TabNum moves ahead of the insertion type. The text turns into the
// marker MM_A0, whose text and font follow as keys of their own.
const Pairs WorkedExampleJobKeys{
    {L"ChaptersOn", L"True"},
    {L"Chapters", L"5,12"},
    {L"SubsetFinishing", L"True"},
    {L"RangeNum0", L"2-4"},
    {L"RangeProp0_0", L"QnPCMID:3"},
    {L"RangeProp0_1", L"QnPCName:Gloss 120"},
    {L"RangeNum1", L"^5"},
    {L"RangeProp1_0", L"TabNum:1"},
    {L"RangeProp1_1", L"QnMMInsType:Tab"},
    {L"RangeProp1_2", L"TotalCuts:5"},
    {L"RangeProp1_3", L"MM_A0"},
    {L"MM_A0_Text", L"Part A"},
    {L"MM_A0_Font", L"Helvetica"},
};

} // namespace

TEST_F(MixedMediaJobKeysTest, WorkedExampleWritesTheStoredForm)
{
    EXPECT_EQ(Write(WorkedExampleUI), WorkedExampleJobKeys);
}

TEST_F(MixedMediaJobKeysTest, WorkedExampleReadsBack)
{
    // Reading does not give back the exact list that was written: the catalog name is now there,
    // the *InputSlot default is gone, and the tab number comes before the insertion type.
    const auto [mixedMedia, others] = Read(WorkedExampleJobKeys);
    EXPECT_EQ(mixedMedia, (Pairs{{L"Chapters", L"5,12"},
                                 {L"SubsetFinishing", L"True"},
                                 {L"PageRange", L"2-4"},
                                 {L"*QnPCMID", L"3"},
                                 {L"*QnPCName", L"Gloss 120"},
                                 {L"PageRange", L"^5"},
                                 {L"*TabNum", L"1"},
                                 {L"*QnMMInsType", L"Tab"},
                                 {L"*TotalCuts", L"5"},
                                 {L"*Text", L"Part A"},
                                 {L"*Font", L"Helvetica"}}));
    // ChaptersOn has no counterpart in the mixed-media list, where a Chapters entry says it all,
    // so it is passed on with the other keys.
    EXPECT_EQ(others, (Pairs{{L"ChaptersOn", L"True"}}));
}

TEST_F(MixedMediaJobKeysTest, WriterEdgeCases)
{
    struct Case
    {
        const char* what;
        // The order matters for chapters and subsets. SubsetFinishing takes its value from the
        // chapters seen so far, so it is written empty when it comes first or when the chapters
        // are empty.
        Pairs ui;
        // Positions count the properties written, not those given. With *MediaType at "*" left
        // out, *PageSize becomes RangeProp0_0. A front cover is written as range 1 and a back
        // cover as range -1.
        Pairs keys;
    };
    // Tab numbers are counted by the writer: a given *TabNum of 4 is written as 1 for the first
    // tab. The count goes on across groups, so the second tab gets TabNum:2 and MM_A1. A "*" is
    // dropped for a property but kept for a text attribute such as the font.
    const Case cases[] = {
        {"empty list", {}, {}},
        {"only chapters and subsets",
         {{L"Chapters", L"3"}, {L"SubsetFinishing", L"True"}},
         {{L"ChaptersOn", L"True"}, {L"Chapters", L"3"}, {L"SubsetFinishing", L"True"}}},
        {"empty chapters",
         {{L"Chapters", L""}, {L"SubsetFinishing", L"True"}},
         {{L"ChaptersOn", L""}, {L"Chapters", L""}, {L"SubsetFinishing", L""}}},
        {"SubsetFinishing before Chapters",
         {{L"SubsetFinishing", L"True"}, {L"Chapters", L"3"}},
         {{L"SubsetFinishing", L""}, {L"ChaptersOn", L"True"}, {L"Chapters", L"3"}}},
        {"unknown chapters and subsets",
         {{L"Chapters", GetUnknownSetting()}, {L"SubsetFinishing", GetUnknownSetting()}},
         {}},
        {"document defaults are not written",
         {{L"PageRange", L"1-3"}, {L"*MediaType", L"*"}, {L"*PageSize", L"A4"}},
         {{L"RangeNum0", L"1-3"}, {L"RangeProp0_0", L"PageSize:A4"}}},
        {"covers",
         {{L"Front", L""}, {L"*QnMMCover", L"Printed"}, {L"Back", L""}, {L"*MediaType", L"Plain"}},
         {{L"RangeNum0", L"1"},
          {L"RangeProp0_0", L"QnMMCover:Printed"},
          {L"RangeNum1", L"-1"},
          {L"RangeProp1_0", L"MediaType:Plain"}}},
        {"empty tab text: marker only, attributes still annotate it, '*' included",
         {{L"PageRange", L"^2"},
          {L"*QnMMInsType", L"Tab"},
          {L"*Text", L""},
          {L"*Font", L"*"},
          {L"*QnPCMID", L"3"},
          {L"*TabNum", L"4"},
          {L"*Align", L"left"}},
         {{L"RangeNum0", L"^2"},
          {L"RangeProp0_0", L"TabNum:1"},
          {L"RangeProp0_1", L"QnMMInsType:Tab"},
          {L"RangeProp0_2", L"MM_A0"},
          {L"MM_A0_Font", L"*"},
          {L"RangeProp0_3", L"QnPCMID:3"},
          {L"RangeProp0_4", L"QnPCName:Gloss 120"},
          {L"MM_A0_Align", L"left"}}},
        {"tabs and annotations counted over the whole list",
         {{L"PageRange", L"^2"},
          {L"*QnMMInsType", L"Tab"},
          {L"*Text", L"A"},
          {L"PageRange", L"3^"},
          {L"*QnMMInsType", L"Tab"},
          {L"*Text", L"B"}},
         {{L"RangeNum0", L"^2"},
          {L"RangeProp0_0", L"TabNum:1"},
          {L"RangeProp0_1", L"QnMMInsType:Tab"},
          {L"RangeProp0_2", L"MM_A0"},
          {L"MM_A0_Text", L"A"},
          {L"RangeNum1", L"3^"},
          {L"RangeProp1_0", L"TabNum:2"},
          {L"RangeProp1_1", L"QnMMInsType:Tab"},
          {L"RangeProp1_2", L"MM_A1"},
          {L"MM_A1_Text", L"B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Write(c.ui), c.keys);
    }
}

TEST_F(MixedMediaJobKeysTest, DisabledChaptersAndSubsetsAreLeftOut)
{
    // Has to come before the first Write, which would otherwise build the feature with all
    // sub-features. The page range still gets number 0, since the entries left out do not count.
    MakeFeature({L"QnEnableMixedMediaCoverPages"});
    EXPECT_EQ(Write({{L"Chapters", L"3"}, {L"SubsetFinishing", L"True"}, {L"PageRange", L"4"}}),
              (Pairs{{L"RangeNum0", L"4"}}));
}

TEST_F(MixedMediaJobKeysTest, PrintSizeModeWritesSizesTwice)
{
    // Both changes come before Write, where the feature is built. Without a *QnPrintSize control
    // the page size stands for the print size too: the selection and the dimensions are each
    // written twice, the print key first.
    model->RemoveControl(L"*QnPrintSize");
    model->SetBookletVersion(30);
    EXPECT_EQ(Write({{L"PageRange", L"1"},
                     {L"*PageSize", L"CustomPageSize0"},
                     {L"*CustomPageSize", L"500.00 700.00"}}),
              (Pairs{{L"RangeNum0", L"1"},
                     {L"RangeProp0_0", L"QnPrintSize:CustomPrintSize"},
                     {L"RangeProp0_1", L"PageSize:CustomPageSize0"},
                     {L"RangeProp0_2", L"CustomPrintSize:500.00 700.00"},
                     {L"RangeProp0_3", L"CustomPageSize:500.00 700.00"}}));
}

TEST_F(MixedMediaJobKeysTest, CustomSizesAreWrittenWithADotUnderACommaLocale)
{
    // The locale must be in effect during the conversion, because the numbers come in with the
    // comma that it uses.
    const ScopedLocale german(LC_ALL, "de_DE.UTF-8");
    if (!german.IsSet())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const Pairs keys = Write({{L"PageRange", L"1"},
                              {L"*PageSize", L"CustomPageSize0"},
                              {L"*CustomPageSize", L"612,50 792,00"}});
    // The size is the last key of the group, after the page size. 612,50 becomes 612.50, so a
    // stored job reads the same whatever the locale of the machine that wrote it.
    EXPECT_EQ(keys.back(), KeyValue(L"RangeProp0_1", L"CustomPageSize:612.50 792.00"));
    EXPECT_EQ(Read(keys).first.back(), KeyValue(L"*CustomPageSize", L"612.50 792.00"))
        << "nothing converts it back";
}

TEST_F(MixedMediaJobKeysTest, ReaderEdgeCases)
{
    struct Case
    {
        const char* what;
        // Annotation numbers refer to tabs and not to groups. MM_A1 goes to the tab at "5^", which
        // is the third group but the second tab, and it may stand before MM_A0. With one tab,
        // MM_A3 has no target and is dropped.
        Pairs keys;
        // A group with a *QnMMCover property becomes Front for range 1 and Back for range -1. The
        // third group, also with range 1 but holding a media type alone, stays a page range.
        Pairs mixedMedia;
    };
    // The page size is made to agree with the custom size. A4 with dimensions beside it turns into
    // CustomPageSize0, while CustomPageSize0 without dimensions falls back to "*". A keyword that
    // already starts with '*' does not get a second one.
    const Case cases[] = {
        {"empty list", {}, {}},
        {"annotations go to the first and second tab in order",
         {{L"RangeNum0", L"^2"},
          {L"RangeProp0_0", L"QnMMInsType:Tab"},
          {L"RangeNum1", L"1-3"},
          {L"RangeProp1_0", L"MediaType:Plain"},
          {L"RangeNum2", L"5^"},
          {L"RangeProp2_0", L"QnMMInsType:Tab"},
          {L"MM_A1_Text", L"B"},
          {L"MM_A0_Text", L"A"},
          {L"MM_A0_Font", L"Helvetica"}},
         {{L"PageRange", L"^2"},
          {L"*QnMMInsType", L"Tab"},
          {L"*Text", L"A"},
          {L"*Font", L"Helvetica"},
          {L"PageRange", L"1-3"},
          {L"*MediaType", L"Plain"},
          {L"PageRange", L"5^"},
          {L"*QnMMInsType", L"Tab"},
          {L"*Text", L"B"}}},
        {"annotations without '_' or beyond the tabs are dropped; markers skipped",
         {{L"RangeNum0", L"^2"},
          {L"RangeProp0_0", L"QnMMInsType:Tab"},
          {L"RangeProp0_1", L"MM_A0"},
          {L"MM_A0", L"x"},
          {L"MM_A3_Text", L"lost"}},
         {{L"PageRange", L"^2"}, {L"*QnMMInsType", L"Tab"}}},
        {"covers by their range; a page range keeps its header",
         {{L"RangeNum0", L"1"},
          {L"RangeProp0_0", L"QnMMCover:Printed"},
          {L"RangeNum1", L"-1"},
          {L"RangeProp1_0", L"QnMMCover:Blank"},
          {L"RangeNum2", L"1"},
          {L"RangeProp2_0", L"MediaType:Plain"}},
         {{L"Front", L"1"},
          {L"*QnMMCover", L"Printed"},
          {L"Back", L"-1"},
          {L"*QnMMCover", L"Blank"},
          {L"PageRange", L"1"},
          {L"*MediaType", L"Plain"}}},
        {"the value splits at its first ':'",
         {{L"RangeNum0", L"2"}, {L"RangeProp0_0", L"*QnJobNote:a:b:c"}},
         {{L"PageRange", L"2"}, {L"*QnJobNote", L"a:b:c"}}},
        {"a custom size selects the custom page size; none clears a custom page size",
         {{L"RangeNum0", L"2"},
          {L"RangeProp0_0", L"PageSize:A4"},
          {L"RangeProp0_1", L"CustomPageSize:500.00 700.00"},
          {L"RangeNum1", L"3"},
          {L"RangeProp1_0", L"PageSize:CustomPageSize0"}},
         {{L"PageRange", L"2"},
          {L"*PageSize", L"CustomPageSize0"},
          {L"*CustomPageSize", L"500.00 700.00"},
          {L"PageRange", L"3"},
          {L"*PageSize", L"*"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(c.keys).first, c.mixedMedia);
    }
}

TEST_F(MixedMediaJobKeysTest, OtherKeysStayApartAndPropertyKeysAreKnown)
{
    // Keys that are not mixed media keep their order in the second list, even when a page range
    // stands between them.
    const auto [mixedMedia, others] =
        Read({{L"Copies", L"2"}, {L"RangeNum0", L"4"}, {L"ChaptersOn", L"True"}});
    EXPECT_EQ(mixedMedia, (Pairs{{L"PageRange", L"4"}}));
    EXPECT_EQ(others, (Pairs{{L"Copies", L"2"}, {L"ChaptersOn", L"True"}}));
    for (const wchar_t* key : {L"RangeNum3", L"RangeProp0_1", L"MM_A2_Font"})
        EXPECT_TRUE(QnMixedMediaInfo::IsPropertyKey(key)) << testing::PrintToString(key);
    // Chapters and SubsetFinishing do belong to mixed media but are not property keys, so this
    // check alone does not find all mixed-media keys. The match is case-sensitive, as rangenum0
    // shows.
    for (const wchar_t* key : {L"Chapters", L"ChaptersOn", L"SubsetFinishing", L"rangenum0"})
        EXPECT_FALSE(QnMixedMediaInfo::IsPropertyKey(key)) << testing::PrintToString(key);
}

// A stored job's mixed media, loaded into a job and saved again, keeps its job keys.
TEST_F(MixedMediaJobKeysTest, StoredMixedMediaSurvivesLoadingAndSaving)
{
    QnMixedMediaSettings& collection = feature().GetSettings();
    Pairs tab;
    collection.GetTabPageSetting(tab);
    // Entries are changed by position, here and for the page range below, so the test depends on
    // the order in which the initial properties are listed. For page ranges the media type comes
    // first.
    tab[1].value = L"Intro";
    Pairs range;
    collection.GetInitSettings(MMSettingPageRange, range);
    range[0].value = L"Glossy";
    ASSERT_EQ(collection.AddSetting(MMSettingPageRange, range, L"2-4", false), kModelResultOk);
    ASSERT_EQ(collection.AddSetting(MMSettingTab, tab, L"6", true), kModelResultOk);
    collection.SetChapterSetting(L"5", QnMixedMediaSettings::CurrentJob);
    Pairs ui;
    ASSERT_EQ(collection.GetSettings(ui, QnMixedMediaSettings::CurrentJob), kModelResultOk);
    const Pairs stored = Write(ui);

    // A second, empty collection on the same model: whatever it holds after SetSettings can only
    // have come from the stored keys.
    QnMixedMediaSettings job(*model, true, true);
    ASSERT_EQ(job.SetSettings(Read(stored).first, QnMixedMediaSettings::CurrentJob),
              kModelResultOk);
    Pairs loaded;
    ASSERT_EQ(job.GetSettings(loaded, QnMixedMediaSettings::CurrentJob), kModelResultOk);
    // Compares job keys and not the lists of the user interface, because reading may add entries
    // such as the catalog name. The stored form is what has to stay the same.
    EXPECT_EQ(Write(loaded), stored);
}
