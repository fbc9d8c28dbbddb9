/*
 * Formats a log text in full before taking the lock, then hands it to the installed sink or to
 * standard error.
 */
#include "support/ExtensionLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

ExtensionLogSink& Sink() // guarded by SinkMutex()
{
    static ExtensionLogSink sink;
    return sink;
}

} // namespace

void ExtensionLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The measuring pass uses up its argument list, so it works on a copy and the original stays
    // usable for the real formatting.
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::vector<char> text(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    // Held while the sink runs, so a sink must not log or install another sink itself.
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (Sink())
        Sink()(text.data());
    else
        std::fputs(text.data(), stderr);
}

void SetExtensionLogSink(ExtensionLogSink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink() = std::move(sink);
}
