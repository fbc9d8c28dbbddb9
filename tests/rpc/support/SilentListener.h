#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// A server on 127.0.0.1 that accepts connections and never sends a byte, holding them open
// until it goes.
class SilentListener
{
public:
    explicit SilentListener(uint16_t port);
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    bool IsListening() const { return m_listenFd >= 0; }
    // Waits until `count` connections were accepted.
    void WaitForConnections(int count);

private:
    void AcceptLoop();

    int m_listenFd = -1;
    std::mutex m_mutex;
    std::condition_variable m_accepted;
    std::vector<int> m_connections; // guarded by m_mutex
    std::thread m_acceptThread;
};
