// Bitmap buttons under real input: the bitmap shown at each step of a click, held presses,
// checked buttons, the space bar, buttons that take no focus, arrow bitmaps and composed icons.
#include "EventPump.h"
#include "GuiTest.h"
#include "Screenshot.h"
#include "UserInput.h"

#include "CNArrowBitmap.h"
#include "CNBitmapButton.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>

// Colours in failure messages.
static void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << "(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue())
         << ")";
}

namespace {

// Returns a bitmap filled with one colour. It is solid, so a probe at its centre or at a corner
// reads the same value.
wxBitmap Square(const wxColour& colour, int side = 24)
{
    wxBitmap square(side, side);
    {
        // The inner block ends the DC's life before the return. While a bitmap is selected into a
        // memory DC it must not be used elsewhere, so the DC has to let go of it first.
        wxMemoryDC dc(square);
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
    }
    return square;
}

// Converts the whole bitmap for each pixel read, which is fine for these small pictures. The point
// must lie inside the bitmap, and the alpha value is not part of the result.
wxColour PixelOf(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Each state lights a different colour channel, so one pixel tells which bitmap is on the screen.
const wxColour Normal(200, 0, 0);
const wxColour Hover(0, 200, 0);
const wxColour Pressed(0, 0, 200);

class BitmapButtons : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The base set-up can mark the test as skipped. Stopping here keeps the rest from using a
        // frame or moving the pointer in a skipped test.
        if (IsSkipped())
            return;
        panel = new wxPanel(&Frame(), wxID_ANY, wxPoint(0, 0), Frame().GetClientSize());
        // Button events are command events and travel up from the button to its parent, so this
        // one handler records the clicks of each button placed directly on the panel.
        panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            clickIds.push_back(event.GetId());
            clickSources.push_back(event.GetEventObject());
        });
        // The real pointer stays where the last test left it. It is moved off before a button
        // exists, or a new button could appear under it and start in the hover state.
        Away();
    }

    // A button with a colour for each state, at (40, 40).
    CNBitmapButton* ColourButton(int id = 4711)
    {
        // The panel owns the button. The normal bitmap goes in through the constructor and the
        // other two are set as fields before the events are pumped, so all three are in place by
        // the first check.
        auto* button = new CNBitmapButton(panel, id, Square(Normal), wxSize(24, 24));
        button->m_bmpHover = Square(Hover);
        button->m_bmpPressed = Square(Pressed);
        button->Move(40, 40);
        PumpEvents();
        return button;
    }

    // The colour the screen shows at the button's centre.
    wxColour Shown(wxWindow& button)
    {
        // Reads the real screen and not the button's own idea of its bitmap, so the result also
        // covers painting. For a 24 x 24 button the probe is at (12, 12).
        const wxImage screen = CaptureScreen(button.GetScreenRect());
        const int x = screen.GetWidth() / 2;
        const int y = screen.GetHeight() / 2;
        return wxColour(screen.GetRed(x, y), screen.GetGreen(x, y), screen.GetBlue(x, y));
    }

    void Over(wxWindow& button)
    {
        // The offset (12, 12) is the middle of a 24 x 24 button. Other sizes would be hit off
        // centre.
        MoveMouseTo(button.GetScreenRect().GetPosition() + wxPoint(12, 12));
    }
    // The point is far from the buttons of these tests, which all lie in the panel's upper left
    // part: a colour button covers 40 to 63 in both directions.
    void Away() { MoveMouseTo(panel->ClientToScreen(wxPoint(400, 300))); }

    wxPanel* panel = nullptr;
    std::vector<int> clickIds;
    std::vector<wxObject*> clickSources;
};

} // namespace

TEST_F(BitmapButtons, AClickShowsPressedThenHoverUntilThePointerLeavesAndClicksOnce)
{
    CNBitmapButton* button = ColourButton();
    EXPECT_EQ(Shown(*button), Normal);
    Over(*button);
    EXPECT_EQ(Shown(*button), Hover);

    wxUIActionSimulator simulator;
    // The simulator feeds input to the window system, and the button sees it only when the event
    // loop runs. Each simulated action is therefore followed by PumpEvents before a check.
    simulator.MouseDown();
    PumpEvents();
    EXPECT_EQ(Shown(*button), Pressed);
    EXPECT_TRUE(clickIds.empty()) << "no click before the release";

    simulator.MouseUp();
    PumpEvents();
    // Asserted and not just expected, because the next two lines read element 0.
    ASSERT_EQ(clickIds.size(), 1u);
    EXPECT_EQ(clickIds[0], 4711);
    EXPECT_EQ(clickSources[0], button);
    EXPECT_EQ(Shown(*button), Pressed) << "the pressed bitmap stays until the pointer leaves";

    Away();
    EXPECT_EQ(Shown(*button), Normal);
    // The count is taken again because leaving the button must not add a second click.
    EXPECT_EQ(clickIds.size(), 1u);
}

TEST_F(BitmapButtons, AReleaseOutsideTheButtonStillClicks)
{
    CNBitmapButton* button = ColourButton();
    Over(*button);
    wxUIActionSimulator simulator;
    simulator.MouseDown();
    PumpEvents();
    // The pointer leaves while the mouse button is still down, so the release happens over the
    // bare panel. The click is counted all the same, and the normal bitmap is back because the
    // pointer is no longer over the button.
    Away();
    simulator.MouseUp();
    PumpEvents();
    EXPECT_EQ(clickIds.size(), 1u);
    EXPECT_EQ(Shown(*button), Normal);
}

TEST_F(BitmapButtons, AHeldButtonRepeatsItsClickOnlyWhenAskedTo)
{
    // Held one second: 500 ms of first delay, then a tick every 50 ms (ten at most, fewer when
    // the toolkit is late), and one click on the release.
    for (const bool autoRepeat : {false, true}) {
        SCOPED_TRACE(autoRepeat ? "auto-repeat" : "no auto-repeat");
        // Both passes share the fixture's list, so the clicks of the first pass are dropped before
        // the second is counted.
        clickIds.clear();
        CNBitmapButton* button = ColourButton();
        button->m_bAutoRepeat = autoRepeat;
        Over(*button);
        wxUIActionSimulator simulator;
        simulator.MouseDown();
        PumpEvents(std::chrono::milliseconds(1000));
        simulator.MouseUp();
        PumpEvents();
        if (autoRepeat) {
            // One second less the first 500 ms leaves room for 500 / 50 = 10 ticks, and the
            // release adds one: 11 clicks. The upper bound leaves one spare, the lower one allows
            // for several ticks lost on a slow machine.
            EXPECT_GE(clickIds.size(), 7u);
            EXPECT_LE(clickIds.size(), 12u);
        } else {
            EXPECT_EQ(clickIds.size(), 1u);
        }
        Away();
        // The next pass puts its own button at the same place, so this one has to go first.
        button->Destroy();
    }
}

TEST_F(BitmapButtons, ACheckedButtonKeepsItsPressedBitmapThroughHoverFocusAndLeave)
{
    // Gives the focus somewhere to go at the end of the test. It stands at x = 200, clear of the
    // button.
    auto* other = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxPoint(200, 40));
    CNBitmapButton* button = ColourButton();
    button->m_bChecked = true;
    // The flag is set first, since RestoreBitmap chooses the bitmap by it. From here on each event
    // that would normally change the picture must leave it alone.
    button->RestoreBitmap();
    EXPECT_EQ(Shown(*button), Pressed);
    Over(*button);
    EXPECT_EQ(Shown(*button), Pressed) << "hover";
    button->SetFocus();
    PumpEvents();
    EXPECT_EQ(Shown(*button), Pressed) << "focus";
    Away();
    EXPECT_EQ(Shown(*button), Pressed) << "leave";
    other->SetFocus();
    PumpEvents();
    EXPECT_EQ(Shown(*button), Pressed) << "focus lost";
}

TEST_F(BitmapButtons, TheSpaceBarClicksWhenItComesUp)
{
    CNBitmapButton* button = ColourButton();
    button->SetFocus();
    PumpEvents();
    // Simulated keys go to whichever window has the focus, so without it the key checks below
    // would prove nothing.
    ASSERT_EQ(wxWindow::FindFocus(), button);
    // The pointer was moved away in the set-up, so the hover bitmap can only come from the focus.
    EXPECT_EQ(Shown(*button), Hover) << "the focus shows as hover";
    wxUIActionSimulator simulator;
    simulator.KeyDown(WXK_SPACE);
    PumpEvents();
    // Pressing the key alone must not click; the single click counted below belongs to the
    // release.
    EXPECT_TRUE(clickIds.empty());
    simulator.KeyUp(WXK_SPACE);
    PumpEvents();
    EXPECT_EQ(clickIds.size(), 1u);
}

TEST_F(BitmapButtons, AButtonThatTakesNoFocusIsNeverFocusedByAClickOrByTab)
{
    // Created in this order, so Tab goes from `before` to the button to `after`.
    auto* before = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxPoint(200, 40));
    CNBitmapButton* button = ColourButton();
    auto* after = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxPoint(200, 100));
    struct Case
    {
        bool acceptsFocus;
        wxWindow* focusAfterClick;
        wxWindow* focusAfterTab;
    };
    // With focus accepted, the click focuses the button and two Tabs lead from `before` over the
    // button to `after`. Without it, the click leaves the focus on `before` and one Tab goes
    // straight to `after`.
    const Case cases[] = {{true, button, after}, {false, before, after}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acceptsFocus ? "accepts focus" : "takes no focus");
        // Both passes use the same button, so the flag is also checked to work when it is changed
        // after creation.
        button->m_bAcceptsFocus = c.acceptsFocus;
        PumpEvents();
        before->SetFocus();
        PumpEvents();
        ClickOn(*button);
        EXPECT_EQ(wxWindow::FindFocus(), c.focusAfterClick);
        // The click may have moved the focus, so the Tab check starts again from the known first
        // control.
        before->SetFocus();
        PumpEvents();
        PressKey(WXK_TAB);
        // Only a button that accepts the focus is a stop on the way, hence the extra check and the
        // second Tab.
        if (c.acceptsFocus) {
            EXPECT_EQ(wxWindow::FindFocus(), button);
            PressKey(WXK_TAB);
        }
        EXPECT_EQ(wxWindow::FindFocus(), c.focusAfterTab);
        Away();
    }
}

TEST_F(BitmapButtons, AnArrowButtonDrawsItsArrowGreyWhenCreatedDisabledAndBlackWhenActive)
{
    // A left arrow of length 5 in 10 x 10 has its tip at (1, 4).
    const wxColour arrowColour(100, 100, 100);
    const wxColour background(255, 255, 255);
    auto* enabled = new CNBitmapButton(panel, wxID_ANY, ArrowLeft, wxSize(10, 10), 5, arrowColour,
                                       background);
    // The button is never disabled itself. It counts as disabled because its parent is, and the
    // parent is switched off before the button is created.
    auto* disabledPanel = new wxPanel(panel, wxID_ANY, wxPoint(100, 0), wxSize(50, 50));
    disabledPanel->Enable(false);
    auto* disabled = new CNBitmapButton(disabledPanel, wxID_ANY, ArrowLeft, wxSize(10, 10), 5,
                                        arrowColour, background);

    EXPECT_EQ(enabled->GetSize(), wxSize(10, 10));
    EXPECT_EQ(PixelOf(enabled->m_bmpNormal, 1, 4), arrowColour);
    // The pixel left of the tip must still be background, which pins the tip to x = 1.
    EXPECT_EQ(PixelOf(enabled->m_bmpNormal, 0, 4), background);
    // Hover and pressed arrows are black whatever arrow colour was passed in.
    EXPECT_EQ(PixelOf(enabled->m_bmpHover, 1, 4), *wxBLACK);
    EXPECT_EQ(PixelOf(enabled->m_bmpPressed, 1, 4), *wxBLACK);
    EXPECT_EQ(PixelOf(disabled->GetShownBitmap(), 1, 4), wxColour("Gray"));

    disabledPanel->Enable(true);
    // The arrow is set again after the panel is enabled, and only then is its colour checked.
    // Nothing is asserted about enabling alone.
    disabled->SetArrowBitmaps(ArrowLeft, wxSize(10, 10), 5, arrowColour);
    EXPECT_EQ(PixelOf(disabled->GetShownBitmap(), 1, 4), arrowColour)
        << "set again while enabled";
}

TEST_F(BitmapButtons, ComposesAnIconWithItsCornerPictureAndFrame)
{
    const wxSize size(20, 16);
    const wxColour background(255, 255, 255);
    const wxColour dark(60, 60, 60);
    const wxColour light(200, 200, 200);
    struct Probe
    {
        int x, y;
        wxColour colour;
    };
    struct Case
    {
        const char* what;
        RECT_TYPE type;
        std::vector<Probe> probes;
    };
    // Each edge is probed away from its ends, where two sides meet. The sunken frame has one extra
    // probe at (19, 0): there the white right side wins over the dark top.
    const Case cases[] = {
        {"no frame", RECT_NONE, {{0, 0, background}, {19, 15, background}}},
        {"sunken: dark top and left, white right and bottom",
         RECT_SUNKEN,
         {{5, 0, dark}, {0, 5, dark}, {19, 5, *wxWHITE}, {5, 15, *wxWHITE}, {19, 0, *wxWHITE}}},
        {"raised: light top and left, dark right and bottom",
         RECT_RAISED,
         {{5, 0, light}, {0, 5, light}, {19, 5, dark}, {5, 15, dark}}},
        {"any higher type is raised", static_cast<RECT_TYPE>(7), {{5, 0, light}, {19, 5, dark}}},
        {"round: a shade darker than the background",
         RECT_ROUND,
         {{10, 0, wxColour(214, 214, 214)}, {0, 8, wxColour(214, 214, 214)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 4 x 4 red centre at (8, 6) and a 3 x 3 blue corner at (15, 2).
        const wxBitmap icon = CNBitmapButton::GetBitmapWithRect(size, background, Square(*wxRED, 4),
                                                                Square(*wxBLUE, 3), c.type);
        // The size is asserted first, because the probes below would read outside a smaller
        // bitmap.
        ASSERT_EQ(icon.GetSize(), size);
        EXPECT_EQ(PixelOf(icon, 8, 6), *wxRED);
        EXPECT_EQ(PixelOf(icon, 11, 9), *wxRED);
        // The centre starts at ((20 - 4) / 2, (16 - 4) / 2) = (8, 6) and ends at (11, 9), so (12,
        // 10) is the first point past its corner.
        EXPECT_EQ(PixelOf(icon, 12, 10), background);
        EXPECT_EQ(PixelOf(icon, 15, 2), *wxBLUE);
        // The blue picture spans x 15 to 17 and y 2 to 4, so this is its last pixel.
        EXPECT_EQ(PixelOf(icon, 17, 4), *wxBLUE);
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE(testing::Message() << "at " << probe.x << "," << probe.y);
            EXPECT_EQ(PixelOf(icon, probe.x, probe.y), probe.colour);
        }
    }
}

TEST_F(BitmapButtons, ComposesAnIconOnAClearGroundThatTheThemeShowsThrough)
{
    // A 4 x 4 red centre at (8, 6) and a 3 x 3 blue corner at (15, 2) of a 20 x 16 icon.
    const wxImage icon =
        CNBitmapButton::GetBitmapOnClearGround(wxSize(20, 16), Square(*wxRED, 4), Square(*wxBLUE, 3))
            .ConvertToImage();
    // Alpha values can only be read from an image that has an alpha channel, so a missing one ends
    // the test here.
    ASSERT_TRUE(icon.HasAlpha());
    struct Probe
    {
        int x, y;
        bool opaque;
        wxColour colour;
    };
    // The clear probes are two corners of the icon and the points just past each picture: (12, 10)
    // after the red one, (18, 5) after the blue one.
    const Probe probes[] = {{8, 6, true, *wxRED},   {11, 9, true, *wxRED},
                            {15, 2, true, *wxBLUE}, {17, 4, true, *wxBLUE},
                            {0, 0, false, {}},      {12, 10, false, {}},
                            {19, 15, false, {}},    {18, 5, false, {}}};
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << "at " << probe.x << "," << probe.y);
        EXPECT_EQ(icon.GetAlpha(probe.x, probe.y),
                  probe.opaque ? wxIMAGE_ALPHA_OPAQUE : wxIMAGE_ALPHA_TRANSPARENT);
        // A fully transparent pixel shows no colour, so its colour values are left unchecked.
        if (probe.opaque) {
            EXPECT_EQ(wxColour(icon.GetRed(probe.x, probe.y), icon.GetGreen(probe.x, probe.y),
                               icon.GetBlue(probe.x, probe.y)),
                      probe.colour);
        }
    }
    // Neither picture is given, and the result must still be a 6 x 6 bitmap with an alpha channel.
    const wxImage empty =
        CNBitmapButton::GetBitmapOnClearGround(wxSize(6, 6), wxNullBitmap, wxNullBitmap)
            .ConvertToImage();
    ASSERT_TRUE(empty.HasAlpha());
    // Transparent is the lowest alpha value, so if the largest of the 6 * 6 = 36 values equals it,
    // they all do.
    EXPECT_EQ(*std::max_element(empty.GetAlpha(), empty.GetAlpha() + 36), wxIMAGE_ALPHA_TRANSPARENT);
}
