#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace quarn_ap_internal_framework {

// Every framework thread runs on a stack of this size.
constexpr std::size_t ApThreadStackBytes = 0x100000;
// Every framework thread bears this name in the system's thread list (at most 15 characters).
constexpr char ApThreadName[] = "ap-worker";

// The thread's work: owned by whoever started the thread, alive until the thread has ended.
using ThreadFunctor = std::function<void()>;

// Entry of every framework thread: `functor` points to a ThreadFunctor, which it calls; an
// exception the functor throws ends the thread quietly. A null argument returns at once.
// Returns null.
void* AP_TreadFunction(void* functor);

// Creates a joinable POSIX thread named ApThreadName with a stack of ApThreadStackBytes that
// runs `entry` with `argument`. Returns the pthread_create result: 0, or an errno value with no thread made.
int StartApThread(pthread_t& thread, void* (*entry)(void*), void* argument);

} // namespace quarn_ap_internal_framework
