// Trace output: to the hook a program installs, else to the standard error stream.
#include <ccore/ccore.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

struct TraceSink
{
    std::mutex mutex;
    ConcordTraceHook hook = nullptr; // guarded by mutex
    void* userData = nullptr;        // guarded by mutex
};

TraceSink& Sink()
{
    static TraceSink* sink = new TraceSink; // outlives every runtime thread
    return *sink;
}

} // namespace

extern "C" {

CCORE_API void concord_trace(const char* format, ...)
{
    if (format == nullptr)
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
    else
        std::fputs(text, stderr);
}

CCORE_API void concord_trpc_trace_set_hook(ConcordTraceHook hook, void* userData)
{
    TraceSink& sink = Sink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    sink.hook = hook;
    sink.userData = userData;
}

} // extern "C"
