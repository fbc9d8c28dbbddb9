/*
 * Checks numeric controls that hold a value between two limits, and the unit conversion they rely
 * on. With a precision of n the stored whole numbers are the real ones times 10 to the power n, so
 * 12.5 is held as 12500 at precision 3. The limits and the default also exist as floating numbers,
 * from which ConvertUnits computes the stored ones; the order of SetPrecision, the setters and
 * ConvertUnits therefore matters. A value that is not set is held as the minimum minus 1.
 */
#include "ModelFixture.h"

#include "ScopedLocale.h"
#include "CUnitConvert.h"
#include "QnUnknownSetting.h"

#include <limits>

namespace {

class ValueControl : public ModelFixture
{
};

TEST(UnitConvert, RoundsHalfAwayFromZero)
{
    struct Case
    {
        int32_t value;
        const wchar_t* from;
        const wchar_t* to;
        int32_t result;
    };
    // Half an inch is 36 points and rounds to 1 or -1, while 35 points are 0.486 inch and give 0.
    // Two inches are 50.8 mm, hence 51. Unit names are matched by exact letter case: "mm" is not
    // recognised, and the value then comes back unchanged, as it does for an empty unit.
    const Case cases[] = {
        {36, L"Point", L"Inch", 1},
        {-36, L"Point", L"Inch", -1},
        {35, L"Point", L"Inch", 0},
        {1, L"Inch", L"MM", 25},
        {2, L"Inch", L"MM", 51},
        {100, L"MM", L"Point", 283},
        {612, L"Point", L"MM", 216},
        {12500, L"MM", L"Point", 35433},
        {35433, L"Point", L"MM", 12500},
        {1, L"Inch", L"Point", 72},
        {254, L"MM", L"Inch", 10},
        {0, L"Inch", L"MM", 0},
        {100, L"mm", L"Point", 100},
        {100, L"MM", L"MM", 100},
        {100, L"", L"Point", 100},
        {std::numeric_limits<int32_t>::max(), L"Inch", L"Point",
         std::numeric_limits<int32_t>::max()}, // saturates instead of wrapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + testing::PrintToString(std::wstring(c.from)) +
                     " -> " + testing::PrintToString(std::wstring(c.to)));
        EXPECT_EQ(CUnitConvert::ConvertUnits(c.value, c.from, c.to), c.result);
    }
    // The second argument is moved away from zero before the fraction is cut off: 2.5 + 0.5 gives
    // 3, -2.5 - 0.5 gives -3, and with 0 only the cut remains.
    EXPECT_EQ(CUnitConvert::AdjustValue(2.5, 0.5), 3);
    EXPECT_EQ(CUnitConvert::AdjustValue(-2.5, 0.5), -3);
    EXPECT_EQ(CUnitConvert::AdjustValue(2.5, 0), 2);
}

TEST_F(ValueControl, CurrentValueMustReadAndLieWithinTheLimits)
{
    QnValueControl* scale = AddRange(L"*Scale", 0, 100);
    struct Case
    {
        std::wstring text;
        int32_t result;
        std::wstring current; // after the call
    };
    // The rows build on each other, since a refused text must leave the value of the row before.
    // Spaces around a number are accepted, a leading tab is not.
    const Case cases[] = {
        {L"50", kModelResultOk, L"50"},
        {L"  42 ", kModelResultOk, L"42"},
        {L"101", kModelResultFailed, L"42"},
        {L"50.5", kModelResultFailed, L"42"},
        {L"wide", kModelResultFailed, L"42"},
        {L"\t7", kModelResultFailed, L"42"},
        {L"-", kModelResultOk, L"0"}, // reads nothing: the value read stays 0
        {L"", kModelResultFailed, L"0"},
        {GetUnknownSetting(), kModelResultOk, GetUnknownSetting()},
    };
    scale->SetCurrentValue(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(model->SetControlCurrentSetting(L"*Scale", c.text), c.result);
        EXPECT_EQ(CurrentSetting(*model, L"*Scale"), c.current);
    }
    EXPECT_EQ(scale->GetCurrentValue(), -1); // the "not set" marker
}

TEST_F(ValueControl, UnknownSettingCountsAsZeroWhenValidated)
{
    QnValueControl* fromZero = AddRange(L"*Offset", 0, 10);
    QnValueControl* fromOne = AddRange(L"*Copies", 1, 10);
    // The unknown setting passes only where 0 lies within the limits, so the range 1 to 10 refuses
    // it.
    EXPECT_EQ(fromZero->IsValidValue(GetUnknownSetting()), kModelResultOk);
    EXPECT_EQ(fromOne->IsValidValue(GetUnknownSetting()), kModelResultFailed);
    // Settings are compared as whole numbers, so a leading space does not matter, but "7.0" does
    // not read as one.
    EXPECT_TRUE(fromOne->IsSameSetting(L" 7", L"7"));
    EXPECT_FALSE(fromOne->IsSameSetting(L"7", L"7.0"));
}

// Storing in a job is more lenient than setting the control: the call reports success for an
// unreadable text too, and a number above the limit of 999 is kept. The rows run in order, as
// "abc" expects the 42 stored just before.
TEST_F(ValueControl, SettingsAreStoredAsWholeNumbers)
{
    AddRange(L"*Copies", 1, 999);
    CreateSelectedJobs(1);
    struct Case
    {
        std::wstring text;
        std::wstring stored;
    };
    const Case cases[] = {
        {L" 042 ", L"42"},
        {L"abc", L"42"}, // unreadable: the job keeps its setting
        {GetUnknownSetting(), GetUnknownSetting()},
        {L"5000", L"5000"}, // stored though beyond the limits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(model->SetJobControlSetting(0, KeyValue(L"*Copies", c.text)), kModelResultOk);
        EXPECT_EQ(JobSetting(*model, 0, L"*Copies"), c.stored);
    }
}

// The name is the keyword without its asterisk plus "DEF". It stands for the PPD default times the
// precision factor, 12 * 100 = 1200, and a default setting given by that name is stored as the
// number.
TEST_F(ValueControl, PrinterDefaultNameReadsThePPDDefaultScaled)
{
    QnValueControl* margin = AddRange(L"*QnMargin", 0, 100000);
    margin->SetPPDDefault(L"12", L"");
    margin->SetPrecision(2);
    int32_t value = 0;
    EXPECT_TRUE(margin->GetValue(L"QnMarginDEF", value));
    EXPECT_EQ(value, 1200);
    EXPECT_FALSE(margin->GetValue(L"*QnMarginDEF", value));
    EXPECT_EQ(model->SetControlDefaultSetting(L"*QnMargin", L"QnMarginDEF"), kModelResultOk);
    CStdStr<wchar_t> defaultSetting;
    model->GetControlDefaultSetting(L"*QnMargin", defaultSetting);
    EXPECT_EQ(defaultSetting, L"1200");
}

TEST_F(ValueControl, PrecisionRecomputesTheFloatingLimitsOnlyFromANonZeroPrecision)
{
    QnValueControl* margin = AddRange(L"*QnMargin", 10, 50);
    margin->SetDefaultValue(20);
    margin->SetPrecision(2); // from 0: the floating numbers stay 10, 50 and 20
    margin->SetMinimum(1000);
    margin->SetMaximum(5000);
    margin->SetPrecision(3); // from 2: 1000 / 100 and 5000 / 100
    // With equal units this only recomputes the stored limits from the floating ones: 10 * 1000
    // and 50 * 1000.
    margin->ConvertUnits(L"Point", L"Point");
    EXPECT_EQ(margin->GetMinimum(), 10000);
    EXPECT_EQ(margin->GetMaximum(), 50000);
    EXPECT_EQ(margin->GetPrecisionFactor(), 1000);
    margin->SetPrecision(12);
    // 10 to the power 9 is the largest power of ten that an int32_t can hold.
    EXPECT_EQ(margin->GetPrecisionFactor(), 1000000000); // the precision stops at 9
}

TEST_F(ValueControl, UnitConversionOfTheLimitsUsesTheFloatingDefault)
{
    // 0 to 100 mm with the default 12 mm, as the reader sets them before precision and unit.
    QnValueControl* spine = AddRange(L"*QnBookSpine", 0, 100);
    spine->SetDefaultValue(12);
    spine->SetPrecision(3);
    // 100 mm are 283.465 points and 12 mm are 34.016, each held times 1000. The control still
    // reports the unit it was converted from, which is the one its outside form uses.
    spine->ConvertUnits(L"MM", L"Point");
    EXPECT_EQ(spine->GetUnit(), L"MM");
    EXPECT_EQ(spine->GetMaximum(), 283465); // 100000 mm/1000 in points/1000
    EXPECT_EQ(spine->GetMinimum(), 0);
    EXPECT_EQ(spine->GetDefaultValue(), 34016);
    EXPECT_EQ(spine->GetCurrentValue(), -1); // "not set" moves with the minimum
}

TEST_F(ValueControl, OutsideFormConvertsThroughPoints)
{
    QnValueControl* spine = AddRange(L"*QnBookSpine", 0, 100);
    spine->SetDefaultValue(-1); // no default, as the reader leaves a range without one
    spine->SetPrecision(3);
    spine->ConvertUnits(L"MM", L"Point");
    // 12.5 mm are 35.433 points, stored as 35433. The way back gives 12.49997 mm, written with as
    // many decimals as the precision.
    CStdStr<wchar_t> text = L"12.5";
    EXPECT_EQ(spine->ConvertToUI(text), kModelResultOk);
    EXPECT_EQ(text, L"35433");
    EXPECT_EQ(spine->ConvertFromUI(text), kModelResultOk);
    EXPECT_EQ(text, L"12.500");
    text = L"500"; // beyond the maximum: the default, still the "not set" number minimum - 1
    spine->ConvertToUI(text);
    EXPECT_EQ(text, L"-1");
    EXPECT_EQ(spine->GetDefaultSetting(text), kModelResultOk);
    EXPECT_TRUE(IsUnknownSetting(text));

    // Without a unit and precision the text passes through unchanged, even one that is no whole
    // number.
    QnValueControl* plain = AddRange(L"*Copies", 1, 9);
    text = L"4.5";
    EXPECT_EQ(plain->ConvertToUI(text), kModelResultOk);
    EXPECT_EQ(text, L"4.5");
}

TEST_F(ValueControl, UnitChangeOfOneValueAndItsDisplayText)
{
    QnValueControl* spine = AddRange(L"*QnBookSpine", 0, 100);
    spine->SetPrecision(3);
    CStdStr<wchar_t> text = L"12500";
    // Both texts are thousandths here: 12.5 mm are 0.4921 inch, so 492. GetSettingValue then only
    // shifts the decimal point and does not convert units.
    spine->ConvertValue(text, L"MM", L"Inch");
    EXPECT_EQ(text, L"492");
    EXPECT_EQ(spine->GetSettingValue(L"492"), L"0.492");
    EXPECT_EQ(spine->GetSettingValue(L"35433"), L"35.433");
    QnValueControl* copies = AddRange(L"*Copies", 1, 9);
    EXPECT_EQ(copies->GetSettingValue(L"007"), L"007");
}

TEST_F(ValueControl, OptionNamesOfAValueWithoutUnit)
{
    QnValueControl* scale = AddRange(L"*QnScale", 25, 400);
    CStdStr<wchar_t> text;
    EXPECT_EQ(scale->GetOptionName(L"150", text), kModelResultOk);
    EXPECT_EQ(text, L"150");
    EXPECT_EQ(scale->GetOptionKey(L"150", text), kModelResultOk);
    EXPECT_EQ(text, L"150");
    EXPECT_EQ(scale->GetOptionKey(L"500", text), kModelResultFailed);
    // With precision 3 the name is the number divided by 1000 without trailing zeros, and the key
    // is the name times 1000. A key is refused beyond the limits, as 500 is for a maximum of 400.
    QnValueControl* gamma = AddRange(L"*QnGamma", 0, 3000);
    gamma->SetPrecision(3);
    EXPECT_EQ(gamma->GetOptionName(L"1800", text), kModelResultOk);
    EXPECT_EQ(text, L"1.8");
    EXPECT_EQ(gamma->GetOptionKey(L"2", text), kModelResultOk);
    EXPECT_EQ(text, L"2000");
}

// Reading accepts the comma of the locale, but the text written back must use a point whatever the
// locale is.
TEST_F(ValueControl, FromUIWritesThePointUnderACommaLocale)
{
    const ScopedLocale german(LC_ALL, "de_DE.UTF-8");
    if (!german.IsSet())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    QnValueControl* spine = AddRange(L"*QnBookSpine", 0, 100);
    spine->SetPrecision(3);
    spine->ConvertUnits(L"MM", L"Point");
    CStdStr<wchar_t> text = L"12,5";
    spine->ConvertToUI(text);
    EXPECT_EQ(text, L"35433");
    spine->ConvertFromUI(text);
    EXPECT_EQ(text, L"12.500");
}

TEST_F(ValueControl, ResetMarksBothValuesNotSet)
{
    QnValueControl* copies = AddRange(L"*Copies", 1, 9);
    copies->SetDefaultValue(3);
    copies->SetCurrentValue(4);
    // A default beyond the limits is not ignored: it discards the earlier 3 and leaves the marker,
    // here 1 - 1 = 0.
    copies->SetDefaultValue(12); // out of range: not set
    EXPECT_EQ(copies->GetDefaultValue(), 0);
    copies->SetDefaultValue(3);
    copies->Reset();
    EXPECT_EQ(copies->GetDefaultValue(), 0);
    EXPECT_EQ(copies->GetCurrentValue(), 0);
    CStdStr<wchar_t> setting;
    copies->GetDefaultSetting(setting);
    EXPECT_TRUE(IsUnknownSetting(setting));
}

} // namespace
