#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The lines printsimd writes after its first one (its log: "printsim: ..."), read on a thread
// of their own until the process closes its output. Any thread may ask.
class ServerLog
{
public:
    // Takes the stream, which is read from its current place on.
    explicit ServerLog(FILE* output);
    // Waits for the end of the output: the process has ended or closed it by then.
    ~ServerLog();
    ServerLog(const ServerLog&) = delete;
    ServerLog& operator=(const ServerLog&) = delete;

    std::vector<std::string> Lines() const;
    // True once the process closed its output.
    bool HasEnded() const;
    // True once `line` came, false when the output ended or `limit` passed first.
    bool WaitFor(const std::string& line, std::chrono::milliseconds limit) const;

private:
    void Read();

    FILE* m_output;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    std::vector<std::string> m_lines; // guarded by m_mutex
    bool m_ended = false;             // guarded by m_mutex
    std::thread m_reader;
};
