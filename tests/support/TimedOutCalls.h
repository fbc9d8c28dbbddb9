#pragma once
// The runtime's calls that timed out. A program that includes this header in one of its sources
// and exports its symbols (ENABLE_EXPORTS) has a trpc_call of its own, which the client
// libraries reach before the runtime's: it hands each call on and notes the operation of each
// that answered -102.

#include <ccore/ccore.h>

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <vector>

inline std::mutex g_timedOutMutex;
inline std::vector<std::string> g_timedOut; // the operations, in order; guarded by the mutex

inline void ForgetTimeOuts()
{
    std::lock_guard<std::mutex> lock(g_timedOutMutex);
    g_timedOut.clear();
}

inline std::vector<std::string> TimedOutCalls()
{
    std::lock_guard<std::mutex> lock(g_timedOutMutex);
    return g_timedOut;
}

extern "C" __attribute__((visibility("default"))) int32_t
trpc_call(int32_t transport, const char* name, const char* request, int32_t requestLength,
          uint64_t sequence, char** reply, int32_t level, int32_t major, int32_t minor,
          int32_t timeoutSeconds, int32_t idleTimeout, int32_t callMode, const char* fingerprint,
          ConcordNBTicket* ticket, const char* passPhrase)
{
    using Call = int32_t (*)(int32_t, const char*, const char*, int32_t, uint64_t, char**, int32_t,
                             int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                             ConcordNBTicket*, const char*);
    static const auto next = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "trpc_call"));
    const int32_t status = next(transport, name, request, requestLength, sequence, reply, level,
                                major, minor, timeoutSeconds, idleTimeout, callMode, fingerprint,
                                ticket, passPhrase);
    if (status == -102) {
        std::lock_guard<std::mutex> lock(g_timedOutMutex);
        g_timedOut.push_back(name != nullptr ? name : "");
    }
    return status;
}
