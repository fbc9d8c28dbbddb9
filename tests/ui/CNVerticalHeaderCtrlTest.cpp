// The vertical header control in real windows, over option names of the PPD sample: the group
// data, the fixed size, the arrows, selection by mouse and keys, the header focus, opening and
// closing groups, tool tips and what the rows look like.
#include "Canvas.h"
#include "EventPump.h"
#include "GuiTest.h"
#include "SamplePpdGroups.h"
#include "Screenshot.h"
#include "UserInput.h"

#include "CNBitmapButton.h"
#include "CNVerticalHeaderCtrl.h"
#include "TextFitter.h"
#include "UIBase.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/tokenzr.h>

#include <dlfcn.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

// Paths of the two sample files below the sample directory; SamplePpdPath makes the full path. The
// row numbers written out in the tests count the groups and options of these files, so another
// sample needs new numbers.
const std::string Lexmark = "openprinting-ppds/ppd/openprinting/Lexmark/Lexmark_C543.ppd";
const std::string Ricoh =
    "openprinting-ppds/ppd/openprinting/Ricoh/PS/Ricoh-Aficio_SP_C831DN_PS.ppd";

using Style = CNVerticalHeaderCtrl;

// The sample's groups of that name, in the order asked.
std::vector<SampleGroup> Groups(const std::string& file,
                                std::initializer_list<const wchar_t*> names)
{
    // The outer loop runs over the names, which puts the result in the order asked and not in that
    // of the file. A name the file does not have adds nothing and raises no failure here; it shows
    // up later as row numbers that do not match.
    const std::vector<SampleGroup> all = ReadSampleGroups(SamplePpdPath(file));
    std::vector<SampleGroup> chosen;
    for (const wchar_t* name : names) {
        for (const SampleGroup& group : all) {
            if (group.name == name)
                chosen.push_back(group);
        }
    }
    return chosen;
}

// The display's double-click time for the life of the object, through GDK looked up in the
// process (the toolkit loaded it), so that the test needs no GTK headers.
class ScopedDoubleClickTime
{
public:
    // The members are initialised in the order of their declaration, so m_before holds the old
    // time before the body sets the new one. If either function is missing from the process, the
    // object changes nothing and IsSet() tells the test so.
    explicit ScopedDoubleClickTime(unsigned milliseconds)
        : m_set(
              reinterpret_cast<SetTime>(dlsym(RTLD_DEFAULT, "gdk_display_set_double_click_time"))),
          m_display(reinterpret_cast<GetDisplay>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"))),
          m_before(static_cast<unsigned>(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC)))
    {
        if (IsSet())
            m_set(m_display(), milliseconds);
    }
    ~ScopedDoubleClickTime()
    {
        if (IsSet())
            m_set(m_display(), m_before);
    }
    // A copy would put the old time back at its own end, while the first object still needs the
    // new one.
    ScopedDoubleClickTime(const ScopedDoubleClickTime&) = delete;
    ScopedDoubleClickTime& operator=(const ScopedDoubleClickTime&) = delete;
    bool IsSet() const { return m_set != nullptr && m_display != nullptr; }

private:
    using SetTime = void (*)(void* display, unsigned milliseconds);
    using GetDisplay = void* (*)();
    SetTime m_set;
    GetDisplay m_display;
    unsigned m_before;
};

// Compares the colour bytes, three to a pixel; alpha and mask are left out. The sizes are compared
// first because memcmp reads the byte count of the first image from both buffers: with a smaller
// second image it would read past the end.
bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(),
                       static_cast<std::size_t>(a.GetWidth() * a.GetHeight() * 3)) == 0;
}

class VerticalHeaders : public GuiTest
{
protected:
    // A control in a panel filling the frame; the panel records what the control sends.
    CNVerticalHeaderCtrl* Make(int style, const wxSize& size = wxSize(260, 300))
    {
        // A test may call Make more than once. Destroying the panel takes the old control with it,
        // but the recorded ids, the count of presses and m_lastClicked are kept, so later
        // expectations count from the start of the test.
        if (m_panel != nullptr)
            m_panel->Destroy();
        m_panel = new wxPanel(&Frame());
        m_panel->SetSize(Frame().GetClientSize());
        // Command events travel up from a child to its parent, which is why the panel can listen
        // for the control. The handler reads m_control when an event arrives, so it compares with
        // the control made last.
        m_panel->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
            EXPECT_EQ(event.GetEventObject(), m_control);
            m_selectionIds.push_back(event.GetId());
        });
        m_panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            EXPECT_EQ(event.GetEventObject(), m_control);
            m_buttonIds.push_back(event.GetId());
        });
        // Mouse events do not travel up to the parent as command events do. The count therefore
        // rises for presses on the panel itself and for those the control passes on.
        m_panel->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { ++m_leftDowns; });
        m_control = new CNVerticalHeaderCtrl(m_panel, wxID_ANY, wxPoint(10, 10), size, style);
        return m_control;
    }

    // Appends to what the control already holds, so a test can call it twice to mix closed and
    // open groups. The index AddHeader returns ties the options to their group. The item flags
    // start as false; a test that wants marked rows sets them afterwards.
    void Add(const std::vector<SampleGroup>& groups, bool open = true)
    {
        for (const SampleGroup& group : groups) {
            const int g = m_control->AddHeader(KeyValue(L"", group.name), open);
            for (const KeyValue& option : group.options)
                m_control->AddSubHeader(g, option.key, option.value, false);
        }
        // The scroll bars are brought up to date once all rows are in, and the events are pumped
        // so that pending layout and painting are done before a test clicks or reads positions.
        m_control->UpdateScrollBars(m_control->m_style);
        m_control->Refresh();
        PumpEvents();
    }

    // Two groups of the sample with the name "Duplex" in both (other keys).
    void AddDuplexGroups() { Add(Groups(Lexmark, {L"Installable Options", L"Finishing"})); }

    // A point in the middle of a visible row, on the screen.
    wxPoint RowPoint(int row) const
    {
        // Rows are counted from the first one in view: with a row height of 20 and top index 5,
        // row 7 gives (7 - 5) * 20 + 10 = 50. A row scrolled out above gives a negative y, so the
        // caller must pick a row in view. The x of 60 lies to the right of the arrows, which stand
        // at x 3.
        const int y =
            (row - m_control->GetTopIndex()) * m_control->m_rowHeight + m_control->m_rowHeight / 2;
        return m_control->ClientToScreen(wxPoint(60, y));
    }

    // A second click on the same row waits out the double-click time: the toolkit makes a
    // quick one a double click, which the control does not take as a click.
    void Click(int row, int modifiers = wxMOD_NONE)
    {
        if (row == m_lastClicked)
            PumpEvents(
                std::chrono::milliseconds(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) + 50));
        ClickAtHolding(RowPoint(row), modifiers);
        // Only clicks made through this helper are remembered. A test that mixes in ClickAtHolding
        // or ClickOn has to see to the double-click time itself.
        m_lastClicked = row;
    }

    // A key as the control's handler gets it from the toolkit.
    void Char(int keyCode, bool shift = false)
    {
        // The event is handed to the handler directly and is done when ProcessEvent returns, so
        // neither the keyboard focus nor pumping matters here. RealKeysReachTheFocusedControl
        // covers the way through the toolkit.
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = keyCode;
        key.SetShiftDown(shift);
        key.SetEventObject(m_control);
        m_control->GetEventHandler()->ProcessEvent(key);
    }

    std::set<int> Selected() const
    {
        // Asks for each row in view of the flat numbering, in which headers and the rows of open
        // groups count and the rows of closed groups do not. The numbers shift when a group is
        // closed or opened.
        std::set<int> rows;
        for (int row = 0; row < m_control->GetCount(); ++row) {
            if (m_control->IsSelected(row))
                rows.insert(row);
        }
        return rows;
    }

    // The frame owns the panel and the panel owns the control, so the fixture deletes neither of
    // them itself.
    wxPanel* m_panel = nullptr;
    CNVerticalHeaderCtrl* m_control = nullptr;
    std::vector<int> m_selectionIds;
    std::vector<int> m_buttonIds;
    int m_leftDowns = 0;
    // The row of the last Click, or -1 before the first, which equals no row and so causes no
    // wait.
    int m_lastClicked = -1;
};

} // namespace

// --- Data and layout ---

TEST_F(VerticalHeaders, AddStringMakesAMissingGroupOpenWithAnEmptyKey)
{
    Make(Style::StyleLines);
    // An empty name and key add the group alone, so the count is 1: the header row and no row
    // below it.
    m_control->AddString("Finishing", "", "");
    ASSERT_EQ(m_control->m_headers.size(), 1u);
    EXPECT_TRUE(m_control->m_headers[0].m_open);
    EXPECT_EQ(m_control->m_headers[0].m_header.key, L"");
    EXPECT_EQ(m_control->GetCount(), 1);

    m_control->AddString("Finishing", "Separator Pages", "*SepPages");
    m_control->AddString("Paper", "Paper Type", "*MediaType");
    ASSERT_EQ(m_control->m_headers.size(), 2u);
    // Two headers and two options: Finishing 0, Separator Pages 1, Paper 2, Paper Type 3. That is
    // why the keys are read at rows 1 and 3.
    EXPECT_EQ(m_control->GetCount(), 4);
    EXPECT_EQ(m_control->GetKeyValue(1).key, L"*SepPages");
    EXPECT_EQ(m_control->GetKeyValue(3).key, L"*MediaType");
    EXPECT_TRUE(m_control->IsKeyUsed());
}

TEST_F(VerticalHeaders, GroupSettingsAppendForANewRowAndReplaceAnExistingOne)
{
    Make(Style::StyleLines);
    Add(Groups(Lexmark, {L"Paper"}));
    // The result tells whether settings were already there: false for the first call, which
    // appends, true for the second, which replaces. Two texts come with a single flag, so column 1
    // has a text but no flag.
    EXPECT_FALSE(m_control->SetGroupSettings(0, 0, {L"Tray 1", L"Tray 2"}, {true}));
    EXPECT_TRUE(m_control->SetGroupSettings(0, 0, {L"Auto", L"Tray 2"}, {false}));
    m_control->SetItemSetting(0, 1, 0, L"MP Feeder", true); // column 1 has no flag
    // Neither a first index of -1 nor a column 7 exists. Both calls must leave the texts as they
    // are, which the comparison with exactly two texts below checks.
    m_control->SetItemSetting(-1, 0, 0, L"ignored", true);
    m_control->SetItemSetting(0, 7, 0, L"ignored", true);

    std::vector<std::wstring> texts;
    std::vector<bool> flags;
    m_control->GetGroupSettings(0, 0, texts, flags);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Auto", L"MP Feeder"}));
    EXPECT_EQ(flags, std::vector<bool>{false});
    std::wstring text;
    // Starts as true, the opposite of the one flag stored, so that a value left untouched can be
    // told from one that was read.
    bool flag = true;
    m_control->GetItemSetting(0, 1, 0, text, flag);
    EXPECT_EQ(text, L"MP Feeder");
    EXPECT_TRUE(flag); // left as it was: no flag for that column
}

TEST_F(VerticalHeaders, EditPermissionsAndArrowTypesBelongToSubHeaderRows)
{
    Make(Style::StyleLines);
    Add(Groups(Lexmark, {L"Quality", L"Paper"}));
    // Quality: rows 1..6; Paper: header 7, rows 8..10.
    EXPECT_FALSE(m_control->IsAllowedToEdit(8, 0)); // no permissions yet
    // The three permissions go to Paper's rows 8, 9 and 10; the next call turns the last one from
    // false to true. Row 9 is allowed in column 0 alone, since no permission was given for column
    // 1.
    m_control->SetGroupAllowEdit(1, 0, {false, true, false});
    m_control->UpdateGroupAllowEdit(1, 0, 2, true);
    // Sets Quality's own six rows again, this time with arrow types. The rows are replaced and not
    // added a second time, otherwise Paper's rows would no longer be 8 to 10. Row 2 is the second
    // one under the header at 0, so it has the second type, 3.
    m_control->AddGroupSubHeaders(0, m_control->m_headers[0].m_subHeaders,
                                  m_control->m_headers[0].m_itemFlags, {0, 3, 1, 0, 0, 0});
    EXPECT_FALSE(m_control->IsAllowedToEdit(8, 0));
    EXPECT_TRUE(m_control->IsAllowedToEdit(9, 0));
    EXPECT_TRUE(m_control->IsAllowedToEdit(10, 0));
    EXPECT_FALSE(m_control->IsAllowedToEdit(9, 1));
    EXPECT_EQ(m_control->GetItemArrowType(2), 3);
    EXPECT_EQ(m_control->GetItemArrowType(9), 0); // Paper has no arrow types
}

TEST_F(VerticalHeaders, KeepsItsFixedSizeWhenALayoutWouldGrowIt)
{
    struct Case
    {
        // A height of -1 leaves the height free while the width stays fixed.
        wxSize fixed;
        bool heightFollowsLayout;
    };
    for (const Case& c : {Case{{180, 120}, false}, Case{{180, -1}, true}}) {
        SCOPED_TRACE(c.heightFollowsLayout);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Fixed", wxPoint(0, 0), wxSize(500, 400));
        auto* control = new CNVerticalHeaderCtrl(frame, wxID_ANY, wxDefaultPosition,
                                                 wxSize(180, 120), Style::StyleLines);
        // Has to be set before the layout below, which would otherwise stretch the control over
        // the whole frame: the sizer gives it all the space in both directions.
        control->m_fixedSize = c.fixed;
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(control, wxSizerFlags(1).Expand());
        frame->SetSizer(column);
        frame->Show();
        frame->Layout();
        PumpEvents();
        EXPECT_EQ(control->GetSize().GetWidth(), 180);
        if (c.heightFollowsLayout)
            EXPECT_EQ(control->GetSize().GetHeight(), frame->GetClientSize().GetHeight());
        else
            EXPECT_EQ(control->GetSize().GetHeight(), 120);
        // A frame is not deleted by Destroy at once but when the event loop is next idle; pumping
        // the events lets it go before the next case opens its own.
        frame->Destroy();
        PumpEvents();
    }
}

TEST_F(VerticalHeaders, TotalWidthFollowsTheFontsAndTheOpenGroups)
{
    Make(Style::StyleBorder | Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll);
    Add(Groups(Ricoh, {L"Installable Options", L"Job Log"}));
    // The widest row measured here, in the fonts the control has now.
    const auto widest = [this] {
        // Works out the width apart from the control: a header takes its text plus 25 pixels, an
        // option its text plus 26. With texts 100 wide that is 125 and 126. The options of a
        // closed group do not count, but its header does.
        wxClientDC dc(m_control);
        int width = 0;
        for (const CNHeader& header : m_control->m_headers) {
            dc.SetFont(m_control->m_headerFont);
            width = std::max(width, 20 + dc.GetTextExtent(wxString(header.m_header.value)).x + 5);
            dc.SetFont(m_control->GetFont());
            for (const KeyValue& row : header.m_subHeaders) {
                if (header.m_open)
                    width = std::max(width, dc.GetTextExtent(wxString(row.value)).x + 26);
            }
        }
        return width;
    };
    const int before = m_control->GetTotalWidth();
    EXPECT_EQ(before, widest());
    wxFont larger = m_control->GetFont();
    larger.SetPointSize(larger.GetPointSize() + 4);
    m_control->SetSubHeaderFont(larger);
    // Written straight into the member after SetSubHeaderFont has returned. The width can only
    // match the measured one if GetTotalWidth takes the fonts as they are at the call and not a
    // value kept from before.
    m_control->m_headerFont = larger.Bold();
    EXPECT_GT(m_control->GetTotalWidth(), before);
    EXPECT_EQ(m_control->GetTotalWidth(), widest());
    m_control->ToggleHeader(1); // closes the group of the widest name
    EXPECT_EQ(m_control->GetTotalWidth(), widest());
}

TEST_F(VerticalHeaders, PlacesArrowsBesideHeaderRowsAndHidesThemInTheTopMargin)
{
    Make(Style::StyleLines | Style::StyleMarks);
    Add(Groups(Lexmark, {L"Installable Options", L"Finishing"}));
    // Round numbers, so that the places can be worked out by hand whatever the font. An arrow
    // stands 3 pixels below the top of its header: 10 + 3 * 20 + 3 = 73 for the second, and 20
    // less for each row scrolled. At 13 or -7 the arrow would show in the top margin, so it is put
    // at -20; at -47 it is already out of sight and keeps its place.
    m_control->m_rowHeight = 20;
    m_control->m_topMargin = 20;
    m_control->m_firstRowY = 10;
    // Installable Options: header at 10, two rows; Finishing at 70.
    struct Case
    {
        int scrolledRows;
        wxPoint first;
        wxPoint second;
    };
    for (const Case& c :
         {Case{0, {3, -20}, {3, 73}}, Case{1, {3, -20}, {3, 53}}, Case{3, {3, -47}, {3, -20}}}) {
        SCOPED_TRACE(c.scrolledRows);
        m_control->SetScrollYPos(c.scrolledRows);
        m_control->PositionArrows();
        EXPECT_EQ(m_control->m_headers[0].m_button->GetPosition(), c.first);
        EXPECT_EQ(m_control->m_headers[1].m_button->GetPosition(), c.second);
    }
}

// --- Selection by mouse ---

TEST_F(VerticalHeaders, AClickSelectsOneRowAndASecondClickClearsTheSelection)
{
    Make(Style::StyleBorder | Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll);
    Add(Groups(Lexmark, {L"Quality"}));
    Click(1);
    EXPECT_EQ(Selected(), std::set<int>{1});
    EXPECT_EQ(m_control->m_anchor, 1);
    Click(3);
    EXPECT_EQ(Selected(), std::set<int>{3});
    Click(3);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(m_control->m_anchor, -1);
    // One event for each of the three clicks, the one that clears the selection included.
    EXPECT_EQ(m_selectionIds, (std::vector<int>{0, 0, 0}));
}

TEST_F(VerticalHeaders, AQuickSecondClickIsADoubleClickThatChangesNothing)
{
    Make(Style::StyleBorder | Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll);
    Add(Groups(Lexmark, {L"Quality"}));
    // A click outside the control first, so that no earlier click pairs with the next one.
    ClickAtHolding(m_panel->ClientToScreen(wxPoint(m_panel->GetClientSize().x - 20, 20)));
    // However loaded the machine, the second click comes within the double-click time.
    const ScopedDoubleClickTime slow(60000);
    // Without the longer time a slow machine could turn the pair into two single clicks, and the
    // checks below would fail for no fault of the control.
    ASSERT_TRUE(slow.IsSet());
    // ClickAtHolding and not Click, because Click would wait before pressing the same row again
    // and so prevent the double click.
    ClickAtHolding(RowPoint(3));
    EXPECT_EQ(Selected(), std::set<int>{3});
    ClickAtHolding(RowPoint(3));
    EXPECT_EQ(Selected(), std::set<int>{3}) << "a second click would clear the selection";
    EXPECT_EQ(m_control->m_anchor, 3);
    EXPECT_EQ(m_selectionIds, (std::vector<int>{0}));
}

TEST_F(VerticalHeaders, ControlClicksToggleAndShiftClicksSelectFromTheAnchor)
{
    Make(Style::StyleBorder | Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll);
    // Installable Options: 0, Trays 1, Duplex 2; Finishing: 3, Duplex 4 ... Separator Source 7.
    AddDuplexGroups();
    Click(1);
    Click(4, wxMOD_CONTROL);
    EXPECT_EQ(Selected(), (std::set<int>{1, 4}));
    // Taking a row out of the selection still makes it the anchor, and the range selected next
    // starts from there.
    Click(1, wxMOD_CONTROL);
    EXPECT_EQ(Selected(), std::set<int>{4});
    EXPECT_EQ(m_control->m_anchor, 1);
    // Anchor 1 and a selection: the range 1..6, its header row taking the header focus.
    Click(6, wxMOD_SHIFT);
    // The range adds 1, 2, 5 and 6 to row 4, which was selected already. Row 3 lies inside it but
    // is a header, so it is not selected; its group, index 1, gets the header focus instead.
    EXPECT_EQ(Selected(), (std::set<int>{1, 2, 4, 5, 6}));
    EXPECT_EQ(m_control->GetHeaderFocus(), 1);
    EXPECT_EQ(m_control->m_anchor, 6);
    Click(6); // clears everything
    Click(5, wxMOD_SHIFT);
    EXPECT_EQ(Selected(), std::set<int>{5}); // no selection: the row alone
    // Six clicks, on rows 1, 4, 1, 6, 6 and 5, and one event for each, whatever modifier was held.
    EXPECT_EQ(m_selectionIds.size(), 6u);
}

TEST_F(VerticalHeaders, AClickOnAHeaderRowOnlyMovesTheHeaderFocus)
{
    Make(Style::StyleBorder | Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll);
    AddDuplexGroups();
    Click(3);
    EXPECT_EQ(m_control->GetHeaderFocus(), 1);
    EXPECT_TRUE(m_selectionIds.empty());
    // Without selection the owner handles clicks itself.
    Make(Style::StyleLines | Style::StyleMarks);
    AddDuplexGroups();
    Click(1);
    // The count runs over both controls made in this test, so 1 also shows that the click on the
    // first, selectable control did not reach the panel.
    EXPECT_EQ(m_leftDowns, 1);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(VerticalHeaders, SelectingAndDeletingTheSecondOfTwoEqualNamesDeletesThatRow)
{
    Make(Style::StyleBorder | Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll);
    AddDuplexGroups();
    // Both rows show the same text, so a lookup by name would find row 2 first. Only the keys,
    // *OptDuplex and *Duplex, tell them apart, and the rest of the test checks that the second one
    // is meant throughout.
    ASSERT_EQ(m_control->GetString(2), L"Duplex");
    ASSERT_EQ(m_control->GetString(4), L"Duplex");
    Click(4);
    wxArrayInt selected;
    ASSERT_EQ(m_control->GetSelections(selected), 1);
    EXPECT_EQ(m_control->GetKeyValue(selected[0]).key, L"*Duplex");
    EXPECT_EQ(m_control->ConvertFlatIndex(selected[0]), 4);

    m_control->Delete(selected);
    EXPECT_EQ(m_control->m_anchor, -1);
    const VerticalHeaderRows rows = m_control->Rows();
    // The index found counts within the group: the Duplex that stays is entry 1 of group 0, which
    // is flat row 2. The deleted one is no longer found in group 1, hence -1, and Collation moves
    // up into row 4.
    EXPECT_EQ(rows.FindGroupControlEntryKey(L"*OptDuplex", 0), 1);
    EXPECT_EQ(rows.FindGroupControlEntryKey(L"*Duplex", 1), -1);
    EXPECT_EQ(m_control->GetString(4), L"Collation");
}

// --- Keys ---

TEST_F(VerticalHeaders, ArrowKeysStepFromTheAnchorOrTheFocusedHeader)
{
    Make(Style::StyleBorder | Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll);
    Add(Groups(Lexmark, {L"Installable Options", L"Quality", L"Finishing"}));
    // Installable Options 0..2, Quality 3..9, Finishing 10..14.
    Char(WXK_UP);
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(m_selectionIds.empty());

    // Group 2 is Finishing with its header at row 10, so a step up from there lands on row 9, the
    // last one of Quality. The key before this had neither an anchor nor a focused header to start
    // from and did nothing.
    m_control->SetHeaderFocus(2);
    Char(WXK_UP);
    EXPECT_EQ(Selected(), std::set<int>{9});
    EXPECT_EQ(m_control->m_anchor, 9);
    Char(WXK_UP, /*shift=*/true);
    EXPECT_EQ(Selected(), (std::set<int>{8, 9}));
    Char(WXK_DOWN, /*shift=*/true); // back over the range shrinks it
    EXPECT_EQ(Selected(), std::set<int>{9});
    Char(WXK_DOWN);
    EXPECT_TRUE(Selected().empty()); // the header row of Finishing
    // A header row can be the anchor although it cannot be selected, so that the next arrow key
    // goes on from there.
    EXPECT_EQ(m_control->m_anchor, 10);
    EXPECT_EQ(m_control->GetHeaderFocus(), 2);
    // Five keys but four events: the first one had no starting point.
    EXPECT_EQ(m_selectionIds.size(), 4u);
}

TEST_F(VerticalHeaders, RealKeysReachTheFocusedControl)
{
    Make(Style::StyleBorder | Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll);
    Add(Groups(Lexmark, {L"Quality", L"Finishing"}));
    // The click also gives the control the keyboard focus, without which the pressed keys would go
    // elsewhere. From row 2 the first key selects row 3 and the second, with shift, adds row 4.
    Click(2);
    PressKey(WXK_DOWN);
    PressKey(WXK_DOWN, wxMOD_SHIFT);
    EXPECT_EQ(Selected(), (std::set<int>{3, 4}));
    EXPECT_EQ(m_control->GetTopIndex(), 0);
    PressKey(WXK_HOME);
    EXPECT_TRUE(Selected().empty()); // row 0 is a header: it takes the header focus
    EXPECT_EQ(m_control->GetHeaderFocus(), 0);
    // The space key works on the header that has the focus, which is group 0 after the Home key.
    PressKey(' ');
    EXPECT_FALSE(m_control->m_headers[0].m_open);
}

TEST_F(VerticalHeaders, PageDownGoesAFurtherPageFromASelectedLastRowUpToTheLastRow)
{
    Make(Style::StyleBorder | Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll);
    const SampleGroup sizes = ReadSampleChoices(SamplePpdPath(Lexmark), "PageSize");
    // The steps below are worked out for 17 sizes and one header, rows 0 to 17; with another
    // number of sizes they would mean nothing, so the test stops here.
    ASSERT_EQ(sizes.options.size(), 17u);
    Add({sizes}); // rows 0..17
    // Six rows a page: the client area inside the border.
    m_control->m_fixedSize = wxSize(260, 6 * m_control->m_rowHeight + 2);
    m_control->SetSize(m_control->m_fixedSize);
    m_control->UpdateScrollBars(m_control->m_style);
    PumpEvents();
    ASSERT_EQ(m_control->GetCountPerPage(), 6);
    struct Step
    {
        int selected;
        int top;
    };
    // Six rows fit, so a page moves by five: 5, 10, 15, and then 20, which is cut to 17. The top
    // follows just far enough to show the row as the last one of the page: 10 - 5 = 5, 15 - 5 =
    // 10, 17 - 5 = 12.
    const Step steps[] = {
        {5, 0},   // the page's last row
        {10, 5},  // it was selected: a further page less one row, scrolled into view
        {15, 10}, // again
        {17, 12}, // clamped to the last row
        {17, 12}, // the last row is the anchor: nothing happens
    };
    for (const Step& step : steps) {
        Char(WXK_PAGEDOWN);
        EXPECT_EQ(Selected(), std::set<int>{step.selected});
        EXPECT_EQ(m_control->GetTopIndex(), step.top);
    }
    // The fifth press changes nothing and so sends no event.
    EXPECT_EQ(m_selectionIds.size(), 4u);
}

// --- Groups ---

TEST_F(VerticalHeaders, ClosingAGroupDeselectsItsRowsTurnsItsArrowAndTellsTheParent)
{
    Make(Style::StyleBorder | Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll);
    AddDuplexGroups();
    m_control->SetSelection(1, true);
    m_control->SetSelection(5, true);
    ClickOn(*m_control->m_headers[1].m_button);
    EXPECT_FALSE(m_control->m_headers[1].m_open);
    EXPECT_EQ(Selected(), std::set<int>{1});
    // The header of the first group, its two options and the header of the closed group are left.
    EXPECT_EQ(m_control->GetCount(), 4);
    // The parent gets one event, whose id of 1 equals the index of the group that was closed.
    EXPECT_EQ(m_buttonIds, std::vector<int>{1});

    CNBitmapButton closed(m_panel, wxID_ANY, 2, wxSize(10, 10), 5, wxColour(100, 100, 100),
                          wxNullColour);
    // The colour is changed after the constructor has run, so the bitmaps are made once more to be
    // drawn on white; otherwise the comparison below would be between different backgrounds.
    closed.m_bgColour = *wxWHITE;
    closed.SetArrowBitmaps(2, wxSize(10, 10), 5, wxColour(100, 100, 100));
    EXPECT_TRUE(SameImage(m_control->m_headers[1].m_button->m_bmpNormal.ConvertToImage(),
                          closed.m_bmpNormal.ConvertToImage()));
    // The arrow of the group still open must look different, or the comparison above would pass
    // with arrows that never turn.
    EXPECT_FALSE(SameImage(m_control->m_headers[0].m_button->m_bmpNormal.ConvertToImage(),
                           closed.m_bmpNormal.ConvertToImage()));
}

// --- Tool tips ---

TEST_F(VerticalHeaders, ToolTipsListAClosedGroupAndNameOnlyCutSubHeaders)
{
    Make(Style::StyleLines | Style::StyleMarks, wxSize(200, 300));
    Add(Groups(Lexmark, {L"Installable Options"}), /*open=*/false);
    Add(Groups(Ricoh, {L"Job Log"}));
    // Installable Options 0 (closed); Job Log 1, JobType 2, Locked Print Password ... 3, ...
    const wxString longName = m_control->m_headers[1].m_subHeaders[1].value;
    // Makes sure that the sample's name really is too long: a row's text starts at x 26, which
    // leaves 174 of the 200 pixels. With a shorter name the tip would rightly be empty.
    ASSERT_GE(UIBase::GetStringSize(longName, m_control).GetWidth(), 200 - 26);
    struct Case
    {
        int row;
        wxString tip;
    };
    const Case cases[] = {
        {2, ""}, // JobType fits
        {0, "Trays\nDuplex"},
        {3, longName},
        {1, ""}, // the header row of an open group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        MoveMouseTo(RowPoint(c.row));
        wxString tip = m_control->GetToolTipText();
        // The lines of the tip are put together again without blanks at their ends and without a
        // last line break, so that the expected texts need not spell those out.
        wxString lines;
        wxStringTokenizer tokens(tip, "\n");
        while (tokens.HasMoreTokens())
            lines += (lines.empty() ? "" : "\n") + tokens.GetNextToken().Trim();
        EXPECT_EQ(lines, c.tip);
    }
}

// --- Painting ---

namespace {

// The part of the picture from x up to x + width, rows y up to y + height.
wxImage Part(Canvas& canvas, int x, int y, int width, int height)
{
    // The rectangle has to lie within the picture, so the callers limit the width to what both
    // canvases have.
    return canvas.Image().GetSubImage(wxRect(x, y, width, height));
}

} // namespace

TEST_F(VerticalHeaders, LongNamesAreShortenedUnlessScrolledAcrossOrSelected)
{
    // Each style is drawn on a canvas and compared with the same text drawn here by hand. A name
    // is cut with dots only if the control cannot be scrolled across and the row is not selected.
    struct Case
    {
        int style;
        bool selected;
        bool shortened;
    };
    const Case cases[] = {
        {Style::StyleLines, false, true},
        {Style::StyleHScroll, false, false},
        {Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll, true, false},
        {Style::StyleSelectable, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Make(c.style, wxSize(200, 120));
        Add(Groups(Ricoh, {L"Job Log"}));
        const int row = 2; // "Locked Print Password (4-8 digits)"
        m_control->SetSelection(row, c.selected);
        const wxSize client = m_control->GetClientSize();
        // Wider than the window, so that the end of a selected row's band shows.
        Canvas drawn(client.GetWidth() + 400, client.GetHeight());
        m_control->DrawHeaders(drawn.DC());

        wxString expected(m_control->m_headers[0].m_subHeaders[1].value);
        // Measured before the text is shortened below, because the later check that the name does
        // not fit is about the full name.
        const int full = UIBase::GetStringSize(expected, m_control).GetWidth();
        Canvas reference(client.GetWidth(), client.GetHeight());
        wxMemoryDC& dc = reference.DC();
        dc.SetFont(m_control->GetFont());
        if (c.shortened) {
            EXPECT_TRUE(UIBase::GetDottedText(dc, expected, client.GetWidth() - 26));
        }
        // Centres the line of text in its row: for row 2, a row height of 20 and characters 16
        // high, y is 2 * 20 + (20 - 16) / 2 = 42.
        const int y =
            row * m_control->m_rowHeight + (m_control->m_rowHeight - dc.GetCharHeight()) / 2;
        const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        dc.SetBackgroundMode(c.selected ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextBackground(highlight);
        dc.SetTextForeground(c.selected ? *wxBLACK : m_control->m_subHeaderColour);
        dc.DrawText(expected, 26, y);
        // The reference canvas is only as wide as the client area, so a longer name is compared up
        // to that edge.
        const int width = std::min(dc.GetTextExtent(expected).GetWidth(), client.GetWidth() - 26);
        const int height = dc.GetCharHeight();
        wxString filledOut(m_control->m_headers[0].m_subHeaders[1].value);
        // A selected name is filled out with blanks up to the wider of the widest row and the
        // fixed size; the band therefore ends where those blanks end, which may be short of the
        // limit.
        const int limit = std::max(m_control->GetTotalWidth(), m_control->m_fixedSize.GetWidth());
        UIBase::SetStringWidth(dc, filledOut, limit);
        const int bandEnd = 26 + dc.GetTextExtent(filledOut).GetWidth();
        EXPECT_GT(full, client.GetWidth() - 26); // the name does not fit
        EXPECT_TRUE(
            SameImage(Part(drawn, 26, y, width, height), Part(reference, 26, y, width, height)));
        // Three probes along the row: near the left edge, on the last pixel of the band and on the
        // first one after it. If the filled-out text is 300 wide, bandEnd is 326: pixel 325 has
        // the highlight colour and pixel 326 is white. Without a selection all three are white.
        EXPECT_EQ(drawn.At(1, y + 1), c.selected ? highlight : *wxWHITE);
        EXPECT_EQ(drawn.At(bandEnd - 1, y + 1), c.selected ? highlight : *wxWHITE);
        EXPECT_EQ(drawn.At(bandEnd, y + 1), *wxWHITE);
    }
}

TEST_F(VerticalHeaders, SeparatorLinesEndOnePixelAboveTheLastRowsEnd)
{
    // Lines at x 5, by the open state of two groups of one row each: a closed group that is not
    // the last has no line at its bottom.
    struct Case
    {
        bool firstOpen;
        bool secondOpen;
        std::vector<int> lineRows; // in row heights, -1: one pixel above that row's top
    };
    const Case cases[] = {
        {true, false, {0, 1, 2, -3}},
        {false, false, {0, 1, -2}},
        {false, true, {0, 1, 2, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstOpen << c.secondOpen);
        Make(Style::StyleLines);
        m_control->m_lineColour = *wxRED;
        // The groups are added by hand because Add gives the same open state to all groups of a
        // call.
        const int a = m_control->AddHeader(KeyValue(L"", L"Finishing"), c.firstOpen);
        m_control->AddSubHeader(a, "*Collate", "Collation", false);
        const int b = m_control->AddHeader(KeyValue(L"", L"Paper"), c.secondOpen);
        m_control->AddSubHeader(b, "*MediaType", "Paper Type", false);
        const int height = m_control->m_rowHeight;
        Canvas canvas(m_control->GetClientSize().GetWidth(), 5 * height);
        m_control->DrawHeaders(canvas.DC());
        std::vector<int> expected;
        // Turns the short notation into pixels: with a row height of 20, 2 means y 40, and -3
        // means 3 * 20 - 1 = 59, the last pixel of the third row.
        for (int row : c.lineRows)
            expected.push_back(row >= 0 ? row * height : -row * height - 1);
        // Collects every red pixel of the column and not just the expected ones, so a line too
        // many fails as well. Names start at x 26, so no text is met at x 5.
        std::vector<int> red;
        for (int y = 0; y < 5 * height; ++y) {
            if (canvas.At(5, y) == *wxRED)
                red.push_back(y);
        }
        EXPECT_EQ(red, expected);
    }
}

TEST_F(VerticalHeaders, SelectedNamesGetTheBandOfBlankByBlankPadding)
{
    Make(Style::StyleBorder | Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll);
    wxClientDC dc(m_control);
    dc.SetFont(m_control->GetFont());
    const int blank = dc.GetTextExtent(" ").GetWidth();
    int names = 0;
    for (const std::string& file : {Lexmark, Ricoh}) {
        for (const SampleGroup& group : ReadSampleGroups(SamplePpdPath(file))) {
            for (const KeyValue& option : group.options) {
                for (int width : {150, 263, 517}) {
                    wxString byBlank(option.value);
                    UIBase::SetStringWidth(dc, byBlank, width);
                    const wxString name(option.value);
                    const int textWidth = dc.GetTextExtent(name).x;
                    // Works out in one step how many blanks fit, from the widths of the text and
                    // of one blank. The loop checks that this gives the same text as
                    // SetStringWidth for every name of both samples.
                    const int blanks = TextFitter::BlanksThatFit(textWidth, width, blank);
                    EXPECT_EQ(name + wxString(' ', static_cast<std::size_t>(blanks)), byBlank)
                        << option.value << " to " << width;
                    // The band drawn is as wide as the filled-out text.
                    EXPECT_EQ(textWidth + blanks * blank, dc.GetTextExtent(byBlank).x);
                }
                // Counted so that the check at the end can show that the loops ran: with samples
                // that gave no names, the test would pass without comparing anything.
                ++names;
            }
        }
    }
    EXPECT_GT(names, 50);
}

// --- What the two owners show ---

TEST_F(VerticalHeaders, ShowsTheSummarysRowTitlesWithGreyLinesAndMarkedRows)
{
    Make(Style::StyleLines | Style::StyleMarks, wxSize(230, 380));
    wxFont bold = m_control->GetFont();
    bold.MakeBold();
    m_control->m_headerFont = bold;
    m_control->m_lineColour = wxColour(170, 170, 170);
    m_control->m_rowHeight = 21;
    m_control->m_fixedSize = wxSize(230, -1);
    // The bitmap is drawn in a scope of its own: the memory DC has to let go of it before the mask
    // is made from it and the control gets it.
    wxBitmap mark(12, 12);
    {
        wxMemoryDC dc(mark);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(220, 80, 0)));
        dc.DrawCircle(5, 5, 4);
    }
    // White becomes transparent, so only the disc shows on the row. The bitmap takes over the mask
    // and deletes it.
    mark.SetMask(new wxMask(mark, *wxWHITE));
    m_control->m_markBitmap = mark;
    std::vector<SampleGroup> groups = Groups(Ricoh, {L"Installable Options", L"Job Log"});
    groups.push_back(ReadSampleChoices(SamplePpdPath(Ricoh), "OptionTray"));
    Add(groups);
    // Set after Add, which starts the flags as false. The index counts the options of the group
    // from 0, so 1 is its second row.
    m_control->m_headers[0].m_itemFlags[1] = true;
    m_control->m_headers[2].m_itemFlags[2] = true; // "Single Tray & Twin Trays"
    m_control->Refresh();
    PumpEvents();
    // Owner-scrolled: each arrow sits beside its header row.
    EXPECT_EQ(m_control->m_headers[1].m_button->GetPosition(),
              wxPoint(3, m_control->GetGroupHeight(0) + 3));
    EXPECT_TRUE(SaveScreenshot(*m_control, "summary-row-titles"));
}

TEST_F(VerticalHeaders, ShowsTheCustomizeBasicListWithSelectionAndHeaderFocus)
{
    Make(Style::StyleBorder | Style::StyleSelectable | Style::StyleHScroll | Style::StyleVScroll,
         wxSize(260, 300));
    wxFont bold = m_control->GetFont();
    bold.MakeBold();
    m_control->m_headerFont = bold;
    m_control->m_subHeaderColour = *wxBLACK;
    Add(Groups(Lexmark, {L"Installable Options", L"Quality", L"Finishing"}));
    Click(4);
    Click(6, wxMOD_SHIFT);
    // Moves the focus to the header of Quality, row 3. The selected rows 4 to 6 have to stay as
    // they are, so that the picture shows both.
    m_control->SetHeaderFocus(1);
    PumpEvents();
    EXPECT_EQ(Selected(), (std::set<int>{4, 5, 6}));
    EXPECT_TRUE(SaveScreenshot(*m_control, "customize-basic-list"));
}
