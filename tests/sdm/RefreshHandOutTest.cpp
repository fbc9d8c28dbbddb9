// Refresh runs against a simulated server on the polling thread while the module's loader thread
// takes the document through slot 2 and the GUI thread pushes it; run under the thread sanitizer
// as well.
#include "FirstRunFixture.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace sdmtest;
using Access = CSDMToAPTestAccess;

constexpr uint32_t kInstallableOptions = 0x4 | 0x8;
constexpr int kRefreshes = 20;

// The first device's installable "Tray" gets a new default before every refresh, so each one
// changes the document.
printsim::Scenario ServerWithOptions()
{
    printsim::Scenario scenario = ThreeDevices();
    printsim::Device& front = scenario.devices.front();
    front.keyGroups["fpinstallableoptions"] = {"Tray"};
    front.defaults = {{"Tray", "Tray0"}};
    return scenario;
}

std::wstring TrayValue(int refresh)
{
    return L"Tray" + std::to_wstring(refresh);
}

// The module's side of the push: copies of the texts it was given, on the GUI thread.
struct Pushes
{
    static int32_t Record(void* user, const wchar_t* text)
    {
        auto* pushes = static_cast<Pushes*>(user);
        pushes->texts.emplace_back(text);
        pushes->threads.push_back(std::this_thread::get_id());
        return 0;
    }
    std::vector<std::wstring> texts;
    std::vector<std::thread::id> threads;
};

class RefreshHandOut : public FirstRunTest
{
protected:
    RefreshHandOut() : FirstRunTest(ServerWithOptions()) {}
};

TEST_F(RefreshHandOut, TheLoaderAndTheGuiThreadGetWholeDocumentsWhileRefreshesRun)
{
    CSDMToAP& session = NewSession();
    const SDMSettings settings = Settings(kInstallableOptions);
    SDMFuncList table{};
    ASSERT_EQ(session.SDMInitialize(&settings, &table, nullptr), kSDMOk);
    Pushes pushes;
    ASSERT_EQ(table.sdmFuncPtrRegisterServerDataCallback(&session, &Pushes::Record, &pushes),
              kSDMOk);
    std::atomic<int> refreshes{0};
    std::atomic<int> posts{0};
    std::atomic<bool> done{false};
    std::atomic<bool> loaderEnded{false};
    Access::SetWaiting(session, {[](int32_t) { std::this_thread::yield(); }, [] {}});
    Access::SetRefreshing(
        session, {[&](uint32_t flags) {
                      const int number = ++refreshes;
                      if (number > kRefreshes)
                          return false; // ends the polling thread
                      if (number == kRefreshes) {
                          // The last document is left to the push alone.
                          done = true;
                          while (!loaderEnded)
                              std::this_thread::yield();
                      }
                      Sim([number](printsim::ServerData& data) {
                          data.scenario.devices[0].defaults["Tray"] =
                              "Tray" + std::to_string(number);
                      });
                      return Access::RefreshRun(session, flags);
                  },
                  [&] { ++posts; }});

    std::atomic<int> reads{0};
    std::thread loader([&] {
        struct EndMark
        {
            std::atomic<bool>& ended;
            ~EndMark() { ended = true; }
        } endMark{loaderEnded};
        while (!done) {
            wchar_t* text = nullptr;
            ASSERT_EQ(table.sdmFuncPtrGetServerData(&session, &text), kSDMOk);
            EXPECT_EQ(std::wstring(text).rfind(L"<?xml", 0), 0u);
            EXPECT_EQ(table.sdmFuncPtrFree(reinterpret_cast<void**>(&text)), kSDMOk);
            ++reads;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    session.CreatePollingThread();
    // This thread stands in for the GUI thread: one push for each command the refreshes post.
    int handled = 0;
    const auto pushPosted = [&] {
        for (; handled < posts; ++handled)
            session.CallServerDataCallback();
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (session.HasPollingThread() && std::chrono::steady_clock::now() < deadline) {
        pushPosted();
        std::this_thread::yield();
    }
    pushPosted();
    done = true;
    loader.join();

    ASSERT_FALSE(session.HasPollingThread()) << "still polling after " << refreshes << " runs";
    EXPECT_EQ(posts, kRefreshes) << "every refresh succeeded";
    EXPECT_GT(reads, 0);
    // Slot 2 may take a changed document before the push does, which then has nothing new; the
    // last refresh ran with the loader stopped, so its document reached the push.
    ASSERT_FALSE(pushes.texts.empty());
    EXPECT_NE(pushes.texts.back().find(TrayValue(kRefreshes)), std::wstring::npos);
    for (std::size_t i = 0; i < pushes.texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pushes.texts[i].rfind(L"<?xml", 0), 0u);
        EXPECT_EQ(pushes.threads[i], std::this_thread::get_id());
        if (i > 0) {
            EXPECT_NE(pushes.texts[i], pushes.texts[i - 1]) << "only a changed document";
        }
    }
    wchar_t* last = nullptr;
    ASSERT_EQ(table.sdmFuncPtrGetServerData(&session, &last), kSDMOk);
    EXPECT_NE(std::wstring(last).find(TrayValue(kRefreshes)), std::wstring::npos)
        << "the last refresh's document";
    table.sdmFuncPtrFree(reinterpret_cast<void**>(&last));
}

} // namespace
