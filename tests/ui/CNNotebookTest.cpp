// The notebook: tab geometry and scrolling, selection events, keys, labels and images, and the
// painting of the tab types.
#include "EventPump.h"
#include "GuiTest.h"
#include "Screenshot.h"
#include "UserInput.h"

#include "CNNotebook.h"
#include "CNNotebookEvent.h"
#include "CNNotebookImages.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include <set>
#include <vector>

namespace {

// Differs from both white and Grey, so that a probed pixel tells bare strip, open page and border
// apart.
const wxColour Background(220, 220, 220);
const wxColour Grey(128, 128, 128); // the toolkit's grey pen

// The 16 by 16 size has to match the wxImageList(16, 16) the squares are added to, and the tab
// size expected in the label test counts on an icon of 16 pixels.
wxBitmap Square(const wxColour& colour)
{
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

// Takes screen coordinates. The simulator clicks wherever the pointer is, so the move has to come
// first; the pump then lets the click's events be handled before the caller checks their effect.
void ClickAt(const wxPoint& screenPoint)
{
    MoveMouseTo(screenPoint);
    wxUIActionSimulator().MouseClick();
    PumpEvents(std::chrono::milliseconds(60));
}

wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Packs each colour into one number so that a std::set can order it. Positions are lost on
// purpose: the caller can ask only whether a drawn colour occurs somewhere in the image.
std::set<unsigned long> Palette(const wxImage& image)
{
    std::set<unsigned long> colours;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            colours.insert(PixelAt(image, x, y).GetRGB());
    return colours;
}

// What a handler saw at the moment of the event. The visibility of the old page has to be noted
// there, because after the click the pages have already been switched.
struct PageEvent
{
    wxEventType type;
    int selection;
    int oldSelection;
    bool oldPageShown;
};

class Notebooks : public GuiTest
{
protected:
    // A notebook `width` wide at the frame's top left with `count` pages "Page 0" ...; tabs
    // of `tabLength` pixels (0: measured), page `selected` selected (-1: none).
    CNNotebook* MakeNotebook(int count, int width, int selected = 0, int tabLength = 100,
                             T_CNNotebookType type = CNNotebookIconTabs)
    {
        auto* notebook = new CNNotebook;
        EXPECT_TRUE(notebook->Create(&Frame(), wxID_ANY, wxPoint(0, 0), wxSize(width, 200), type));
        notebook->SetBackgroundColour(Background);
        if (tabLength > 0) {
            // Only the length is chosen by the test. The height passed on is the one the notebook
            // already has, so an image type keeps the height that is later compared with its
            // image.
            notebook->SetWindowStyleFlag(notebook->GetWindowStyleFlag() | wxNB_FIXEDWIDTH);
            notebook->SetTabSize(wxSize(tabLength, notebook->GetTabHeight()));
        }
        for (int i = 0; i < count; ++i) {
            auto* page = new wxPanel(notebook);
            page->SetBackgroundColour(*wxWHITE);
            // With `selected` -1 no index matches, so no page is added as the selected one and the
            // notebook starts without a keyboard tab.
            notebook->AddPage(page, wxString::Format("Page %d", i), i == selected);
        }
        // Callers read tab rectangles and the visible range straight away, so the layout is done
        // and pending events are handled before the notebook is returned.
        notebook->Relayout();
        PumpEvents(std::chrono::milliseconds(60));
        return notebook;
    }

    static wxPoint TabCentre(CNNotebook* notebook, int n)
    {
        // The rectangle is in client coordinates while the mouse needs screen ones. A tab 100
        // pixels long is hit 50 pixels in, well clear of its borders.
        const wxRect tab = notebook->GetTabRect(n);
        return notebook->ClientToScreen(tab.GetPosition() + tab.GetSize() / 2);
    }

    // A click on the forward (right) or back (left) half of the tab arrows.
    static void ClickSpin(CNNotebook* notebook, bool forward)
    {
        // Both arrows are one control, split down the middle. Aiming at a quarter or three
        // quarters of its width keeps off the divide: with a width of 40, back is hit at 10 and
        // forward at 30.
        const wxRect spin = notebook->GetSpinButton()->GetScreenRect();
        ClickAt(wxPoint(spin.x + (forward ? spin.width * 3 / 4 : spin.width / 4),
                        spin.y + spin.height / 2));
    }
};

} // namespace

TEST_F(Notebooks, ScrollsTabsThatDoNotFitWithItsArrows)
{
    // Six tabs of 100 pixels need 600, so 450 forces the arrows to appear. They sit one pixel in
    // from the right edge and from the bottom of the 52-pixel strip.
    CNNotebook* notebook = MakeNotebook(6, 450);
    ASSERT_TRUE(notebook->HasSpinBtn());
    const wxSize spin = notebook->GetSpinButton()->GetSize();
    ASSERT_LE(spin.GetWidth(), 50) << "the arrows must leave the fourth tab whole";
    EXPECT_EQ(notebook->GetSpinButton()->GetPosition(),
              wxPoint(450 - 1 - spin.GetWidth(), 52 - 1 - spin.GetHeight()));
    // `last` is the last tab that is wholly visible, whereas `end` is one past the last tab that
    // shows at all. `offset` is the width in pixels scrolled out on the left.
    struct State
    {
        unsigned first;
        unsigned last;
        unsigned end;
        int offset;
    };
    auto expectState = [&](const State& s) {
        EXPECT_EQ(notebook->GetFirstVisible(), s.first);
        EXPECT_EQ(notebook->GetLastVisible(), s.last);
        EXPECT_EQ(notebook->GetEndVisible(), s.end);
        EXPECT_EQ(notebook->GetScrollOffset(), s.offset);
    };
    // The strip shows pixels 0 to 449: tabs 0 to 3 are whole and tab 4, from 400 to 499, is cut
    // off, so the last is 3 and the end 5.
    expectState({0, 3, 5, 0});
    long flags = 0;
    EXPECT_EQ(notebook->HitTest(wxPoint(150, 20), &flags), 1);
    EXPECT_EQ(flags, wxNB_HITTEST_ONITEM);
    EXPECT_EQ(notebook->HitTest(wxPoint(150, 60), &flags), wxNOT_FOUND) << "below the strip";
    EXPECT_EQ(flags, wxNB_HITTEST_NOWHERE);

    auto* images = new wxImageList(16, 16);
    images->Add(Square(*wxRED));
    images->Add(Square(*wxBLUE));
    // Icons added now do not move the tabs, whose length is fixed; the states below still advance
    // in steps of 100.
    notebook->AssignImageList(images);
    for (size_t n = 0; n < notebook->GetPageCount(); ++n)
        notebook->SetPageImage(n, n % 2);
    ClickSpin(notebook, /*forward=*/true);
    // One tab further the strip shows pixels 100 to 549, so tabs 1 to 4 are whole and tab 5 is cut
    // off. The hit test has to add the offset: x 50 now means 150, which is tab 1.
    expectState({1, 4, 6, 100});
    EXPECT_EQ(notebook->HitTest(wxPoint(50, 20)), 1);
    EXPECT_TRUE(SaveScreenshot(*notebook, "notebook-scrolled-tabs"));
    ClickSpin(notebook, /*forward=*/true);
    expectState({2, 5, 6, 200});
    // Tab 5 is already whole at offset 200, so a further click must leave everything as it was
    // rather than scroll into empty space.
    ClickSpin(notebook, /*forward=*/true);
    expectState({2, 5, 6, 200});

    ClickSpin(notebook, /*forward=*/false);
    ClickSpin(notebook, /*forward=*/false);
    expectState({0, 3, 5, 0});

    // Scrolled by one tab before widening, so that the offset of 0 below proves that the resize
    // scrolled back. From offset 0 the check would pass without any such step.
    ClickSpin(notebook, /*forward=*/true);
    notebook->SetSize(700, 200);
    PumpEvents();
    EXPECT_FALSE(notebook->HasSpinBtn()) << "all fit again";
    expectState({0, 5, 6, 0});
}

TEST_F(Notebooks, AsksForRoomForEveryTabAndTheLargestPageAndDropsTheArrowsWhenAllFit)
{
    CNNotebook* notebook = MakeNotebook(6, 450);
    ASSERT_TRUE(notebook->HasSpinBtn());
    EXPECT_EQ(notebook->GetBestSize().x, 600) << "six tabs of 100 pixels";
    // The page's 700 pixels now exceed the 600 of the tabs, so the page decides the width; the
    // height is the page's 300 plus the strip.
    notebook->GetPage(2)->SetMinSize(wxSize(700, 300));
    // Window best sizes are cached, so without this the next call could still answer with the 600
    // worked out before the page grew.
    notebook->InvalidateBestSize();
    EXPECT_EQ(notebook->GetBestSize(), wxSize(700, 300 + notebook->GetTabHeight()));

    // With the page's minimum gone the tabs decide again, and the notebook is made exactly as wide
    // as they are. This is the boundary case: the sixth tab ends at the edge and must still count
    // as fitting.
    notebook->GetPage(2)->SetMinSize(wxDefaultSize);
    notebook->InvalidateBestSize();
    notebook->SetSize(notebook->GetBestSize().x, 200);
    PumpEvents();
    EXPECT_FALSE(notebook->HasSpinBtn());
    EXPECT_EQ(notebook->GetFirstVisible(), 0u);
    EXPECT_EQ(notebook->GetLastVisible(), 5u);
}

TEST_F(Notebooks, SendsChangedBeforeChangingAndAVetoKeepsTheOldPage)
{
    CNNotebook* notebook = MakeNotebook(3, 450);
    std::vector<PageEvent> events;
    bool veto = false;
    // Notes the event before any veto, so that refused changes are counted too. The check for a
    // negative old selection keeps GetPage from being asked for a page that does not exist.
    auto record = [&](CNNotebookEvent& event) {
        const int old = event.GetOldSelection();
        events.push_back({event.GetEventType(), event.GetSelection(), old,
                          old >= 0 && notebook->GetPage(old)->IsShown()});
        if (veto && event.GetEventType() == CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGING)
            event.Veto();
    };
    // Bound to the parent frame, which the events reach by travelling up from the notebook, and
    // only after MakeNotebook, so that the selections made while adding pages are not recorded.
    Frame().Bind(CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGED, record);
    Frame().Bind(CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGING, record);

    ClickAt(TabCentre(notebook, 2));
    ASSERT_EQ(events.size(), 2u);
    // The order is the reverse of wxNotebook's, where CHANGING comes first. A handler of CHANGED
    // therefore still finds the old page shown and cannot know yet whether the change will go
    // through.
    EXPECT_EQ(events[0].type, CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGED);
    EXPECT_EQ(events[1].type, CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGING);
    for (const PageEvent& e : events) {
        EXPECT_EQ(e.selection, 2);
        EXPECT_EQ(e.oldSelection, 0);
        EXPECT_TRUE(e.oldPageShown) << "sent before the switch";
    }
    EXPECT_EQ(notebook->GetSelection(), 2);
    EXPECT_TRUE(notebook->GetPage(2)->IsShown());
    EXPECT_FALSE(notebook->GetPage(0)->IsShown());

    events.clear();
    veto = true;
    ClickAt(TabCentre(notebook, 1));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, CNEVT_COMMAND_NOTEBOOK_PAGE_CHANGED) << "sent although vetoed";
    EXPECT_EQ(notebook->GetSelection(), 2);
    EXPECT_TRUE(notebook->GetPage(2)->IsShown());
    EXPECT_FALSE(notebook->GetPage(1)->IsShown());

    events.clear();
    EXPECT_EQ(notebook->SetSelection(2), 2);
    EXPECT_EQ(notebook->SetSelection(7), wxNOT_FOUND);
    EXPECT_TRUE(events.empty()) << "no notice for the selected page or one outside";
}

TEST_F(Notebooks, RemovingTheSelectedPageSelectsItsNeighbour)
{
    struct Case
    {
        int selected;
        int removed;
        int selection;
        int page; // the former index of the page selected afterwards
    };
    // Removing the last page, 3, falls back to its left neighbour. Removing 1 from the middle lets
    // former page 2 slide into index 1. Removing 0 in front of the selected page 2 keeps that
    // page, whose index drops to 1.
    for (const Case& c : {Case{3, 3, 2, 2}, Case{1, 1, 1, 2}, Case{2, 0, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected << ", removed " << c.removed);
        CNNotebook* notebook = MakeNotebook(4, 450, c.selected);
        // Fetched before the deletion, because the indices shift afterwards; the pointer proves
        // that the right page is selected and not merely the right number.
        wxWindow* expected = notebook->GetPage(c.page);
        ASSERT_TRUE(notebook->DeletePage(c.removed));
        EXPECT_EQ(notebook->GetPageCount(), 3u);
        EXPECT_EQ(notebook->GetSelection(), c.selection);
        EXPECT_EQ(notebook->GetPage(c.selection), expected);
        EXPECT_TRUE(expected->IsShown());
        // Each case puts its notebook at the same place in the frame, so the previous one has to
        // go first.
        notebook->Destroy();
    }
}

TEST_F(Notebooks, AltAndAHotKeySelectTheFirstPageWithThatKey)
{
    CNNotebook* notebook = MakeNotebook(6, 700);
    // Pages 3 and 5 share a key on purpose: the lower index has to win.
    notebook->SetHotKey(3, 'D');
    notebook->SetHotKey(5, 'D');
    notebook->SetHotKey(1, 'P');
    notebook->SetFocus();
    PumpEvents();
    struct Case
    {
        int key;
        int modifiers;
        int selection;
    };
    // The cases build on one another. Alt+D selects 3, a plain P must leave it there, Alt+P moves
    // to 1, and Alt+Z, which no page has, must leave 1.
    for (const Case& c : {Case{'D', wxMOD_ALT, 3}, Case{'P', wxMOD_NONE, 3},
                          Case{'P', wxMOD_ALT, 1}, Case{'Z', wxMOD_ALT, 1}}) {
        SCOPED_TRACE(static_cast<char>(c.key));
        PressKey(c.key, c.modifiers);
        EXPECT_EQ(notebook->GetSelection(), c.selection);
    }
    // The result tells the caller that no page took the key.
    EXPECT_FALSE(notebook->ProcessHotKey('Z'));
}

TEST_F(Notebooks, ArrowsHomeEndAndSpaceSelectPages)
{
    CNNotebook* notebook = MakeNotebook(4, 700);
    notebook->SetFocus();
    PumpEvents();
    struct Case
    {
        int key;
        int selection;
    };
    // A chain that starts at page 0, each step going on from the page before. Right from 3 wraps
    // to 0 and Left from 0 wraps to 3, while Up and Down leave the selection alone.
    const Case steps[] = {
        {WXK_RIGHT, 1}, {WXK_RIGHT, 2}, {WXK_LEFT, 1}, {WXK_END, 3},  {WXK_RIGHT, 0},
        {WXK_LEFT, 3},  {WXK_HOME, 0},  {WXK_UP, 0},   {WXK_DOWN, 0},
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(c.key);
        PressKey(c.key);
        EXPECT_EQ(notebook->GetSelection(), c.selection);
    }
    // Moves the keyboard tab from 0 to 1, which space then turns into the selection.
    notebook->SetNextFocus(/*forward=*/true);
    PressKey(WXK_SPACE);
    EXPECT_EQ(notebook->GetSelection(), 1) << "space selects the keyboard tab";
}

// The notebook takes the focus for its tabs, and GTK stopped every keyboard focus move there: Tab
// from the tabs never entered the page, and an arrow key in a radio group of the page sent the
// focus back to the tabs.
TEST_F(Notebooks, TabAndTheArrowKeysReachThePagesControls)
{
    CNNotebook* notebook = MakeNotebook(2, 450);
    wxWindow* page = notebook->GetPage(0);
    // wxRB_GROUP starts the group and the second button, created without it, joins; only then does
    // an arrow key move between the two.
    auto* first =
        new wxRadioButton(page, wxID_ANY, "First", wxPoint(10, 10), wxDefaultSize, wxRB_GROUP);
    auto* second = new wxRadioButton(page, wxID_ANY, "Second", wxPoint(110, 10));
    // Created on the frame after the notebook, which makes it the next stop in the tab order.
    auto* after = new wxButton(&Frame(), wxID_ANY, "After", wxPoint(10, 250));
    notebook->SetFocus();
    PumpEvents();
    struct Step
    {
        int modifiers; // with Tab; wxMOD_NONE and no Tab for the arrow
        bool tab;
        const wxWindow* focus;
        const char* why;
    };
    // Every step starts from the focus the previous one left, so the order matters. The radio
    // group is a single Tab stop, entered at its chosen button: once the arrow has chosen the
    // second, Shift+Tab comes back to that one, and the next Shift+Tab leaves for the tabs without
    // visiting the first.
    const Step steps[] = {
        {wxMOD_NONE, true, first, "Tab from the tabs enters the page"},
        {wxMOD_NONE, false, second, "the arrow moves along the radio group"},
        {wxMOD_NONE, true, after, "Tab past the page's last control leaves the notebook"},
        {wxMOD_SHIFT, true, second, "Shift+Tab from after the notebook enters the page's end"},
        {wxMOD_SHIFT, true, notebook, "Shift+Tab from the page's first control: the tabs"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        PressKey(step.tab ? WXK_TAB : WXK_RIGHT, step.modifiers);
        EXPECT_EQ(wxWindow::FindFocus(), step.focus);
    }
    EXPECT_TRUE(second->GetValue()) << "the arrow took the choice along";
}

TEST_F(Notebooks, FocusStepsWrapAndABackwardStepFromNoTabLandsOnTheLast)
{
    struct Case
    {
        int selected; // -1: no page selected, so no keyboard tab
        bool forward;
        int focus;
    };
    // Stepping back from no tab is the special case: -1 less one is -2, which plain wrapping over
    // six tabs would turn into 4, but the last tab, 5, is wanted. Forward from -1 gives 0 without
    // special care.
    const Case cases[] = {
        {-1, false, 5}, {-1, true, 0}, {2, false, 1}, {0, false, 5}, {5, true, 0}, {3, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << (c.forward ? " forward" : " backward"));
        CNNotebook* notebook = MakeNotebook(6, 450, c.selected);
        ASSERT_EQ(notebook->GetFocusTab(), c.selected);
        notebook->SetNextFocus(c.forward);
        EXPECT_EQ(notebook->GetFocusTab(), c.focus);
        // At offset 0 only tabs 0 to 3 are whole in 450 pixels, so a step from there to 4 or 5 has
        // to scroll.
        EXPECT_TRUE(notebook->IsPageVisible()) << "scrolled into view";
        notebook->Destroy();
    }
}

TEST_F(Notebooks, StoresLabelsWithoutMarkersAndImagesWithinTheList)
{
    // A tab length of 0 leaves the tabs measured from label and icon, which the size check below
    // needs.
    CNNotebook* notebook = MakeNotebook(0, 450, -1, 0);
    auto* images = new wxImageList(16, 16);
    images->Add(Square(*wxRED));
    images->Add(Square(*wxBLUE));
    notebook->AssignImageList(images);
    notebook->AddPage(new wxPanel(notebook), "&Print", true, 0);
    notebook->AddPage(new wxPanel(notebook), "A&&B", false, 1);
    notebook->AddPage(new wxPanel(notebook), "Layout");

    EXPECT_EQ(notebook->GetPageText(0), "Print");
    // A doubled ampersand stands for a literal one, while a single one only marks the next letter
    // and is dropped.
    EXPECT_EQ(notebook->GetPageText(1), "A&B");
    // There are three pages, so 7 lies outside; the getters answer with an empty text or -1
    // instead of failing.
    EXPECT_EQ(notebook->GetPageText(7), "");
    EXPECT_EQ(notebook->GetPageImage(1), 1);
    EXPECT_EQ(notebook->GetPageImage(2), -1);
    EXPECT_EQ(notebook->GetPageImage(7), -1);
    EXPECT_TRUE(notebook->SetPageImage(2, 0));
    EXPECT_EQ(notebook->GetPageImage(2), 0);
    EXPECT_FALSE(notebook->SetPageImage(2, 2)) << "beyond the image list";
    EXPECT_FALSE(notebook->SetPageImage(9, 0));

    wxClientDC dc(notebook);
    dc.SetFont(notebook->GetFont());
    const wxSize text = dc.GetTextExtent("Print");
    // The wider of label and icon plus 12, by both heights plus 3. A label of 30 by 17 pixels
    // would give a tab of 42 by 36.
    EXPECT_EQ(notebook->CalcTabSize(0),
              wxSize(std::max(text.GetWidth(), 16) + 12, text.GetHeight() + 16 + 3))
        << "type 1: the icon above the label";
    EXPECT_TRUE(notebook->SetPageText(2, "Fin&ishing"));
    EXPECT_EQ(notebook->GetPageText(2), "Finishing");

    wxWindow* selected = notebook->GetPage(0);
    // Inserting in front moves the selected page from index 0 to 1. The selection has to follow
    // the page, not keep its number.
    notebook->InsertPage(0, new wxPanel(notebook), "Cover");
    EXPECT_EQ(notebook->GetSelection(), 1) << "the selected page stays selected";
    EXPECT_EQ(notebook->GetCurrentPage(), selected);

    CNNotebook* plain = MakeNotebook(1, 450);
    EXPECT_FALSE(plain->SetPageImage(0, 0)) << "no image list";
}

TEST_F(Notebooks, DrawsOpenTabsWithAStripLineAndAHoverFrame)
{
    CNNotebook* notebook = MakeNotebook(3, 500);
    // Parks the pointer away from the tabs; left on one by an earlier test, it would bring up the
    // hover frame that the first probes expect to be absent.
    MoveMouseTo(wxPoint(590, 390));
    const wxRect a = notebook->GetTabRect(0);
    const wxRect b = notebook->GetTabRect(1);
    const wxRect c = notebook->GetTabRect(2);
    struct Probe
    {
        int x;
        int y;
        wxColour colour;
        const char* what;
    };
    // Takes a fresh picture for each call. The picture starts at the notebook's top left corner,
    // so tab rectangles in client coordinates serve as pixel positions.
    auto check = [&](std::initializer_list<Probe> probes) {
        const wxImage shot = CaptureScreen(notebook->GetScreenRect());
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.what);
            EXPECT_EQ(PixelAt(shot, p.x, p.y), p.colour);
        }
    };
    // Row 51 is the last of the 52-pixel strip and carries its line, which is broken only under
    // the selected tab. That tab's top lies in row 4; row 3 belongs to the hover frame and must
    // still be bare.
    check({
        {a.x + 50, 51, *wxWHITE, "selected tab open at the strip line"},
        {b.x + 50, 51, Grey, "bottom border of another tab"},
        {c.x + 50, 51, Grey, "bottom border of the last tab"},
        {c.GetRight() + 60, 51, Grey, "border continues to the right edge"},
        {a.x + 50, 4, Grey, "selected tab's top"},
        {a.x, 20, Grey, "selected tab's left side"},
        {a.GetRight(), 20, Grey, "selected tab's right side"},
        {a.x + 10, 20, *wxWHITE, "selected tab's inside"},
        {b.x + 50, 4, Background, "no top on another tab"},
        {b.x + 50, 3, Background, "no frame yet"},
    });

    MoveMouseTo(TabCentre(notebook, 1));
    PumpEvents(std::chrono::milliseconds(60));
    EXPECT_EQ(notebook->GetHotTab(), 1);
    // The frame looks raised, white at the top and left and grey at the bottom and right. It ends
    // in row 50, just above the strip line.
    check({
        {b.x + 50, 3, *wxWHITE, "frame top"},
        {b.x, 20, *wxWHITE, "frame left"},
        {b.x + 50, 50, Grey, "frame bottom"},
        {b.GetRight(), 20, Grey, "frame right"},
    });

    // Going to the selected tab checks two things at once: that it gets no frame of its own and
    // that the old frame is painted over.
    MoveMouseTo(TabCentre(notebook, 0));
    PumpEvents(std::chrono::milliseconds(60));
    check({
        {a.x + 50, 3, Background, "no frame on the selected tab"},
        {b.x + 50, 3, Background, "the frame left with the pointer"},
    });
}

TEST_F(Notebooks, DrawsTheStripAndTheSelectedTabOfTheImageTypesFromTheirImages)
{
    for (const T_CNNotebookType type : {CNNotebookImageTabs, CNNotebookDocumentTabs}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Needed in each round, because the one before leaves the pointer on tab 1.
        MoveMouseTo(wxPoint(590, 390));
        CNNotebook* notebook = MakeNotebook(3, 500, 0, 100, type);
        EXPECT_EQ(notebook->GetTabHeight(), NotebookSelectedImage(type).GetHeight());
        // The checks ask only whether a drawn colour occurs in the matching image, so they do not
        // depend on how the image is fitted to the tab.
        const std::set<unsigned long> strip = Palette(NotebookStripImage(type));
        const std::set<unsigned long> selected = Palette(NotebookSelectedImage(type));
        const wxRect a = notebook->GetTabRect(0);
        const wxRect c = notebook->GetTabRect(2);
        wxImage shot = CaptureScreen(notebook->GetScreenRect());
        // Probed 50 pixels past the last tab, where only the strip itself is drawn.
        EXPECT_EQ(strip.count(PixelAt(shot, c.GetRight() + 50, 10).GetRGB()), 1u) << "strip";
        EXPECT_EQ(selected.count(PixelAt(shot, a.x + 4, 5).GetRGB()), 1u) << "selected tab";

        MoveMouseTo(TabCentre(notebook, 1));
        PumpEvents(std::chrono::milliseconds(60));
        shot = CaptureScreen(notebook->GetScreenRect());
        const wxRect b = notebook->GetTabRect(1);
        // Only the document type changes its look under the pointer; on the other one the tab must
        // go on showing the strip's own colours.
        if (type == CNNotebookDocumentTabs)
            EXPECT_EQ(PixelAt(shot, b.x + 5, 20), wxColour(0xEC, 0xEC, 0xEC)) << "hover image";
        else
            EXPECT_EQ(strip.count(PixelAt(shot, b.x + 2, 2).GetRGB()), 1u) << "no frame there";
        notebook->Destroy();
        PumpEvents();
    }
}
