// The calendar drop-down: the month grid, the moves of the mark by key (short and held), by
// pointer and by the arrow buttons, the closes with OK and cancel reaching the calendar's
// grandparent, the mark as painted, and the month and week-day names and the title in the window's
// language and its order, in cells wide enough for them.
#include "EventPump.h"
#include "GuiTest.h"
#include "Screenshot.h"

#include "CNBitmapButton.h"
#include "CNCalendarCtrl.h"
#include "DateTimeTesting.h"
#include "JPResourceManager.h"
#include "StringTables.h"
#include "myStaticText.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <string>
#include <vector>

namespace {

// The time of day is left at midnight, so comparing with a date made here also checks that the
// calendar's date carries no time.
wxDateTime Day(int year, wxDateTime::Month month, int day)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year);
}

// Builds three levels: m_owner holds a host panel, and the host holds the calendar. A close must
// arrive at m_owner, the calendar's grandparent, so the host only counts the ones that wrongly
// reach it. Input goes through handlers or the scripted poll, not the real keyboard or pointer.
class Calendars : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Installed before the calendar exists, so that its polling reads the scripted keys from
        // the start.
        PolledInput::Install(&m_input);
        m_owner = new wxPanel(&Frame());
        m_owner->SetSize(Frame().GetClientSize());
        // The event's id carries the close code, which is why the id is what gets recorded.
        m_owner->Bind(wxEVT_COMMAND_DROPDOWN_CLOSED,
                      [this](wxCommandEvent& event) { m_closes.push_back(event.GetId()); });
        auto* host = new wxPanel(m_owner, wxID_ANY, wxPoint(10, 10), wxSize(500, 380));
        // The handler does not skip the event, so a close delivered to the host would stop here
        // and be counted instead of travelling on to m_owner.
        host->Bind(wxEVT_COMMAND_DROPDOWN_CLOSED, [this](wxCommandEvent&) { ++m_closesAtParent; });
        m_calendar = new CNCalendarCtrl(host, wxID_ANY, wxPoint(20, 20));
        PumpEvents();
    }
    void TearDown() override
    {
        // m_input is a member of the fixture and dies with it, so the installed pointer is taken
        // back first.
        PolledInput::Install(nullptr);
        GuiTest::TearDown();
    }

    void Show(const wxDateTime& date)
    {
        // Sets the date, then runs the event loop so that the grid is painted before a test reads
        // positions or pixels.
        m_calendar->SetCurrentDateTime(date);
        m_calendar->Refresh();
        PumpEvents();
    }
    void Key(wxEventType type, int code)
    {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        // The event goes straight to the handler of the calendar's key window. It is handled
        // before the call returns and needs no keyboard focus.
        m_calendar->m_pKeyText->GetEventHandler()->ProcessEvent(event);
    }
    // A short press: the key goes down and comes up.
    void Press(int code)
    {
        Key(wxEVT_KEY_DOWN, code);
        Key(wxEVT_KEY_UP, code);
    }
    void Mouse(wxEventType type, const wxPoint& at)
    {
        // The position is in the calendar's own client coordinates, the same ones GetDayRect
        // answers in. The handler runs before the call returns.
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(m_calendar);
        m_calendar->GetEventHandler()->ProcessEvent(event);
    }
    wxPoint CentreOf(int day) const
    {
        // Valid for the month in view only, since the day's cell depends on the week day the month
        // starts on.
        const wxRect rect = m_calendar->GetDayRect(day);
        return rect.GetPosition() + rect.GetSize() / 2;
    }
    // What the calendar's handlers posted, once delivered.
    std::vector<int> Closes()
    {
        // Checked before the events run: a code already in the list would mean that the handler
        // sent its close directly.
        EXPECT_TRUE(m_closes.empty()) << "the close is posted, not sent";
        PumpEvents();
        std::vector<int> closes;
        // The swap empties the list, so each call reports only the closes since the one before.
        closes.swap(m_closes);
        return closes;
    }

    ScriptedInput m_input;
    wxPanel* m_owner = nullptr;
    CNCalendarCtrl* m_calendar = nullptr;
    std::vector<int> m_closes;
    int m_closesAtParent = 0;
};

using Codes = std::vector<int>;

} // namespace

TEST_F(Calendars, AThirtyOneDayMonthStartingOnSaturdayUsesSixRows)
{
    Show(Day(2025, wxDateTime::Mar, 1)); // a Saturday
    const int charHeight = UIBase::GetUICharHeight(m_calendar);
    // With a character height of 16, a row takes 24 pixels and the first one starts at 54, so the
    // sixth starts at 5 * 24 + 54 = 174.
    const int rowPx = charHeight + 8;
    const int firstRowY = 2 * charHeight + 22;
    struct Case
    {
        int day;
        int column;
        int row;
    };
    // The 1st stands in column 6, so day d is cell 6 + d - 1 counted from the top left. Day 30 is
    // cell 35: 35 / 7 = row 5, column 0. Day 2 is cell 7, the start of row 1.
    const Case cases[] = {{1, 6, 0}, {2, 0, 1}, {29, 6, 4}, {30, 0, 5}, {31, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        int x = 0;
        int y = 0;
        // The first argument is the week day of the 1st, and the position comes back in x and y.
        m_calendar->GetCell(wxDateTime::Sat, c.day, x, y);
        EXPECT_EQ(x, c.column * m_calendar->m_cellWidth + 4);
        EXPECT_EQ(y, c.row * rowPx + firstRowY);
    }
    // The sixth row ends inside the day area, above the "Today" button.
    const wxRect last = m_calendar->GetDayRect(31);
    // The sixth row starts at 5 * (charHeight + 8) + 2 * charHeight + 22 = 7 * charHeight + 62,
    // which leaves one character height down to this limit.
    EXPECT_LE(last.GetBottom(), 8 * charHeight + 62);
    EXPECT_LT(last.GetBottom(), m_calendar->m_pTodayButton->GetPosition().y);
    EXPECT_LE(m_calendar->m_pTodayButton->GetRect().GetBottom(),
              m_calendar->GetClientSize().GetHeight());
}

TEST_F(Calendars, KeysMoveTheMarkAcrossMonthsAndYears)
{
    struct Case
    {
        wxDateTime from;
        int key;
        wxDateTime to;
    };
    // Paging keeps the day where the new month has it and otherwise takes that month's last day:
    // 31 March goes to 28 February, or to the 29th in 2024. Up within the first week also lands on
    // the last day of the month before, so 5 March gives 28 February and not the 26th. Home and
    // End leave the mark alone.
    const Case cases[] = {
        {Day(2025, wxDateTime::Mar, 31), WXK_PAGEUP, Day(2025, wxDateTime::Feb, 28)},
        {Day(2024, wxDateTime::Mar, 31), WXK_PAGEUP, Day(2024, wxDateTime::Feb, 29)},
        {Day(2025, wxDateTime::Jan, 31), WXK_PAGEDOWN, Day(2025, wxDateTime::Feb, 28)},
        {Day(2025, wxDateTime::Dec, 15), WXK_PAGEDOWN, Day(2026, wxDateTime::Jan, 15)},
        {Day(2025, wxDateTime::Jan, 1), WXK_LEFT, Day(2024, wxDateTime::Dec, 31)},
        {Day(2025, wxDateTime::Jan, 31), WXK_RIGHT, Day(2025, wxDateTime::Feb, 1)},
        {Day(2025, wxDateTime::Mar, 15), WXK_UP, Day(2025, wxDateTime::Mar, 8)},
        {Day(2025, wxDateTime::Mar, 5), WXK_UP, Day(2025, wxDateTime::Feb, 28)},
        {Day(2025, wxDateTime::Mar, 24), WXK_DOWN, Day(2025, wxDateTime::Mar, 31)},
        // Within 7 of the end of March (31 days, 31 mod 7 = 3): 25 mod 7 = 4 stays at the last
        // day, 28 mod 7 = 0 goes to the first of April.
        {Day(2025, wxDateTime::Mar, 25), WXK_DOWN, Day(2025, wxDateTime::Mar, 31)},
        {Day(2025, wxDateTime::Mar, 28), WXK_DOWN, Day(2025, wxDateTime::Apr, 1)},
        {Day(2025, wxDateTime::Mar, 12), WXK_HOME, Day(2025, wxDateTime::Mar, 12)},
        {Day(2025, wxDateTime::Mar, 12), WXK_END, Day(2025, wxDateTime::Mar, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.FormatISODate() + wxString::Format(" key %d", c.key));
        Show(c.from);
        Press(c.key);
        EXPECT_EQ(m_calendar->GetCurrentDateTime(), c.to);
    }
    // Moving the mark by key never closes the calendar, not even across a month's end.
    EXPECT_TRUE(Closes().empty());
}

TEST_F(Calendars, AHeldKeyStepsOnEachRepeatAndOnceMoreOnRelease)
{
    Show(Day(2025, wxDateTime::Mar, 10));
    // Traced from the 10th: the first key-down moves nothing, the two repeats give 11 and 12, and
    // the release gives 13.
    Key(wxEVT_KEY_DOWN, WXK_RIGHT);
    EXPECT_EQ(m_calendar->m_day, 10) << "a first key-down only records the key";
    Key(wxEVT_KEY_DOWN, WXK_RIGHT);
    Key(wxEVT_KEY_DOWN, WXK_RIGHT);
    EXPECT_EQ(m_calendar->m_day, 12);
    Key(wxEVT_KEY_UP, WXK_RIGHT);
    EXPECT_EQ(m_calendar->m_day, 13);
    // A short press has no repeats, so its one step comes from the release.
    Press(WXK_RIGHT);
    EXPECT_EQ(m_calendar->m_day, 14);
}

TEST_F(Calendars, ThePointerMovesTheMarkAndAClickOnADayClosesWithOk)
{
    Show(Day(2025, wxDateTime::Mar, 10));
    Mouse(wxEVT_MOTION, CentreOf(20));
    EXPECT_EQ(m_calendar->m_day, 20);
    Mouse(wxEVT_MOTION, wxPoint(2, 2)); // beside the days
    EXPECT_EQ(m_calendar->m_day, 20);
    // A click beside the days neither closes the calendar nor counts as a choice.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(2, 2));
    EXPECT_TRUE(Closes().empty());
    // No motion to the 7th comes first, so the click itself has to move the mark before it closes.
    Mouse(wxEVT_LEFT_DOWN, CentreOf(7));
    EXPECT_EQ(m_calendar->GetCurrentDateTime(), Day(2025, wxDateTime::Mar, 7));
    EXPECT_EQ(Closes(), Codes{CNPopup::CloseOk});
    EXPECT_EQ(m_closesAtParent, 0) << "closes go to the grandparent";
}

TEST_F(Calendars, ButtonsStepTheMonthOrCloseOnTheClocksToday)
{
    // The clock stands at 15:30, while the date expected after "Today" is midnight of 4 July, so
    // the time of day must be dropped.
    const FixedClock clock(wxDateTime(4, wxDateTime::Jul, 2026, 15, 30, 0));
    Show(Day(2025, wxDateTime::Mar, 31));
    // Sends the button event straight to the button's handler, so no pointer is needed and the
    // result can be checked at once.
    auto click = [](wxWindow* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    };
    click(m_calendar->m_pPrevButton);
    EXPECT_EQ(m_calendar->GetCurrentDateTime(), Day(2025, wxDateTime::Feb, 28));
    click(m_calendar->m_pNextButton);
    click(m_calendar->m_pNextButton);
    // The step back cut the 31st to 28 February, and the original day is not remembered: two steps
    // forward give 28 March and then 28 April.
    EXPECT_EQ(m_calendar->GetCurrentDateTime(), Day(2025, wxDateTime::Apr, 28));
    // The arrows only change the month; of the three buttons, only "Today" closes.
    EXPECT_TRUE(Closes().empty());
    click(m_calendar->m_pTodayButton);
    EXPECT_EQ(m_calendar->GetCurrentDateTime(), Day(2026, wxDateTime::Jul, 4));
    EXPECT_EQ(Closes(), Codes{CNPopup::CloseOk});
    EXPECT_TRUE(m_calendar->m_pPrevButton->m_bAutoRepeat);
    EXPECT_TRUE(m_calendar->m_pNextButton->m_bAutoRepeat);
}

TEST_F(Calendars, ThePollsClosesReachTheGrandparent)
{
    struct Case
    {
        std::set<int> keys;
        int code;
    };
    // The last case holds both keys in the same poll, and cancel must win.
    const Case cases[] = {
        {{WXK_RETURN}, CNPopup::CloseOk},
        {{WXK_ESCAPE}, CNPopup::CloseCancel},
        {{WXK_ESCAPE, WXK_RETURN}, CNPopup::CloseCancel},
    };
    // Never started. It is only there because a timer event has to be built from a timer.
    wxTimer source;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each close ends the polling, as the last check of the loop shows, so the drop-down is
        // opened again for every case.
        m_calendar->ShowDropDown(m_calendar->GetParent(), /*show=*/true, /*ok=*/false);
        m_input.keys = c.keys;
        wxTimerEvent tick(source);
        // Calling the handler directly gives exactly one poll at a known moment, with no wait for
        // a real tick.
        m_calendar->OnTimer(tick);
        // The keys are released before Closes runs the event loop, so that no later tick finds
        // them still held.
        m_input.keys.clear();
        EXPECT_EQ(Closes(), Codes{c.code});
        EXPECT_FALSE(m_calendar->IsPolling());
    }
    EXPECT_EQ(m_closesAtParent, 0);
}

TEST_F(Calendars, TheMarkIsPaintedWhereItMoved)
{
    Show(Day(2025, wxDateTime::Mar, 10));
    Press(WXK_RIGHT);
    PumpEvents();
    // The capture begins at the calendar's top left corner, so a point taken from GetDayRect can
    // be used in the image as it is.
    const wxImage shot = CaptureScreen(m_calendar->GetScreenRect());
    ASSERT_TRUE(shot.IsOk());
    auto isMarked = [&shot, this](int day) {
        const wxRect rect = m_calendar->GetDayRect(day);
        // The text's background beside the leading blank.
        const wxPoint at(rect.GetLeft() + 1, rect.GetTop() + rect.GetHeight() / 2);
        return shot.GetRed(at.x, at.y) == 50 && shot.GetGreen(at.x, at.y) == 100 &&
               shot.GetBlue(at.x, at.y) == 200;
    };
    EXPECT_TRUE(isMarked(11));
    // The old day is checked too: moving the mark has to repaint the cell it left.
    EXPECT_FALSE(isMarked(10));
}

TEST_F(Calendars, CellsAndPanelHoldTheWindowLanguagesNames)
{
    for (const wxLanguage language :
         {wxLANGUAGE_ENGLISH, wxLANGUAGE_GERMAN, wxLANGUAGE_FRENCH, wxLANGUAGE_JAPANESE}) {
        SCOPED_TRACE(language);
        // Set before the calendar is created, so that its cells and panel are sized with this
        // language's names. The table lasts for one pass of the loop.
        const ScopedStringTable table(language, TableSource::Shipped);
        // English may do without a table, since its texts are the built-in ones. For any other
        // language a missing table would leave nothing to test.
        ASSERT_TRUE(language == wxLANGUAGE_ENGLISH || table.IsLoaded());
        auto* calendar = new CNCalendarCtrl(m_owner, wxID_ANY, wxPoint(0, 0));
        const int blank = UIBase::GetStringSize(" ", calendar).x;
        int widestTitle = 0;
        // The panel is sized once, so the widest title of the twelve months decides whether each
        // of them fits.
        for (int month = wxDateTime::Jan; month <= wxDateTime::Dec; ++month) {
            calendar->m_month = month;
            calendar->m_year = 2000;
            widestTitle = std::max(
                widestTitle, UIBase::GetStringSize(calendar->GetMonthYearNames(), calendar).x);
        }
        const int width = calendar->GetClientSize().GetWidth();
        // The 8 is the 4 pixels left of the first column, as in GetCell, and as much again on the
        // right.
        EXPECT_LE(7 * calendar->m_cellWidth + 8, width);
        // Each title stands clear of the arrows.
        const int titleLeft = (width - widestTitle) / 2;
        // GetRight is the last pixel inside the arrow button, so the title must start beyond it.
        // On the other side titleLeft + widestTitle is the first pixel after the title and may
        // equal the next button's left edge.
        EXPECT_GT(titleLeft, calendar->m_pPrevButton->GetRect().GetRight());
        EXPECT_LE(titleLeft + widestTitle, calendar->m_pNextButton->GetPosition().x);
        for (const wxString& weekDay : calendar->GetWeekDayNames()) {
            // Each name needs room for a blank on either side.
            EXPECT_GE(calendar->m_cellWidth, UIBase::GetStringSize(weekDay, calendar).x + 2 * blank)
                << weekDay;
        }
        // Short names, as in Japanese, must not shrink the cells below 30 pixels.
        EXPECT_GE(calendar->m_cellWidth, 30);
        calendar->Destroy();
    }
}

TEST_F(Calendars, NamesFollowTheWindowsLanguageNotTheDesktops)
{
    // The desktop is French: the toolkit's and the C library's names would be "décembre", "jeu.".
    const ScopedLocale desktop(LC_ALL, "fr_FR.UTF-8");
    // Without the French locale the names could not come out French by mistake, and the test would
    // pass without proving anything.
    ASSERT_TRUE(desktop.IsSet()) << "the set-up generates fr_FR";
    struct Case
    {
        wxLanguage language;
        const char* title; // of December 2026
        std::vector<const char*> weekDays;
    };
    // The week starts with Sunday in each list, whatever is usual in the language's own country.
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, "December 2026", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
        {wxLANGUAGE_GERMAN, "Dezember 2026", {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"}},
        {wxLANGUAGE_JAPANESE,
         "2026\u5e7412\u6708",
         {"\u65e5", "\u6708", "\u706b", "\u6c34", "\u6728", "\u91d1", "\u571f"}},
        {wxLANGUAGE_RUSSIAN,
         "\u0414\u0435\u043a\u0430\u0431\u0440\u044c 2026",
         {"\u0412\u0441", "\u041f\u043d", "\u0412\u0442", "\u0421\u0440", "\u0427\u0442",
          "\u041f\u0442", "\u0421\u0431"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const ScopedStringTable table(c.language, TableSource::Shipped);
        ASSERT_TRUE(c.language == wxLANGUAGE_ENGLISH || table.IsLoaded());
        auto* calendar = new CNCalendarCtrl(m_owner, wxID_ANY, wxPoint(0, 0));
        calendar->SetCurrentDateTime(Day(2026, wxDateTime::Dec, 24));
        EXPECT_EQ(calendar->GetMonthYearNames().utf8_string(), c.title);
        std::vector<std::string> shown;
        for (const wxString& day : calendar->GetWeekDayNames())
            shown.push_back(day.utf8_string());
        // The expected names are copied into strings, so that the texts are compared and not the
        // pointers.
        EXPECT_EQ(shown, std::vector<std::string>(c.weekDays.begin(), c.weekDays.end()));
        calendar->Destroy();
    }
}

TEST_F(Calendars, TitlePutsMonthAndYearInTheLanguagesOrderNotMonthThenYear)
{
    // The title is one text of the catalog: Japanese and Chinese put the year first, "2026年12月",
    // where the month's name followed by the year reads "12月 2026".
    struct Case
    {
        wxLanguage language;
        const char* title; // of December 2026
    };
    // German is the counter-case: the month comes first there, so a fixed year-first order would
    // fail as well.
    const Case cases[] = {
        {wxLANGUAGE_GERMAN, "Dezember 2026"},
        {wxLANGUAGE_JAPANESE, "2026\u5e7412\u6708"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, "2026\u5e7412\u6708"},
        {wxLANGUAGE_CHINESE_TRADITIONAL, "2026\u5e7412\u6708"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const ScopedStringTable table(c.language, TableSource::Shipped);
        // English is not among the cases, so here every table has to load.
        ASSERT_TRUE(table.IsLoaded());
        auto* calendar = new CNCalendarCtrl(m_owner, wxID_ANY, wxPoint(0, 0));
        calendar->SetCurrentDateTime(Day(2026, wxDateTime::Dec, 24));
        EXPECT_EQ(calendar->GetMonthYearNames().utf8_string(), c.title);
        calendar->Destroy();
    }
}
