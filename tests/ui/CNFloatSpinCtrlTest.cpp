// The float spin field under real input: refused edits and the caret, stored values, the empty
// field, the locale's separator, arrow steps, the range label and tool tip, and its width.
#include "EventPump.h"
#include "GuiTest.h"
#include "ScopedLocale.h"
#include "UserInput.h"

#include "CNFloatSpinCtrl.h"
#include "UIBase.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <clocale>
#include <string>

namespace {

// The recorded events are compared with this id, so one sent under the id of an inner part would
// show up.
constexpr int FloatSpinId = 600;

// A window without a tool tip answers an empty string, so a test can compare the text without
// asking for null first.
wxString ToolTipOf(wxWindow& window)
{
    return window.GetToolTip() != nullptr ? window.GetToolTip()->GetTip() : wxString();
}

class FloatSpinFields : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A skip in the base's SetUp returns only from that function, so this one has to stop by
        // itself before it uses the frame.
        if (IsSkipped())
            return;
        panel = new wxPanel(&Frame(), wxID_ANY, wxPoint(0, 0), Frame().GetClientSize());
        panel->Bind(wxEVT_TEXT,
                    [this](wxCommandEvent& event) { eventIds.push_back(event.GetId()); });
    }

    // As the option control makes it: the format, its step, then the range.
    CNFloatSpinCtrl* MakeSpin(int32_t min, int32_t max, const char* format = "%0.2f",
                              long style = 8)
    {
        // Range and values are whole hundredths, whatever number of decimals the format shows:
        // 10000 is 100.00, and 123 reads as 1.23.
        auto* spin = new CNFloatSpinCtrl(panel, FloatSpinId, min, max, format, wxPoint(10, 10),
                                         wxDefaultSize, style);
        spin->SetUnitValue();
        spin->SetRange(min, max);
        PumpEvents();
        return spin;
    }

    // Replaces the whole text by typing.
    void TypeOver(CNFloatSpinCtrl& spin, const char* text)
    {
        // Simulated keys go to the window that has the focus, so the text part takes it first.
        spin.GetText()->SetFocus();
        spin.GetText()->SelectAll();
        PumpEvents();
        // Deleting is a step of its own, so an empty text leaves an empty field, and the typed
        // characters are checked one by one from an empty start.
        PressKey(WXK_DELETE);
        wxUIActionSimulator simulator;
        simulator.Text(text);
        PumpEvents();
    }

    void ClickArrow(CNFloatSpinCtrl& spin, bool up)
    {
        const wxRect arrows = spin.GetSpinButton()->GetScreenRect();
        // The two arrows lie side by side, down on the left and up on the right. In a button 40
        // pixels wide the click lands 10 pixels from the left edge for down and 30 for up.
        const int x = arrows.GetLeft() + arrows.GetWidth() * (up ? 3 : 1) / 4;
        wxUIActionSimulator simulator;
        simulator.MouseMove(x, arrows.GetTop() + arrows.GetHeight() / 2);
        // The button has to notice the pointer over it before the press comes.
        PumpEvents();
        simulator.MouseClick();
        PumpEvents();
    }

    wxPanel* panel = nullptr;
    std::vector<int> eventIds;
};

} // namespace

TEST_F(FloatSpinFields, RefusesAThirdDecimalWithTheCaretWhereItWasTyped)
{
    struct Case
    {
        long caret;
        int key;
    };
    // Caret 4 is the end of 1.23, where the key would make 1.234; caret 2 is just behind the
    // point, where it would make 1.523. Both have three decimals where the format allows two.
    for (const Case& c : {Case{4, '4'}, Case{2, '5'}}) {
        SCOPED_TRACE(testing::Message() << "typed at " << c.caret);
        CNFloatSpinCtrl* spin = MakeSpin(0, 10000);
        spin->SetValue(123);
        EXPECT_EQ(spin->GetTextValue(), "1.23");
        spin->GetText()->SetFocus();
        PumpEvents();
        // Set only after the focus has settled, because taking the focus can itself move the caret
        // or select the text.
        spin->GetText()->SetInsertionPoint(c.caret);
        eventIds.clear();
        PressKey(c.key);
        EXPECT_EQ(spin->GetTextValue(), "1.23");
        EXPECT_EQ(spin->GetText()->GetInsertionPoint(), c.caret);
        EXPECT_EQ(spin->m_value, 123);
        EXPECT_TRUE(eventIds.empty()) << "a refused edit is swallowed";
        spin->Destroy();
    }
}

TEST_F(FloatSpinFields, StoresTypedNumbersRoundedToTheFixedPointStep)
{
    struct Case
    {
        const char* typed;
        int32_t stored;
    };
    // Rounding goes to the nearest hundredth on both sides of zero: 1.006 is 100.6 hundredths and
    // becomes 101, -1.006 becomes -101, and 1.004 is 100.4 and becomes 100. Plain cutting would
    // give 100 and -100 for the first two.
    for (const Case& c : {Case{"1.006", 101}, Case{"-1.006", -101}, Case{"1.004", 100}}) {
        SCOPED_TRACE(c.typed);
        CNFloatSpinCtrl* spin = MakeSpin(-500, 500, "%.03f");
        eventIds.clear();
        TypeOver(*spin, c.typed);
        // The text keeps its third decimal although the stored value has no place for it.
        EXPECT_EQ(spin->GetTextValue(), c.typed);
        EXPECT_EQ(spin->m_value, c.stored);
        // Typing sends several events, so only the last is looked at; back() on an empty vector is
        // undefined, hence the assertion.
        ASSERT_FALSE(eventIds.empty());
        EXPECT_EQ(eventIds.back(), FloatSpinId);
        spin->Destroy();
    }
}

TEST_F(FloatSpinFields, AnEmptyFieldOrALoneSeparatorReadsOneStepBelowTheMinimum)
{
    CNFloatSpinCtrl* spin = MakeSpin(5000, 10000);
    // Starts from a valid value, so that 4999 can only come from clearing the text. Being below
    // the minimum of 5000, it cannot be mistaken for a number in the range.
    spin->SetValue(6000);
    TypeOver(*spin, "");
    EXPECT_EQ(spin->GetTextValue(), "");
    EXPECT_EQ(spin->m_value, 4999);
    TypeOver(*spin, ".");
    EXPECT_EQ(spin->GetTextValue(), ".");
    EXPECT_EQ(spin->m_value, 4999);
}

TEST_F(FloatSpinFields, TakesTheCommaUnderAGermanLocale)
{
    // The locale changes before the field is made, so the text it writes and the text it reads
    // both use the comma.
    ScopedLocale german(LC_ALL, "de_DE.UTF-8");
    if (!german.IsSet())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup.sh generates it)";
    CNFloatSpinCtrl* spin = MakeSpin(0, 10000);
    spin->SetValue(150);
    EXPECT_EQ(spin->GetTextValue(), "1,50");
    TypeOver(*spin, "2,5");
    EXPECT_EQ(spin->m_value, 250);
    // The focus is still where TypeOver left it, so the key goes to the same text.
    wxUIActionSimulator simulator;
    simulator.Char('.');
    PumpEvents();
    EXPECT_EQ(spin->GetTextValue(), "2,5") << "the point is no separator here";
}

TEST_F(FloatSpinFields, AnArrowStepsByTheLastDigitShownAndStopsOrWrapsAtTheRange)
{
    struct Case
    {
        const char* what;
        long style;
        long start;
        bool up;
        int32_t value;
        const char* shown;
    };
    // With one decimal shown, a step is 10 hundredths: 120 goes to 130 or 110. At the maximum of
    // 10000 the same step stays put, or jumps to the minimum with wxSP_WRAP.
    const Case cases[] = {
        {"up by one tenth", 8, 120, true, 130, "1.3"},
        {"down by one tenth", 8, 120, false, 110, "1.1"},
        {"stops at the maximum", 8, 10000, true, 10000, "100.0"},
        {"wraps to the minimum", wxSP_WRAP, 10000, true, 0, "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNFloatSpinCtrl* spin = MakeSpin(0, 10000, "%.01f", c.style);
        spin->SetValue(c.start);
        eventIds.clear();
        ClickArrow(*spin, c.up);
        EXPECT_EQ(spin->m_value, c.value);
        EXPECT_EQ(spin->GetTextValue(), c.shown);
        EXPECT_EQ(spin->m_lastText, c.shown);
        // The arrow that stops at the maximum is held to this as well: it sends its one event
        // although the value stays the same.
        EXPECT_EQ(eventIds, std::vector<int>{FloatSpinId}) << "one text event, the field's id";
        spin->Destroy();
    }
}

TEST_F(FloatSpinFields, ShowsTheRangeAsToolTipOrInTheLabel)
{
    CNFloatSpinCtrl* tipped = MakeSpin(0, 10000);
    EXPECT_EQ(tipped->m_rangeLabel->GetLabelText(), "");
    EXPECT_EQ(ToolTipOf(*tipped->GetSpinButton()), "(0.00-100.00)");

    CNFloatSpinCtrl* labelled = MakeSpin(0, 10000);
    // A format given here moves the range from the tool tip into the label, with the minimum for
    // the first %s and the maximum for the second.
    labelled->SetRangeFormat("(%s-%s)");
    EXPECT_EQ(labelled->m_rangeLabel->GetLabelText(), "(0.00-100.00)");
    EXPECT_EQ(ToolTipOf(*labelled->GetSpinButton()), "");
    // The least width covers the whole text, so a sizer cannot squeeze the label below it.
    EXPECT_GE(labelled->m_rangeLabel->GetMinSize().GetWidth(),
              UIBase::GetStringSize("(0.00-100.00)", labelled->m_rangeLabel).GetWidth());
}

TEST_F(FloatSpinFields, MakesRoomForTheWidestNumberOfItsRange)
{
    CNFloatSpinCtrl* spin = MakeSpin(-500, 500);
    const int width = UIBase::GetStringSize("-95.009", spin).GetWidth() + 20;
    EXPECT_EQ(spin->GetUIWidth(), width);
    PumpEvents();
    EXPECT_GE(spin->GetText()->GetSize().GetWidth(), width) << "the text part has the room";
}

TEST_F(FloatSpinFields, SetValueClampsOrWrapsIntoTheRange)
{
    struct Case
    {
        long style;
        long value;
        int32_t stored;
    };
    // Wrapping goes to the opposite end and carries no remainder: 20000 becomes 0 and -5 becomes
    // 10000. Without it the value stops at the nearer end.
    const Case cases[] = {{8, 20000, 10000}, {wxSP_WRAP, 20000, 0}, {8, -5, 0},
                          {wxSP_WRAP, -5, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " style " << c.style);
        CNFloatSpinCtrl* spin = MakeSpin(0, 10000, "%0.2f", c.style);
        eventIds.clear();
        spin->SetValue(c.value);
        EXPECT_EQ(spin->m_value, c.stored);
        EXPECT_TRUE(eventIds.empty()) << "what the field writes itself is not passed on";
        spin->Destroy();
    }
}

TEST_F(FloatSpinFields, ADisabledFieldPutsTheLastTextBack)
{
    CNFloatSpinCtrl* spin = MakeSpin(0, 10000);
    spin->SetValue(123);
    spin->Enable(false);
    // A disabled control takes no typing, so the change comes from the program. SetValue sends a
    // text event, and the field answers by restoring what it last showed.
    spin->GetText()->SetValue("5");
    EXPECT_EQ(spin->GetTextValue(), "1.23");
    EXPECT_EQ(spin->m_value, 123);
}
