/*
 * Runs the application's event handling in rounds about 10 ms apart until a deadline or a
 * condition ends them.
 */
#include "EventPump.h"

#include <wx/app.h>
#include <wx/utils.h>

namespace {

void PumpOnce()
{
    if (wxTheApp == nullptr)
        return;
    wxTheApp->ProcessPendingEvents();
    // A call nested in a running yield returns quietly here instead of asserting.
    wxTheApp->Yield(/*onlyIfNeeded=*/true);
    wxTheApp->ProcessIdle(); // idle handlers and delayed deletions
}

} // namespace

void PumpEvents(std::chrono::milliseconds settle)
{
    const auto end = std::chrono::steady_clock::now() + settle;
    do {
        PumpOnce();
        wxMilliSleep(10);
    } while (std::chrono::steady_clock::now() < end);
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        PumpOnce();
        if (done())
            return true;
        // Checked after the condition, so even a zero timeout gets one round and one test.
        if (std::chrono::steady_clock::now() >= end)
            return false;
        wxMilliSleep(10);
    }
}
