/*
 * Now() is virtual and callers go through Current(), so an installed clock takes effect at the
 * next call.
 */
#include "LocalClock.h"

namespace {

const LocalClock* g_installed = nullptr;

} // namespace

wxDateTime LocalClock::Now() const
{
    return wxDateTime::Now();
}

const LocalClock& LocalClock::Current()
{
    static const LocalClock system;
    return g_installed != nullptr ? *g_installed : system;
}

void LocalClock::Install(const LocalClock* clock)
{
    g_installed = clock;
}
