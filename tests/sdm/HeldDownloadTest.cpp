// A first run whose description-file download meets a server that stops answering, or one that
// goes away: the run ends, and with the connection's result rather than a failed download, after
// at most two time-outs. This executable exports its own trpc_call (TimedOutCalls.h), which
// notes the calls that timed out.
#include "FirstRunFixture.h"
#include "TimedOutCalls.h"

#include <ccore/ccore.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace sdmtest;

constexpr uint32_t kDownloadPDLFiles = 0x1;
constexpr int32_t kHold = -101; // the server keeps the call unanswered
constexpr int32_t kTimedOut = -102;
constexpr int32_t kConnectionFailed = -9;

bool Eventually(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class HeldDownload : public FirstRunTest
{
protected:
    HeldDownload() { m_timeoutSeconds = 2; }

    void TearDown() override
    {
        m_sim.SetSwitch("FT_read", std::nullopt);
        FirstRunTest::TearDown();
        std::filesystem::remove_all(m_folder);
    }

    SDMSettings DownloadSettings() const
    {
        SDMSettings settings = Settings(kDownloadPDLFiles);
        settings.nTimeout = m_timeoutSeconds;
        std::strncpy(settings.szTmpPath, m_folder.c_str(), sizeof settings.szTmpPath - 1);
        return settings;
    }

    const std::filesystem::path m_folder = TestFolder();
};

TEST_F(HeldDownload, EndsTheRunWithTheConnectionsResult)
{
    struct Case
    {
        const char* name;
        bool serverGoes; // once the first read is held
        int32_t result;
        std::size_t timeOuts; // calls of the whole run that waited out their time-out
    };
    // The second time-out ends the lookup: its session is not closed on the stuck connection.
    const Case cases[] = {
        {"the read is never answered", false, kTimedOut, 2},
        {"the server drops its connections", true, kConnectionFailed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetTimeOuts();
        m_sim.SetSwitch("FT_read", kHold);
        CSDMToAP& session = NewSession();
        const SDMSettings settings = DownloadSettings();
        CountedTicket ticket;

        ASSERT_EQ(session.SDMInitialize(&settings, nullptr, ticket.Get()), kSDMOk);
        if (c.serverGoes) {
            ASSERT_TRUE(Eventually([this] { return CallsOf("FT_read") > 0; }));
            m_sim.Server().DropConnections();
        }
        ASSERT_TRUE(ticket.WaitForCompletion()) << "the run never ended";

        EXPECT_EQ(ticket.Result(), c.result);
        EXPECT_EQ(ticket.Progress(), -1);
        EXPECT_EQ(State(session), kSDMConnectFailed);
        const std::vector<std::string> timedOut = TimedOutCalls();
        EXPECT_EQ(timedOut.size(), c.timeOuts) << testing::PrintToString(timedOut);
        m_sim.SetSwitch("FT_read", std::nullopt);
        m_session.reset();
    }
}

} // namespace
