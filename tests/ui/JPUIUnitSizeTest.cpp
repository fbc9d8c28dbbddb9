// The length and margin controls on the value-controls device: conversions between points and
// the display unit at precision 0 and 2, clamping both ways, unit keys, the margin's starting
// unit, formats and display string, unit switching that leaves the model alone, a length
// default given in millimetres, and typed lengths reaching the model in each locale.
#include "ValueControls.h"

#include "JPUIMargin.h"
#include "JPUIUnitSize.h"

#include "StringTables.h"

#include <wx/radiobut.h>
#include <wx/stattext.h>

namespace {

const wchar_t* const Edge = L"*QnEdge";         // -720 to 720 points, precision 0
// Precision 2 means the setting counts hundredths of a point: 3600 is 36.00 points, or half an
// inch.
const wchar_t* const Gutter = L"*QnGutter";     // -100.00 to 100.00 points, precision 2
// Precision 3 means thousandths of a point, so 13 mm, about 36.850 points, is held as 36850.
const wchar_t* const TabShift = L"*QnTabShift"; // 0 to 50 mm, held in points, precision 3

class LengthControl : public ValueControlTest
{
protected:
    // The stored unit is fixed to points here; tests vary the unit that is displayed.
    JPUIUnitSize* AddLength(const wchar_t* key, const wchar_t* displayUnit)
    {
        return Add<JPUIUnitSize>(CStdStr<wchar_t>(key), 257, 4, CStdStr<wchar_t>(L"Point"),
                                 CStdStr<wchar_t>(displayUnit));
    }
    // Takes no unit, because a margin picks its starting unit from the model's default.
    JPUIMargin* AddMargin(const wchar_t* key)
    {
        return Add<JPUIMargin>(CStdStr<wchar_t>(key), 257, /*showRange=*/true);
    }
    static wxString Shown(JPUIFloatSpin* control) { return control->GetSpin()->GetTextValue(); }
    // A failed conversion is recorded as a test failure, but the text is still returned so that
    // the caller's comparison runs too.
    static CStdStr<wchar_t> ToDisplay(const JPUIUnitSize* control, const wchar_t* setting)
    {
        CStdStr<wchar_t> text;
        EXPECT_TRUE(control->OptionKeyToDisplayString(setting, text));
        return text;
    }
    static CStdStr<wchar_t> ToSetting(const JPUIUnitSize* control, const wchar_t* text)
    {
        CStdStr<wchar_t> setting;
        EXPECT_TRUE(control->DisplayStringToOptionKey(text, setting));
        return setting;
    }
};

} // namespace

TEST_F(LengthControl, ConvertsPointsToInchesRoundingHalfAwayFromZero)
{
    struct Case
    {
        const wchar_t* key;
        const wchar_t* setting;
        const wchar_t* shown;
    };
    // The converted value is rounded at the option's own precision and then printed with two
    // decimals. At precision 0, 36 points are 0.5 inch, which rounds to 1 and shows as 1.00; -36
    // gives -1.00. At precision 2 the same length keeps its 0.50. A text without a number counts
    // as 0.
    const Case cases[] = {
        {Edge, L"36", L"1.00"},     {Edge, L"-36", L"-1.00"},    {Edge, L"720", L"10.00"},
        {Edge, L"1000", L"10.00"},  {Edge, L"-1000", L"-10.00"}, // clamped to the stored range
        {Gutter, L"3600", L"0.50"}, {Edge, L"abc", L"0.00"},
    };
    Open();
    JPUIUnitSize* edge = AddLength(Edge, L"Inch");
    JPUIUnitSize* gutter = AddLength(Gutter, L"Inch");
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.key) + " " + c.setting);
        // This compares pointers, not texts, so the table has to use the constants Edge and Gutter
        // themselves; an equal literal could pick the wrong control.
        EXPECT_EQ(ToDisplay(c.key == Edge ? edge : gutter, c.setting), c.shown);
    }
}

TEST_F(LengthControl, ATypedLengthIsRoundedInEachUnitAndClamped)
{
    Open();
    JPUIUnitSize* gutter = AddLength(Gutter, L"Inch");
    gutter->SetFormat(L"%.03f");
    EXPECT_EQ(ToSetting(gutter, L"0.5"), L"3600");
    // The typed value is rounded to hundredths of an inch before it is converted. Converting 0.504
    // directly would give about 3629 instead of 3600.
    EXPECT_EQ(ToSetting(gutter, L"0.504"), L"3600") << "0.509 x 100 -> 50 -> 50 x 72";
    // 2 inches are 144 points, or 14400 hundredths, which is above the stored maximum of 10000.
    EXPECT_EQ(ToSetting(gutter, L"2"), L"10000") << "the nearer bound";
    EXPECT_EQ(ToSetting(gutter, L"-2"), L"-10000");
    long min = 0;
    long max = 0;
    gutter->GetRange(min, max);
    // 100 points are 1.389 inches, so the limits come out as 139 hundredths either way.
    EXPECT_EQ(min, -139) << "the spin's range is in inches";
    EXPECT_EQ(max, 139);
}

TEST_F(LengthControl, OnlyAUnitOfTheListBecomesTheDisplayUnit)
{
    Open();
    JPUIUnitSize* edge = AddLength(Edge, L"Point");
    EXPECT_EQ(ToDisplay(edge, L"500"), L"500.00") << "equal units pass unchanged";
    // The name is not in this control's unit list, so the call leaves the display unit at points;
    // the short form MM below is accepted.
    edge->UpdateUnits(L"Millimeter");
    EXPECT_EQ(edge->GetDisplayUnit(), L"Point");
    edge->UpdateUnits(L"MM");
    EXPECT_EQ(edge->GetDisplayUnit(), L"MM");
    long min = 0;
    long max = 0;
    edge->GetRange(min, max);
    EXPECT_EQ(max, 254) << "720 points are 254 mm";
    JPUIUnitSize* sets = Add<JPUIUnitSize>(CStdStr<wchar_t>(L"*QnSets"), 257, 4,
                                           CStdStr<wchar_t>(L"Point"), CStdStr<wchar_t>(L"Point"));
    EXPECT_EQ(ToDisplay(sets, L"abc"), L"1.00") << "no number reads as 0, clamped to 1";
    EXPECT_EQ(sets->GetUIType(), 10);
}

TEST_F(LengthControl, AMarginStartsInTheModelsDefaultUnit)
{
    struct Case
    {
        const wchar_t* defaultUnit;
        bool mm;
        const char* format;
    };
    for (const Case& c : {Case{L"Point", false, "%.03f"}, Case{L"MM", true, "%.01f"}}) {
        SCOPED_TRACE(wxString(c.defaultUnit));
        Open();
        // The default has to be set before the margin is built, since the margin reads its
        // starting unit then. Opening a session in each pass keeps the two defaults apart.
        Model().SetDefaultUnit(c.defaultUnit);
        JPUIMargin* margin = AddMargin(Edge);
        EXPECT_EQ(margin->IsMMSelected(), c.mm);
        EXPECT_EQ(margin->GetFormat(), wxString(c.format).ToStdWstring());
        EXPECT_EQ(margin->GetDisplayUnit(), c.mm ? L"MM" : L"Inch");
        EXPECT_EQ(margin->GetUIIdCount(), 3);
        EXPECT_EQ(margin->GetUIType(), 20);
        // Switches to the other unit first; otherwise the reset would have nothing to change and
        // the check would pass without it.
        margin->SetUIUnit(c.mm ? L"Inch" : L"MM");
        Container()->ResetUIUnit();
        EXPECT_EQ(margin->IsMMSelected(), c.mm) << "the container resets it to the default";
    }
}

TEST_F(LengthControl, AMarginShowsInchesWithThreeDecimalsAndMillimetresWithOne)
{
    struct Case
    {
        const wchar_t* unit;
        bool mm;
        const char* shown;
        const char* range;
    };
    // 72 points are 25.4 mm, but at precision 0 that rounds to 25 and shows as 25.0. The range of
    // 720 points becomes 10 inches or 254 mm. SetUIUnit also takes "Millimeter" as millimetres, a
    // name that UpdateUnits turns down.
    const Case cases[] = {
        {L"Inch", false, "1.000", "(-10.000-10.000)"},
        {L"MM", true, "25.0", "(-254.0-254.0)"},
        {L"Millimeter", true, "25.0", "(-254.0-254.0)"},
    };
    Open();
    ASSERT_EQ(Model().SetControlSetting(Edge, L"72"), kModelResultOk);
    JPUIMargin* margin = AddMargin(Edge);
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.unit));
        margin->SetUIUnit(c.unit);
        margin->SetUIFromControl();
        EXPECT_EQ(margin->IsMMSelected(), c.mm);
        EXPECT_EQ(Shown(margin), c.shown);
        EXPECT_EQ(margin->GetRangeUI()->GetLabel(), c.range);
    }
}

TEST_F(LengthControl, TheDisplayStringIsTranslatedAndNotClamped)
{
    ScopedStringTable german(wxLANGUAGE_GERMAN);
    ASSERT_TRUE(german.IsLoaded());
    Open();
    JPUIMargin* margin = AddMargin(Gutter);
    margin->SetUIUnit(L"Inch");
    EXPECT_EQ(margin->GetDisplayString(L"3600"), L"0.500 Zoll");
    // 100000 is 1000 points, or 13.888 inches. It is rounded to 13.89 at precision 2 and printed
    // with three decimals, with no clamping to the 1.39 inches the option allows.
    EXPECT_EQ(margin->GetDisplayString(L"100000"), L"13.890 Zoll") << "beyond the range";
    margin->SetUIUnit(L"MM");
    EXPECT_EQ(margin->GetDisplayString(L"7200"), L"25.4 mm");
}

TEST_F(LengthControl, SwitchingUnitsShowsTheModelAgainWithoutWritingIt)
{
    Open();
    ASSERT_EQ(Model().SetControlSetting(Gutter, L"7200"), kModelResultOk);
    JPUIMargin* margin = AddMargin(Gutter);
    margin->SetUIUnit(L"Inch");
    margin->SetUIFromControl();
    EXPECT_EQ(Shown(margin), "1.000");
    // Drops the calls made during the setup, so that the list compared below holds just what the
    // click caused.
    Calls().clear();
    auto* mm = dynamic_cast<wxRadioButton*>(margin->FindWindow(margin->GetUIId() + 1));
    ASSERT_NE(mm, nullptr);
    // Setting a radio button from code sends no event, so the click is built and sent by hand to
    // run the margin's handler.
    mm->SetValue(true);
    wxCommandEvent clicked(wxEVT_RADIOBUTTON, mm->GetId());
    clicked.SetEventObject(mm);
    mm->GetEventHandler()->ProcessEvent(clicked);
    EXPECT_EQ(Shown(margin), "25.4");
    EXPECT_EQ(Current(Gutter), L"7200");
    EXPECT_EQ(Calls(), std::vector<std::string>{"Overview *QnGutter=7200"})
        << "the job overview is refreshed, nothing is written";
}

TEST_F(LengthControl, ALengthDefaultGivenInMillimetresIsRestoredInPoints)
{
    Open();
    Model().SetDefaultUnit(L"MM");
    JPUIMargin* margin = AddMargin(TabShift);
    Container()->RestorePPDDefaults({TabShift});
    margin->SetUIFromControl();
    // 13 x 72 / 25.4 is 36.8504 points, kept to three decimals. Read back in inches, 36.850 / 72
    // gives 0.512.
    EXPECT_EQ(Current(TabShift), L"36850") << "13 mm in thousandths of a point";
    EXPECT_EQ(Shown(margin), "13.0");
    margin->SetUIUnit(L"Inch");
    margin->SetUIFromControl();
    EXPECT_EQ(Shown(margin), "0.512");
}

TEST_F(LengthControl, TypedLengthsReachTheModelInEachLocale)
{
    struct Case
    {
        const char* locale;
        const char* typed;
        const char* shownAgain;
    };
    // The typed text uses the locale's own decimal sign, and the value shown again must use it
    // too, while the stored settings are the same for both.
    const Case cases[] = {
        {"en_US.UTF-8", "12.5", "12.5"},
        {"de_DE.UTF-8", "12,5", "12,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedLocale locale(LC_ALL, c.locale);
        // The skip leaves the whole test, so locales later in the table are not tried either.
        if (!locale.IsSet())
            GTEST_SKIP() << c.locale << " is not installed (scripts/setup.sh generates it)";
        Open();
        Model().SetDefaultUnit(L"MM");
        JPUIMargin* margin = AddMargin(TabShift);
        JPUIUnitSize* gutter = AddLength(Gutter, L"Point");
        Type(margin->GetSpin(), c.typed);
        // 12.5 x 72 / 25.4 is 35.433 points. The length control below displays points, so the same
        // text is stored there as 12.50, or 1250.
        EXPECT_EQ(Current(TabShift), L"35433") << "12.5 mm in thousandths of a point";
        Type(gutter->GetSpin(), c.typed);
        EXPECT_EQ(Current(Gutter), L"1250");
        margin->SetUIFromControl();
        EXPECT_EQ(Shown(margin), c.shownAgain);
    }
}
