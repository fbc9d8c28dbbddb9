#pragma once
// The sessions of a service that opens them with a user name and password of the scenario (the
// KT setup and CTP services): ids count up from 1 per service. Handlers of any connection may
// call it; it takes its own lock, after the state's lock is released.

#include "printsim/ServerState.h"

#include <cstdint>
#include <mutex>
#include <set>

namespace printsim {

class CredentialSessions
{
public:
    // Codes of the refusals.
    static constexpr int32_t InvalidHandle = -12;
    static constexpr int32_t UnknownUser = -15;

    explicit CredentialSessions(ServerState& state) : m_state(state) {}

    // A new session id, or UnknownUser when the pair is not a user of the scenario (a null name
    // or password never is).
    int32_t Open(const char* user, const char* password);
    bool IsOpen(int32_t sessionId);
    bool Close(int32_t sessionId);
    // No session open, ids from 1 again.
    void Clear();

private:
    ServerState& m_state;
    std::mutex m_mutex;
    std::set<int32_t> m_open; // guarded by m_mutex
    int32_t m_nextId = 1;     // guarded by m_mutex
};

} // namespace printsim
