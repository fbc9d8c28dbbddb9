/*
 * Makes one connect on a thread of its own and leaves the outcome in the ticket's
 * second-connection record. The worker naps, takes the ticket's mutex, connects if it still may,
 * then clears the connecting flag and wakes the waiting readers. The gateway's thread count covers
 * the whole run, from before the start to the worker's last act.
 */
#include "comm/CThreadConnect.h"

#include "processing/ApSleep.h"
#include "gateway/CApplicationProcessor.h"

#include <chrono>
#include <thread>
#include <utility>

namespace quarn_ap_internal_framework {

namespace {

constexpr uint32_t StartNapMs = 50;

} // namespace

CThreadConnect::CThreadConnect(CApplicationProcessor* gateway, int32_t timeOut, std::string host,
                               std::string user, std::string password, std::string clientId,
                               Target target)
    : m_pGateway(gateway), m_nTimeOut(timeOut), m_sHost(std::move(host)), m_sUser(std::move(user)),
      m_sPassword(std::move(password)), m_sClientId(std::move(clientId)), m_target(target)
{}

bool CThreadConnect::MayConnect() const
{
    return !IsStopRequested() && (m_pGateway == nullptr || !m_pGateway->IsExiting());
}

int32_t CThreadConnect::StartCounted()
{
    // Counted before the start, since the worker may finish and take its count back before Start
    // returns.
    if (m_pGateway != nullptr)
        m_pGateway->IncreaseThreadProcCounter();
    const int32_t started = Start();
    if (started != kApOk && m_pGateway != nullptr)
        m_pGateway->DecreaseThreadProcCounter();
    return started;
}

// The gateway's exit ends the nap early.
void CThreadConnect::Nap() const
{
    std::this_thread::yield();
    if (m_pGateway != nullptr)
        m_pGateway->WaitForExitSignal(std::chrono::milliseconds(StartNapMs));
    else
        ap_sleep(StartNapMs);
}

void CThreadConnect::operator()()
{
    Nap();
    std::lock_guard<std::recursive_mutex> lock(*m_target.mutex);
    try {
        // Asked after the nap and under the lock, so a stop or exit that came meanwhile still
        // prevents the connect.
        if (MayConnect())
            INIT_connectToNonStandardServer(m_sHost.c_str(), m_sUser.c_str(), m_sPassword.c_str(),
                                            m_sClientId.c_str(), -1, -1, m_nTimeOut,
                                            m_target.handle, nullptr);
    } catch (...) {
        // the worker reports nothing; a failed connect shows on the second handle
    }
    *m_target.connecting = false;
    m_target.ended->notify_all();
    if (m_pGateway != nullptr)
        m_pGateway->DecreaseThreadProcCounter();
}

} // namespace quarn_ap_internal_framework
