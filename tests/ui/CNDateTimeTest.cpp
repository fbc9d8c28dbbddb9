// The date and time widget: seconds since 1970 and the moments no 32-bit count holds, the past
// check against the clock, the calendar dropped down in its dialog (a pick is one change, a
// cancel none), the changes passed on under the widget's id except its own writes, the
// date-only form, the spin button and Tab into the widget.
#include "EventPump.h"
#include "GuiTest.h"
#include "ModalTesting.h"

#include "CNCalendarCtrl.h"
#include "CNDateTime.h"
#include "CNTextArrow.h"
#include "CNTime.h"
#include "CNTimeCtrl.h"
#include "CNTimeTextCtrl.h"
#include "DateTimeTesting.h"
#include "StringTables.h"
#include "myStaticText.h"

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

namespace {

// The parts are read in the local zone of the process, so the same call counts different seconds
// under another zone; the tick test sets its zone first for that reason. The casts are there
// because wxDateTime takes the day and the time parts in its own narrower type.
wxDateTime At(int year, wxDateTime::Month month, int day, int hour = 0, int minute = 0,
              int second = 0)
{
    using Part = wxDateTime::wxDateTime_t;
    return wxDateTime(static_cast<Part>(day), month, year, static_cast<Part>(hour),
                      static_cast<Part>(minute), static_cast<Part>(second));
}

class DateTimeWidgets : public GuiTest
{
protected:
    // Text events are command events and climb from child to parent, so the handler on the panel
    // sees what the widget lets through. The id it records tells whether the widget itself or one
    // of its inner fields was the sender.
    void SetUp() override
    {
        GuiTest::SetUp();
        PolledInput::Install(&m_input);
        m_parent = new wxPanel(&Frame());
        m_parent->SetSize(Frame().GetClientSize());
        m_parent->Bind(wxEVT_TEXT,
                       [this](wxCommandEvent& event) { m_changes.push_back(event.GetId()); });
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it is withdrawn before the
        // fixture goes; a poll after that would read a destroyed object.
        PolledInput::Install(nullptr);
        GuiTest::TearDown();
    }

    // Pending events run before the record is cleared, so text events from building the widget are
    // not counted as changes by the test that follows. The panel owns the widget.
    CNDateTime* Make(bool dateOnly = false)
    {
        auto* widget =
            new CNDateTime(m_parent, wxID_ANY, /*twelveHour=*/true, dateOnly, wxPoint(20, 20));
        PumpEvents();
        m_changes.clear();
        return widget;
    }
    // Calls the calendar's timer handler directly, so a test decides when a poll happens and waits
    // for no real time. The local timer is needed only because a wxTimerEvent is built from one.
    static void Tick(CNCalendarCtrl* calendar)
    {
        wxTimer source;
        wxTimerEvent tick(source);
        calendar->OnTimer(tick);
    }

    ScriptedInput m_input;
    wxPanel* m_parent = nullptr;
    std::vector<int> m_changes; // ids of the text events the parent received
};

} // namespace

TEST_F(DateTimeWidgets, TicksCountSecondsAndRefuseMomentsNoCountHolds)
{
    const TimeZone zone("CET-1"); // one hour east of UTC, no summer time
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    CNDateTime* widget = Make();
    struct Case
    {
        wxDateTime local;
        long ticks;
    };
    // The zone is an hour ahead, so 13:30:05 is 12:30:05 UTC: 20802 days of 86400 seconds plus
    // 45005 seconds give 1797337805. The rows at 04:14:07 and 04:14:08 stand on both sides of the
    // last second a signed 32-bit count holds; the later one must answer -1 and not wrap. The
    // first row shows that the limit at zero is also taken in UTC.
    const Case cases[] = {
        {At(1970, wxDateTime::Jan, 1), -1}, // 1969-12-31 23:00 UTC
        {At(1970, wxDateTime::Jan, 1, 1), 0},
        {At(2026, wxDateTime::Dec, 15, 13, 30, 5), 1797337805},
        {At(2038, wxDateTime::Jan, 19, 4, 14, 7), 2147483647},
        {At(2038, wxDateTime::Jan, 19, 4, 14, 8), -1},
        {At(2040, wxDateTime::Jun, 1, 12), -1},
        {At(1969, wxDateTime::Jul, 20, 21, 17), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local.FormatISOCombined());
        widget->SetValue(c.local);
        EXPECT_EQ(widget->GetTicks(), c.ticks);
    }
    widget->m_pTime->m_pTimeCtrl->m_pMinute->ChangeValue("");
    EXPECT_EQ(widget->GetTicks(), -1) << "a time field without a value";
}

TEST_F(DateTimeWidgets, APassedTimeLiesBeforeTheClocksSecond)
{
    const wxDateTime second = At(2026, wxDateTime::Dec, 15, 9, 0, 0);
    FixedClock clock(second);
    clock.now.SetMillisecond(500); // "now" is taken to the whole second
    // With the half second kept, 9:00:00.000 would lie before 9:00:00.500 and count as passed. Cut
    // to whole seconds the two are equal, and equal is not passed.
    EXPECT_FALSE(CNDateTime::IsTimePassed(second));
    EXPECT_TRUE(CNDateTime::IsTimePassed(second - wxTimeSpan::Second()));
    EXPECT_FALSE(CNDateTime::IsTimePassed(second + wxTimeSpan::Second()));
}

TEST_F(DateTimeWidgets, APickIsOneChangeAndACancelNone)
{
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    CNDateTime* widget = Make();
    widget->SetValue(At(2026, wxDateTime::Dec, 15, 10, 30));
    EXPECT_TRUE(m_changes.empty()) << "SetValue writes the parts without passing changes on";
    CNCalendarCtrl* calendar = widget->m_pCalendar;
    // A date unlike the widget's, so the check in the drop-down below can hold only if opening the
    // dialog writes the widget's date into the calendar.
    calendar->SetCurrentDateTime(At(2026, wxDateTime::Jan, 2));

    // The lambda runs while the dialog is up, and the call returns once it has closed; the checks
    // behind it rely on both.
    WhileDroppedDown(widget, [&] {
        EXPECT_TRUE(widget->IsDialogOn());
        EXPECT_EQ(calendar->GetCurrentDateTime(), At(2026, wxDateTime::Dec, 15))
            << "the calendar opens at the widget's date";
        EXPECT_TRUE(calendar->IsPolling());
        // Below the date text, at its left edge.
        const wxRect text = widget->m_pDateText->GetScreenRect();
        // GetBottom is the last pixel row inside the rectangle, so the dialog starts one row
        // further down. Both sides are screen coordinates, since the dialog and the text have
        // different parents.
        EXPECT_EQ(widget->m_pDialog->GetScreenPosition().y, text.GetBottom() + 1);
        EXPECT_EQ(widget->m_pDialog->GetScreenPosition().x, text.GetLeft());
        // The press is aimed at the middle of the cell for the 24th and handed straight to the
        // calendar's handler, so the real mouse pointer plays no part.
        const wxRect day = calendar->GetDayRect(24);
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(day.GetPosition() + day.GetSize() / 2);
        calendar->GetEventHandler()->ProcessEvent(press);
    });
    EXPECT_FALSE(widget->IsDialogOn());
    // Comparing the whole list checks the count and the sender together: a second event, or one
    // under the date text's own id, fails here.
    EXPECT_EQ(m_changes, std::vector<int>{widget->GetId()});
    EXPECT_EQ(widget->m_pDateText->GetValue(),
              UIBase::GetStandardDate(At(2026, wxDateTime::Dec, 24)));
    // The pick replaces only the date; the 10:30 set before the dialog opened must still be in the
    // count.
    EXPECT_EQ(widget->GetTicks(), At(2026, wxDateTime::Dec, 24, 10, 30).GetTicks());

    m_changes.clear();
    WhileDroppedDown(widget, [&] {
        // The arrow arrives as a key-up event at the calendar's key text and moves the day from 24
        // to 25 with the dialog still open. Escape takes the other way in: it is read from the
        // scripted input on a timer tick.
        wxKeyEvent right(wxEVT_KEY_UP);
        right.m_keyCode = WXK_RIGHT;
        calendar->m_pKeyText->GetEventHandler()->ProcessEvent(right);
        EXPECT_EQ(calendar->m_day, 25);
        m_input.keys = {WXK_ESCAPE};
        Tick(calendar);
        // Left in place, Escape would look held down to each later poll.
        m_input.keys.clear();
    });
    EXPECT_TRUE(m_changes.empty());
    EXPECT_EQ(calendar->GetCurrentDateTime(), At(2026, wxDateTime::Dec, 24))
        << "a cancel gives the calendar the widget's date back";
    EXPECT_EQ(widget->m_pDateText->GetValue(),
              UIBase::GetStandardDate(At(2026, wxDateTime::Dec, 24)));
}

// The date field shows its whole text in the window's language, the week day included.
TEST_F(DateTimeWidgets, TheDateFieldHoldsTheWholeDateInEachLanguage)
{
    for (const wxLanguage language : {wxLANGUAGE_ENGLISH, wxLANGUAGE_GERMAN, wxLANGUAGE_FRENCH,
                                      wxLANGUAGE_JAPANESE, wxLANGUAGE_RUSSIAN}) {
        SCOPED_TRACE(language);
        ScopedStringTable table(language, TableSource::Shipped);
        CNDateTime* widget = Make();
        // Seven days in a row bring up every week day once, so the longest name of each language
        // is among them.
        for (int day = 23; day <= 29; ++day) {
            widget->SetValue(At(2026, wxDateTime::Dec, day));
            const wxTextCtrl& field = *widget->m_pDateText->GetTextCtrl();
            const wxString text = field.GetValue();
            // The text extent alone leaves out the field's borders and margins;
            // GetSizeFromTextSize adds them, so the two widths compared are both those of a whole
            // control.
            EXPECT_LE(field.GetSizeFromTextSize(field.GetTextExtent(text).x).x, field.GetSize().x)
                << "\"" << text << "\"";
        }
        widget->Destroy();
    }
}

TEST_F(DateTimeWidgets, TypedChangesPassOnUnderTheWidgetsId)
{
    CNDateTime* widget = Make();
    widget->SetNow(true);
    EXPECT_TRUE(m_changes.empty());
    // SetValue sends a text event as typing does, where ChangeValue would send none.
    widget->m_pTime->m_pTimeCtrl->m_pMinute->SetValue("07");
    EXPECT_EQ(m_changes, std::vector<int>{widget->GetId()});
}

TEST_F(DateTimeWidgets, TheNowAndTheEnabledStateFollowTheCheck)
{
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    // With the clock held still, the count can be compared exactly, however long the test takes.
    const FixedClock clock(At(2026, wxDateTime::Mar, 3, 17, 45, 9));
    CNDateTime* widget = Make();
    // Without the check the time fields are disabled and the widget refuses the focus, yet it
    // still holds the current moment and counts it.
    widget->SetNow(false);
    EXPECT_FALSE(widget->CheckSchedulePrint());
    EXPECT_FALSE(widget->m_pTime->m_pTimeCtrl->IsEnabled());
    EXPECT_FALSE(widget->AcceptsFocus());
    EXPECT_EQ(widget->GetTicks(), clock.now.GetTicks());
    // The same name reads the check without an argument and sets it with one. Setting it must undo
    // both effects, on the fields and on the focus.
    widget->CheckSchedulePrint(true);
    EXPECT_TRUE(widget->CheckSchedulePrint());
    EXPECT_TRUE(widget->m_pTime->m_pTimeCtrl->IsEnabled());
    EXPECT_TRUE(widget->AcceptsFocus());
}

TEST_F(DateTimeWidgets, TheTimeEntryAndItsSpinButtonShowWholeInsideTheWidget)
{
    CNDateTime* widget = Make();
    ASSERT_NE(widget->m_pTime, nullptr);
    // A child's rectangle is relative to its parent's client area and its bottom is the last row
    // inside, so strictly less than the height means that nothing is cut off.
    EXPECT_LT(widget->m_pTime->GetRect().GetBottom(), widget->GetClientSize().GetHeight())
        << "no spacer takes height off under the fields";
    EXPECT_LT(widget->m_pTime->m_pSpinButton->GetRect().GetBottom(),
              widget->m_pTime->GetClientSize().GetHeight());
}

TEST_F(DateTimeWidgets, TheDateOnlyFormCountsFromMidnight)
{
    CNDateTime* dateOnly = Make(/*dateOnly=*/true);
    CNDateTime* full = Make();
    EXPECT_EQ(dateOnly->m_pTime, nullptr);
    wxWindowList labels;
    for (wxWindow* child : dateOnly->GetChildren()) {
        // The cast also finds classes derived from wxStaticText, so a label of a special kind
        // would be counted too.
        if (dynamic_cast<wxStaticText*>(child) != nullptr)
            labels.push_back(child);
    }
    EXPECT_TRUE(labels.empty());
    EXPECT_LT(dateOnly->GetSize().GetHeight(), full->GetSize().GetHeight());
    dateOnly->SetValue(At(2026, wxDateTime::May, 8, 16, 20, 1));
    EXPECT_EQ(dateOnly->GetTicks(), At(2026, wxDateTime::May, 8).GetTicks());
}

TEST_F(DateTimeWidgets, TheSpinButtonStepsTheFocusedFieldByItsPosition)
{
    CNDateTime* widget = Make();
    CNTimeTextCtrl* minute = widget->m_pTime->m_pTimeCtrl->m_pMinute;
    minute->ChangeValue("58");
    // The spin button acts on the field the time control remembers as focused, so setting that
    // pointer is enough and no real focus is needed.
    widget->m_pTime->m_pTimeCtrl->m_pFocus = minute;
    mySpinButton* spin = widget->m_pTime->m_pSpinButton;
    auto click = [spin](int position) {
        wxSpinEvent event(wxEVT_SCROLL_THUMBTRACK, spin->GetId());
        event.SetPosition(position);
        event.SetEventObject(spin);
        spin->GetEventHandler()->ProcessEvent(event);
    };
    // The rows run on one widget, each starting from the result before it: from 58, position 4
    // steps up to 59 and then round to 00, position 2 steps back down to 59, and position 3
    // changes nothing.
    const struct
    {
        int position;
        const char* minute;
    } steps[] = {{4, "59"}, {4, "00"}, {2, "59"}, {3, "59"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.position);
        click(step.position);
        EXPECT_EQ(minute->GetValue(), step.minute);
    }
}

TEST_F(DateTimeWidgets, TabIntoTheWidgetStartsAtTheEndItCameFrom)
{
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    CNDateTime* widget = Make();
    widget->SetNow(true); // every field holds a valid value when the focus leaves it
    // The event object tells the widget where the focus comes from: its parent when it is entered
    // from outside, or the widget itself. Pending events run before the focus is asked for, as it
    // may settle only with them.
    auto navigate = [widget](bool forward, wxWindow* from) {
        wxNavigationKeyEvent event;
        event.SetDirection(forward);
        event.SetEventObject(from);
        widget->GetEventHandler()->ProcessEvent(event);
        PumpEvents();
    };
    CNTimeCtrl* fields = widget->m_pTime->m_pTimeCtrl;
    // Without this stop, a missing field would be null and compare equal to a null focus below.
    ASSERT_NE(fields->m_pAmPm, nullptr);
    navigate(/*forward=*/false, m_parent);
    EXPECT_EQ(wxWindow::FindFocus(), fields->m_pAmPm);
    navigate(/*forward=*/true, widget);
    EXPECT_EQ(wxWindow::FindFocus(), fields->m_pHour);
}
