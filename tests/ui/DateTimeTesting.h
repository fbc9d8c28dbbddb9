#pragma once

// What the tests of the drop-downs and the date and time widgets script: the polled keys and
// button, the clock, the C library's time texts and the time zone.
#include "CNDateTime.h"
#include "CNTextArrow.h"
#include "EventPump.h"
#include "LocalClock.h"
#include "PolledInput.h"
#include "ScopedLocale.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/mousestate.h>
#include <wx/timer.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>

// Keys and the left button as the test holds them, the pointer where the test puts it.
class ScriptedInput : public PolledInput
{
public:
    bool IsKeyDown(wxKeyCode key) const override { return keys.count(key) > 0; }
    wxMouseState GetMouseState() const override
    {
        wxMouseState state;
        state.SetLeftDown(leftDown);
        state.SetPosition(pointer);
        return state;
    }

    std::set<int> keys;
    bool leftDown = false;
    wxPoint pointer;
};

// "Now" is the moment the test sets, for the life of the object.
class FixedClock : public LocalClock
{
public:
    explicit FixedClock(const wxDateTime& now) : now(now) { LocalClock::Install(this); }
    ~FixedClock() override { LocalClock::Install(nullptr); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    wxDateTime Now() const override { return now; }

    wxDateTime now;
};

// The process's time zone (a TZ value such as "CET-1") for the life of the object.
class TimeZone
{
public:
    explicit TimeZone(const char* tz)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TimeZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> m_old;
};

// Drops the widget's calendar down and runs `inside` in its dialog's event loop; `inside` closes
// it. A calendar still open after 10 s fails the test.
inline void WhileDroppedDown(CNDateTime* widget, std::function<void()> inside)
{
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [widget](wxTimerEvent&) {
        if (!widget->m_pDialog->IsModal())
            return;
        ADD_FAILURE() << "the calendar was still open";
        widget->m_pDialog->EndModal(wxID_ABORT);
    });
    watchdog.StartOnce(10000);
    widget->CallAfter([inside] {
        PumpEvents();
        inside();
    });
    widget->m_pDateText->ShowDropDown(true);
}
