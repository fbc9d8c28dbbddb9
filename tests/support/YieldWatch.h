#pragma once

#include <sys/types.h>

#include <chrono>

// Counts the yields (sched_yield) of one thread of the test program, which defines sched_yield
// itself (YieldWatch.cpp) and hands every call on to the kernel: a wait that gives its processor
// away in a loop instead of sleeping shows in the count.
namespace YieldWatch {

// The calling thread's id in the system's thread list.
pid_t ThisThread();
// Counts the calling thread's yields from now on, from 0; no other thread's.
void WatchThisThread();
int Yields();
// Waits until the thread sleeps (its state in /proc is S or D), at most `patience`; false then.
bool WaitUntilAsleep(pid_t thread, std::chrono::milliseconds patience);

} // namespace YieldWatch
