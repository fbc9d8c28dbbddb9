#pragma once

#include <wx/datetime.h>

// The local time the date widgets call "now" (today's date of the calendar, the moment the
// schedule widget starts at, the past-time check): the system's by default, or a clock that a
// test installs, so that nothing depends on when the test runs. GUI thread only.
class LocalClock
{
public:
    virtual ~LocalClock() = default;

    // Now, to the whole second.
    virtual wxDateTime Now() const;

    // The installed clock, else the system's.
    static const LocalClock& Current();
    // Reads `clock` from now on (not owned; it must outlive its installation); null goes back to
    // the system's.
    static void Install(const LocalClock* clock);
};
