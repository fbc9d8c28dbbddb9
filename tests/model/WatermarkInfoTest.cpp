/*
 * Checks the comma-separated string that a watermark is read from and written to, and the list
 * that offers watermarks as options of a model control. The string tests work on a single
 * QnWatermark. The list tests go through QnWatermarkInfo, which works on the model it was given,
 * so adding or deleting a watermark changes that control's options. A listed watermark has a
 * number, its place counted from 1, and an option key that stays the same when an earlier one is
 * deleted. Jobs hold the key while saved settings hold the number, so the conversions between them
 * must agree with the list.
 */
#include "ModelFixture.h"

#include "../core/KeyValueTesting.h"
#include "QnWatermark.h"
#include "QnWatermarkInfo.h"

#include <algorithm>

namespace {

const wchar_t* const Helvetica = L"Helvetica";

// The factor is passed to the constructor because SetSettings already needs it: with a factor of
// 100, a position of 3 in the string is held as 300.
QnWatermark Read(const std::wstring& settings, int32_t factor)
{
    QnWatermark watermark(Helvetica, 0x787878, factor);
    watermark.SetSettings(settings);
    return watermark;
}

TEST(WatermarkSettings, ANewColourWatermarkWritesTheDefaults)
{
    const QnWatermark watermark(Helvetica, 0x787878, 1);
    // The colour is written as three decimal parts, so 0x78 appears as 120 three times. Thirteen
    // commas separate fourteen fields, and the text comes last.
    EXPECT_EQ(watermark.GetSettings(), L"0,0,120,120,120,0,0,0,0,400,0,72,Helvetica,");
}

TEST(WatermarkSettings, ReadsEveryField)
{
    const QnWatermark w = Read(L"3,2,255,16,1,1,1,0,455,700,1,36,Times,DRAFT, not final", 100);
    EXPECT_EQ(w.GetXPos(), 300);
    EXPECT_EQ(w.GetYPos(), 200);
    // The parts 255, 16 and 1 become the bytes FF, 10 and 01, with red in the highest byte.
    EXPECT_EQ(w.GetColor(), 0xFF1001);
    EXPECT_TRUE(w.GetFlag1());
    EXPECT_TRUE(w.IsFirstPageOnly());
    EXPECT_FALSE(w.IsTransparent());
    // The string holds tenths of a degree, so 455 is cut to 45 and written back as 450.
    EXPECT_EQ(w.GetAngle(), 45);
    EXPECT_TRUE(w.IsBold());
    EXPECT_TRUE(w.IsItalic());
    EXPECT_EQ(w.GetFontStyle(), 3);
    EXPECT_EQ(w.GetFontSize(), 36);
    EXPECT_EQ(w.GetFontName(), L"Times");
    // The text is the last field and takes the rest of the string, so its own comma does not split
    // it.
    EXPECT_EQ(w.GetText(), L"DRAFT, not final");
    EXPECT_EQ(w.GetSettings(), L"3,2,255,16,1,1,1,0,450,700,1,36,Times,DRAFT, not final");
}

TEST(WatermarkSettings, RoundTripsFieldByField)
{
    struct Case
    {
        const wchar_t* settings;
        int32_t factor;
        const wchar_t* written;
    };
    // The angle -455 is cut toward zero to -45, not down to -46. In the case with two adjacent
    // commas, 255 moves from the fourth place to the third and is therefore read as red. The field
    // "x" has no digits and gives 0, while " 5px" gives 5 after its leading space.
    const Case cases[] = {
        // Positions are scaled by the factor on the way in and out.
        {L"3,2,0,0,0,0,0,0,0,400,0,72,Helvetica,A", 100, L"3,2,0,0,0,0,0,0,0,400,0,72,Helvetica,A"},
        {L"-3,0,0,0,0,0,0,0,0,400,0,72,Helvetica,A", 1, L"-3,0,0,0,0,0,0,0,0,400,0,72,Helvetica,A"},
        // The angle is stored in whole degrees.
        {L"0,0,0,0,0,0,0,0,-455,400,0,72,Helvetica,A", 1,
         L"0,0,0,0,0,0,0,0,-450,400,0,72,Helvetica,A"},
        // Only 700 is bold.
        {L"0,0,0,0,0,0,0,0,0,600,0,72,Helvetica,A", 1, L"0,0,0,0,0,0,0,0,0,400,0,72,Helvetica,A"},
        // A run of commas is one separator: every later field moves one place up.
        {L"0,0,,255,0,0,0,0,0,0,400,0,72,Helvetica,A", 1,
         L"0,0,255,0,0,0,0,0,0,400,0,72,Helvetica,A"},
        // Numbers end at the first other character; no digits read as 0.
        {L" 5px,x,0,0,0,0,0,0,0,400,0,72,Helvetica,A", 1, L"5,0,0,0,0,0,0,0,0,400,0,72,Helvetica,A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.settings)));
        EXPECT_EQ(Read(c.settings, c.factor).GetSettings(), c.written);
    }
}

TEST(WatermarkSettings, RoundsPositionsHalfAwayFromZero)
{
    QnWatermark watermark(Helvetica, 0, 100);
    const struct
    {
        // At a factor of 100, 250 is 2.5 and is written as 3, and -250 as -3. A value of -1 rounds
        // to 0 and must be written without a minus sign.
        int32_t internal;
        const wchar_t* written;
    } cases[] = {{250, L"3"}, {-250, L"-3"}, {249, L"2"}, {0, L"0"}, {-1, L"0"}};
    for (const auto& c : cases) {
        watermark.SetXPos(c.internal);
        const std::wstring settings = watermark.GetSettings();
        // The x position is the first field, so the part before the first comma is enough.
        EXPECT_EQ(settings.substr(0, settings.find(L',')), c.written) << c.internal;
    }
}

TEST(WatermarkSettings, AShortStringChangesOnlyWhatItHolds)
{
    QnWatermark watermark = Read(L"4,5,1,2,3,0,0,0,0,400,0,72,Helvetica,Keep", 100);
    // The third value is only the red part of a colour. Had it been taken alone, the colour would
    // now be 0x030203, so an incomplete colour leaves the old one in place.
    watermark.SetSettings(L"1,2,3");
    EXPECT_EQ(watermark.GetXPos(), 100);
    EXPECT_EQ(watermark.GetYPos(), 200);
    EXPECT_EQ(watermark.GetColor(), 0x010203);
    EXPECT_EQ(watermark.GetText(), L"Keep");

    // Only x is present, and it is scaled to 700. The y position still holds the 200 that the
    // previous string gave it.
    watermark.SetSettings(L"7");
    EXPECT_EQ(watermark.GetXPos(), 700);
    EXPECT_EQ(watermark.GetYPos(), 200) << "a position that was not read keeps its value";
}

TEST(WatermarkSettings, AStringEndingAtTheFontKeepsTheText)
{
    // With or without the trailing comma the font is replaced and the text stays, so an empty last
    // field does not clear a text.
    for (const wchar_t* settings : {L"0,0,0,0,0,0,0,0,0,400,0,72,Courier",
                                    L"0,0,0,0,0,0,0,0,0,400,0,72,Courier,"}) {
        QnWatermark watermark = Read(L"0,0,0,0,0,0,0,0,0,400,0,72,Helvetica,Old", 1);
        watermark.SetSettings(settings);
        EXPECT_EQ(watermark.GetFontName(), L"Courier");
        EXPECT_EQ(watermark.GetText(), L"Old");
    }
}

TEST(WatermarkSettings, MalformedStringsReadWithoutFault)
{
    for (const wchar_t* settings :
         {L"", L",,,,", L"99999999999,-99999999999,999,999,999,1,1,1,-2147483648,700,2147483647",
          L"2147483647,2147483647,0,0,0,0,0,0,2147483647,400,-2147483648,-5,,",
          L"a,b,c,d,e,f,g,h,i,j,k,l,m,n,o"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(settings)));
        QnWatermark watermark(Helvetica, 0x787878, 100);
        watermark.SetSettings(settings);
        const CStdStr<wchar_t> written = watermark.GetSettings();
        // All fourteen fields must be written whatever was read, which takes at least 13 commas.
        // The count may be higher because a text can contain commas: the lettered string ends in
        // the text "n,o".
        EXPECT_GE(std::count(written.begin(), written.end(), L','), 13);
    }
}

TEST(WatermarkSettings, SwitchingTheFactorRescalesPositions)
{
    QnWatermark watermark(Helvetica, 0, 100);
    watermark.SetXPos(250);
    watermark.SetYPos(-250);
    // Rescaling cuts toward zero, unlike the rounding used for writing: 250 becomes 2 and -250
    // becomes -2. The lost half does not return, so going back to a factor of 100 gives 200.
    watermark.SetFactor(1);
    EXPECT_EQ(watermark.GetXPos(), 2);
    EXPECT_EQ(watermark.GetYPos(), -2);
    watermark.SetFactor(100);
    EXPECT_EQ(watermark.GetXPos(), 200);
}

TEST(WatermarkSettings, CopyLeavesTheSwitchesAndTheFactor)
{
    const QnWatermark source = Read(L"1,1,9,9,9,1,1,1,90,700,1,20,Times,Copy me", 1);
    // The two factors differ on purpose. Copy takes the stored position as it is, so x stays 1 and
    // is not rescaled to 100.
    QnWatermark copy(Helvetica, 0, 100);
    copy.Copy(&source);
    // A null source must leave everything copied before it unchanged, which the checks below
    // confirm.
    copy.Copy(nullptr);
    EXPECT_EQ(copy.GetText(), L"Copy me");
    EXPECT_EQ(copy.GetFontName(), L"Times");
    EXPECT_EQ(copy.GetFontStyle(), 3);
    EXPECT_EQ(copy.GetAngle(), 9);
    EXPECT_EQ(copy.GetColor(), 0x090909);
    EXPECT_EQ(copy.GetXPos(), 1);
    // Both switches are on in the source but keep the target's own value.
    EXPECT_FALSE(copy.IsFirstPageOnly());
    EXPECT_FALSE(copy.GetFlag1());
    EXPECT_EQ(copy.GetFactor(), 100);
}

// A driver-scope model with a watermark list.
class Watermarks : public ModelFixture
{
protected:
    Watermarks() : ModelFixture(ScopeDriver)
    {
        // The list gets a plain pointer to the model held by the base class. Members of a derived
        // class are destroyed before those of its base, so the model outlives the list.
        watermarks = std::make_unique<QnWatermarkInfo>(model.get(), /*colorSupported=*/true,
                                                       /*positionSupported=*/true);
    }

    void Add(const wchar_t* text)
    {
        // Only the text varies, and it is also the name under which the option appears in the
        // checks below.
        watermarks->AddWatermark(std::wstring(L"0,0,0,0,0,0,0,0,0,400,0,72,Helvetica,") + text);
    }

    // (key, display name) of every option of "*Qn_WATERMARK".
    std::vector<KeyValue> Options() const
    {
        std::vector<KeyValue> options;
        for (const auto& option : model->FindOptionControl(L"*Qn_WATERMARK")->GetOptions())
            options.emplace_back(option->GetKey(), option->GetDisplayName());
        return options;
    }

    std::unique_ptr<QnWatermarkInfo> watermarks;
};

TEST_F(Watermarks, ANewWatermarkTakesAKeyNoOtherOptionHas)
{
    Add(L"First");
    Add(L"Second");
    watermarks->DeleteWatermark(1);
    // "Second" keeps key 2 after the deletion. A key taken from the new count would be 2 again and
    // clash with it, so "Third" gets key 3.
    Add(L"Third");
    const std::vector<KeyValue> expected{
        {L"0", L"None"}, {L"2", L"Second"}, {L"3", L"Third"}};
    EXPECT_EQ(Options(), expected);
    CStdStr<wchar_t> settings;
    // Numbers follow the place in the list: "Third" has key 3 but is number 2.
    ASSERT_EQ(watermarks->GetWatermark(2, settings), kModelResultOk);
    EXPECT_EQ(settings, L"0,0,0,0,0,0,0,0,0,400,0,72,Helvetica,Third");
}

TEST_F(Watermarks, JobsKeepTheirWatermarkAcrossSaveAndLoad)
{
    Add(L"First");
    Add(L"Second");
    Add(L"Third");
    // This makes key and number differ: "Second" is now key 2 at number 1, and "Third" is key 3 at
    // number 2. The job's "3" must therefore be saved as "2".
    watermarks->DeleteWatermark(1);
    CreateSelectedJobs(1);
    ASSERT_EQ(model->SetJobControlSetting(0, KeyValue(L"*Qn_WATERMARK", L"3")), kModelResultOk);

    // Saving: the job's setting in its outside form and the list as numbered strings.
    CStdStr<wchar_t> saved = JobSetting(*model, 0, L"*Qn_WATERMARK");
    model->ConvertSettingFromUI(L"*Qn_WATERMARK", saved);
    std::vector<CStdStr<wchar_t>> savedList;
    CStdStr<wchar_t> settings;
    // Numbers run from 1 without gaps, so the first failure marks the end of the list.
    for (int32_t number = 1; watermarks->GetWatermark(number, settings) == kModelResultOk; ++number)
        savedList.push_back(settings);
    EXPECT_EQ(saved, L"2");

    // Loading into a fresh list.
    watermarks->Reset();
    CStdStr<wchar_t> loaded = saved;
    // The setting is converted while the list is still empty, and the watermarks follow. The
    // result must still match the key that "Third" receives as the second string of the saved
    // list.
    model->ConvertSettingToUI(L"*Qn_WATERMARK", loaded);
    watermarks->AddWatermarks(savedList);
    CStdStr<wchar_t> name;
    ASSERT_EQ(model->GetControlOptionName(L"*Qn_WATERMARK", loaded, name), kModelResultOk);
    EXPECT_EQ(name, L"Third");
}

TEST_F(Watermarks, TheSettingFollowsItsOptionBothWays)
{
    Add(L"First");
    Add(L"Second");
    watermarks->DeleteWatermark(1);
    Add(L"Third"); // keys 2 and 3 at numbers 1 and 2
    const struct
    {
        const wchar_t* key;
        const wchar_t* number;
    } cases[] = {{L"2", L"1"}, {L"3", L"2"}, {L"0", L"0"}, {L"7", L"7"}};
    // Key 0 is "None" and maps to itself. Key 7 belongs to no option and passes through unchanged.
    for (const auto& c : cases) {
        CStdStr<wchar_t> value = c.key;
        model->ConvertSettingFromUI(L"*Qn_WATERMARK", value);
        EXPECT_EQ(value, c.number) << "key " << testing::PrintToString(std::wstring(c.key));
    }
    // Going from number to key and back must return the same number, for instance 1 to key 2 and
    // back to 1.
    for (const wchar_t* number : {L"1", L"2"}) {
        CStdStr<wchar_t> value = number;
        model->ConvertSettingToUI(L"*Qn_WATERMARK", value);
        CStdStr<wchar_t> back = value;
        model->ConvertSettingFromUI(L"*Qn_WATERMARK", back);
        EXPECT_EQ(back, number);
    }
}

TEST_F(Watermarks, InvalidNumbersChangeNothing)
{
    Add(L"Only");
    // With one watermark only number 1 is valid. Number 0 is the place of "None", which cannot be
    // deleted this way.
    for (int32_t number : {0, -1, 2}) {
        watermarks->DeleteWatermark(number);
        CStdStr<wchar_t> settings = L"untouched";
        EXPECT_EQ(watermarks->GetWatermark(number, settings), kModelResultFailed);
        EXPECT_EQ(settings, L"untouched");
        EXPECT_EQ(watermarks->GetWatermark(number), nullptr);
    }
    EXPECT_EQ(watermarks->GetWatermarkCount(), 1);
    EXPECT_EQ(Options().size(), 2u);
}

TEST_F(Watermarks, ResetLeavesOnlyNone)
{
    Add(L"One");
    Add(L"Two");
    watermarks->Reset();
    // The count leaves out "None", so it is 0 although the control still has one option.
    EXPECT_EQ(watermarks->GetWatermarkCount(), 0);
    EXPECT_EQ(Options(), (std::vector<KeyValue>{{L"0", L"None"}}));
}

TEST_F(Watermarks, DeletingAWatermarkTakesTheConstraintsOnItsOption)
{
    AddOptions(L"*Collate", {L"False", L"True"});
    Add(L"One");
    Add(L"Two");
    // With bothWays set, each of the two options carries a constraint. Deleting the watermark must
    // also remove the one on *Collate, which would otherwise refer to an option that is gone.
    ASSERT_EQ(model->AddConstraint(KeyValue(L"*Qn_WATERMARK", L"1"), KeyValue(L"*Collate", L"True"),
                                   /*bothWays=*/true, /*autoSolved=*/false),
              kModelResultOk);
    watermarks->DeleteWatermark(1);
    EXPECT_EQ(model->CheckConstraintLinks(), "");
    EXPECT_TRUE(model->FindOptionControl(L"*Collate")
                    ->GetOptionByOptionKeyword(L"True")
                    ->GetConstraintList()
                    .empty());
}

TEST_F(Watermarks, NewWatermarksTakeTheListsFontColourAndFactor)
{
    // A list's factor applies to watermarks added later, and changing it rescales those already
    // present: the position 3 is held as 300 and then as 3 again.
    watermarks->SetFactor(100);
    Add(L"Scaled");
    EXPECT_EQ(watermarks->GetWatermark(1)->GetFactor(), 100);
    watermarks->AddWatermark(L"3,2,0,0,0,0,0,0,0,400,0,72,Helvetica,Moved");
    EXPECT_EQ(watermarks->GetWatermark(2)->GetXPos(), 300);
    watermarks->SetFactor(1);
    EXPECT_EQ(watermarks->GetWatermark(2)->GetXPos(), 3);

    const std::unique_ptr<QnWatermark> fresh = watermarks->GetNewWatermark();
    EXPECT_EQ(fresh->GetFontName(), L"Helvetica");
    EXPECT_EQ(fresh->GetColor(), 0x787878);
    // Without colour support the default is a different grey. This second list shares the model
    // and is used only to read that default.
    QnWatermarkInfo gray(model.get(), /*colorSupported=*/false, /*positionSupported=*/false);
    EXPECT_EQ(gray.GetNewWatermark()->GetColor(), 0x404040);
}

TEST(WatermarkControls, FollowThePageDescriptionLanguage)
{
    for (Qn_PDL pdl : {PdlPostScript, PdlPcl}) {
        SCOPED_TRACE(pdl);
        QnControlInfo model(false, true, ScopeDriver, pdl, LanguageDefault);
        QnWatermarkInfo watermarks(&model, true, pdl != PdlPcl);
        EXPECT_EQ(watermarks.IsPositionSupported(), pdl != PdlPcl);
        EXPECT_EQ(watermarks.GetNewWatermark()->GetFontName(),
                  pdl == PdlPcl ? L"Arial" : L"Helvetica");

        std::vector<CStdStr<wchar_t>> keywords;
        ASSERT_EQ(model.GetGroupControls(L"FPStamping", keywords, false), kModelResultOk);
        // The order counts as well as the content. The transparency switch exists only for PCL and
        // comes last.
        std::vector<CStdStr<wchar_t>> expected{L"*Qn_WATERMARK", L"*Qn_WATERMARK_FIRSTPAGEONLY"};
        if (pdl == PdlPcl)
            expected.emplace_back(L"*Qn_WATERMARK_TRANSPARENT");
        EXPECT_EQ(keywords, expected);

        CStdStr<wchar_t> name;
        EXPECT_EQ(model.GetControlOptionName(L"*Qn_WATERMARK_FIRSTPAGEONLY", L"True", name),
                  kModelResultOk);
        EXPECT_EQ(name, L"Yes");
        KeyValue ppdDefault;
        model.FindSettingControl(L"*Qn_WATERMARK")->GetPPDDefault(ppdDefault);
        // Key 0 is the "None" option, so no watermark is chosen by default.
        EXPECT_EQ(ppdDefault.key, L"0");
        EXPECT_EQ(model.GetControlUIType(L"*Qn_WATERMARK"), UITypeList);
        EXPECT_TRUE(model.ControlHasFlag(L"*Qn_WATERMARK_FIRSTPAGEONLY", L"Watermark"));
        if (pdl == PdlPcl) {
            model.FindSettingControl(L"*Qn_WATERMARK_TRANSPARENT")->GetPPDDefault(ppdDefault);
            EXPECT_EQ(ppdDefault.key, L"True");
        }
    }
}

TEST(WatermarkControls, GoIntoAWatermarkBoxOfAnExistingStampingPanel)
{
    QnControlInfo model(false, true, ScopeDriver, PdlPostScript, LanguageDefault);
    // The group has to exist before the list is built, because the constructor decides then where
    // its controls go: into a sub-group of an existing panel, or straight into a group it creates
    // itself.
    model.CreateGroup(KeyValue(L"FPStamping", L"Stamping"), false);
    QnWatermarkInfo watermarks(&model, true, true);
    std::vector<KeyValue> subGroups;
    model.GetSubGroups(L"FPStamping", subGroups);
    ASSERT_EQ(subGroups.size(), 1u);
    EXPECT_EQ(subGroups[0].key, L"FPWatermark");
    EXPECT_TRUE(model.ControlHasSubGroup(L"*Qn_WATERMARK", L"FPWatermark"));
    EXPECT_TRUE(model.ControlHasSubGroup(L"*Qn_WATERMARK_FIRSTPAGEONLY", L"FPWatermark"));

    QnControlInfo bare(false, true, ScopeDriver, PdlPostScript, LanguageDefault);
    QnWatermarkInfo created(&bare, true, true);
    EXPECT_TRUE(bare.FindGroup(L"FPStamping"));
    // In a panel created by the list the controls belong to no sub-group.
    EXPECT_TRUE(bare.ControlHasSubGroup(L"*Qn_WATERMARK", L""));
}

} // namespace
