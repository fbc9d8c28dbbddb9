#pragma once

#include <thread>

class JPServer;

// The loader thread of one server session: reads the server's data, builds the models, then
// decodes the shared icons. Owned by its server session, which joins it before it ends.
class JPThread
{
public:
    explicit JPThread(JPServer& server) : m_server(server) {}
    ~JPThread();

    JPThread(const JPThread&) = delete;
    JPThread& operator=(const JPThread&) = delete;

    // Starts the thread; once only.
    void Run();
    bool IsStarted() const { return m_thread.joinable(); }
    // Waits for the thread to end.
    void Join();

private:
    void Entry();

    JPServer& m_server;
    std::thread m_thread;
};
