/*
 * Defines sched_yield for the whole program, so that a yield of the watched thread adds to a
 * counter before the real system call is made. One atomic holds the watched thread id and another
 * the count, so one thread is watched at a time and a new watch replaces the last. Sleep is
 * detected by polling the kernel's state letter.
 */
#include "YieldWatch.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::atomic<pid_t> g_watched{0};
std::atomic<int> g_yields{0};

// The state letter of /proc/self/task/<thread>/stat: the one after the name in parentheses.
char StateOf(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Searched from the right, as a thread name may itself contain ')': in "7 (a) b) S 1" the last
    // one leads to S.
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() ? line[nameEnd + 2] : '?';
}

} // namespace

extern "C" int sched_yield() noexcept
{
    if (static_cast<pid_t>(syscall(SYS_gettid)) == g_watched.load())
        ++g_yields;
    return static_cast<int>(syscall(SYS_sched_yield));
}

namespace YieldWatch {

pid_t ThisThread()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

void WatchThisThread()
{
    g_yields = 0;
    g_watched = ThisThread();
}

int Yields()
{
    return g_yields.load();
}

bool WaitUntilAsleep(pid_t thread, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const char state = StateOf(thread);
        if (state == 'S' || state == 'D')
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace YieldWatch
