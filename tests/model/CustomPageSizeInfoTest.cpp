/*
 * Checks how a custom page size moves between its forms: text in some unit, two whole numbers in
 * hundredths of a unit, and the settings of a unit, a width and a height control. Tests on the
 * CustomPageSize fixture share its set-up, in which the page-size control and both ranges exist
 * before the size object is initialized; the others call the static conversions or build a model
 * of their own. Stored sizes are in points, so the chosen unit changes what the user reads and not
 * what is kept. Failing conversions are also checked for leaving their outputs alone.
 */
#include "ModelFixture.h"

#include "../core/KeyValueTesting.h"
#include "ScopedLocale.h"
#include "QnCustomPageSizeInfo.h"
#include "QnUnknownSetting.h"

namespace {

// These three form the triple that is exchanged with the UI, and GetKeys returns them in this
// order.
const wchar_t* const Units = L"*QnCustomPageSizeUnits";
const wchar_t* const Width = L"*QnCustomPageSizeWidth";
const wchar_t* const Height = L"*QnCustomPageSizeHeight";

// A device with a page-size control and custom sizes from 1 x 1 inch up to 612.5 x 792 points.
class CustomPageSize : public ModelFixture
{
protected:
    CustomPageSize()
    {
        // The page-size control has to be in the model before InitCustomPageSizeInfo runs, because
        // without it no unit control is created.
        AddOptions(L"*PageSize", {L"Letter", L"A4", L"CustomPageSize0"});
        // Both ranges are in hundredths of a point: 7200 is 72 points, or one inch, and 61250 is
        // 612.5 points.
        AddRange(Width, 7200, 61250);
        AddRange(Height, 7200, 79200);
        model->InitCustomPageSizeInfo();
        size = model->GetCustomPageSizeInfo();
    }

    // Changes the current setting and leaves the jobs alone, which is enough here because the
    // tests that use it ask for job -1 or for no job.
    void SetUnit(const wchar_t* unit) { model->SetControlCurrentSetting(Units, unit); }

    // Obtained from the model and not deleted here; a test that replaced the model would have to
    // fetch it again.
    QnCustomPageSizeInfo* size = nullptr;
};

TEST_F(CustomPageSize, AddsAUnitControlBesidePageSizeAndAFixedDefaultSize)
{
    KeyValue group;
    ASSERT_EQ(model->GetControlGroup(Units, group), kModelResultOk);
    EXPECT_EQ(group.key, L"FPMedia");
    std::vector<CStdStr<wchar_t>> names;
    model->GetControlOptionNames(Units, names);
    EXPECT_EQ(names, (std::vector<CStdStr<wchar_t>>{L"Inch", L"Millimeter", L"Point"}));
    EXPECT_EQ(size->GetCurrentUnit(-1), L"Point");
    // The default width is 612 points and not the upper limit of the range, which is 61250.
    EXPECT_EQ(CurrentSetting(*model, Width), L"61200");
    EXPECT_EQ(CurrentSetting(*model, Height), L"79200");
    EXPECT_EQ(size->GetDefaultSetting(-1), L"612.00 792.00");
    std::vector<CStdStr<wchar_t>> keys;
    size->GetKeys(keys);
    EXPECT_EQ(keys, (std::vector<CStdStr<wchar_t>>{Units, Width, Height}));

    for (const CStdStr<wchar_t>& keyword : keys) {
        QnControl* control = model->FindQnControlFromKeyword(keyword);
        // Reset runs first so that the two checks see the state a control returns to, not one that
        // a reset would undo.
        control->Reset();
        EXPECT_TRUE(control->IsHidden()) << "hidden for good";
        EXPECT_TRUE(control->IsInternal()) << "internal for good";
    }
}

// With no unit control to ask, GetCurrentUnit answers the default unit. That holds for job -1 and
// also for job 3, which was never created.
TEST(CustomPageSizeWithoutPageSize, HasNoUnitControlAndFallsBackToItsDefaultUnit)
{
    QnControlInfo model(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    model.InitCustomPageSizeInfo();
    EXPECT_EQ(model.FindQnControlFromKeyword(Units), nullptr);
    QnCustomPageSizeInfo* size = model.GetCustomPageSizeInfo();
    EXPECT_EQ(size->GetCurrentUnit(-1), L"Point");
    size->SetDefaultUnit(L"MM");
    EXPECT_EQ(size->GetCurrentUnit(-1), L"MM");
    EXPECT_EQ(size->GetCurrentUnit(3), L"MM");
}

// SetSetting splits the text at the separator, reads both parts in the first unit and gives them
// in hundredths of the second. For example 8.5 inches are 8.5 * 72 = 612 points, hence 61200, and
// 297 mm are 297 / 25.4 * 72 = 841.89 points, hence 84189.
TEST(CustomPageSizeText, ReadsTwoNumbersIntoHundredthsOfTheTargetUnit)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* separator;
        const wchar_t* from;
        const wchar_t* to;
        int32_t width;
        int32_t height;
    };
    // The last rows hold the edge cases. Text after the second number, such as a unit name, is
    // ignored; words without digits count as 0 and still succeed; an unknown target unit leaves
    // the numbers unconverted.
    const Case cases[] = {
        {L"612 792", L" ", L"Point", L"Point", 61200, 79200},
        {L"612.00 792.00", L" ", L"Point", L"Point", 61200, 79200},
        {L"8.5 11", L" ", L"Inch", L"Inch", 850, 1100},
        {L"8.5 11", L" ", L"Inch", L"Point", 61200, 79200},
        {L"210 297", L" ", L"MM", L"Point", 59528, 84189}, // 59527.56 rounds up
        {L"8.50 x 11.00 Inch", L"x", L"Inch", L"Point", 61200, 79200},
        {L"wide tall", L" ", L"Point", L"Point", 0, 0},
        {L"612 792", L" ", L"Point", L"Furlong", 61200, 79200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)) + " to " +
                     testing::PrintToString(std::wstring(c.to)));
        // No case expects -7, so an output that was never written is noticed.
        int32_t width = -7;
        int32_t height = -7;
        ASSERT_TRUE(
            QnCustomPageSizeInfo::SetSetting(c.text, width, height, c.from, c.to, c.separator));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    int32_t width = -7;
    int32_t height = -7;
    // A missing separator is what makes SetSetting fail, and then neither output is written.
    EXPECT_FALSE(QnCustomPageSizeInfo::SetSetting(L"612x792", width, height, L"Point", L"Point",
                                                  L" "));
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -7);
}

// A value beyond 32 bits has to stop at the nearest limit, since converting an out-of-range
// floating-point number to an integer is undefined in C++.
TEST(CustomPageSizeText, HugeNumbersSaturateInsteadOfOverflowing)
{
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(QnCustomPageSizeInfo::SetSetting(L"1e30 -1e30", width, height, L"Inch", L"Point",
                                                 L" "));
    EXPECT_EQ(width, INT32_MAX);
    EXPECT_EQ(height, INT32_MIN);
    // The two numbers differ by a factor of about a thousand, so equal results show that both
    // ended at the same limit.
    EXPECT_EQ(QnCustomPageSizeInfo::ReadHundredths(L"99999999999999999999999 "),
              QnCustomPageSizeInfo::ReadHundredths(L"99999999999999999999999999"));
    // Leading blanks are skipped and reading stops at the first character that cannot belong to
    // the number. A sign or a missing whole part is accepted, and a lone point counts as 0.
    EXPECT_EQ(QnCustomPageSizeInfo::ReadHundredths(L" -8.5x"), -850);
    EXPECT_EQ(QnCustomPageSizeInfo::ReadHundredths(L"+.07"), 7);
    EXPECT_EQ(QnCustomPageSizeInfo::ReadHundredths(L"."), 0);
}

TEST(CustomPageSizeText, WritesConvertedLengthsRoundedHalfAwayFromZero)
{
    // 210 mm are 595.2756 points and 297 mm are 841.8898 points, each written with two decimals.
    EXPECT_EQ(QnCustomPageSizeInfo::GetSetting(21000, 29700, L"MM", L"Point", L" "),
              L"595.28 841.89");
    // -36 and 36 hundredths of a point are -0.5 and 0.5 hundredths of an inch.
    EXPECT_EQ(QnCustomPageSizeInfo::GetSetting(-36, 36, L"Point", L"Inch", L" "), L"-0.01 0.01");
    EXPECT_EQ(QnCustomPageSizeInfo::GetSetting(61200, 79200, L"Point", L"Point", L" x "),
              L"612.00 x 792.00");
}

// The key stays in points while the display text is converted: 612 / 72 = 8.5 inches, and 8.5 *
// 25.4 = 215.9 mm. The unit is chosen by its key, such as MM, but shown by its name, Millimeter,
// so reading back has to understand the name.
TEST_F(CustomPageSize, DisplayStringsFollowTheCurrentUnitAndReadBack)
{
    const struct
    {
        const wchar_t* unit;
        const wchar_t* display;
    } cases[] = {
        {L"Inch", L"8.50 x 11.00 Inch"},
        {L"MM", L"215.90 x 279.40 Millimeter"},
        {L"Point", L"612.00 x 792.00 Point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.unit)));
        SetUnit(c.unit);
        CStdStr<wchar_t> display;
        ASSERT_EQ(model->GetControlOptionNameFromKey(L"*CustomPageSize", L"612.00 792.00", display,
                                                     -1),
                  kModelResultOk);
        EXPECT_EQ(display, c.display);
        CStdStr<wchar_t> key;
        ASSERT_EQ(model->GetControlOptionKeyFromName(L"*CustomPageSize", display, key, -1),
                  kModelResultOk);
        EXPECT_EQ(key, L"612.00 792.00");
    }
    CStdStr<wchar_t> key;
    // The loop left Point as the current unit, so this shows that the unit named in the text
    // decides how it is read.
    ASSERT_EQ(size->GetControlOptionKeyFromName(L"210.00 x 297.00 Millimeter", key),
              kModelResultOk);
    EXPECT_EQ(key, L"595.28 841.89");
}

// The outputs start with a marker text, because a caller may keep using its old value after a
// failure.
TEST_F(CustomPageSize, UnreadableTextsFailAndLeaveTheOutputAlone)
{
    for (const wchar_t* display : {L"8.50x11.00", L"8.50 x 11.00 Furlong", L""}) {
        CStdStr<wchar_t> key = L"untouched";
        EXPECT_EQ(size->GetControlOptionKeyFromName(display, key), kModelResultFailed) << display;
        EXPECT_EQ(key, L"untouched");
    }
    // GetDisplayString is stricter than SetSetting, which reads words as 0 and succeeds: here text
    // without numbers fails, as do a single number and a comma between the two.
    for (const wchar_t* sizeString : {L"wide tall", L"612", L"612.00,792.00"}) {
        CStdStr<wchar_t> display = L"untouched";
        EXPECT_EQ(size->GetDisplayString(sizeString, L"Inch", display), kModelResultFailed)
            << sizeString;
        EXPECT_EQ(display, L"untouched");
    }
}

TEST_F(CustomPageSize, UserFormNumbersUseTheLocalesSeparatorAndStoredSizesAPoint)
{
    ScopedLocale german(LC_NUMERIC, "de_DE.UTF-8");
    if (!german.IsSet())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(QnCustomPageSizeInfo::SetSetting(L"8,5 11", width, height, L"Inch", L"Inch", L" "));
    EXPECT_EQ(width, 850);
    EXPECT_EQ(height, 1100);
    // A decimal point is still understood while the locale uses a comma.
    ASSERT_TRUE(QnCustomPageSizeInfo::SetSetting(L"8.5 11", width, height, L"Inch", L"Inch", L" "));
    EXPECT_EQ(width, 850);

    SetUnit(L"Inch");
    CStdStr<wchar_t> display;
    // The display text follows the locale, but the key it is turned back into has a decimal point,
    // so a stored setting does not depend on the locale it was written under.
    ASSERT_EQ(size->GetControlOptionNameFromKey(L"612.00 792.00", display), kModelResultOk);
    EXPECT_EQ(display, L"8,50 x 11,00 Inch");
    CStdStr<wchar_t> key;
    ASSERT_EQ(size->GetControlOptionKeyFromName(display, key), kModelResultOk);
    EXPECT_EQ(key, L"612.00 792.00");
    EXPECT_EQ(size->GetSizeString(L" ", L"Point", -1), L"612.00 792.00");
    EXPECT_EQ(size->GetSizeString(L" ", L"", -1), L"8.50 11.00");
    EXPECT_TRUE(size->IsValidSetting(L"612.5 792"));
}

// Each length is rounded to hundredths before it is compared with its range. Thus 612.504 becomes
// 61250 and just fits, 612.506 becomes 61251 and is too wide, and 71.99 becomes 7199, one below
// the minimum.
TEST_F(CustomPageSize, ValidityReadsDecimalsRoundedToHundredths)
{
    const struct
    {
        const wchar_t* text;
        bool valid;
    } cases[] = {
        {L"612.00 792.00", true}, {L"612 792", true},   {L"612.5 792", true},
        {L"612.504 792", true},   {L"612.51 792", false}, {L"612.506 792", false},
        {L"72 72", true},         {L"71.99 72", false}, {L"-612 792", false},
        {L"612", false},          {L"612 792.01", false}, {L"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(size->IsValidSetting(c.text), c.valid) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(model->IsValidCustomSizeSetting(c.text), c.valid);
    }
    // InitCustomPageSizeInfo was not called on this model, so it refuses even a size that the
    // fixture's model accepts.
    QnControlInfo bare(false, true, ScopeJobManagement, PdlPostScript, LanguageDefault);
    EXPECT_FALSE(bare.IsValidCustomSizeSetting(L"612 792"));
}

TEST_F(CustomPageSize, TheUITripleClampsToTheRanges)
{
    SetUnit(L"MM");
    std::vector<KeyValue> list;
    // 2000 points exceed the widest size and 50 points are below the 72-point minimum, so the
    // width ends at its upper limit and the height at its lower one.
    ASSERT_TRUE(size->ConvertSettingToUI(L"2000 50", list));
    const std::vector<KeyValue> expected{{Units, L"MM"}, {Width, L"61250"}, {Height, L"7200"}};
    EXPECT_EQ(list, expected);
    // Neither value describes a size, so the call fails and the list keeps the three entries from
    // before.
    for (const CStdStr<wchar_t>& none : {CStdStr<wchar_t>(L"False"), GetUnknownSetting()})
        EXPECT_FALSE(size->ConvertSettingToUI(none, list));
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(CustomPageSize, TheUITripleBecomesOneCustomSizePair)
{
    std::vector<KeyValue> list{{L"*Duplex", L"None"},
                               {Units, L"Inch"},
                               {Width, L"850"},
                               {Height, L"1100"},
                               {L"*Collate", L"True"}};
    // 850 and 1100 hundredths of an inch become 612 and 792 points. The new pair lands at the
    // given index 1, where the triple began, so its neighbours keep their order.
    size->ConvertSettingFromUI(list, 1);
    EXPECT_EQ(list, (std::vector<KeyValue>{{L"*Duplex", L"None"},
                                           {L"*CustomPageSize", L"612.00 792.00"},
                                           {L"*Collate", L"True"}}));

    // Without a unit entry these numbers do not give a usable size: even read as points they would
    // be 8.50 x 11.00, below the minimum. The pair then says False.
    list = {{Width, L"850"}, {Height, L"1100"}};
    size->ConvertSettingFromUI(list, 0);
    EXPECT_EQ(list, (std::vector<KeyValue>{{L"*CustomPageSize", L"False"}}));

    // Only the triple goes: a pair between its entries stays.
    list = {{Units, L"Point"}, {L"*Collate", L"True"}, {Width, L"61200"}, {Height, L"79200"}};
    size->ConvertSettingFromUI(list, 0);
    EXPECT_EQ(list, (std::vector<KeyValue>{{L"*CustomPageSize", L"612.00 792.00"},
                                           {L"*Collate", L"True"}}));

    list = {{Width, L"850"}};
    // The index lies past the end of this one-entry list, and the list must not grow.
    size->ConvertSettingFromUI(list, 5);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(CustomPageSize, StoresASizeForTheSelectionOrOneJob)
{
    CreateSelectedJobs(2);
    // Job -1 stands for the current settings together with the selected jobs, so the size also
    // reaches job 1. The height is 10 * 72 = 720 points.
    size->SetSizeString(L"8.5 10", L"Inch", -1);
    EXPECT_EQ(CurrentSetting(*model, Width), L"61200");
    EXPECT_EQ(CurrentSetting(*model, Height), L"72000");
    EXPECT_EQ(JobSetting(*model, 1, Height), L"72000");
    EXPECT_EQ(size->GetSizeString(L" ", L"Point", 1), L"612.00 720.00");

    // A job index limits the change to that job, so job 1 keeps its earlier size.
    size->SetSizeString(L"100 200", L"Point", 0);
    EXPECT_EQ(size->GetSizeString(L"/", L"Point", 0), L"100.00/200.00");
    EXPECT_EQ(size->GetSizeString(L" ", L"Point", 1), L"612.00 720.00");

    // This text has no blank between the numbers, so it cannot be read and job 0 keeps the size it
    // had.
    size->SetSizeString(L"100x200", L"Point", 0);
    EXPECT_EQ(size->GetSizeString(L" ", L"Point", 0), L"100.00 200.00");
}

TEST_F(CustomPageSize, JobsCompareTheirSizeWithTheirDefault)
{
    CreateSelectedJobs(2);
    for (int32_t job : {0, 1}) {
        model->SetJobControlDefaultSetting(job, KeyValue(Width, L"61200"));
        model->SetJobControlDefaultSetting(job, KeyValue(Height, L"79200"));
        model->SetJobControlSetting(job, KeyValue(Width, L"61200"));
        model->SetJobControlSetting(job, KeyValue(Height, L"79200"));
    }
    // From here on job 1 differs from its default in the height alone, which is enough to count as
    // changed.
    model->SetJobControlSetting(1, KeyValue(Height, L"72000"));
    EXPECT_FALSE(size->HasBeenChanged(0));
    EXPECT_TRUE(size->HasBeenChanged(1));
    // There is no job 7, and a missing job counts as unchanged.
    EXPECT_FALSE(size->HasBeenChanged(7));
    EXPECT_EQ(size->GetDefaultSetting(1), L"612.00 792.00");
    // Restoring writes the default back to the job, so the comparison that follows finds no
    // difference.
    EXPECT_EQ(size->RestoreJobSetting(1), kModelResultOk);
    EXPECT_FALSE(size->HasBeenChanged(1));
}

TEST_F(CustomPageSize, TheDefaultUnitBecomesTheUnitControlsSetting)
{
    // One call sets the current setting, the default setting and the PPD default of the unit
    // control.
    size->SetDefaultUnit(L"Inch");
    EXPECT_EQ(size->GetDefaultUnit(), L"Inch");
    EXPECT_EQ(CurrentSetting(*model, Units), L"Inch");
    CStdStr<wchar_t> value;
    model->GetControlDefaultSetting(Units, value);
    EXPECT_EQ(value, L"Inch");
    model->GetControlPPDDefault(Units, value);
    EXPECT_EQ(value, L"Inch");
    size->SetDefaultUnit(L"MM");
    // This has to follow SetDefaultUnit, which writes the current setting itself. With an unknown
    // setting there, GetCurrentUnit falls back to the default unit.
    model->SetControlCurrentSetting(Units, GetUnknownSetting());
    EXPECT_EQ(size->GetCurrentUnit(-1), L"MM");
}

TEST_F(CustomPageSize, ThePaperSizeComesFromTheDimensionEntryOrTheCustomSize)
{
    // The entry is in points and is converted on request: 612 points are 850 hundredths of an inch
    // or 21590 hundredths of a millimetre.
    model->AddPaperDimension(KeyValue(L"Letter", L"612 792"));
    struct Case
    {
        const wchar_t* paper;
        const wchar_t* unit;
        int32_t width;
        int32_t height;
    };
    // A paper name that is itself a pair of numbers is read as a size in points, and the custom
    // page size takes its numbers from the model's custom size, here the default of 612 x 792
    // points.
    const Case cases[] = {
        {L"Letter", L"Point", 61200, 79200}, {L"Letter", L"Inch", 850, 1100},
        {L"Letter", L"MM", 21590, 27940},    {L"100 200", L"Point", 10000, 20000},
        {L"CustomPageSize0", L"Inch", 850, 1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.paper)));
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_EQ(model->GetPaperSizeDimension(c.paper, width, height, c.unit), kModelResultOk);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    int32_t width = -7;
    int32_t height = -7;
    // A4 is an option of the page-size control but has no dimension entry, so its size is unknown
    // and the width is not written.
    EXPECT_EQ(model->GetPaperSizeDimension(L"A4", width, height, L"Point"), kModelResultFailed);
    EXPECT_EQ(width, -7);
}

TEST(CustomPageSizeSetting, NamesThePageAndInTheDriverScopeThePrintSize)
{
    const struct
    {
        CTRL_SCOPE scope;
        const wchar_t* keyword;
        const wchar_t* key;
        bool custom;
    } cases[] = {
        {ScopeDriver, L"*PageSize", L"CustomPageSize0", true},
        {ScopeJobManagement, L"*PageSize", L"CustomPageSize0", true},
        {ScopeJobManagement, L"*PageSize", L"Letter", false},
        {ScopeDriver, L"*QnPrintSize", L"CustomPageSize0", true},
        {ScopeDriver, L"*QnPrintSize", L"CustomPrintSize", true},
        {ScopeJobManagement, L"*QnPrintSize", L"CustomPrintSize", false},
        {ScopeDriver, L"*PageSize", L"CustomPrintSize", false},
    };
    for (const auto& c : cases) {
        // The model has no controls at all, so the answer rests on the scope and the given pair
        // alone. CustomPrintSize counts just for the print size, and the print size just in the
        // driver scope.
        const QnControlInfo model(false, true, c.scope, PdlPostScript, LanguageDefault);
        EXPECT_EQ(model.IsCustomPageSizeSetting(KeyValue(c.keyword, c.key)), c.custom)
            << c.scope << testing::PrintToString(std::wstring(c.keyword))
            << testing::PrintToString(std::wstring(c.key));
    }
}

} // namespace
