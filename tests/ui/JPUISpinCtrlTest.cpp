// The integer spin control on the value-controls device: the range check of texts, the empty
// field with one and with two jobs, texts the model hands it, the range tooltip, writing into a
// disabled field, and validation when the focus leaves, from each constructor.
#include "ValueControls.h"

#include "JPUISpinCtrl.h"

#include "ModalTesting.h"
#include "QnUnknownSetting.h"
#include "UserInput.h"

#include <wx/button.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

namespace {

const wchar_t* const Sets = L"*QnSets"; // 1 to 999

// The tests open a session first and then add controls to it, because the add helpers put a
// control into what Open() has set up.
class SpinControl : public ValueControlTest
{
protected:
    JPUISpinCtrl* AddSpin(const wchar_t* key = Sets)
    {
        return Add<JPUISpinCtrl>(CStdStr<wchar_t>(key), 257, 4104);
    }
    // Reads the field's text and not the selection, so an empty field can be told apart from a
    // number.
    static wxString Shown(JPUISpinCtrl* control) { return control->GetSpin()->GetTextValue(); }
};

} // namespace

TEST_F(SpinControl, TextsOutsideTheRangeBecomeTheNearerLimit)
{
    struct Case
    {
        const char* text;
        bool valid;
        long value;
    };
    // Leading digits are enough: "12abc" is accepted as 12, while "abc" has none, is refused and
    // yields the lower limit. Refused numbers move to the limit on their side, 0 to 1 and 1000 to
    // 999.
    const Case cases[] = {
        {"0", false, 1},   {"1000", false, 999}, {"12abc", true, 12},
        {"abc", false, 1}, {"999", true, 999},
    };
    Open();
    JPUISpinCtrl* control = AddSpin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Matches no expected value, so an output that is left unwritten fails the comparison.
        long value = -5;
        EXPECT_EQ(control->IsValidSetting(c.text, value), c.valid);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(SpinControl, AnInvalidFieldShowsTheMessageAndWritesTheLimit)
{
    struct Case
    {
        int jobs;
        const char* typed;
        bool valid;
        const char* shown;
        const wchar_t* stored;
    };
    // The empty field depends on the number of jobs: with one job it is an error and becomes 1,
    // with two it is accepted and stays empty.
    const Case cases[] = {
        {1, "1500", false, "999", L"999"},
        {1, "", false, "1", L"1"},
        {2, "", true, "", nullptr}, // the unknown value: each job keeps its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%d jobs, \"%s\"", c.jobs, c.typed));
        Open(c.jobs);
        JPUISpinCtrl* control = AddSpin();
        control->GetSpin()->m_nMaxLength = -1;
        Type(control->GetSpin(), c.typed);
        wxControl* failing = nullptr;
        bool valid = false;
        ShownMessage shown;
        if (c.valid) {
            GTestModalHook noDialog;
            valid = control->ValidateSetting(&failing);
        } else {
            // The macro runs the validation and fails the test if the expected dialog does not
            // appear. By the time it returns, the field already holds the limit.
            wxTEST_DIALOG(valid = control->ValidateSetting(&failing), ExpectMessage(shown));
            EXPECT_EQ(shown.message, "Numeric value must be between 1 and 999.");
            EXPECT_EQ(shown.caption, "Error: Sets");
            EXPECT_EQ(failing, control->GetSpin());
            EXPECT_FALSE(control->GetDialogOn());
        }
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(Shown(control), c.shown);
        // A null entry in the table stands for the unknown setting, which differs from an empty
        // text or a limit.
        EXPECT_EQ(Current(Sets),
                  c.stored != nullptr ? CStdStr<wchar_t>(c.stored) : GetUnknownSetting());
    }
}

TEST_F(SpinControl, ATextOutsideTheRangeFromTheModelClearsTheField)
{
    Open();
    JPUISpinCtrl* control = AddSpin();
    control->SetUISelection(wxString("12"));
    EXPECT_EQ(Shown(control), "12");
    // Unlike validation, which would turn 1000 into 999, a text set from outside is not moved to a
    // limit. The earlier 12 makes the clearing visible.
    control->SetUISelection(wxString("1000"));
    EXPECT_EQ(Shown(control), "");
}

TEST_F(SpinControl, TheTooltipShowsTheRangeAndTheLabelledFormTakesItsOwn)
{
    Open();
    JPUISpinCtrl* control = AddSpin(L"*QnAngle");
    // The tooltip sits on the text field inside the spin control. In its text the middle hyphen
    // separates the limits, so "(-90-90)" means -90 to 90.
    wxToolTip* tip = control->GetSpin()->GetText()->GetToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetTip(), "(-90-90)");
    // This constructor's own limits win over the option's: the key allows 1 to 999, but the
    // tooltip shows -5 to 5.
    auto* labelled =
        Add<JPUISpinCtrl>(CStdStr<wchar_t>(Sets), CStdStr<wchar_t>(L"Copies"), -5L, 5L, 257, 4104);
    ASSERT_NE(labelled->GetSpin()->GetText()->GetToolTip(), nullptr);
    EXPECT_EQ(labelled->GetSpin()->GetText()->GetToolTip()->GetTip(), "(-5-5)");
    EXPECT_EQ(labelled->GetUIName(wxString()), "Copies");
}

TEST_F(SpinControl, AWriteIntoADisabledFieldShowsAndLeavesItDisabled)
{
    Open();
    JPUISpinCtrl* control = AddSpin();
    // A first value set while the field is enabled, so that 42 is a real change after disabling.
    control->SetUISelection(5L);
    control->GetSpin()->Disable();
    control->SetUISelection(42L);
    EXPECT_EQ(Shown(control), "42");
    EXPECT_EQ(control->GetUISelection(), 42);
    EXPECT_FALSE(control->GetSpin()->IsEnabled());
}

TEST_F(SpinControl, LeavingTheFieldValidatesWhereTheFlagIsSet)
{
    Open();
    auto* elsewhere = new wxButton(&Frame(), wxID_ANY, "Elsewhere");
    auto* cancel = new wxButton(&Frame(), wxID_CANCEL, "Cancel");
    struct Case
    {
        const char* constructor;
        JPUISpinCtrl* control;
        bool validates;
    };
    // Both controls have the limits 1 and 999, so the constructor is what makes their behaviour
    // differ.
    const Case cases[] = {
        {"option-bound", AddSpin(), true},
        {"labelled",
         Add<JPUISpinCtrl>(CStdStr<wchar_t>(Sets), CStdStr<wchar_t>(L"Copies"), 1L, 999L, 257,
                           4104),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constructor);
        EXPECT_EQ(c.control->m_validateOnKillFocus, c.validates);
        // 0 lies below the range: a validation that ran would show the message and change the
        // field to 1, so a field still showing 0 proves that none ran.
        Type(c.control->GetSpin(), "0");
        {
            // Three departures that must not validate even with the flag set: to the Cancel
            // button, to no window at all, and into the control's own text field.
            GTestModalHook noDialog;
            LeaveFor(c.control->GetSpin(), cancel);
            LeaveFor(c.control->GetSpin(), nullptr);
            LeaveFor(c.control->GetSpin(), c.control->GetSpin()->GetText());
        }
        ShownMessage shown;
        if (c.validates) {
            wxTEST_DIALOG(LeaveFor(c.control->GetSpin(), elsewhere), ExpectMessage(shown));
            EXPECT_EQ(Shown(c.control), "1");
        } else {
            {
                GTestModalHook noDialog;
                LeaveFor(c.control->GetSpin(), elsewhere);
            }
            EXPECT_EQ(Shown(c.control), "0");
            // The field still holds 0 from the departure above, so the same move now validates and
            // corrects it to 1.
            c.control->m_validateOnKillFocus = true; // as the mixed-media dialog sets it
            wxTEST_DIALOG(LeaveFor(c.control->GetSpin(), elsewhere), ExpectMessage(shown));
            EXPECT_EQ(Shown(c.control), "1");
        }
    }
}

TEST_F(SpinControl, TypedAndSteppedValuesReachTheModel)
{
    Open();
    JPUISpinCtrl* control = AddSpin();
    // Simulated keys go to the focused window, and selecting everything lets Delete empty the
    // field before the new digits arrive.
    control->GetSpin()->GetText()->SetFocus();
    control->GetSpin()->GetText()->SelectAll();
    PumpEvents();
    PressKey(WXK_DELETE);
    wxUIActionSimulator().Text("25");
    PumpEvents();
    // The focus has not left the field, so the typed value reaches the model without validation on
    // leaving. The Up key then steps it by one, from 25 to 26.
    EXPECT_EQ(Current(Sets), L"25");
    PressKey(WXK_UP);
    EXPECT_EQ(Current(Sets), L"26");
}
