/*
 * Gives the host bridges their shared steps: timed waits, text conversion into fixed fields, the
 * count of live sessions and the gathering of changed job settings. CollectJobChanges reaches the
 * module through the table from GetJPBridgeApi, so an installed table serves it too. The
 * live-session count is the one piece of state kept here.
 */
#include "JPWHelpers.h"

#include "CJPXMLInputData.h"
#include "CJPXMLWriter.h"
#include "JPBridgeApi.h"

#include "LocalText.h"
#include "StrFmt.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sched.h>

namespace {

constexpr long NanosecondsPerSecond = 1000000000L;
constexpr long NanosecondsPerMillisecond = 1000000L;

std::atomic<int> g_liveBridgeSessions{0};

} // namespace

// One carry is enough: with `now` normalised, the sum stays below two seconds. 10 s 900,000,000 ns
// plus 1250 ms gives 11 s 1,150,000,000 ns, which becomes 12 s 150,000,000 ns.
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
    // The deadline is fixed before the yield, so time spent yielding counts towards the wait.
    const timespec deadline = JPWDeadline(now, milliseconds);
    sched_yield();
    // The deadline is absolute, so a wait resumed after a signal does not grow longer.
    // clock_nanosleep returns its error instead of setting errno.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

std::string ConvertEncoding(const std::string& name)
{
    return name == "zh_GBK" ? std::string("zh_CN") : name;
}

void CopyToField(const std::string& text, char* field, std::size_t size)
{
    // A `size` of 0 would wrap around here, hence the minimum of 1. "abcdef" in a field of 4 bytes
    // becomes "abc" and a NUL.
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, size - length);
}

std::string ReplaceFirstByteOrderMarkText(std::string text)
{
    const std::size_t at = text.find("EFBBBF");
    if (at != std::string::npos)
        text.replace(at, 6, "\xEF\xBB\xBF");
    return text;
}

void AddLiveBridgeSession()
{
    g_liveBridgeSessions.fetch_add(1, std::memory_order_relaxed);
}

void RemoveLiveBridgeSession()
{
    g_liveBridgeSessions.fetch_sub(1, std::memory_order_relaxed);
}

int LiveBridgeSessions()
{
    // Relaxed order suffices because the counter guards no other data. JPEndSession compares it
    // with 1 while its own session still counts.
    return g_liveBridgeSessions.load(std::memory_order_relaxed);
}

std::string Utf8Of(const CStdStr<wchar_t>& text)
{
    return StrFmt::String2string(text.c_str(), /*keepByteOrderMark=*/false);
}

void FillUIInfo(const CJPXMLInputData& input, int32_t unitBits, JPUIInfo& info)
{
    // The reset comes first so that nothing from an earlier use of `info` remains in the members
    // not set below.
    info = JPUIInfo{};
    CopyToField(Utf8Of(input.m_strWindowCaption), info.szCaption, sizeof info.szCaption);
    CopyToField(WideToLocal(input.m_strMainWindowLabel.c_str()), info.szLabel, sizeof info.szLabel);
    info.nJobFlags = unitBits;
}

JobChanges CollectJobChanges(void* server, int32_t scope, const JobSaver& save,
                             CStdStr<wchar_t>& text)
{
    const JPBridgeApi& api = GetJPBridgeApi();
    JobChanges changes;
    CJPXMLWriter writer;
    int32_t count = 0;
    api.getJobCount(server, &count);
    for (int32_t index = 0; index < count; ++index) {
        wchar_t* id = nullptr;
        SDMKeyValueList* list = nullptr;
        // A job whose settings cannot be fetched is left out of both the document and the saving;
        // the other jobs still follow.
        if (api.getJobKeyValues(server, index, &id, &list) != 0)
            continue;
        // The id is copied because the module's own text is freed at the end of the pass; a null
        // id becomes an empty one.
        const CStdStr<wchar_t> jobId(id != nullptr ? id : L"");
        writer.AddJobKeyValues(jobId, list);
        const int32_t saved = save ? save(jobId.c_str(), list) : 0;
        // A failed save does not stop the loop. Answers 0, 7 and 9 leave 7 here.
        if (saved != 0 && changes.firstFailedSave == 0)
            changes.firstFailedSave = saved;
        api.free(reinterpret_cast<void**>(&id));
        api.free(reinterpret_cast<void**>(&list));
    }
    SDMKeyValueList* locked = nullptr;
    if (scope == 5 && api.getJobLockedKeys(server, &locked) == 0 && locked != nullptr) {
        writer.AddLockedKeyValues(locked);
        api.free(reinterpret_cast<void**>(&locked));
    }
    changes.written = writer.WriteChanges(text);
    return changes;
}
