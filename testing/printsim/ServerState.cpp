#include "printsim/ServerState.h"

namespace printsim {

ServerState::ServerState(Scenario scenario)
{
    m_data.scenario = std::move(scenario);
    for (const Switch& entry : m_data.scenario.switches)
        m_switches[entry.operation] = entry.status;
}

std::optional<int32_t> ServerState::SwitchedStatus(const std::string& operation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_switches.find(operation);
    if (found == m_switches.end())
        return std::nullopt;
    return found->second;
}

void ServerState::SetSwitch(const std::string& operation, std::optional<int32_t> status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (status)
        m_switches[operation] = *status;
    else
        m_switches.erase(operation);
}

int32_t ServerState::OpenSession(Service service, int32_t connectionId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int32_t id = m_data.nextSessionId++;
    m_data.sessions[id] = Session{service, connectionId};
    return id;
}

bool ServerState::IsOpen(int32_t sessionId, Service service)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_data.sessions.find(sessionId);
    return found != m_data.sessions.end() && found->second.service == service;
}

// A job-manager session that ends gives up the job list's lock.
bool ServerState::CloseSession(int32_t sessionId, Service service)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_data.sessions.find(sessionId);
    if (found == m_data.sessions.end() || found->second.service != service)
        return false;
    m_data.sessions.erase(found);
    if (m_data.jobListLockedBy == sessionId)
        m_data.jobListLockedBy.reset();
    return true;
}

} // namespace printsim
