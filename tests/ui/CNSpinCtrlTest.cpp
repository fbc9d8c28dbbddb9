// The integer spin field under real input: arrow clicks with a step, what typing may leave in the
// field, the empty field, and the one text event with the field's id the parent gets per change.
#include "EventPump.h"
#include "GuiTest.h"
#include "UserInput.h"

#include "CNSpinCtrl.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

// An explicit id lets the tests see that the parent's event carries the id of the whole field.
constexpr int SpinId = 500;

struct TextEvent
{
    int id;
    wxString text;
};

class SpinFields : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A skip in the base's SetUp only leaves that function, so this one has to check for it
        // before it uses the frame.
        if (IsSkipped())
            return;
        panel = new wxPanel(&Frame(), wxID_ANY, wxPoint(0, 0), Frame().GetClientSize());
        // Text events travel up to the parent, so this records those of every field on the panel,
        // including any caused by SetValue. Tests that count events clear the list just before the
        // action.
        panel->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            events.push_back({event.GetId(), event.GetString()});
        });
    }

    // As the option items make it: created with the range 0 to 100, then the length of the
    // widest number, the step and the range.
    CNSpinCtrl* MakeSpin(int min, int max, int step = 1)
    {
        auto* spin = new CNSpinCtrl;
        spin->Create(panel, SpinId, wxEmptyString, wxPoint(10, 10), wxSize(80, -1),
                     wxSP_ARROW_KEYS, 0, 100, 0, "wxSpinCtrl");
        // Only the length matters, so the sign may stand at the end: for -5 to 10 the string is
        // "10-", which allows three characters; for 0 to 100 it is "100", also three.
        wxString widest = wxString::Format("%d", max);
        if (min < 0)
            widest += "-";
        spin->m_nMaxLength = static_cast<int>(widest.length());
        spin->m_nStep = step;
        spin->SetRange(min, max);
        PumpEvents();
        return spin;
    }

    void ClickArrow(CNSpinCtrl& spin, bool up)
    {
        // GTK's arrows lie side by side: down on the left, up on the right.
        const wxRect arrows = spin.GetSpinButton()->GetScreenRect();
        // Aims at the middle of each half: with arrows 40 pixels wide, up is hit at 30 and down at
        // 10.
        const int x = arrows.GetLeft() + arrows.GetWidth() * (up ? 3 : 1) / 4;
        wxUIActionSimulator simulator;
        simulator.MouseMove(x, arrows.GetTop() + arrows.GetHeight() / 2);
        PumpEvents();
        simulator.MouseClick();
        PumpEvents();
    }

    // Appends to what the field holds, by real key strokes, so the field judges the text after
    // each character and not just the finished string. The focus has to arrive before the first
    // key, hence the pump in between.
    void Type(CNSpinCtrl& spin, const char* text)
    {
        spin.GetText()->SetFocus();
        spin.GetText()->SetInsertionPointEnd();
        PumpEvents();
        wxUIActionSimulator simulator;
        simulator.Text(text);
        PumpEvents();
    }

    wxPanel* panel = nullptr;
    std::vector<TextEvent> events;
};

} // namespace

TEST_F(SpinFields, AStepOfTenMovesByTenAndTellsTheParentOnce)
{
    struct Case
    {
        bool up;
        const char* expected;
    };
    for (const Case& c : {Case{true, "30"}, Case{false, "10"}}) {
        SCOPED_TRACE(c.up ? "up" : "down");
        CNSpinCtrl* spin = MakeSpin(0, 100, 10);
        spin->SetValue("20");
        events.clear();
        ClickArrow(*spin, c.up);
        EXPECT_EQ(spin->GetTextValue(), c.expected);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].id, SpinId);
        EXPECT_EQ(events[0].text, c.expected);
        spin->Destroy();
    }
}

TEST_F(SpinFields, AStepOfOneForwardsTheArrowsChangeAndTheKeysStepToo)
{
    CNSpinCtrl* spin = MakeSpin(0, 100);
    spin->SetValue("5");
    events.clear();
    ClickArrow(*spin, true);
    EXPECT_EQ(spin->GetTextValue(), "6");
    EXPECT_EQ(events.size(), 1u);

    // Changing the step on the live field is enough: the Up and Down keys use it at once, 20
    // becoming 10.
    spin->m_nStep = 10;
    spin->SetValue("20");
    spin->GetText()->SetFocus();
    PumpEvents();
    PressKey(WXK_DOWN);
    EXPECT_EQ(spin->GetTextValue(), "10");
    spin->SetValue("95");
    PressKey(WXK_UP);
    EXPECT_EQ(spin->GetTextValue(), "105") << "the stepped value is not clamped";
}

TEST_F(SpinFields, KeepsAnEmptyText)
{
    CNSpinCtrl* spin = MakeSpin(0, 100);
    // A new field shows nothing, although it was created with the initial value 0.
    EXPECT_EQ(spin->GetTextValue(), "");
    Type(*spin, "7");
    EXPECT_EQ(spin->GetTextValue(), "7");
    PressKey(WXK_BACK);
    EXPECT_EQ(spin->GetTextValue(), "");
    EXPECT_TRUE(spin->IsEmpty());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().text, "");
}

TEST_F(SpinFields, UndoesTypingThatLeavesNoValidText)
{
    struct Case
    {
        int min, max;
        const char* typed;
        const char* shown;
    };
    // Each character is judged as it comes. A lone minus may stand while the minimum is negative,
    // or "-3" could never be typed; with a minimum of 0 it is taken back. Of "1234" the first
    // three characters stay and the fourth is undone.
    const Case cases[] = {
        {-5, 10, "-3", "-3"},
        {0, 10, "-", ""},
        {0, 100, "1234", "123"}, // three characters at most
        {0, 100, "5a", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CNSpinCtrl* spin = MakeSpin(c.min, c.max);
        Type(*spin, c.typed);
        EXPECT_EQ(spin->GetTextValue(), c.shown);
        spin->Destroy();
    }
}

TEST_F(SpinFields, AnArrowPullsATypedValueOutsideTheRangeToTheBound)
{
    CNSpinCtrl* spin = MakeSpin(0, 100);
    // Three characters fit the permitted length, so the value stands until the arrow is used,
    // which gives the bound 100 and not 151.
    Type(*spin, "150");
    EXPECT_EQ(spin->GetTextValue(), "150") << "typing is not checked against the range";
    events.clear();
    ClickArrow(*spin, true);
    EXPECT_EQ(spin->GetTextValue(), "100");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().text, "100");
}

TEST_F(SpinFields, AProgramsInvalidValueEmptiesTheLastTextWithoutChangingTheField)
{
    CNSpinCtrl* spin = MakeSpin(0, 100);
    spin->SetValue("12");
    // From here the shown text and the remembered one differ: the field still shows 12, but the
    // text to fall back on is empty. Typing x makes "12x", which is refused, and the fallback then
    // clears the 12 as well.
    spin->SetValue("abc");
    EXPECT_EQ(spin->GetTextValue(), "12");
    EXPECT_TRUE(spin->IsEmpty());
    Type(*spin, "x");
    EXPECT_EQ(spin->GetTextValue(), "") << "the restored last text is empty";
}

TEST_F(SpinFields, ADisabledFieldRefusesChangesOnceItHoldsAText)
{
    CNSpinCtrl* holding = MakeSpin(0, 100);
    holding->SetValue("5");
    holding->Enable(false);
    // Written straight to the inner text control, past the field's own SetValue. The field puts
    // its last text, 5, back; the second field has no last text to return to, so the 7 stays.
    holding->GetText()->SetValue("7");
    EXPECT_EQ(holding->GetTextValue(), "5");

    CNSpinCtrl* empty = MakeSpin(0, 100);
    empty->Enable(false);
    empty->GetText()->SetValue("7");
    EXPECT_EQ(empty->GetTextValue(), "7");
}

TEST_F(SpinFields, HandsTheParentItsLossOfFocus)
{
    CNSpinCtrl* spin = MakeSpin(0, 100);
    auto* other = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxPoint(10, 100));
    int lost = 0;
    // Focus events do not travel up to parents by themselves in wxWidgets, so the panel hears of
    // the loss only because the field passes it on, with the inner text control still named as the
    // source.
    panel->Bind(wxEVT_KILL_FOCUS, [&](wxFocusEvent& event) {
        if (event.GetEventObject() == spin->GetText())
            ++lost;
    });
    spin->SetFocus();
    PumpEvents();
    EXPECT_EQ(wxWindow::FindFocus(), spin->GetText());
    other->SetFocus();
    PumpEvents();
    EXPECT_EQ(lost, 1);
}
