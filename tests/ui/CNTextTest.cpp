// The scrolling text: lines in their fonts, the scrollable area, and the motion.
#include "EventPump.h"
#include "GuiTest.h"
#include "Screenshot.h"
#include "UserInput.h"

#include "CNText.h"
#include "UIBase.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

// Checks a window of text lines, standing still or moving upwards on a timer, against measured
// fonts and captured pixels. MakeText fills it with four lines, one of them empty, where motion 0
// stands still and wxVERTICAL moves. Tick delivers a timer event by hand, so a test can count
// steps instead of waiting for them, and FirstInkRow tells where the text really landed on the
// screen. The motion tests place the pointer first, because a pointer over the text pauses its
// timer.
class ScrollingTexts : public GuiTest
{
protected:
    CNText* MakeText(wxWindow* parent, int motion, const wxSize& size)
    {
        auto* text = new CNText(parent, wxID_ANY, wxPoint(20, 20), size, 0);
        // FirstInkRow relies on a light background: any pixel with red below 128 counts as text.
        text->SetBackgroundColour(*wxWHITE);
        text->m_nMotion = motion;
        for (const char* line : {"Job properties", "", "Version 4.2", "All rights reserved"})
            text->m_lines.push_back(line);
        return text;
    }

    // A tick of the motion timer, as the timer sends it.
    static void Tick(CNText* text)
    {
        // This timer is never started; it only serves to construct the event. ProcessEvent runs
        // the handler before it returns, so the new offset can be read at once.
        wxTimer timer;
        wxTimerEvent tick(timer);
        text->GetEventHandler()->ProcessEvent(tick);
    }

    // The first row (screen y, within the window) that holds dark pixels; -1 when none.
    static int FirstInkRow(wxWindow* window)
    {
        const wxImage image = CaptureScreen(window->GetScreenRect());
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (image.GetRed(x, y) < 128)
                    return y;
            }
        }
        return -1;
    }
};

} // namespace

TEST_F(ScrollingTexts, StandingStillSizesItsAreaToTheLinesInTheirFonts)
{
    CNText* text = MakeText(&Frame(), 0, wxSize(150, 60));
    const wxFont big(wxFontInfo(16).Bold().FaceName("DejaVu Sans"));
    text->m_lineFonts[2] = big; // lines 2 and 3
    text->UpdateUI();
    PumpEvents(std::chrono::milliseconds(100));

    wxClientDC dc(text);
    // Must come before the big font is set: the first line is measured with whatever font this
    // call leaves in the dc.
    UIBase::GetDC(dc, nullptr);
    const wxSize first = dc.GetTextExtent("Job properties");
    dc.SetFont(big);
    const wxSize third = dc.GetTextExtent("Version 4.2");
    const wxSize fourth = dc.GetTextExtent("All rights reserved");
    // A line with text adds its font's height plus 2, the empty line a flat 6. With heights of 15,
    // 26 and 26 that would be 17 + 6 + 28 + 28 = 79.
    const int height = first.GetHeight() + 2 + 6 + third.GetHeight() + 2 + fourth.GetHeight() + 2;
    // The third line is left out because it shares the fourth's font and is shorter.
    const int width = std::max(first.GetWidth(), fourth.GetWidth()) + 10;
    EXPECT_EQ(text->GetVirtualSize(), wxSize(width, height));

    text->m_lines.push_back("and a fifth line");
    text->UpdateUI();
    PumpEvents(std::chrono::milliseconds(100));
    // The dc still holds the big font, which the fifth line takes over as well, having no entry of
    // its own in m_lineFonts.
    EXPECT_EQ(text->GetVirtualSize().GetHeight(),
              height + dc.GetTextExtent("and a fifth line").GetHeight() + 2)
        << "measured again after UpdateUI";
    EXPECT_EQ(text->GetMotionTimer(), nullptr) << "standing still runs no timer";
}

TEST_F(ScrollingTexts, MovesUpOnePixelATickEvery60Ms)
{
    // Keeps the pointer off the text, so the timer is running when it is checked.
    MoveMouseTo(wxPoint(590, 390));
    CNText* text = MakeText(&Frame(), wxVERTICAL, wxSize(200, 100));
    PumpEvents(std::chrono::milliseconds(100));
    ASSERT_NE(text->GetMotionTimer(), nullptr);
    EXPECT_TRUE(text->GetMotionTimer()->IsRunning());
    EXPECT_EQ(text->GetMotionTimer()->GetInterval(), 60);
    EXPECT_LE(text->GetOffset(), 100) << "starts at the bottom edge";

    MoveMouseTo(text->GetScreenRect().GetBottomRight() - wxPoint(3, 3)); // pauses the motion
    // Each tick lowers the offset by one, so the loop stops at exactly 40, and the five ticks
    // further down give 35.
    while (text->GetOffset() > 40)
        Tick(text);
    PumpEvents(std::chrono::milliseconds(100));
    const int before = FirstInkRow(text);
    ASSERT_GE(before, 0);
    for (int i = 0; i < 5; ++i)
        Tick(text);
    PumpEvents(std::chrono::milliseconds(100));
    EXPECT_EQ(text->GetOffset(), 35);
    // The ink must rise by the same five rows, which ties the offset to what is painted.
    EXPECT_EQ(FirstInkRow(text), before - 5);
}

TEST_F(ScrollingTexts, PausesUnderThePointerAndStopsWhileHidden)
{
    MoveMouseTo(wxPoint(590, 390));
    auto* panel = new wxPanel(&Frame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    CNText* text = MakeText(panel, wxVERTICAL, wxSize(200, 100));
    PumpEvents(std::chrono::milliseconds(100));
    ASSERT_TRUE(text->GetMotionTimer()->IsRunning());

    MoveMouseTo(text->GetScreenRect().GetPosition() + wxPoint(50, 50));
    EXPECT_FALSE(text->GetMotionTimer()->IsRunning());
    const int paused = text->GetOffset();
    // A paint is what restarts the timer after hiding, as the end of this test shows, so here it
    // must not do so under the pointer.
    text->Refresh();
    PumpEvents(std::chrono::milliseconds(200));
    EXPECT_FALSE(text->GetMotionTimer()->IsRunning()) << "a repaint does not end the pause";
    EXPECT_EQ(text->GetOffset(), paused);

    MoveMouseTo(wxPoint(590, 390));
    EXPECT_TRUE(text->GetMotionTimer()->IsRunning());

    // Only the parent is hidden, not the text itself; the tick that follows has to notice this and
    // stop the timer.
    panel->Hide();
    Tick(text);
    EXPECT_FALSE(text->GetMotionTimer()->IsRunning());
    panel->Show();
    PumpEvents(std::chrono::milliseconds(100));
    EXPECT_TRUE(text->GetMotionTimer()->IsRunning()) << "the next paint starts it again";
}
