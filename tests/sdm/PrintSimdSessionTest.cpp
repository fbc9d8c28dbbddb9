// A server-data session against printsimd as a process of its own: the server's event 8 starts
// the session's polling, a restart's event 7 stops it and drops the connection, which the
// session survives: a job action after it reports the loss and the session still ends cleanly.
#include "CSDMToAP.h"
#include "PrintSimdProcess.h"
#include "SDMResultCodes.h"
#include "c10.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "data/CDataMgr.h"
#include "gateway/SingletonHolderMod.h"
#include "gateway/stAppSettings.h"
#include "support/PortFamily.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

using namespace quarn_ap_internal_framework;

constexpr uint64_t JobPropertiesFlags = 0x1000034b;
// Both bits go into the session's data flags, so a polling thread seen later must have been
// started by the server's event.
constexpr uint32_t NoPolling = 0x4 | 0x8;

// Looks again every 2 milliseconds for up to 20 seconds, as the condition depends on another
// process and on the session's threads.
template <class Condition> bool Eventually(Condition condition)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A ticket for a call that finishes on another thread, with a way to wait for it. The ticket lies
// inside the object, so the object must not be destroyed before Wait has returned true.
class Completion
{
public:
    Completion()
    {
        m_ticket.pfnCompletion = &Completed;
        m_ticket.pUserData = this;
    }
    SDMNBTicket* Get() { return &m_ticket; }
    // Waits in two steps, first for the callback and then for bBusy to become 0. The callback may
    // run while the ticket is still in use, so its arrival alone does not allow reading the result
    // or dropping the ticket.
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_done.wait_for(lock, std::chrono::seconds(30), [this] { return m_completed; }))
            return false;
        // The second step polls the ticket itself and needs nothing that the mutex guards, so the
        // lock is not kept while it sleeps.
        lock.unlock();
        return Eventually([this] { return __atomic_load_n(&m_ticket.bBusy, __ATOMIC_ACQUIRE) == 0; });
    }
    int32_t Result() { return __atomic_load_n(&m_ticket.nResult, __ATOMIC_ACQUIRE); }

private:
    static void Completed(SDMNBTicket* ticket)
    {
        // The callback is a plain function, so the object is found through pUserData, which the
        // constructor set to this.
        auto* self = static_cast<Completion*>(ticket->pUserData);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_completed = true;
        self->m_done.notify_all();
    }

    SDMNBTicket m_ticket{};
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_completed = false; // guarded by m_mutex
};

SDMSettings Settings()
{
    // Starts with all fields zero, so whatever is not set below stays 0 or an empty text.
    SDMSettings settings{};
    std::strcpy(settings.szServer, "127.0.0.1");
    std::strcpy(settings.szUser, "admin");
    std::strcpy(settings.szPassword, "secret");
    std::strcpy(settings.szLocale, "en");
    std::strcpy(settings.szEncoding, "UTF8");
    settings.nDataFlags = NoPolling;
    settings.nTimeout = 30;
    return settings;
}

TEST(PrintSimdSession, PollsOnEvent8StopsOnARestartAndReportsTheLostConnection)
{
    const uint16_t port = ChooseStandardPort({0});
    PrintSimdProcess server(PRINTSIMD, std::string(DECK_SCENARIO_DIR) + "/polling-restart.xml",
                            port);
    ASSERT_EQ(server.Port(), port);
    // The settings below name a host but no port, so the port chosen for this run is passed
    // through the environment. It has to be set before the gateway and the session start.
    ScopedEnvironment standardPort("CONCORD_PORT", std::to_string(port));
    stAppSettings appSettings;
    appSettings.m_nFlags = JobPropertiesFlags;
    appSettings.m_nTimeout = 30;
    auto& gateway = *SingletonHolderMod<CApplicationProcessor>::GetInstance();
    ASSERT_EQ(gateway.Initialize(kCommProtocolConcord, &appSettings), kApOk);
    {
        // The inner block ends the session before the gateway singleton below it is destroyed; the
        // session must not outlive what it works through.
        CSDMToAP session("127.0.0.1");
        const SDMSettings settings = Settings();
        Completion completion;
        ASSERT_EQ(session.SDMInitialize(&settings, nullptr, completion.Get()), kSDMOk);
        // Initialising only starts the work. kSDMOk above means that it was accepted, and the
        // ticket's result tells whether it succeeded.
        ASSERT_TRUE(completion.Wait());
        ASSERT_EQ(completion.Result(), kSDMOk);
        EXPECT_FALSE(session.HasPollingThread()) << "the data flags ask for no polling";

        // The session asks for the server's events on a thread of its own: the timeline's
        // event 8 reaches it only once the server logged that.
        const char* asked = "printsim: a connection asks for server events";
        // Without this wait the timeline could play event 8 before anyone listens, and the polling
        // would not start.
        ASSERT_EQ(server.LinesUntil(asked).back(), asked);
        server.Play();
        EXPECT_EQ(server.LinesUntil("printsim: timeline done").back(), "printsim: timeline done");
        EXPECT_TRUE(Eventually([&] { return session.HasPollingThread(); }));

        // The restart is ordered over a connection of its own, so the session under test learns of
        // it from the server's event and the lost connection alone.
        ConcordServerHandle* caller = nullptr;
        ASSERT_EQ(INIT_connect("127.0.0.1", nullptr, nullptr, nullptr, nullptr, "trpc", port, -1,
                               5, 1, false, &caller, nullptr),
                  0);
        ASSERT_EQ(SERVER_restart(caller, nullptr), 0);
        INIT_disconnect(caller, nullptr);
        // Waits until the server is back, so the error expected below comes from the session's
        // dropped connection and not from a server that is still down.
        const std::vector<std::string> restart = server.LinesUntil("printsim: server back");
        EXPECT_EQ(restart.back(), "printsim: server back");
        // The event arrives on another thread and the polling ends some time after it, so the
        // state is waited for and not tested once.
        EXPECT_TRUE(Eventually([&] { return !session.HasPollingThread(); }));

        EXPECT_NE(session.SDMPerformJobAction(L"1001", 7, /*wait=*/true), kSDMOk)
            << "the dropped connection is reported";
        // Ending has to succeed although the connection has already gone.
        EXPECT_EQ(session.SDMTerminate(), kSDMOk);
    }
    // The data source is removed while the gateway still exists, and the gateway goes last, so a
    // later test in this process starts without either.
    SingletonHolderMod<CDataMgr>::GetInstance()->RemoveDataSource(L"127.0.0.1");
    SingletonHolderMod<CApplicationProcessor>::DestroySingleton();
}

} // namespace
