/*
 * Waits by polling the thread counter; a timeout returns just like success, so only GetThreadCount
 * tells them apart.
 */
#include "CMgrAPThreads.h"

#include "ApSleep.h"

namespace quarn_ap_internal_framework {

namespace {

constexpr uint32_t NapMs = 50;
constexpr int MaxNaps = 60;

} // namespace

void CMgrAPThreads::WaitForThreadsToExit() const
{
    for (int nap = 0; nap < MaxNaps; ++nap) {
        ap_sleep(NapMs);
        if (m_nThreads == 0)
            return;
    }
}

} // namespace quarn_ap_internal_framework
