// With a display: the version-1.1 session's hidden frame carries the ticket's completion from
// the initialisation thread to the GUI thread, where the open then begins the module-side
// session (the module itself is the recording stand-in).
#include "BridgeDocuments.h"
#include "CJPW1_1.h"
#include "JPBridgeCodes.h"
#include "JPWFrame.h"
#include "RecordingBridgeApi.h"
#include "SDMToolkitStart.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <cstdlib>
#include <thread>

using namespace bridge_documents;

// Runs one 1.1 session against a recording API whose initialise hook starts the thread that
// finishes the ticket; without a display the test is skipped. BeginSession sets that thread going,
// OpenUI must then succeed on its outcome, and the session ends before the toolkit is terminated.
TEST(HostBridgeFrame, CarriesTheConnectionToTheGUIThread)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    bool started = false;
    QnwxInit(0, started);
    ASSERT_NE(wxTheApp, nullptr);
    {
        RecordingBridgeApi api;
        std::thread initialisation;
        std::thread::id completedOn;
        api.onInitialize = [&](SDMNBTicket* ticket) {
            // Set before the thread exists, so whoever looks at the ticket after this hook returns
            // finds it busy.
            __atomic_store_n(&ticket->bBusy, 1, __ATOMIC_RELEASE);
            initialisation = std::thread([ticket, &completedOn] {
                ticket->nProgress = 100;
                completedOn = std::this_thread::get_id();
                ticket->pfnCompletion(ticket);
                // Cleared only after the completion has returned, since a ticket that looks idle
                // could be released while the completion still uses it.
                __atomic_store_n(&ticket->bBusy, 0, __ATOMIC_RELEASE);
            });
        };
        api.returnCode = 1;
        CJPW1_1 session(CJPW1_1::Waits{1000, 20, 2000, 5});
        ASSERT_NE(session.Frame(), nullptr);
        EXPECT_EQ(session.Frame()->GetTitle(), "JPW Hidden Frame");
        EXPECT_FALSE(session.Frame()->IsShown());
        ASSERT_EQ(session.BeginSession(DefaultSessionDocument().c_str()), 0);
        int32_t result = 0;
        EXPECT_EQ(session.OpenUI(nullptr, JobDocument(L"").c_str(), &result, nullptr), 0);
        // completedOn may be read only after this join, which orders the thread's write before the
        // read.
        initialisation.join();
        EXPECT_NE(completedOn, std::this_thread::get_id());
        ASSERT_EQ(api.windows.size(), 1u);
        EXPECT_EQ(api.calls[2], "JP1_1BeginSession");
        session.EndSession(true);
    }
    QnwxTerminate(started);
}
