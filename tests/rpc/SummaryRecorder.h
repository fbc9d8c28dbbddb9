/*
 * Turns each delivered summary event into text and lets a test wait for, read and hold up those
 * deliveries. WithData hands the event to Take, which formats it with Describe, runs the optional
 * onSummary hook, stores the text and then waits at the gate. One mutex guards the texts and
 * flags, with separate condition variables for arrivals and the gate. The hook is read outside
 * that mutex, so assign it before a delivery can run.
 */
#pragma once
// Records the summaries a job-summary subscription delivers, as text, and can hold the
// subscriber's callback until the test opens its gate.

#include "cquarn.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class SummaryRecorder
{
public:
    explicit SummaryRecorder(const ConcordServerHandle* callerConnection)
        : m_caller(callerConnection)
    {}

    // self has to be the recorder's address, as the cast is unchecked, and the recorder must
    // outlive the last callback.
    static int32_t WithData(ConcordJobSummaryEvent* summary, void* self)
    {
        static_cast<SummaryRecorder*>(self)->Take(*summary);
        return 0;
    }

    std::size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts.size();
    }

    // Counts from construction, not from the previous wait, and extra summaries satisfy it too.
    // Returns false when the limit passes first.
    bool WaitFor(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_arrived.wait_for(lock, limit, [&] { return m_texts.size() >= count; });
    }

    std::vector<std::string> Texts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }

    // Closed: callbacks wait in the recorder until OpenGate().
    void CloseGate() { SetGate(false); }
    void OpenGate() { SetGate(true); }

    // Set during a callback, for a test that copies what it is handed.
    std::function<void(ConcordJobSummaryEvent&)> onSummary;

    bool callbacksOverlapped = false; // guarded by m_mutex

    static std::string Describe(const ConcordJobSummaryEvent& s, const ConcordServerHandle* caller)
    {
        std::ostringstream out;
        out << "  summary spooling " << s.spoolingCount << " waiting " << s.waitingCount
            << " ripping " << s.rippingCount << " printing " << s.printingCount << " server "
            << (s.server == nullptr ? "none" : s.server == caller ? "caller's" : "own") << "\n";
        for (int32_t i = 0; i < s.spoolingCount; ++i) {
            const ConcordJobSpooling& e = s.spooling[i];
            out << "    spooling " << Q(e.jobId) << " " << Q(e.title) << " " << Q(e.extra) << "\n";
        }
        for (int32_t i = 0; i < s.rippingCount; ++i) {
            const ConcordJobRipping& e = s.ripping[i];
            // The temporary string around the thumbnail bytes lives until this statement ends, so
            // Q can still read it; Q stops at the first zero byte.
            out << "    ripping " << Q(e.jobId) << " " << Q(e.title) << " " << Q(e.pdlError)
                << " rip " << e.ripIndex << " " << Q(e.ripName) << " bytes " << e.bytesRipped
                << " size " << e.size << " page " << e.pageRipping << " of " << e.numPages
                << " thumbnail " << e.thumbnailNumber << " "
                << Q(e.thumbnail == nullptr
                         ? nullptr
                         : std::string(reinterpret_cast<const char*>(e.thumbnail),
                                       e.thumbnailLength)
                               .c_str())
                << "\n";
        }
        for (int32_t i = 0; i < s.printingCount; ++i) {
            const ConcordJobPrinting& e = s.printing[i];
            out << "    printing " << Q(e.jobId) << " " << Q(e.title) << " " << Q(e.pdlError)
                << " device " << e.deviceIndex << " " << Q(e.devicePrettyName) << " page "
                << e.pagePrinted << " of " << e.numPages << " copies " << e.copiesPrinted
                << " of " << e.numCopies << "\n";
        }
        return out.str();
    }

private:
    static std::string Q(const char* text)
    {
        return text == nullptr ? "null" : "\"" + std::string(text) + "\"";
    }

    void SetGate(bool open)
    {
        {
            // Changing the flag under the mutex keeps a callback from missing the wake-up between
            // testing the gate and going to sleep.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_gateOpen = open;
        }
        m_gate.notify_all();
    }

    void Take(ConcordJobSummaryEvent& summary)
    {
        // Formatted before the hook runs, so a hook that alters the event does not alter the
        // recorded text.
        std::string text = Describe(summary, m_caller);
        if (onSummary)
            onSummary(summary);
        std::unique_lock<std::mutex> lock(m_mutex);
        // A callback held at the gate gives up the mutex but leaves m_inCallback true, so a second
        // one arriving meanwhile records the overlap.
        callbacksOverlapped = callbacksOverlapped || m_inCallback;
        m_inCallback = true;
        m_texts.push_back(std::move(text));
        // Announced before the gate wait, so with the gate closed WaitFor(1) can return while the
        // first callback is still held.
        m_arrived.notify_all();
        m_gate.wait(lock, [&] { return m_gateOpen; });
        m_inCallback = false;
    }

    const ConcordServerHandle* const m_caller;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::condition_variable m_gate;
    std::vector<std::string> m_texts; // guarded by m_mutex
    bool m_gateOpen = true;           // guarded by m_mutex
    bool m_inCallback = false;        // guarded by m_mutex
};
