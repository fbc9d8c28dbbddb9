/*
 * Blocks the calling thread until a steady-clock deadline, yielding first.
 */
#include "processing/ApSleep.h"

#include <chrono>
#include <thread>

namespace quarn_ap_internal_framework {

namespace {

void SleepFor(std::chrono::milliseconds duration)
{
    // Fixed before the yield, so time spent there counts.
    const auto deadline = std::chrono::steady_clock::now() + duration;
    std::this_thread::yield();
    std::this_thread::sleep_until(deadline);
}

} // namespace

void ap_sleep(uint32_t milliseconds)
{
    SleepFor(std::chrono::milliseconds(milliseconds));
}

void ap_nap(int32_t milliseconds)
{
    // A negative value only yields, its deadline being already past.
    SleepFor(std::chrono::milliseconds(milliseconds));
}

} // namespace quarn_ap_internal_framework
