// Blocking halves of MISC's runtime, version, time and result-name texts.
#include "cbasic.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// get_concord_version's buffer gets at most this many bytes, its NUL included.
constexpr std::size_t VersionBufferBytes = 32;
// A fraction of seconds longer than this is cut.
constexpr std::size_t MaxFractionDigits = 15;
constexpr std::size_t FractionWidth = 6;

// asctime's text of a local time without its line end; empty when the time does not convert.
std::string LocalTimeText(time_t seconds)
{
    tm local{};
    char text[64];
    if (localtime_r(&seconds, &local) == nullptr || asctime_r(&local, text) == nullptr)
        return std::string();
    std::string result(text);
    if (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result;
}

bool ReadUnsignedSeconds(const std::string& text, time_t& seconds)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || value > static_cast<unsigned long long>(INT64_MAX))
        return false;
    seconds = static_cast<time_t>(value);
    return true;
}

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_concord_load() { return _concord_initialize(); }

CONCORD_EXPORT ConcordResult trpc_blocking_concord_unload() { return _concord_uninitialize(); }

CONCORD_EXPORT void trpc_blocking_get_concord_version(char* buffer)
{
    if (buffer == nullptr)
        return;
    const char* version = concord_core_report_version();
    std::snprintf(buffer, VersionBufferBytes, "%s", version != nullptr ? version : "");
}

CONCORD_EXPORT void trpc_blocking_concord_getResultName(ConcordResult code, char** name)
{
    if (name != nullptr)
        *name = concord_core_strdup(trpc_enum_ConcordResult_get_name(code));
}

CONCORD_EXPORT void trpc_blocking_concord_intTimeToString(int64_t seconds, char** text)
{
    if (text == nullptr)
        return;
    *text = nullptr;
    const std::string local = LocalTimeText(static_cast<time_t>(static_cast<int32_t>(seconds)));
    if (!local.empty())
        *text = concord_core_strdup(local.c_str());
}

// "seconds[:fraction]" to the local time, with the fraction behind the seconds when asked.
CONCORD_EXPORT void trpc_blocking_concord_stringTimeToString(const char* text, bool withFraction,
                                                            char** result)
{
    if (result == nullptr)
        return;
    *result = nullptr;
    if (text == nullptr)
        return;
    const std::string whole(text);
    const std::size_t colon = whole.find(':');
    time_t seconds = 0;
    if (!ReadUnsignedSeconds(whole.substr(0, colon), seconds))
        return;
    const std::string local = LocalTimeText(seconds);
    if (local.size() < 5)
        return;
    std::string fraction = colon == std::string::npos ? std::string() : whole.substr(colon + 1);
    if (!withFraction || fraction.empty()) {
        *result = concord_core_strdup(local.c_str());
        return;
    }
    fraction = fraction.substr(0, MaxFractionDigits);
    if (fraction.size() < FractionWidth)
        fraction.insert(0, FractionWidth - fraction.size(), '0');
    // asctime: "Www Mmm dd hh:mm:ss yyyy"; the fraction goes behind the seconds.
    const std::size_t yearAt = local.rfind(' ');
    const std::string upToSeconds = local.substr(0, yearAt);
    const std::string year = local.substr(yearAt + 1);
    const std::size_t size = local.size() + 32;
    char* formatted = static_cast<char*>(concord_core_malloc(static_cast<int64_t>(size)));
    if (formatted == nullptr)
        return;
    std::snprintf(formatted, size, "%s.%s %s", upToSeconds.c_str(), fraction.c_str(), year.c_str());
    *result = formatted;
}

CONCORD_EXPORT void trpc_blocking_concord_setTraceHook(ConcordTraceHook hook, void* userData)
{
    concord_trpc_trace_set_hook(hook, userData);
}

CONCORD_EXPORT void trpc_blocking_avoid_broken_winsock_select() {}
