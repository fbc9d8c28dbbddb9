// The text field with a drop-down arrow under real input: its geometry, keys that cannot type,
// clicks and the space bar that open the drop-down, the button's states, and the disabled field.
#include "EventPump.h"
#include "GuiTest.h"
#include "Screenshot.h"
#include "UserInput.h"

#include "CNTextArrow.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/renderer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

// Drives a real CNTextArrow with simulated mouse and keyboard input and checks its events, focus,
// value and drawn pixels. SetUp puts the field on a panel with a plain text control after it, and
// records each drop-down event together with the button state at that moment. Input tests click
// through ClickAt or send keys, pump events so the input is handled, and then read the records.
// Both records grow in step, so one index means the same event in each. The pointer starts parked
// away from the field, because resting over it changes the button's state.
class TextArrows : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it touches the frame.
        if (IsSkipped())
            return;
        panel = new wxPanel(&Frame(), wxID_ANY, wxPoint(0, 0), Frame().GetClientSize());
        // Captures the fixture, not the field: the pointer is still null when Bind runs and is
        // read when an event arrives.
        panel->Bind(wxEVT_COMMAND_CNTEXTARROW_DROPDOWN, [this](wxCommandEvent& event) {
            dropDownIds.push_back(event.GetId());
            statesAtDropDown.push_back(field->m_nArrowState);
        });
        field = new CNTextArrow(panel, wxID_ANY, wxPoint(20, 20), wxSize(100, 22), 0);
        field->SetValue("12/24/25 Wed");
        // Created after the field so that it is next in tab order and Tab has somewhere to go.
        after = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxPoint(20, 80));
        MoveMouseTo(panel->ClientToScreen(wxPoint(400, 300)));
    }

    // Takes a point in the field's own coordinates. The move is pumped before the click, so the
    // field has seen the pointer arrive before the button goes down; the second pump lets the
    // drop-down event reach the records before the caller reads them.
    void ClickAt(const wxPoint& inField)
    {
        wxUIActionSimulator simulator;
        simulator.MouseMove(field->ClientToScreen(inField));
        PumpEvents();
        simulator.MouseClick();
        PumpEvents();
    }

    // The height comes from the field, not the arrow rectangle, which starts at y = -1. For the
    // 120 x 22 field this gives x = 99 + 18 / 2 = 108 and y = 22 / 2 = 11.
    wxPoint ButtonCentre() const
    {
        const wxRect button = field->GetDropdownArrowRect();
        return wxPoint(button.GetLeft() + button.GetWidth() / 2, field->GetSize().GetHeight() / 2);
    }

    // The parent windows own these controls and delete them; the fixture must not.
    CNTextArrow* field = nullptr;
    wxTextCtrl* after = nullptr;
    wxPanel* panel = nullptr;
    std::vector<int> dropDownIds;
    // Taken inside the event handler, because the release has changed the state again by the time
    // ClickAt returns.
    std::vector<int> statesAtDropDown;
};

} // namespace

TEST_F(TextArrows, IsTwentyPixelsWiderWithTheButtonAtItsRightEnd)
{
    // The field asks for a width of 100 and gets 20 more for the button.
    EXPECT_EQ(field->GetSize(), wxSize(120, 22));
    EXPECT_EQ(field->GetDropdownArrowRect(), wxRect(99, -1, 18, 20));
    EXPECT_LE(field->GetTextCtrl()->GetRect().GetRight(), 99) << "the text ends at the button";
}

TEST_F(TextArrows, CannotBeTypedIntoButTabMovesOn)
{
    field->SetFocus();
    PumpEvents();
    // Without the focus in the inner text control the keys would go elsewhere, and an unchanged
    // value would prove nothing.
    ASSERT_EQ(wxWindow::FindFocus(), field->GetTextCtrl());
    // At the end of the text, letters or Backspace would alter the value if the field let them
    // through.
    field->GetTextCtrl()->SetInsertionPointEnd();
    wxUIActionSimulator simulator;
    simulator.Text("ab");
    PressKey(WXK_BACK);
    PressKey(WXK_DELETE);
    EXPECT_EQ(field->GetValue(), "12/24/25 Wed");
    EXPECT_TRUE(dropDownIds.empty());
    PressKey(WXK_TAB);
    EXPECT_EQ(wxWindow::FindFocus(), after);
}

TEST_F(TextArrows, AClickAnywhereOpensTheDropDownButOnlyTheButtonShowsPressed)
{
    struct Case
    {
        const char* what;
        bool onButton;
        int stateAtDropDown;
    };
    const Case cases[] = {
        {"on the text", false, wxCONTROL_CURRENT},
        {"on the button", true, wxCONTROL_PRESSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared on each pass so that the records hold this click's events alone.
        dropDownIds.clear();
        statesAtDropDown.clear();
        // The point (10, 11) is far left of the button, which begins at x = 99.
        ClickAt(c.onButton ? ButtonCentre() : wxPoint(10, 11));
        // One element of value 0: exactly one event, with id 0. Being an assertion, it also guards
        // the index on the next line.
        ASSERT_EQ(dropDownIds, std::vector<int>{0});
        EXPECT_EQ(statesAtDropDown[0], c.stateAtDropDown);
        EXPECT_EQ(field->m_nArrowState, wxCONTROL_CURRENT) << "released with the pointer over it";
        EXPECT_EQ(wxWindow::FindFocus(), field->GetTextCtrl());
        // Besides triggering the check below, this puts the pointer back where the next case
        // expects it.
        MoveMouseTo(panel->ClientToScreen(wxPoint(400, 300)));
        EXPECT_EQ(field->m_nArrowState, wxCONTROL_ISDEFAULT) << "the pointer left";
    }
}

TEST_F(TextArrows, TheSpaceBarOpensTheDropDownWhenItComesUp)
{
    field->SetFocus();
    PumpEvents();
    wxUIActionSimulator simulator;
    // Press and release are sent apart, to show that the press alone opens nothing.
    simulator.KeyDown(WXK_SPACE);
    PumpEvents();
    EXPECT_TRUE(dropDownIds.empty());
    simulator.KeyUp(WXK_SPACE);
    PumpEvents();
    EXPECT_EQ(dropDownIds, std::vector<int>{0});
}

TEST_F(TextArrows, TheOwnerClosingTheDropDownReleasesThePressedButton)
{
    // Set by hand, without a click, so that the change can come from DropdownClosed alone.
    field->m_nArrowState = wxCONTROL_PRESSED;
    field->DropdownClosed();
    EXPECT_EQ(field->m_nArrowState, wxCONTROL_ISDEFAULT);
    long from = -1;
    long to = -1;
    field->GetTextCtrl()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, static_cast<long>(field->GetValue().length())) << "the whole text selected";
}

TEST_F(TextArrows, ADisabledFieldIgnoresClicksAndSpaceAndDrawsItsButtonDisabled)
{
    // Lets the enabled field paint before its first picture is taken.
    PumpEvents();
    // The arrow rectangle starts one pixel above the field, so it is clipped: (99, -1, 18, 20)
    // becomes (99, 0, 18, 19).
    const wxRect button = field->GetDropdownArrowRect().Intersect(wxRect(field->GetSize()));
    const wxRect onScreen(field->ClientToScreen(button.GetPosition()), button.GetSize());
    const wxImage enabledLook = CaptureScreen(onScreen);

    field->Enable(false);
    PumpEvents();
    const wxImage disabledLook = CaptureScreen(onScreen);
    // Forces the pressed state on the disabled field; the next picture would differ from the last
    // if the drawing still followed the state.
    field->m_nArrowState = wxCONTROL_PRESSED;
    field->Refresh();
    PumpEvents();
    const wxImage disabledPressed = CaptureScreen(onScreen);
    // Back to rest, so that the clicks and the key below start from an ordinary state.
    field->m_nArrowState = wxCONTROL_ISDEFAULT;

    ClickAt(ButtonCentre());
    ClickAt(wxPoint(10, 11));
    PressKey(WXK_SPACE);
    EXPECT_TRUE(dropDownIds.empty());
    ASSERT_TRUE(enabledLook.IsOk() && disabledLook.IsOk() && disabledPressed.IsOk());
    // wxImage holds three bytes a pixel, so an 18 x 19 picture compares 1026 bytes. The three
    // pictures share one screen rectangle and so have equal sizes.
    EXPECT_NE(memcmp(enabledLook.GetData(), disabledLook.GetData(),
                     enabledLook.GetWidth() * enabledLook.GetHeight() * 3),
              0)
        << "the button looks disabled";
    EXPECT_EQ(memcmp(disabledLook.GetData(), disabledPressed.GetData(),
                     disabledLook.GetWidth() * disabledLook.GetHeight() * 3),
              0)
        << "whatever its state";
}

TEST_F(TextArrows, KeepsPopupsOnTheDisplay)
{
    // The virtual display is 1280 x 1024 at the origin.
    EXPECT_EQ(CNTextArrow::AdjustPositionX(1200, 200), 1079);
    int height = 200;
    // Below y = 900 a popup 200 high would run past 1024, so it goes above instead: 900 - 200 =
    // 700. The horizontal case before it keeps one pixel free: 1280 - 200 - 1 = 1079.
    EXPECT_EQ(CNTextArrow::AdjustPositionY(0, 900, 22, height), 700);
    // Starting from -1 shows that each call writes the value it was asked for; the other output
    // may be null.
    int left = -1;
    int width = -1;
    CNTextArrow::GetClientXs(wxPoint(10, 10), &left, nullptr);
    CNTextArrow::GetClientXs(wxPoint(10, 10), nullptr, &width);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(width, 1280);
}
