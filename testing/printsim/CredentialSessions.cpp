/*
 * Keeps the open session ids of one service in a set: a name and password pair that matches the
 * scenario's users adds an id, and closing takes it out again.
 */
#include "printsim/CredentialSessions.h"

namespace printsim {

int32_t CredentialSessions::Open(const char* user, const char* password)
{
    if (user == nullptr || password == nullptr)
        return UnknownUser;
    const bool known = m_state.With([&](ServerData& data) {
        const auto found = data.scenario.passwords.find(user);
        return found != data.scenario.passwords.end() && found->second == password;
    });
    if (!known)
        return UnknownUser;
    std::lock_guard<std::mutex> lock(m_mutex);
    const int32_t id = m_nextId++;
    m_open.insert(id);
    return id;
}

bool CredentialSessions::IsOpen(int32_t sessionId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open.count(sessionId) != 0;
}

bool CredentialSessions::Close(int32_t sessionId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // erase gives the number of ids removed, so closing an unknown id, or the same one twice,
    // answers false.
    return m_open.erase(sessionId) != 0;
}

void CredentialSessions::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open.clear();
    m_nextId = 1;
}

} // namespace printsim
