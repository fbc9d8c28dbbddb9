/*
 * Registers a static hook with the object's address, so trace lines from the runtime's threads are
 * appended to one string under a lock.
 */
#pragma once

#include "cbasic.h"

#include <mutex>
#include <string>

// Collects the runtime's trace text while it lives.
class TraceLog
{
public:
    TraceLog() { concord_setTraceHook(Hook, this); }
    ~TraceLog() { concord_setTraceHook(nullptr, nullptr); }
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    std::string Text()
    {
        // Returns a copy, so the caller can search it while more lines arrive.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    static void Hook(void* userData, const char* line)
    {
        auto* log = static_cast<TraceLog*>(userData);
        std::lock_guard<std::mutex> lock(log->m_mutex);
        log->m_text += line;
    }

    std::mutex m_mutex;
    std::string m_text; // guarded by m_mutex
};
