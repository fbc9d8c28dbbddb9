#include "JPWHelpers.h"

#include <cerrno>
#include <sched.h>

namespace {

constexpr long NanosecondsPerSecond = 1000000000L;
constexpr long NanosecondsPerMillisecond = 1000000L;

} // namespace

timespec JPWDeadline(const timespec& now, uint32_t milliseconds)
{
    timespec deadline = now;
    deadline.tv_sec += static_cast<time_t>(milliseconds / 1000);
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * NanosecondsPerMillisecond;
    if (deadline.tv_nsec >= NanosecondsPerSecond) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= NanosecondsPerSecond;
    }
    return deadline;
}

void jpw_sleep(uint32_t milliseconds)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const timespec deadline = JPWDeadline(now, milliseconds);
    sched_yield();
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

std::string ConvertEncoding(const std::string& name)
{
    return name == "zh_GBK" ? std::string("zh_CN") : name;
}
