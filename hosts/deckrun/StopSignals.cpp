/*
 * Moves the work of a stop signal out of the handler, which just writes the signal's number into a
 * pipe. A watcher thread reads it, calls TemporaryFolder::RemoveAll and then lets the signal end
 * the process by its default action. The destructor puts the former handling back and ends the
 * watcher with a 0 byte.
 */
#include "StopSignals.h"

#include "TemporaryFolder.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

// The pipe the handler writes into; -1 while no StopSignals lives.
std::atomic<int> g_stopPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads it");

extern "C" void OnStopSignal(int signal)
{
    // write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const auto number = static_cast<unsigned char>(signal);
    const int pipe = g_stopPipe.load();
    if (pipe >= 0)
        (void)!write(pipe, &number, 1);
    errno = savedErrno;
}

} // namespace

StopSignals::StopSignals()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    m_read = ends[0];
    m_write = ends[1];
    try {
        m_watcher = std::thread(&StopSignals::Run, this);
    } catch (const std::system_error&) {
        close(m_read);
        close(m_write);
        m_read = m_write = -1;
        return;
    }
    // Set before the first handler is installed, so that no handled signal finds -1 here.
    g_stopPipe.store(m_write);
    struct sigaction handling = {};
    handling.sa_handler = OnStopSignal;
    handling.sa_flags = SA_RESTART;
    sigemptyset(&handling.sa_mask);
    for (int i = 0; i < HandledCount; ++i) {
        // A signal the process was already ignoring stays ignored.
        if (sigaction(Handled[i], nullptr, &m_former[i]) != 0 ||
            m_former[i].sa_handler == SIG_IGN)
            continue;
        m_isHandled[i] = sigaction(Handled[i], &handling, nullptr) == 0;
    }
}

StopSignals::~StopSignals()
{
    // Without a watcher the constructor gave up early: no handler is installed and no pipe is
    // open.
    if (!m_watcher.joinable())
        return;
    for (int i = 0; i < HandledCount; ++i) {
        if (m_isHandled[i])
            sigaction(Handled[i], &m_former[i], nullptr);
    }
    g_stopPipe.store(-1);
    // No signal has the number 0, so Run can tell this byte from a stop signal.
    const unsigned char end = 0;
    (void)!write(m_write, &end, 1);
    m_watcher.join();
    close(m_read);
    close(m_write);
}

void StopSignals::Run()
{
    unsigned char number = 0;
    ssize_t got = 0;
    do {
        got = read(m_read, &number, 1);
    } while (got < 0 && errno == EINTR);
    if (got != 1 || number == 0)
        return;
    TemporaryFolder::RemoveAll();
    const int signal = number;
    std::signal(signal, SIG_DFL);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    // The thread inherited its creator's signal mask; were the signal blocked, raise would leave
    // it pending and return.
    pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal);
    _exit(128 + signal); // not reached: the signal ends the process
}
