// Panel headers: their size, where the title starts, what a click, a double click or the space
// bar hands the parent, the job overview's own arrow, the group header's command buttons and
// where they stand, the sub-group header's icon and rule, and a picture of the four kinds.
#include "GuiTest.h"

#include "Canvas.h"
#include "EventPump.h"
#include "Screenshot.h"
#include "UserInput.h"

#include "CNBitmapButton.h"
#include "JPGroupPanelBase.h"
#include "JPGroupPanelHeader.h"
#include "JPJobOverviewPanelHeader.h"
#include "JPJobSubHeader.h"
#include "JPPanelHeader.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

// The light grey of the line drawn with a header's picture. The drawing test searches the canvas
// for exactly this value.
const wxColour PictureLine(240, 240, 240);

wxFont TitleFont()
{
    return wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
}

wxBitmap FilledBitmap(int width, int height, const wxColour& colour)
{
    wxBitmap bitmap(width, height, 24);
    {
        // As the bitmap is returned for use by a header, the context that selects it has to end
        // first.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
    }
    return bitmap;
}

// A parent that counts the left-button-up events its header hands it.
class HeaderParent : public wxPanel
{
public:
    explicit HeaderParent(wxWindow* parent) : wxPanel(parent)
    {
        // Mouse events do not travel up to parent windows by themselves, so one that arrives here
        // from another window was handed over by the header. Clicks on the parent itself and
        // events without an object are not counted.
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            if (event.GetEventObject() != nullptr && event.GetEventObject() != this)
                ++m_toggles;
        });
        // Place adds headers to this sizer, so it must exist before the first call. The panel owns
        // it.
        SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    int m_toggles = 0;
};

// A feature panel that records its header's commands and every button event that reaches it.
class RecordingPanel : public JPGroupPanelBase
{
public:
    explicit RecordingPanel(wxWindow* parent) : JPGroupPanelBase(kJPNoSession, parent, KeyValue())
    {
        // Button events are command events and climb from child to parent until a handler consumes
        // them. This counter therefore shows whether the header let one pass.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++m_buttonEvents; });
    }
    bool OnButtonCommand(const wxString& label) override
    {
        m_commands.push_back(label);
        return true;
    }
    // Labels in the order in which the commands arrived.
    std::vector<wxString> m_commands;
    int m_buttonEvents = 0;
};

class PanelHeaders : public GuiTest
{
protected:
    // The frame owns the panel and destroys it, so tests never delete it. Each call creates
    // another one, which gives every case of a loop a fresh toggle count.
    HeaderParent* Parent()
    {
        auto* parent = new HeaderParent(&Frame());
        parent->SetSize(0, 0, 400, 100);
        return parent;
    }
    // Adds the header to the parent's sizer, stretched to the parent's width, then lays out and
    // lets pending events run, so that sizes and positions can be read on return. It hands back
    // the concrete type so that callers can use the header's own methods.
    template <typename Header> Header* Place(HeaderParent* parent, Header* header)
    {
        parent->GetSizer()->Add(header, wxSizerFlags().Expand());
        parent->Layout();
        PumpEvents();
        return header;
    }
    // Sends a made-up key event straight to the window's handler. It is processed before the call
    // returns and needs neither the keyboard nor the focus.
    static void KeyUp(wxWindow* header, int key)
    {
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = key;
        up.SetEventObject(header);
        header->GetEventHandler()->ProcessEvent(up);
    }
    // Whether the screen shows black pixels in the header's area.
    static bool ShowsBlack(wxWindow& window, const wxRect& area)
    {
        // Pending paint events have to run first, or the capture would show the state before the
        // last change.
        PumpEvents();
        // The area is given in the window's client coordinates, while the capture works in screen
        // coordinates.
        const wxRect onScreen(window.ClientToScreen(area.GetPosition()), area.GetSize());
        const wxImage shown = CaptureScreen(onScreen);
        for (int y = 0; y < shown.GetHeight(); ++y) {
            for (int x = 0; x < shown.GetWidth(); ++x) {
                // The threshold of 40 for each channel also accepts nearly black pixels, such as
                // smoothed edges. A single one is enough.
                if (shown.GetRed(x, y) < 40 && shown.GetGreen(x, y) < 40 &&
                    shown.GetBlue(x, y) < 40)
                    return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_F(PanelHeaders, IsAtLeast20By24AndAsLargeAsItsPicture)
{
    HeaderParent* parent = Parent();
    auto* plain = new JPPanelHeader(parent, L"Plain", wxNullBitmap, TitleFont(), *wxBLACK, 0);
    auto* pictured = new JPPanelHeader(parent, L"Picture", FilledBitmap(30, 40, *wxBLUE),
                                       TitleFont(), *wxBLACK, 0);
    auto* icon = new JPJobSubHeader(parent, L"Icon", FilledBitmap(16, 16, *wxBLUE), TitleFont(),
                                    *wxBLACK, 0);
    // The picture of 30 by 40 exceeds both minimums and sets the size; the icon of 16 by 16 is
    // below both and changes nothing.
    EXPECT_EQ(plain->GetMinSize(), wxSize(20, 24));
    EXPECT_EQ(pictured->GetMinSize(), wxSize(30, 40));
    EXPECT_EQ(icon->GetMinSize(), wxSize(20, 24)) << "a small icon keeps the title's height";
}

TEST_F(PanelHeaders, DrawsThePictureAndItsLineOnlyWhenThereIsOne)
{
    struct Case
    {
        const char* name;
        bool picture;
        bool group;
        int lineY; // -1: no line
    };
    const Case cases[] = {
        {"plain without picture", false, false, -1},
        {"plain with picture", true, false, 1},
        {"group panel with picture", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderParent* parent = Parent();
        const wxBitmap picture = c.picture ? FilledBitmap(20, 24, *wxBLUE) : wxNullBitmap;
        JPPanelHeader* header =
            c.group ? new JPGroupPanelHeader(parent, L"Title", picture, TitleFont(), *wxBLACK)
                    : new JPPanelHeader(parent, L"Title", picture, TitleFont(), *wxBLACK, 0);
        Place(parent, header);
        Canvas canvas(header->GetClientSize().GetWidth(), 24);
        // The title position goes into DrawBackground and is checked again afterwards: for these
        // headers drawing the background must leave it at 6.
        int x = header->GetTitleXPos();
        header->DrawBackground(canvas.DC(), x);
        EXPECT_EQ(x, 6);
        const std::vector<wxPoint> line = canvas.PixelsOf(PictureLine);
        // With no picture nothing may be painted, so each of the width * 24 pixels has to be white
        // still.
        if (c.lineY < 0) {
            EXPECT_EQ(canvas.PixelsOf(*wxWHITE).size(),
                      static_cast<std::size_t>(header->GetClientSize().GetWidth() * 24));
            continue;
        }
        // all_of is true for an empty list, so a missing line has to be caught here.
        ASSERT_FALSE(line.empty());
        EXPECT_TRUE(std::all_of(line.begin(), line.end(),
                                [&](const wxPoint& p) { return p.y == c.lineY; }));
        // The picture is only 20 pixels wide, so blue in the last column shows the stretching. Row
        // 10 keeps clear of the line in row 0 or 1.
        EXPECT_EQ(canvas.At(header->GetClientSize().GetWidth() - 1, 10), *wxBLUE)
            << "the picture stretches to the header's width";
    }
}

TEST_F(PanelHeaders, StartsTheTitleSevenPixelsBehindTheArrowButton)
{
    HeaderParent* parent = Parent();
    auto* plain =
        Place(parent, new JPPanelHeader(parent, L"Plain", wxNullBitmap, TitleFont(), *wxBLACK, 0));
    EXPECT_EQ(plain->GetTitleXPos(), 6);
    plain->AddArrowButton(true, *wxBLACK);
    // Two layouts are needed: the parent's places the header, and the header's own places the new
    // button inside it.
    parent->Layout();
    plain->Layout();
    const CNBitmapButton* arrow = plain->GetArrowButton();
    ASSERT_EQ(arrow->GetPosition().x, 7);
    ASSERT_EQ(arrow->GetSize().GetWidth(), 10);
    // The button starts at 7 and is 10 wide, so it ends at 17; the gap of 7 puts the title at 24.
    EXPECT_EQ(plain->GetTitleXPos(), 24);

    auto* overview = Place(parent, new JPJobOverviewPanelHeader(parent, L"Job View", wxNullBitmap,
                                                                TitleFont(), *wxBLACK, 0));
    // This header draws its arrow itself, so its title is set back although no arrow button was
    // added.
    EXPECT_EQ(overview->GetTitleXPos(), 22);
}

TEST_F(PanelHeaders, HandsTheParentAToggleForADoubleClickTheArrowOrTheSpaceBar)
{
    struct Case
    {
        const char* name;
        bool arrowButton;
        // How many toggles the space bar causes on the header itself: one without an arrow button,
        // none with it.
        int spaceToggles;
    };
    for (const Case& c :
         {Case{"without arrow button", false, 1}, Case{"with arrow button", true, 0}}) {
        SCOPED_TRACE(c.name);
        HeaderParent* parent = Parent();
        auto* header = Place(parent, new JPPanelHeader(parent, L"Sub-group", wxNullBitmap,
                                                       TitleFont(), *wxBLACK, 0));
        if (c.arrowButton)
            header->AddArrowButton(false, *wxBLACK);

        KeyUp(header, WXK_SPACE);
        // Another key must not toggle. The count is checked once after both keys, so an extra
        // toggle from this one would fail it.
        KeyUp(header, 'A');
        EXPECT_EQ(parent->m_toggles, c.spaceToggles);

        wxMouseEvent doubleClick(wxEVT_LEFT_DCLICK);
        doubleClick.SetEventObject(header);
        header->GetEventHandler()->ProcessEvent(doubleClick);
        // Counts add up within a case: with the arrow button they run 0, 1, 2, and without it 1,
        // 2.
        EXPECT_EQ(parent->m_toggles, c.spaceToggles + 1);
        if (c.arrowButton) {
            // Calling the button's click method directly must both toggle the parent and leave the
            // focus on the button.
            header->GetArrowButton()->ButtonClicked();
            EXPECT_EQ(parent->m_toggles, c.spaceToggles + 2);
            EXPECT_EQ(wxWindow::FindFocus(), header->GetArrowButton());
        }
    }
}

TEST_F(PanelHeaders, TheOverviewArrowDarkensNearTheMouseAndWithTheFocus)
{
    HeaderParent* parent = Parent();
    auto* header = Place(parent, new JPJobOverviewPanelHeader(parent, L"Job View", wxNullBitmap,
                                                              TitleFont(), *wxBLACK, 0));
    header->SetMinSize(wxSize(200, 24));
    parent->Layout();
    PumpEvents();
    const wxPoint arrow = header->GetArrowPos();
    ASSERT_EQ(arrow, wxPoint(6, 7));
    struct Case
    {
        wxPoint point;
        bool inside;
    };
    // The arrow covers x 6 to 15 and y 7 to 16, and the sensitive area reaches 4 pixels further: x
    // 2 to 19, y 3 to 20. The two inside points are its opposite corners; each outside point
    // misses it by one pixel in one direction.
    const Case cases[] = {
        {{2, 3}, true}, {{19, 20}, true}, {{1, 10}, false}, {{10, 21}, false}, {{20, 10}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(header->IsInsideArrow(c.point), c.inside) << c.point.x << "," << c.point.y;

    const wxRect arrowArea(arrow, wxSize(10, 10));
    EXPECT_FALSE(ShowsBlack(*header, arrowArea));
    // x 3 is left of the drawn arrow but within its margin, so the arrow must darken before the
    // mouse touches it.
    MoveMouseTo(header->ClientToScreen(wxPoint(3, 10)));
    EXPECT_TRUE(header->IsArrowHovered());
    EXPECT_TRUE(ShowsBlack(*header, arrowArea));
    MoveMouseTo(header->ClientToScreen(wxPoint(100, 10)));
    EXPECT_FALSE(header->IsArrowHovered());
    EXPECT_FALSE(ShowsBlack(*header, arrowArea));
    // The mouse is moved away first, so that the darkening checked below comes from the focus and
    // not from hovering.
    MoveMouseTo(wxPoint(500, 500));
    header->SetFocus();
    // The focus may arrive later than the SetFocus call, so the test waits for it before looking
    // at the screen.
    PumpUntil([&] { return wxWindow::FindFocus() == header; });
    EXPECT_TRUE(ShowsBlack(*header, arrowArea));
}

TEST_F(PanelHeaders, ACommandButtonReachesThePanelByItsLabelAndStopsThere)
{
    auto* panel = new RecordingPanel(&Frame());
    auto* header = new JPGroupPanelHeader(panel, L"Media", wxNullBitmap, TitleFont(), *wxBLACK);
    header->SetMinSize(wxSize(300, 30));
    wxButton* reset = header->AddButton(wxID_ANY, "Reset");
    EXPECT_EQ(reset->GetMinSize().GetHeight(), 24);

    // wxID_ANY let the library choose the id, so the event takes it from the button. With the
    // button as its object the event looks like a real click.
    wxCommandEvent click(wxEVT_BUTTON, reset->GetId());
    click.SetEventObject(reset);
    reset->GetEventHandler()->ProcessEvent(click);

    EXPECT_EQ(panel->m_commands, std::vector<wxString>{"Reset"});
    // Zero shows that the header consumed the event; otherwise it would have climbed to the
    // panel's own handler.
    EXPECT_EQ(panel->m_buttonEvents, 0);
}

TEST_F(PanelHeaders, CommandButtonsStandInTheirOrderAtTheHeadersRightEnd)
{
    auto* panel = new RecordingPanel(&Frame());
    auto* header = new JPGroupPanelHeader(panel, L"Media", wxNullBitmap, TitleFont(), *wxBLACK);
    wxButton* defaults = header->AddButton(wxID_ANY, "Defaults");
    wxButton* reset = header->AddButton(wxID_ANY, "Reset");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(header, wxSizerFlags().Expand());
    panel->SetSizer(column);
    panel->SetSize(0, 0, 420, 60);
    panel->Layout();
    PumpEvents();

    const int width = header->GetClientSize().GetWidth();
    // The positions below are calculated from this width, so a wrong one ends the test.
    ASSERT_EQ(width, 420);
    // GetRight is the last column inside the button, so adding 1 gives its end: 420 - 10 = 410 for
    // the button added last.
    EXPECT_EQ(reset->GetRect().GetRight() + 1, width - 10);
    // The button added first stands to the left, with the same gap of 10 pixels between the two.
    EXPECT_EQ(defaults->GetRect().GetRight() + 1, reset->GetPosition().x - 10);
    EXPECT_GT(defaults->GetPosition().x, width / 2);
}

TEST_F(PanelHeaders, ASubGroupHeaderShowsItsIconBeforeTheTitleAndARuleAfterIt)
{
    HeaderParent* parent = Parent();
    auto* header =
        Place(parent, new JPJobSubHeader(parent, L"Finishing", FilledBitmap(16, 16, *wxRED),
                                         TitleFont(), *wxBLACK, 0));
    header->SetMinSize(wxSize(300, 24));
    parent->Layout();
    PumpEvents();
    const int titleX = header->GetTitleXPos();
    // The capture starts at the header's top left corner, so header coordinates can be used
    // directly as image coordinates.
    const wxImage shown = CaptureScreen(wxRect(header->GetScreenPosition(), header->GetSize()));
    ASSERT_TRUE(shown.IsOk());
    auto colourAt = [&](int x, int y) {
        return wxColour(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y));
    };
    // The icon is centred vertically: in a header 24 pixels high it starts at row (24 - 16) / 2 =
    // 4 and ends at row 19.
    const int iconTop = (header->GetClientSize().GetHeight() - 16) / 2;
    // The icon covers titleX - 2 to titleX + 13. Two opposite corners must be red, and the pixels
    // just left of and just above the first must not be.
    EXPECT_EQ(colourAt(titleX - 2, iconTop), *wxRED);
    EXPECT_NE(colourAt(titleX - 3, iconTop), *wxRED);
    EXPECT_NE(colourAt(titleX - 2, iconTop - 1), *wxRED);
    EXPECT_EQ(colourAt(titleX + 13, iconTop + 15), *wxRED);

    wxClientDC dc(header);
    dc.SetFont(TitleFont());
    const wxSize title = dc.GetTextExtent("Finishing");
    // The first term is the top of the vertically centred title; the rule lies two pixels above
    // the bottom of its line of text. The title's font has to be selected in the context before
    // measuring.
    const int ruleY =
        (header->GetClientSize().GetHeight() - title.GetHeight()) / 2 + dc.GetCharHeight() - 2;
    // The icon's 16 pixels, the title's width and a gap of 7 come before the rule, which then runs
    // to the header's last column.
    const int ruleStart = titleX + 16 + title.GetWidth() + 7;
    EXPECT_EQ(colourAt(ruleStart + 1, ruleY), *wxLIGHT_GREY);
    EXPECT_EQ(colourAt(header->GetClientSize().GetWidth() - 1, ruleY), *wxLIGHT_GREY);
    EXPECT_NE(colourAt(ruleStart - 3, ruleY), *wxLIGHT_GREY);
}

TEST_F(PanelHeaders, PictureOfTheFourKinds)
{
    auto* panel = new RecordingPanel(&Frame());
    auto* column = new wxBoxSizer(wxVERTICAL);
    wxImage gradient(300, 32);
    // The channels rise slowly with x and stay within a byte: at x 299 they are 114, 129 and 214.
    for (int x = 0; x < 300; ++x) {
        for (int y = 0; y < 32; ++y)
            gradient.SetRGB(x, y, 40 + x / 4, 70 + x / 5, 140 + x / 4);
    }
    auto* group =
        new JPGroupPanelHeader(panel, L"Media", wxBitmap(gradient), TitleFont(), *wxWHITE);
    group->AddButton(wxID_ANY, "Defaults");
    group->AddButton(wxID_ANY, "Reset");
    auto* plain = new JPPanelHeader(panel, L"Layout", wxNullBitmap, TitleFont(), *wxBLACK, 0);
    plain->AddArrowButton(true, wxColour(100, 100, 100));
    auto* sub = new JPJobSubHeader(panel, L"Finishing", FilledBitmap(16, 16, wxColour(0, 120, 60)),
                                   TitleFont(), *wxBLACK, 0);
    sub->AddArrowButton(false, wxColour(100, 100, 100));
    auto* overview = new JPJobOverviewPanelHeader(panel, L"Job View", wxBitmap(gradient),
                                                  TitleFont(), wxColour(240, 240, 240), 0);
    // The four pointers have different types, so the list names their common base class; a plain
    // braced list would not compile here.
    for (JPPanelHeader* header : std::initializer_list<JPPanelHeader*>{group, plain, sub, overview})
        column->Add(header, wxSizerFlags().Expand().Border(wxBOTTOM, 6));
    panel->SetSizer(column);
    panel->SetSize(0, 0, 420, 150);
    panel->Layout();
    PumpEvents();
    // Only the saving is checked; the picture itself is not compared with anything.
    EXPECT_TRUE(SaveScreenshot(*panel, "panel-headers"));
}
