#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Ends the process (status 3) when one file of a scan takes longer than the limit: a hang must
// not stall the run. Arm before each file, disarm after it; the watching thread lives as long as
// the object.
class Watchdog
{
public:
    using Clock = std::chrono::steady_clock;

    explicit Watchdog(std::chrono::milliseconds limit) : m_limit(limit), m_thread([this] { Run(); })
    {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Arm(const std::string& file)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_file = file;
        m_deadline = Clock::now() + m_limit;
        m_wake.notify_one();
    }
    void Disarm()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_deadline.reset();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopping) {
            if (!m_deadline) {
                m_wake.wait(lock);
                continue;
            }
            const Clock::time_point deadline = *m_deadline;
            m_wake.wait_until(lock, deadline, [&] { return m_stopping || m_deadline != deadline; });
            if (!m_stopping && m_deadline == deadline && Clock::now() >= deadline) {
                std::fprintf(stderr, "TIMEOUT: %s took longer than %lld ms\n", m_file.c_str(),
                             static_cast<long long>(m_limit.count()));
                std::_Exit(3);
            }
        }
    }

    const std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;                     // guarded by m_mutex
    std::optional<Clock::time_point> m_deadline; // guarded by m_mutex
    std::string m_file;                          // guarded by m_mutex
    std::thread m_thread;                        // declared last: starts after what it uses
};
