// The float spin control on the value-controls device: the range check when the field is left,
// the limits in force under a coarser format, the empty field with one and with two jobs, model
// values it cannot show, leaving for Cancel, and typed values reaching the model in the en_US
// and de_DE locales.
#include "ValueControls.h"

#include "JPUIFloatSpin.h"

#include "ModalTesting.h"
#include "UserInput.h"

#include <wx/button.h>
#include <wx/uiaction.h>

namespace {

// Drives one float spin control bound to the density key with simulated typing and focus changes,
// then compares the text in the field with the string in the model. Typed values are written to
// the model at once, cut to the limits in force, while the check on leaving only decides whether a
// message appears and what the field then shows. The model keeps whole hundredths as text, so
// 99.99 in the field is "9999" there. A test opens the device before it adds the control, because
// the control is built on that session.
const wchar_t* const Density = L"*QnDensityLevel"; // 0 to 100.00, precision 2, default 50

class FloatSpinControl : public ValueControlTest
{
protected:
    JPUIFloatSpin* AddSpin() { return Add<JPUIFloatSpin>(CStdStr<wchar_t>(Density), 257, 4); }
    // A window to leave the field for, and the Cancel button.
    wxButton* Elsewhere() { return new wxButton(&Frame(), wxID_ANY, "Elsewhere"); }
    // The id is what sets this button apart from the wxID_ANY one. Both are children of the frame,
    // so wxWidgets deletes them with it.
    wxButton* CancelButton() { return new wxButton(&Frame(), wxID_CANCEL, "Cancel"); }
    // Reads the text and not the number, so an empty field and the count of decimals stay visible
    // to the tests.
    static wxString Shown(JPUIFloatSpin* control) { return control->GetSpin()->GetTextValue(); }
};

} // namespace

TEST_F(FloatSpinControl, LeavingTheFieldRefusesAValueOutsideTheRangeAsShown)
{
    struct Case
    {
        const char* typed;
        bool valid;
        const char* shown;
        const wchar_t* stored;
    };
    // A refused value is replaced by a limit: 100.5 becomes the maximum, and a lone point, which
    // is no number, becomes the minimum. A valid "0" raises no message but is still reformatted to
    // 0.00.
    const Case cases[] = {
        {"100.5", false, "100.00", L"10000"},
        {"99.99", true, "99.99", L"9999"},
        {".", false, "0.00", L"0"},
        {"0", true, "0.00", L"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Opened anew for each row, since the default of 50.00 expected below would not hold with
        // the previous row's value still stored.
        Open();
        JPUIFloatSpin* control = AddSpin();
        EXPECT_EQ(Shown(control), "50.00") << "the model's default";
        Type(control->GetSpin(), c.typed);
        ShownMessage shown;
        if (c.valid) {
            // No dialog is announced to the hook, so one that opens fails the test. The hook must
            // exist before the focus moves.
            GTestModalHook noDialog;
            LeaveFor(control->GetSpin(), Elsewhere());
        } else {
            // The leaving has to run inside the macro, because a modal message would otherwise
            // wait for a user. The fields of shown are filled during the call and can be read only
            // after it.
            wxTEST_DIALOG(LeaveFor(control->GetSpin(), Elsewhere()), ExpectMessage(shown));
            EXPECT_EQ(shown.message, "Numeric value must be between 0.00 and 100.00.");
            EXPECT_EQ(shown.caption, "Error: Density");
            EXPECT_EQ(shown.parent, wxGetTopLevelParent(control));
        }
        EXPECT_EQ(Shown(control), c.shown);
        EXPECT_EQ(Current(Density), c.stored);
        EXPECT_FALSE(control->GetDialogOn());
    }
}

TEST_F(FloatSpinControl, ACoarserFormatNeverWritesAValueAboveTheRange)
{
    struct Case
    {
        const char* typed;
        bool valid;
        const char* shown;
    };
    const Case cases[] = {
        {"100.0", true, "100.0"},  // shows the maximum 99.99
        {"100.1", false, "100.0"}, // above it as shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Open();
        // The maximum 9999 is 99.99, which one decimal rounds to 100.0. A typed 100.0 therefore
        // equals the limit as shown and passes, although it is above the real one.
        ASSERT_EQ(Model().SetControlRange(Density, 0, 9999), kModelResultOk);
        JPUIFloatSpin* control = AddSpin();
        control->SetFormat(L"%.01f");
        Type(control->GetSpin(), c.typed);
        EXPECT_EQ(Current(Density), L"9999") << "typing writes the limit in force";
        ShownMessage shown;
        if (c.valid) {
            GTestModalHook noDialog;
            LeaveFor(control->GetSpin(), Elsewhere());
        } else {
            wxTEST_DIALOG(LeaveFor(control->GetSpin(), Elsewhere()), ExpectMessage(shown));
            // The limits are quoted in the control's own format, so the message names 100.0 and
            // not 99.99.
            EXPECT_EQ(shown.message, "Numeric value must be between 0.0 and 100.0.");
        }
        EXPECT_EQ(Shown(control), c.shown);
        // Leaving must not turn the shown 100.0 back into 10000.
        EXPECT_EQ(Current(Density), L"9999");
    }
}

TEST_F(FloatSpinControl, AnEmptyFieldIsRefusedForOneJobAndLeftForTwo)
{
    struct Case
    {
        int jobs;
        bool valid;
        const wchar_t* stored; // each job's value afterwards
    };
    // With one job the empty field is refused and the minimum is stored. With two jobs it passes
    // silently and both keep the default 5000, even though the field then shows 0.00.
    const Case cases[] = {{1, false, L"0"}, {2, true, L"5000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jobs);
        Open(c.jobs);
        JPUIFloatSpin* control = AddSpin();
        Type(control->GetSpin(), "");
        EXPECT_EQ(Shown(control), "") << "an emptied field is not refilled while typing";
        // Starts as null, so the later comparison proves that the refused check named the inner
        // spin control.
        wxControl* failing = nullptr;
        bool valid = false;
        ShownMessage shown;
        if (c.valid) {
            GTestModalHook noDialog;
            valid = control->ValidateSetting(&failing);
        } else {
            wxTEST_DIALOG(valid = control->ValidateSetting(&failing), ExpectMessage(shown));
            EXPECT_EQ(failing, control->GetSpin());
        }
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(Shown(control), "0.00") << "the range starts at 0";
        for (int32_t job = 0; job < c.jobs; ++job) {
            KeyValue pair(Density, L"");
            Model().GetJobControlSetting(job, pair);
            EXPECT_EQ(pair.value, c.stored) << "job " << job;
        }
    }
}

TEST_F(FloatSpinControl, AModelValueItCannotShowEmptiesTheField)
{
    Open();
    JPUIFloatSpin* control = AddSpin();
    for (const wchar_t* setting : {L"20000", L"-1", L"abc"}) {
        SCOPED_TRACE(wxString(setting));
        control->SetUISetting(setting);
        EXPECT_EQ(Shown(control), "");
        // Puts a visible value back, so the next unusable setting has something to clear.
        control->SetUISetting(L"1234");
        EXPECT_EQ(Shown(control), "12.34");
    }
    control->SetUISelection(wxString("200.00"));
    EXPECT_EQ(Shown(control), "");
}

TEST_F(FloatSpinControl, LeavingForCancelOrForNoWindowNeverValidates)
{
    Open();
    JPUIFloatSpin* control = AddSpin();
    Type(control->GetSpin(), "100.5");
    GTestModalHook noDialog;
    LeaveFor(control->GetSpin(), CancelButton());
    LeaveFor(control->GetSpin(), nullptr);
    // A check on either leaving would have replaced the text with 100.00.
    EXPECT_EQ(Shown(control), "100.5");
}

TEST_F(FloatSpinControl, TypedValuesReachTheModelInEachLocale)
{
    struct Case
    {
        const char* locale;
        const char* typed;
        const wchar_t* stored;
        const char* fromModel;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "12.5", L"1250", "0.07"},
        {"de_DE.UTF-8", "12,5", L"1250", "0,07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedLocale locale(LC_ALL, c.locale);
        // GTEST_SKIP returns from the whole test, so a missing locale also ends the rows after it.
        if (!locale.IsSet())
            GTEST_SKIP() << c.locale << " is not installed (scripts/setup.sh generates it)";
        Open();
        JPUIFloatSpin* control = AddSpin();
        // The old text is selected and deleted first, so the typed characters, with the locale's
        // own decimal sign, replace it and are not inserted into it.
        control->GetSpin()->GetText()->SetFocus();
        control->GetSpin()->GetText()->SelectAll();
        PumpEvents();
        PressKey(WXK_DELETE);
        wxUIActionSimulator().Text(c.typed);
        PumpEvents();
        EXPECT_EQ(Current(Density), c.stored);
        // One step is one hundredth, from 1250 to 1251.
        PressKey(WXK_UP);
        EXPECT_EQ(Current(Density), L"1251") << "an arrow step is written too";
        ASSERT_EQ(Model().SetControlSetting(Density, L"7"), kModelResultOk);
        // The model was changed without the control, so the container is told to refresh the
        // field.
        Container()->UpdateUIFromControl(Density, nullptr);
        EXPECT_EQ(Shown(control), c.fromModel);
    }
}
