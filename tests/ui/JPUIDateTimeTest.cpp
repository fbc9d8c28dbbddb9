// The schedule control on tests/fixtures/ui/schedule-print.ppd: empty and unknown values unchecked
// at the present moment, a count of seconds checked and read back, the check box and the
// widget's changes reaching the model through the container, moments no count holds never
// written, the clock by language, the past-time question per job, the display texts, and the
// control with its calendar open under two locales (screenshots).
#include "DateTimeTesting.h"
#include "ModalTesting.h"
#include "OptionContainers.h"
#include "Screenshot.h"
#include "StringTables.h"

#include "CNCalendarCtrl.h"
#include "CNDateTime.h"
#include "CNTime.h"
#include "CNTimeCtrl.h"
#include "CNTimeTextCtrl.h"
#include "JPJob.h"
#include "JPUIConfig.h"
#include "JPUIDateTime.h"
#include "JobManager.h"
#include "QnUnknownSetting.h"

#include <wx/checkbox.h>

#include <string>
#include <vector>

namespace {

// The one option used throughout: the control edits it, and the tests write and read the model
// under it.
const wchar_t* const PrintTimeKey = L"*QuarnPrintTime";
constexpr int ScheduleStyle = 771;

// Takes the date year first and reorders it for wxDateTime, whose constructor wants the day first.
// The result is in local time with zero seconds; the casts narrow to wxDateTime's unsigned type,
// so arguments must not be negative.
wxDateTime At(int year, wxDateTime::Month month, int day, int hour = 0, int minute = 0)
{
    using Part = wxDateTime::wxDateTime_t;
    return wxDateTime(static_cast<Part>(day), month, year, static_cast<Part>(hour),
                      static_cast<Part>(minute));
}

// Gives the form in which the option stores a moment: seconds since the start of 1970 (UTC), as
// decimal digits. Since At works in local time, the digits depend on the time zone, so tests
// compare against CountOf and not against literal numbers.
CStdStr<wchar_t> CountOf(const wxDateTime& moment)
{
    return std::to_wstring(static_cast<long long>(moment.GetTicks()));
}

// Builds the schedule control in a recording container, with scripted pointer input installed for
// the length of a test. Tests change the model or the widgets and then compare the two sides.
class ScheduleControl : public OptionContainerTest
{
protected:
    void SetUp() override
    {
        OptionContainerTest::SetUp();
        PolledInput::Install(&m_input);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. The installed pointer refers to a member of this fixture,
        // so it has to be withdrawn before the fixture is destroyed.
        PolledInput::Install(nullptr);
        OptionContainerTest::TearDown();
    }

    // Opens the fixture with the given number of jobs and returns a control that has been laid out
    // and loaded from the model. The container is its parent window and destroys it, so callers
    // must not delete it.
    JPUIDateTime* Build(int jobs = 1)
    {
        const long session = Open(jobs, 1, "schedule-print.ppd");
        RecordingContainer* container = AddContainer(session);
        container->SetSize(Frame().GetClientSize());
        auto* control = new JPUIDateTime(session, container, PrintTimeKey, ScheduleStyle);
        container->AddUIBase(control, /*inDialog=*/false);
        container->GetSizer()->Add(control, wxSizerFlags().Border(wxALL, 4));
        container->Layout();
        // Loads the value the model holds now. A test that writes the model afterwards calls this
        // again before it looks at the widgets.
        control->SetUIFromControl();
        PumpEvents();
        return control;
    }
    // The cast relies on the control's UI handle being its check box; the date and time widget is
    // reached through GetDateTimeHandle instead.
    static wxCheckBox* Box(JPUIDateTime* control)
    {
        return static_cast<wxCheckBox*>(control->GetUIHandle());
    }
    static wxString Setting(JPUIDateTime* control)
    {
        wxString value;
        EXPECT_TRUE(control->GetUISetting(value));
        return value;
    }
    // The box clicked by the user: its new state, then its event.
    static void Click(JPUIDateTime* control, bool checked)
    {
        wxCheckBox* box = Box(control);
        // SetValue sends no event of its own, so the click is completed by hand below. The state
        // goes first so that a handler reading the box sees the new value.
        box->SetValue(checked);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        // A handler that asks the event rather than the box reads this number: 1 for checked, 0
        // for unchecked.
        event.SetInt(checked ? 1 : 0);
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    // Writes one job's own setting; job counts from 0 and must be below the number passed to
    // Build. The title matters because the past-time question shows it in its caption, as in
    // "Warning: Second".
    void SetJob(int32_t job, const wchar_t* title, const CStdStr<wchar_t>& value)
    {
        Session().GetJobManager().GetJob(job)->m_strTitle = title;
        Model().SetJobControlSetting(job, KeyValue(PrintTimeKey, value));
    }

    // Scheduled for Christmas Eve, 18:05.
    JPUIDateTime* BuildScheduled()
    {
        JPUIDateTime* control = Build();
        Model().SetControlSetting(PrintTimeKey, CountOf(At(2026, wxDateTime::Dec, 24, 18, 5)));
        // Build has already loaded the control once, so the count written since then needs a
        // second load.
        control->SetUIFromControl();
        PumpEvents();
        return control;
    }
    // A screenshot of the control and its calendar while the calendar is open.
    static void SaveWithCalendarOpen(JPUIDateTime* control, const std::string& name)
    {
        CNDateTime* widget = control->GetDateTimeHandle();
        // The lambda runs while the calendar is open, so the picture has to be taken inside it.
        WhileDroppedDown(widget, [&] {
            // Gives the opened calendar time to be drawn before the screen is read.
            PumpEvents(std::chrono::milliseconds(200));
            // The calendar opens in a window of its own, so the control's rectangle alone would
            // cut it off. The union covers both, and Inflate adds six pixels on each side.
            wxRect area = control->GetScreenRect().Union(widget->m_pDialog->GetScreenRect());
            area.Inflate(6);
            EXPECT_TRUE(SaveScreenshot(area, name));
            // Comes after the screenshot, which needs the calendar still on the screen.
            widget->m_pCalendar->ShowDropDown(widget->m_pDialog, /*show=*/false, /*ok=*/false);
        });
    }

    // Lives in the fixture because PolledInput keeps a pointer to it from SetUp to TearDown.
    ScriptedInput m_input;
};

} // namespace

TEST_F(ScheduleControl, EmptyAndUnknownValuesShowThePresentMomentUnchecked)
{
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    // Stands before Build so that the control already sees 9:41 as the present moment when it is
    // created.
    const FixedClock clock(At(2026, wxDateTime::Dec, 15, 9, 41));
    JPUIDateTime* control = Build();
    for (const CStdStr<wchar_t>& value : {CStdStr<wchar_t>(), GetUnknownSetting()}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(value)));
        control->SetUISetting(value);
        CNDateTime* widget = control->GetDateTimeHandle();
        EXPECT_FALSE(Box(control)->GetValue());
        EXPECT_FALSE(control->CheckSchedulePrint());
        EXPECT_FALSE(widget->m_pTime->m_pTimeCtrl->IsEnabled());
        // The widget shows the clock's moment although the box is unchecked; the time entry is
        // merely disabled.
        EXPECT_EQ(widget->GetTicks(), clock.now.GetTicks());
        // The unknown value is not handed back either: an unchecked box reads as an empty setting
        // in both rounds.
        EXPECT_EQ(Setting(control), "");
    }
    EXPECT_EQ(control->GetUIType(), 15);
    // The widget's window id is derived from the control's, one above it.
    EXPECT_EQ(control->GetDateTimeHandle()->GetId(), control->GetUIId() + 1);
}

TEST_F(ScheduleControl, ACountChecksTheBoxAndTheUsersChangesReachTheModel)
{
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    JPUIDateTime* control = Build();
    const CStdStr<wchar_t> count = CountOf(At(2026, wxDateTime::Dec, 24, 18, 5));
    Model().SetControlSetting(PrintTimeKey, count);
    control->SetUIFromControl();
    EXPECT_TRUE(Box(control)->GetValue());
    EXPECT_TRUE(control->CheckSchedulePrint());
    EXPECT_EQ(Setting(control), wxString(count));
    EXPECT_EQ(control->GetDateTimeHandle()->m_pDateText->GetValue(),
              UIBase::GetStandardDate(At(2026, wxDateTime::Dec, 24)));

    // Unchecking empties the option but leaves the widget's moment alone, which is why checking
    // again below restores the same count.
    Click(control, false);
    EXPECT_FALSE(control->CheckSchedulePrint());
    EXPECT_EQ(Current(PrintTimeKey), L"");
    Click(control, true);
    EXPECT_EQ(Current(PrintTimeKey), count) << "the moment the widget still shows";

    // A minute typed into the time entry.
    control->GetDateTimeHandle()->m_pTime->m_pTimeCtrl->m_pMinute->SetValue("06");
    // One minute later, so the stored count has grown by 60.
    EXPECT_EQ(Current(PrintTimeKey), CountOf(At(2026, wxDateTime::Dec, 24, 18, 6)));
}

TEST_F(ScheduleControl, AMomentNoCountHoldsIsNeverWritten)
{
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    JPUIDateTime* control = Build();
    const CStdStr<wchar_t> count = CountOf(At(2026, wxDateTime::Dec, 24, 18, 5));
    Model().SetControlSetting(PrintTimeKey, count);
    control->SetUIFromControl();
    CNDateTime* widget = control->GetDateTimeHandle();
    // The first moment lies beyond January 2038, where a signed 32-bit count of seconds ends; the
    // second lies before 1970, where the count would be negative.
    for (const wxDateTime& moment :
         {At(2040, wxDateTime::Jun, 1, 12), At(1969, wxDateTime::Dec, 1)}) {
        SCOPED_TRACE(moment.FormatISOCombined());
        widget->SetValue(moment);
        // The refusal is checked on this path: afterwards the model still holds the old count and
        // the widget has gone back to it.
        widget->NotifyChange(); // as a pick in the calendar passes it on
        EXPECT_EQ(Current(PrintTimeKey), count);
        EXPECT_EQ(widget->GetTicks(), At(2026, wxDateTime::Dec, 24, 18, 5).GetTicks())
            << "the model's moment shows again";
    }
    // A field emptied while the user types writes nothing and stays as typed.
    CNTimeTextCtrl* minute = widget->m_pTime->m_pTimeCtrl->m_pMinute;
    // An incomplete entry is treated differently from an impossible moment: the widget is not
    // reset, or the user could not clear a field to type a new number.
    minute->SetValue("");
    EXPECT_EQ(Current(PrintTimeKey), count);
    EXPECT_EQ(minute->GetValue(), "");
}

TEST_F(ScheduleControl, EveryLanguageButGermanHasATwelveHourClock)
{
    struct Case
    {
        wxLanguage language;
        bool twelveHour;
    };
    const Case cases[] = {
        {wxLANGUAGE_GERMAN, false},
        {wxLANGUAGE_ENGLISH, true},
        {wxLANGUAGE_JAPANESE, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JPUIDateTime::UsesTwelveHourClock(c.language), c.twelveHour) << c.language;
    // The module's language of these tests is English.
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    JPUIDateTime* control = Build();
    // The AM/PM field exists just with the twelve-hour clock; the German test below finds a null
    // pointer here.
    EXPECT_NE(control->GetDateTimeHandle()->m_pTime->m_pTimeCtrl->m_pAmPm, nullptr);
}

TEST_F(ScheduleControl, AMomentInThePastIsQuestionedOncePerJob)
{
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    // Noon on the clock puts one count a minute before it and one a minute after it, so the
    // comparison is tested close to the present.
    const FixedClock clock(At(2026, wxDateTime::Dec, 15, 12, 0));
    const CStdStr<wchar_t> past = CountOf(At(2026, wxDateTime::Dec, 15, 11, 59));
    const CStdStr<wchar_t> future = CountOf(At(2026, wxDateTime::Dec, 15, 12, 1));
    JPUIDateTime* control = Build(4);
    // Four jobs for four cases: future, past, empty and unknown. Just the second gives cause for a
    // question, so one message is expected.
    SetJob(0, L"First", future);
    SetJob(1, L"Second", past);
    SetJob(2, L"Third", L"");
    SetJob(3, L"Fourth", GetUnknownSetting());

    wxControl dummy;
    // Starts at a dummy control, so the null found afterwards shows that ValidateSetting cleared
    // the pointer.
    wxControl* failing = &dummy;
    bool valid = false;
    ShownMessage shown;
    wxTEST_DIALOG(valid = control->ValidateSetting(&failing), ExpectMessage(shown, wxID_YES));
    EXPECT_TRUE(valid);
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.caption, "Warning: Second");
    EXPECT_EQ(shown.message, "The Schedule Printing date/time '" +
                                 UIBase::ConvertDateTimeToLocalFormat(wxString(past)) +
                                 "' occurs in the past. Continue?");
    EXPECT_TRUE(shown.style & wxYES_NO);
    EXPECT_EQ(shown.parent, wxGetTopLevelParent(control)) << "modal over the window";
    EXPECT_EQ(failing, nullptr);

    // A fourth job in the past gets its own question after Yes; No stops at once.
    SetJob(3, L"Fourth", past);
    ShownMessage second;
    ShownMessage fourth;
    // The second and fourth jobs are now both past and are asked about in job order. Yes moves on
    // to the next question, while No makes the whole validation fail.
    wxTEST_DIALOG(valid = control->ValidateSetting(&failing), ExpectMessage(second, wxID_YES),
                  ExpectMessage(fourth, wxID_NO));
    EXPECT_FALSE(valid);
    EXPECT_EQ(fourth.caption, "Warning: Fourth");
    // Even a refusal names no failing control.
    EXPECT_EQ(failing, nullptr);
}

TEST_F(ScheduleControl, TheSimpleUIChecksOnlyTheTimeFields)
{
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    const FixedClock clock(At(2026, wxDateTime::Dec, 15, 12, 0));
    JPUIDateTime* control = Build(2);
    // A count from 2020 would raise the past-time question in the full UI, so the silence below is
    // due to the simple UI.
    SetJob(1, L"Second", CountOf(At(2020, wxDateTime::Jan, 1)));
    Config().m_bSimpleUI = true;
    {
        // Its block ends the hook before wxTEST_DIALOG installs a hook of its own further down.
        GTestModalHook noDialogs; // any dialog fails the test
        EXPECT_TRUE(control->ValidateSetting(nullptr));
    }
    // ChangeValue sends no event, so the bad hour waits in the field until ValidateSetting finds
    // it. A twelve-hour clock has no hour 0.
    control->GetDateTimeHandle()->m_pTime->m_pTimeCtrl->m_pHour->ChangeValue("0");
    ShownMessage shown;
    // Starts true, so the false below must come from the call.
    bool valid = true;
    wxTEST_DIALOG(valid = control->ValidateSetting(nullptr), ExpectMessage(shown));
    EXPECT_FALSE(valid);
    EXPECT_EQ(shown.caption, "Error: Time:Hour");
}

TEST_F(ScheduleControl, ConvertsBetweenCountsAndDisplayTexts)
{
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    JPUIDateTime* control = Build();
    const wxDateTime moment = At(2026, wxDateTime::Dec, 24, 18, 5);
    CStdStr<wchar_t> text;
    EXPECT_TRUE(control->OptionKeyToDisplayString(CountOf(moment), text));
    EXPECT_EQ(wxString(text), UIBase::ConvertDateTimeToLocalFormat(wxString(CountOf(moment))));
    // The unknown value counts as converted: the result is true and the text is empty, replacing
    // the text left by the call before.
    EXPECT_TRUE(control->OptionKeyToDisplayString(GetUnknownSetting(), text));
    EXPECT_EQ(text, L"");

    struct Case
    {
        const char* text;
        bool parsed;
        CStdStr<wchar_t> value;
    };
    const Case cases[] = {
        {"2026-12-24 18:05:00", true, CountOf(moment)},
        {"not a date", false, L"kept"},
        {"2040-06-01 12:00:00", false, L"kept"}, // no count holds it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled beforehand so that a failed conversion can be seen to leave the output untouched.
        CStdStr<wchar_t> value = L"kept";
        EXPECT_EQ(control->DisplayStringToOptionKey(wxString(c.text).ToStdWstring(), value),
                  c.parsed);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(ScheduleControl, ShowsItsCalendarOpenInEnglish)
{
    const FixedClock clock(At(2026, wxDateTime::Dec, 15, 9, 41));
    const ScopedLocale locale(LC_TIME, "en_US.UTF-8");
    // Without this locale on the machine the picture would show another language, so the test ends
    // before saving one.
    ASSERT_TRUE(locale.IsSet());
    JPUIDateTime* control = BuildScheduled();
    EXPECT_NE(control->GetDateTimeHandle()->m_pTime->m_pTimeCtrl->m_pAmPm, nullptr);
    SaveWithCalendarOpen(control, "schedule-calendar-en_US");
}

TEST_F(ScheduleControl, ShowsItsCalendarOpenInGerman)
{
    const FixedClock clock(At(2026, wxDateTime::Dec, 15, 9, 41));
    const ScopedLocale locale(LC_TIME, "de_DE.UTF-8");
    ASSERT_TRUE(locale.IsSet());
    // The locale governs the C library's date and time formats, the string table the module's own
    // language. Both are set before the control is built, and here they lead to a clock without
    // AM/PM.
    const ScopedStringTable german(wxLANGUAGE_GERMAN);
    JPUIDateTime* control = BuildScheduled();
    EXPECT_EQ(control->GetDateTimeHandle()->m_pTime->m_pTimeCtrl->m_pAmPm, nullptr)
        << "no AM/PM texts in German";
    SaveWithCalendarOpen(control, "schedule-calendar-de_DE");
}
