#pragma once

#include <csignal>
#include <thread>

// Ends deckrun on SIGINT, SIGTERM and SIGHUP as the signal ends a process, after removing the
// temporary folders it made (TemporaryFolder::RemoveAll): its handler only writes the signal's
// number into a pipe, and a thread of this object's own removes the folders and raises the
// signal again with its default action. A signal the process was started with ignored stays
// ignored. One object, made and ended on the main thread, lives for the whole run.
class StopSignals
{
public:
    StopSignals();
    // Puts back how the signals were handled before and ends the thread.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr int Handled[] = {SIGINT, SIGTERM, SIGHUP};
    static constexpr int HandledCount = sizeof Handled / sizeof Handled[0];

    void Run();

    int m_read = -1; // the signal numbers; 0 ends the thread
    int m_write = -1;
    struct sigaction m_former[HandledCount] = {};
    bool m_isHandled[HandledCount] = {};
    std::thread m_watcher; // declared last, so it starts after the members it uses
};
