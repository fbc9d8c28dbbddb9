// Scroll bars on their own: their size, their extent and the events they hand on.
#include "EventPump.h"
#include "GuiTest.h"

#include "UIScroll.h"

#include <wx/frame.h>
#include <wx/settings.h>

namespace {

class ScrollBars : public GuiTest
{
};

// A window that records the scroll events it receives.
class ScrollTarget : public wxWindow
{
public:
    explicit ScrollTarget(wxWindow* parent) : wxWindow(parent, wxID_ANY)
    {
        // These two kinds are all the target records. The handlers do not skip the event, so it
        // ends here and does not go on to other handlers.
        Bind(wxEVT_SCROLLWIN_THUMBTRACK, &ScrollTarget::Record, this);
        Bind(wxEVT_SCROLLWIN_LINEDOWN, &ScrollTarget::Record, this);
    }
    struct Received
    {
        wxEventType type;
        int position;
        int orientation;
    };
    std::vector<Received> received;

private:
    void Record(wxScrollWinEvent& event)
    {
        received.push_back({event.GetEventType(), event.GetPosition(), event.GetOrientation()});
    }
};

} // namespace

TEST_F(ScrollBars, AreAsThickAsTheSystemsBarPlusTwo)
{
    const int barWidth = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
    const int barHeight = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y);
    struct Case
    {
        long orientation;
        wxSize size;
        int length;
    };
    // The bar takes its length from the requested size and sets its own thickness, so the 100
    // asked for across the bar does not appear in the expected sizes.
    const Case cases[] = {
        {wxVERTICAL, wxSize(barWidth + 2, 300), 300},
        {wxHORIZONTAL, wxSize(300, barHeight + 2), 300},
        {0, wxSize(300, barHeight + 2), 300}, // anything but vertical is horizontal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        UIScroll bar(&Frame(), wxPoint(10, 10),
                     c.orientation == wxVERTICAL ? wxSize(100, 300) : wxSize(300, 100),
                     c.orientation);
        EXPECT_EQ(bar.GetSize(), c.size);
        EXPECT_EQ(bar.GetLength(), c.length);
        EXPECT_EQ(bar.GetPosition(), wxPoint(10, 10));
        // A new length leaves the thickness alone: the vertical bar becomes 180 high at the same
        // width, the horizontal one 180 wide at the same height.
        bar.UpdateSize(180);
        EXPECT_EQ(bar.GetLength(), 180);
        EXPECT_EQ(bar.GetSize(),
                  c.orientation == wxVERTICAL ? wxSize(c.size.x, 180) : wxSize(180, c.size.y));
    }
}

TEST_F(ScrollBars, EachExtentReplacesTheLast)
{
    UIScroll bar(&Frame(), wxPoint(0, 0), wxSize(100, 300), wxVERTICAL);
    // One scroll unit is 10 pixels: 900 makes 90 units, the bar of 300 shows 30, and so the start
    // can go up to 60, which leaves room for 50.
    bar.SetScrollSize(900);
    PumpEvents();
    EXPECT_EQ(bar.GetVirtualSize().GetHeight(), 900);
    bar.Scroll(0, 50);
    EXPECT_EQ(bar.GetViewStart().y, 50) << "90 units of which 30 show";

    bar.SetScrollSize(250); // not longer than the bar: nothing to scroll
    PumpEvents();
    // A single sizer item shows that the second extent took the place of the first; had it been
    // added, the bar would still have something to scroll and the start could stay above 0.
    EXPECT_EQ(bar.GetSizer()->GetItemCount(), 1u);
    EXPECT_EQ(bar.GetViewStart().y, 0);
    bar.Scroll(0, 10);
    EXPECT_EQ(bar.GetViewStart().y, 0);
}

TEST_F(ScrollBars, HandTheirScrollEventsToTheTarget)
{
    UIScroll bar(&Frame(), wxPoint(0, 0), wxSize(100, 300), wxVERTICAL);
    auto* target = new ScrollTarget(&Frame());
    bar.m_pScrollTarget = target;
    // 2000 makes 200 units with 30 in view, so positions 7 and 8 lie well inside the range and are
    // not cut off at its end.
    bar.SetScrollSize(2000);
    PumpEvents();

    wxScrollWinEvent thumb(wxEVT_SCROLLWIN_THUMBTRACK, 7, wxVERTICAL);
    thumb.SetEventObject(&bar);
    // ProcessEvent runs the handlers before it returns, so the position and the target's list can
    // be checked without pumping events.
    bar.GetEventHandler()->ProcessEvent(thumb);
    EXPECT_EQ(bar.GetViewStart().y, 7);

    wxScrollWinEvent line(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
    line.SetEventObject(&bar);
    bar.GetEventHandler()->ProcessEvent(line);
    // The line event starts from the 7 left by the thumb event and adds one. If handling it and
    // handing it on both moved the bar, it would stand at 9.
    EXPECT_EQ(bar.GetViewStart().y, 8) << "one line moves the bar once";

    ASSERT_EQ(target->received.size(), 2u);
    EXPECT_EQ(target->received[0].type, wxEVT_SCROLLWIN_THUMBTRACK);
    EXPECT_EQ(target->received[0].position, 7);
    EXPECT_EQ(target->received[0].orientation, wxVERTICAL);
    EXPECT_EQ(target->received[1].type, wxEVT_SCROLLWIN_LINEDOWN);
}
