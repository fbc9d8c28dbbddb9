// HandleConnecting lets the toolkit do idle work between its waits only on the toolkit's own
// thread: slots are also called from the module's loader thread.
#include "CSDMToAP.h"
#include "SDMTestAccess.h"

#include <wx/app.h>
#include <wx/init.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class CountingApp : public wxAppConsole
{
public:
    bool ProcessIdle() override
    {
        ++idles;
        return false;
    }
    int OnRun() override { return 0; }
    std::atomic<int> idles{0};
};

} // namespace

TEST(HandleConnecting, LetsTheToolkitIdleOnlyOnItsOwnThread)
{
    auto* app = new CountingApp; // the toolkit deletes it at clean-up
    wxApp::SetInstance(app);
    wxInitializer toolkit;
    ASSERT_TRUE(toolkit.IsOk());

    CSDMToAP session("printserver");
    CSDMToAPTestAccess::SetWaiting(session, {[](int32_t) {}, CSDMToAPTestAccess::DefaultIdle()});
    CSDMToAPTestAccess::SetState(session, 1);
    EXPECT_EQ(session.HandleConnecting(), 0);
    EXPECT_EQ(app->idles, 100);

    std::thread loader([&] { EXPECT_EQ(session.HandleConnecting(), 0); });
    loader.join();
    EXPECT_EQ(app->idles, 100) << "no idle work from another thread";
}
