// Trace output: to the hook a program installs, else to the standard error stream unless the
// CONCORD_TRACE setting is "0".
#include <ccore/ccore.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

struct TraceSink
{
    std::mutex mutex;
    ConcordTraceHook hook = nullptr; // guarded by mutex
    void* userData = nullptr;        // guarded by mutex
    std::atomic<bool> hasHook{false}; // hook != nullptr, read without the lock
};

// The setting is read once: the standard error stream gets traces unless it is "0".
bool WritesToStandardError()
{
    static const bool writes = [] {
        const char* setting = std::getenv("CONCORD_TRACE");
        return setting == nullptr || std::strcmp(setting, "0") != 0;
    }();
    return writes;
}

TraceSink& Sink()
{
    static TraceSink* sink = new TraceSink; // outlives every runtime thread
    return *sink;
}

} // namespace

extern "C" {

CCORE_API void concord_trace(const char* format, ...)
{
    if (format == nullptr || concord_trace_is_on() == 0)
        return;
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    TraceSink& sink = Sink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    if (sink.hook != nullptr)
        sink.hook(sink.userData, text);
    else if (WritesToStandardError())
        std::fputs(text, stderr);
}

CCORE_API int32_t concord_trace_is_on(void)
{
    return Sink().hasHook.load(std::memory_order_acquire) || WritesToStandardError() ? 1 : 0;
}

CCORE_API void concord_trpc_trace_set_hook(ConcordTraceHook hook, void* userData)
{
    TraceSink& sink = Sink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    sink.hook = hook;
    sink.userData = userData;
    sink.hasHook.store(hook != nullptr, std::memory_order_release);
}

} // extern "C"
