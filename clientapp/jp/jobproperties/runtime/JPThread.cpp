/*
 * Runs the session's loader on its own thread and joins it on destruction, since destroying a
 * joinable std::thread terminates the program.
 */
#include "JPThread.h"

#include "JPServer.h"

JPThread::~JPThread()
{
    Join();
}

void JPThread::Run()
{
    if (!m_thread.joinable())
        m_thread = std::thread(&JPThread::Entry, this);
}

void JPThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void JPThread::Entry()
{
    m_server.RunLoader();
}
