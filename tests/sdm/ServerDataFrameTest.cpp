// With a display: the exported begin and end functions start and stop the real toolkit, and a
// session's hidden frame carries the polling thread's pushes to the GUI thread.
#include "SDMResultCodes.h"
#include "SDMTestAccess.h"

#include "SDMToolkitStart.h"
#include "propdeck.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Access = CSDMToAPTestAccess;

// Only the presence of the variable is tested, so a DISPLAY that is set but empty counts as a
// display.
bool HasDisplay()
{
    return std::getenv("DISPLAY") != nullptr;
}

// Walks the toolkit's own list of top-level windows and picks the frame by its title. The frame
// stays the toolkit's, so a pointer taken before a session ends must not be used afterwards; ask
// again instead.
const wxFrame* HiddenFrame()
{
    for (const wxWindow* window : wxTopLevelWindows) {
        const auto* frame = dynamic_cast<const wxFrame*>(window);
        if (frame != nullptr && frame->GetTitle() == "SDM Hidden Frame")
            return frame;
    }
    return nullptr;
}

// Both lists grow by one in each call, so threads[i] is the thread that delivered texts[i]. There
// is no lock, because the calls are expected on the GUI thread alone.
struct Pushes
{
    static int32_t Record(void* user, const wchar_t* text)
    {
        auto* pushes = static_cast<Pushes*>(user);
        // Stores a copy of the text, so the record does not depend on how long the caller's buffer
        // lives.
        pushes->texts.emplace_back(text);
        pushes->threads.push_back(std::this_thread::get_id());
        return kSDMOk;
    }
    std::vector<std::wstring> texts;
    std::vector<std::thread::id> threads;
};

} // namespace

TEST(ServerDataToolkit, BeginAndEndStartAndStopTheToolkitWithTheHiddenFrame)
{
    if (!HasDisplay())
        GTEST_SKIP() << "needs a display";
    // Precondition: no earlier test has left a toolkit running, or the checks below would prove
    // nothing about the begin function.
    ASSERT_EQ(wxTheApp, nullptr);
    void* handle = nullptr;
    ASSERT_EQ(SDMBeginSession("printserver", &handle), kSDMOk);
    ASSERT_NE(wxTheApp, nullptr);
    const wxFrame* frame = HiddenFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->IsShown());
    EXPECT_EQ(SDMEndSession(handle), kSDMOk);
    EXPECT_EQ(wxTheApp, nullptr);
    EXPECT_EQ(HiddenFrame(), nullptr);

    SDMAppSettings settings{};
    std::strcpy(settings.szEncoding, "UTF8");
    // The connect is refused for its null arguments, yet the toolkit is up afterwards. The
    // SDMDisconnect below is therefore still needed: it reports the null handle and stops the
    // toolkit all the same.
    EXPECT_EQ(SDMConnect(nullptr, &settings, "user", "pw", nullptr), kSDMNullParameter);
    EXPECT_NE(wxTheApp, nullptr) << "a refused connect keeps the toolkit its begin started";
    EXPECT_EQ(SDMDisconnect(nullptr), kSDMNullParameter);
    EXPECT_EQ(wxTheApp, nullptr);
}

TEST(ServerDataFrame, CarriesThePollingThreadsPushesToTheGUIThread)
{
    if (!HasDisplay())
        GTEST_SKIP() << "needs a display";
    bool started = false;
    // QnwxInit reports through `started` what QnwxTerminate is given at the end. The inner block
    // makes the session go before the toolkit does.
    QnwxInit(0, started);
    ASSERT_NE(wxTheApp, nullptr);
    {
        CSDMToAP session("printserver");
        ASSERT_NE(HiddenFrame(), nullptr);
        Pushes pushes;
        session.SDMRegisterServerDataCallback(&Pushes::Record, &pushes);
        std::atomic<int> refreshes{0};
        Access::SetWaiting(session, {[](int32_t) {}, [] {}});
        // Calls 1 to 3 each store a new set whose locale is the call's number and mark the text as
        // changed; call 4 returns false, which ends the polling.
        Access::SetRefreshing(session, {[&](uint32_t) {
                                            const int number = ++refreshes;
                                            if (number > 3)
                                                return false;
                                            auto set = std::make_unique<CSDMData>();
                                            set->m_locale = std::to_wstring(number).c_str();
                                            session.SetSDMData(std::move(set));
                                            Access::MarkTextDirty(session);
                                            return true;
                                        },
                                        [&] { Access::QueueUpdate(session); }});
        session.CreatePollingThread();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The GUI thread has to process its events itself here, since no main loop runs. The
        // deadline keeps a polling thread that never ends from hanging the test.
        while (session.HasPollingThread() && std::chrono::steady_clock::now() < end)
            wxTheApp->ProcessPendingEvents();
        // One more round, for an update queued after the loop's last round but before the thread
        // ended.
        wxTheApp->ProcessPendingEvents();

        EXPECT_FALSE(session.HasPollingThread());
        ASSERT_FALSE(pushes.texts.empty());
        // Fewer than three is fine: when two changes precede one delivery, a single push can carry
        // the newer text. The last push must still show locale 3.
        EXPECT_LE(pushes.texts.size(), 3u) << "one call at most for each changed document";
        for (const std::thread::id thread : pushes.threads)
            EXPECT_EQ(thread, std::this_thread::get_id());
        EXPECT_NE(pushes.texts.back().find(L"locale=\"3\""), std::wstring::npos);
    }
    QnwxTerminate(started);
}
