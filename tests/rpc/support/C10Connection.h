#pragma once
// A handle connected through c10's own connect to a simulated print server, disconnected when
// the object goes; sessions opened on it are closed first. Tests of c10 and of the libraries
// that link it connect this way, never through cbasic.

#include "c10.h"

#include <cstdint>
#include <list>
#include <utility>

class C10Connection
{
public:
    explicit C10Connection(uint16_t port)
    {
        result = INIT_connect("127.0.0.1", nullptr, nullptr, nullptr, nullptr, "trpc", port, -1, 5,
                              1, false, &handle, nullptr);
    }

    ~C10Connection()
    {
        for (auto& [session, close] : m_sessions)
            close(&session, nullptr);
        if (handle != nullptr)
            INIT_disconnect(handle, nullptr);
    }

    C10Connection(const C10Connection&) = delete;
    C10Connection& operator=(const C10Connection&) = delete;

    using OpenSession = ConcordResult (*)(ConcordServerHandle*, ConcordSessionHandle*,
                                          ConcordNBTicket*);
    using CloseSession = ConcordResult (*)(ConcordSessionHandle*, ConcordNBTicket*);

    // A session of one service, closed with the connection; null when it did not open.
    ConcordSessionHandle* Open(OpenSession open, CloseSession close)
    {
        ConcordSessionHandle session{};
        if (open(handle, &session, nullptr) != 0)
            return nullptr;
        m_sessions.emplace_back(session, close);
        return &m_sessions.back().first;
    }

    ConcordSessionHandle* FileTransfer() { return Open(FT_openSession, FT_closeSession); }
    ConcordSessionHandle* Attributes() { return Open(ATTR_openSession, ATTR_closeSession); }
    ConcordSessionHandle* JobManager() { return Open(JOBM_openSession, JOBM_closeSession); }

    ConcordResult result = -1;
    ConcordServerHandle* handle = nullptr;

private:
    std::list<std::pair<ConcordSessionHandle, CloseSession>> m_sessions; // stable addresses
};
