// Floating windows: the drag line follows the real mouse within its limits, a drag handle moves
// its parent only when the mouse moved, and the release reaches the owner.
#include "EventPump.h"
#include "GuiTest.h"
#include "Screenshot.h"
#include "UserInput.h"

#include "UIFloater.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

namespace {

class Floaters : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A skip in the base class returns from that function alone, so it has to be checked here
        // before the frame is used.
        if (IsSkipped())
            return;
        area = new wxPanel(&Frame(), wxID_ANY, wxPoint(0, 0), Frame().GetClientSize());
        PumpEvents();
    }

    // The mouse at a point of the area.
    void MouseAt(int x, int y) { MoveMouseTo(area->ClientToScreen(wxPoint(x, y))); }

    wxPanel* area = nullptr;
};

wxBitmap Square(const wxColour& colour, int side)
{
    // The inner block ends the life of the memory DC, which releases the bitmap before it is
    // handed out.
    wxBitmap square(side, side);
    {
        wxMemoryDC dc(square);
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
    }
    return square;
}

} // namespace

TEST_F(Floaters, ADragLineFollowsTheMouseWithinItsLimits)
{
    struct Case
    {
        int orientation;
        int mouse; // x for a vertical line, y for a horizontal one
        int expected;
    };
    // The limits are 20 to 300 for the vertical line and 30 to 200 for the horizontal one. The
    // mouse at 5 is held at 20 or 30, 150 and 120 pass unchanged, and 500 and 350 stop at 300 and
    // 200.
    const Case cases[] = {
        {wxVERTICAL, 5, 20},   {wxVERTICAL, 150, 150},   {wxVERTICAL, 500, 300},
        {wxHORIZONTAL, 5, 30}, {wxHORIZONTAL, 120, 120}, {wxHORIZONTAL, 350, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.orientation == wxVERTICAL ? "vertical " : "horizontal ") << c.mouse);
        const bool vertical = c.orientation == wxVERTICAL;
        MouseAt(60, 60);
        auto* line = new UIFloater(area, UIFLOATER_TRACK, wxPoint(60, 10));
        // The size argument carries the lowest and highest position, not a size; the 100 before it
        // is the length of the line, whose thickness is 2.
        line->CreateUI(c.orientation, 100, vertical ? wxSize(20, 300) : wxSize(30, 200));
        EXPECT_EQ(line->GetSize(), vertical ? wxSize(2, 100) : wxSize(100, 2));
        EXPECT_TRUE(line->HasCapture());

        MouseAt(vertical ? c.mouse : 40, vertical ? 40 : c.mouse);
        const wxPoint position = line->GetPosition();
        EXPECT_EQ(vertical ? position.x : position.y, c.expected);
        EXPECT_EQ(vertical ? position.y : position.x, vertical ? 10 : 60) << "the other axis stays";
        // A child window is destroyed at once, so the capture can be checked on the next line, and
        // the next case starts without a leftover line holding the mouse.
        line->Destroy();
        EXPECT_EQ(wxWindow::GetCapture(), nullptr) << "the mouse is given back";
    }
}

TEST_F(Floaters, AFloaterOfAnotherKindPaintsButDoesNotMove)
{
    MouseAt(200, 200);
    auto* floater = new UIFloater(area, static_cast<UIFLOATER_TYPE>(5), wxPoint(40, 40));
    floater->CreateUI(Square(*wxRED, 12), /*flag=*/true);
    floater->Refresh();
    MouseAt(250, 260);
    EXPECT_EQ(floater->GetPosition(), wxPoint(40, 40));
    EXPECT_EQ(floater->GetSize(), wxSize(12, 12));
    const wxImage shown = CaptureScreen(floater->GetScreenRect());
    ASSERT_TRUE(shown.IsOk());
    EXPECT_EQ(wxColour(shown.GetRed(6, 6), shown.GetGreen(6, 6), shown.GetBlue(6, 6)), *wxRED);
}

TEST_F(Floaters, ADragHandleMovesItsParentOnlyWhenTheMouseMoved)
{
    auto* moving = new wxPanel(area, wxID_ANY, wxPoint(100, 100), wxSize(80, 60));
    std::vector<wxPoint> forwarded;
    // Declared before the handler that captures it by reference, and null until the handle exists,
    // so motion over the panel itself is not counted.
    UIFloater* handle = nullptr;
    moving->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        if (event.GetEventObject() == handle) // the handle's own, not the mouse over the panel
            forwarded.push_back(event.GetPosition());
    });
    MouseAt(120, 120);
    handle = new UIFloater(moving, UIFLOATER_DRAG, wxPoint(10, 10));
    handle->CreateUI(Square(*wxBLUE, 10), false);

    // A motion event without a change of the mouse position.
    wxMouseEvent still(wxEVT_MOTION);
    // The mouse still rests at (120, 120), where the handle was made, so the distance is zero: the
    // parent stays and nothing is handed on.
    handle->GetEventHandler()->ProcessEvent(still);
    EXPECT_EQ(moving->GetPosition(), wxPoint(100, 100));
    EXPECT_TRUE(forwarded.empty());

    MouseAt(135, 127);
    // The mouse went 15 to the right and 7 down from (120, 120), so the panel goes from (100, 100)
    // to (115, 107).
    EXPECT_EQ(moving->GetPosition(), wxPoint(115, 107));
    ASSERT_FALSE(forwarded.empty());
    // The position handed on is relative to the panel after its move: (135, 127) less (115, 107)
    // gives (20, 20), not the (35, 27) of the old place.
    EXPECT_EQ(forwarded.back(), moving->ScreenToClient(wxGetMousePosition()));
}

TEST_F(Floaters, TheReleaseGoesToTheOwner)
{
    int released = 0;
    area->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent&) { ++released; });
    MouseAt(100, 100);
    auto* line = new UIFloater(area, UIFLOATER_TRACK, wxPoint(100, 0));
    // The line captures the mouse, so the release reaches it first; the area hears of it because
    // the line hands it on.
    line->CreateUI(wxVERTICAL, 200, wxSize(0, 500));
    wxUIActionSimulator simulator;
    simulator.MouseDown();
    simulator.MouseUp();
    EXPECT_TRUE(PumpUntil([&] { return released == 1; }));
}
