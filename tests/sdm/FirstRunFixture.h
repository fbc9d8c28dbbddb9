#pragma once
// Sessions whose first run goes against a simulated print server with three devices, through
// the process's application processor. A ticket's completion is counted and can be waited for.

#include "CSDMToAP.h"
#include "ProcessGatewayFixture.h"
#include "SDMResultCodes.h"
#include "SDMTestAccess.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace sdmtest {

inline printsim::Scenario ThreeDevices()
{
    printsim::Scenario scenario = AdminServer();
    AddDevice(scenario, "Back_2");
    AddDevice(scenario, "Side_3");
    return scenario;
}

// A ticket whose completion records how it was called.
class CountedTicket
{
public:
    CountedTicket()
    {
        m_ticket.pfnCompletion = &Completed;
        m_ticket.pUserData = this;
    }
    CountedTicket(const CountedTicket&) = delete;
    CountedTicket& operator=(const CountedTicket&) = delete;

    SDMNBTicket* Get() { return &m_ticket; }
    // Waits (at most 30 s) for the completion and then for the run to clear busy, its last use
    // of the ticket; true once both happened.
    bool WaitForCompletion()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_until(lock, deadline, [this] { return m_calls > 0; }))
                return false;
        }
        while (IsBusy()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    int Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    bool WasBusyAtCompletion()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_busyAtCompletion;
    }
    // The ticket's fields once the run has let go of it.
    int32_t Result() { return __atomic_load_n(&m_ticket.nResult, __ATOMIC_ACQUIRE); }
    int32_t Progress() { return __atomic_load_n(&m_ticket.nProgress, __ATOMIC_ACQUIRE); }
    bool IsBusy() { return __atomic_load_n(&m_ticket.bBusy, __ATOMIC_ACQUIRE) != 0; }

private:
    static void Completed(SDMNBTicket* ticket)
    {
        auto* self = static_cast<CountedTicket*>(ticket->pUserData);
        // Notified under the lock: the waiter may end the ticket as soon as it can take it.
        std::lock_guard<std::mutex> lock(self->m_mutex);
        ++self->m_calls;
        self->m_busyAtCompletion = ticket->bBusy != 0;
        self->m_done.notify_all();
    }

    SDMNBTicket m_ticket{};
    std::mutex m_mutex;
    std::condition_variable m_done;
    int m_calls = 0;                 // guarded by m_mutex
    bool m_busyAtCompletion = false; // guarded by m_mutex
};

class FirstRunTest : public ProcessGatewayTest
{
protected:
    explicit FirstRunTest(printsim::Scenario scenario = ThreeDevices())
        : ProcessGatewayTest(std::move(scenario))
    {}

    // Sessions end before the processor does.
    void TearDown() override
    {
        m_session.reset();
        ProcessGatewayTest::TearDown();
    }

    CSDMToAP& NewSession(const char* server = "127.0.0.1")
    {
        m_session.reset();
        m_session = std::make_unique<CSDMToAP>(server);
        m_dataSources.emplace_back(server);
        return *m_session;
    }

    static SDMSettings Settings(uint32_t dataFlags, const char* server = "127.0.0.1",
                                const char* password = "secret")
    {
        SDMSettings settings{};
        std::strncpy(settings.szServer, server, sizeof settings.szServer - 1);
        std::strcpy(settings.szUser, "admin");
        std::strncpy(settings.szPassword, password, sizeof settings.szPassword - 1);
        std::strcpy(settings.szLocale, "en");
        std::strcpy(settings.szEncoding, "UTF8");
        settings.nDataFlags = dataFlags;
        settings.nTimeout = 30;
        return settings;
    }

    static SDMAppSettings AppSettings(uint32_t dataFlags)
    {
        SDMAppSettings settings{};
        std::strcpy(settings.szLocale, "en");
        std::strcpy(settings.szEncoding, "UTF8");
        settings.nDataFlags = dataFlags;
        settings.nTimeout = 30;
        return settings;
    }

    int32_t State(CSDMToAP& session)
    {
        int32_t code = 0;
        session.IsConnectFinished(code);
        return code;
    }

    template <typename Body> auto Sim(Body&& body)
    {
        return m_sim.State().With([&body](printsim::ServerData& data) { return body(data); });
    }

    // How often the server was asked `operation` so far.
    std::size_t CallsOf(const std::string& operation)
    {
        std::size_t count = 0;
        for (const std::string& call : m_sim.State().Calls())
            count += call == operation ? 1 : 0;
        return count;
    }

    std::unique_ptr<CSDMToAP> m_session;
};

} // namespace sdmtest
