// The runtime's clock and sleep; tests replace both so retry loops run at once.
#include <ccore/ccore.h>

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

// Supplies time and sleep to the runtime through one process-wide source that holds an optional
// replacement for each. Readers copy a function and its user data under the mutex, then call it
// unlocked.
struct ClockSource
{
    std::mutex mutex;
    ConcordClockNow now = nullptr;     // guarded by mutex
    ConcordClockSleep sleep = nullptr; // guarded by mutex
    void* userData = nullptr;          // guarded by mutex
};

ClockSource& Source()
{
    // Never deleted, so threads still running at process exit can use it.
    static ClockSource* source = new ClockSource;
    return *source;
}

} // namespace

extern "C" {

CCORE_API int64_t concord_core_time(int64_t* out)
{
    ClockSource& source = Source();
    ConcordClockNow now = nullptr;
    void* userData = nullptr;
    {
        // Held for the copy only: a replacement may itself call concord_core_set_clock without
        // deadlock.
        std::lock_guard<std::mutex> lock(source.mutex);
        now = source.now;
        userData = source.userData;
    }
    const int64_t seconds = now != nullptr ? now(userData) : static_cast<int64_t>(std::time(nullptr));
    if (out != nullptr)
        *out = seconds;
    return seconds;
}

CCORE_API void concord_core_sleep_ms(int32_t milliseconds)
{
    ClockSource& source = Source();
    ConcordClockSleep sleep = nullptr;
    void* userData = nullptr;
    {
        std::lock_guard<std::mutex> lock(source.mutex);
        sleep = source.sleep;
        userData = source.userData;
    }
    // A replacement sees zero and negative waits too; the real sleep skips them.
    if (sleep != nullptr)
        sleep(userData, milliseconds);
    else if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

CCORE_API void concord_core_set_clock(ConcordClockNow now, ConcordClockSleep sleep,
                                      void* userData)
{
    ClockSource& source = Source();
    std::lock_guard<std::mutex> lock(source.mutex);
    // A call that has already copied the old functions may still run them afterwards, so the old
    // userData must outlive such calls.
    source.now = now;
    source.sleep = sleep;
    source.userData = userData;
}

} // extern "C"
