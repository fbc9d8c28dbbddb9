// The job chooser's spin button: its steps, their wrap-around, which half a press is in, a
// disabled button, and the scaled images.
#include "GuiTest.h"

#include "EventPump.h"
#include "Screenshot.h"

#include "JPSpinButton.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>

#include <vector>

namespace {

class SpinButton : public GuiTest
{
protected:
    // A button of range 0 ... 3 in a panel that records the positions of its spin events.
    JPSpinButton& Make(int value, int height = 22)
    {
        m_panel = new wxPanel(&Frame());
        m_panel->Bind(wxEventTypeTag<wxSpinEvent>(wxEVT_SCROLL_THUMBTRACK),
                      [this](wxSpinEvent& event) { m_sent.push_back(event.GetPosition()); });
        auto* spin = new JPSpinButton();
        spin->Create(m_panel, wxID_ANY, wxDefaultPosition, wxSize(-1, height), 0);
        spin->m_min = 0;
        spin->m_max = 3;
        spin->m_value = value;
        PumpEvents();
        return *spin;
    }

    static void PressAt(JPSpinButton& spin, int x)
    {
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetPosition(wxPoint(x, 5));
            event.SetEventObject(&spin);
            spin.GetEventHandler()->ProcessEvent(event);
        }
    }

    wxPanel* m_panel = nullptr;
    std::vector<int> m_sent;
};

} // namespace

TEST_F(SpinButton, StepsByTheHalfPressedAndWrapsAtBothEnds)
{
    struct Case
    {
        int value;
        int x; // -1: exactly half the width
        int after;
    };
    const Case cases[] = {
        {3, 30, 0}, // right half at the top: wraps to the bottom
        {0, 2, 3},  // left half at the bottom: wraps to the top
        {1, 30, 2},
        {2, 2, 1},
        {1, -1, 2}, // half the width counts as the right half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.x);
        m_sent.clear();
        JPSpinButton& spin = Make(c.value);
        PressAt(spin, c.x < 0 ? spin.GetSize().GetWidth() / 2 : c.x);
        EXPECT_EQ(spin.m_value, c.after);
        EXPECT_EQ(m_sent, std::vector<int>{c.after});
        m_panel->Destroy();
    }
}

TEST_F(SpinButton, ADisabledButtonSendsNothing)
{
    JPSpinButton& spin = Make(1);
    spin.Disable();
    PressAt(spin, 30);
    EXPECT_EQ(spin.m_value, 1);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(SpinButton, ScalesItsImagesToItsWidthAndTwoPixelsLessThanItsHeight)
{
    JPSpinButton& spin = Make(0, 20);
    EXPECT_EQ(spin.m_width, 33);
    for (int kind : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(spin.GetScaledBitmap(kind).GetSize(), wxSize(33, 18));
    }
    const wxImage atRest = spin.GetScaledBitmap(JPSpinButton::ImageAtRest).ConvertToImage();
    const wxImage unknown = spin.GetScaledBitmap(7).ConvertToImage();
    EXPECT_TRUE(std::equal(atRest.GetData(), atRest.GetData() + 33 * 18 * 3, unknown.GetData()));
    const wxImage left = spin.GetScaledBitmap(JPSpinButton::ImageLeftPressed).ConvertToImage();
    EXPECT_FALSE(std::equal(atRest.GetData(), atRest.GetData() + 33 * 18 * 3, left.GetData()));
}
