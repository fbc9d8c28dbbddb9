// The UI state a UI session owns: read from uiconfig.xml when the session starts, with the
// model's constraint colour, and written back with the window's place; no state, and no file,
// without the UI layer's factory.
#include "JPUIConfig.h"
#include "JPUIConfigFactory.h"

#include "RuntimeFixture.h"

#include "FileContents.h"
#include "JPResourceManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::wstring KitchenSink()
{
    const std::string path = FixturesDir() + "/model/kitchen-sink.ppd";
    // Widens the path byte by byte, which holds for ASCII paths.
    return std::wstring(path.begin(), path.end());
}

class UISessionState : public RuntimeFixture
{
protected:
    JPUISession& Open()
    {
        const int32_t id = control.CreateUISession(m_handle, 1);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The session belongs to the control, so the reference returned is good
        // until DeleteUISession.
        EXPECT_NE(id, kJPNoSession);
        const JPUIInfo info{};
        control.BeginUISession(id, &info);
        return *control.GetUISession(id);
    }

    static JPUIConfig* StateOf(const JPUISession& session)
    {
        // Null can mean that the session has no state or that its state is of another type.
        return dynamic_cast<JPUIConfig*>(session.GetUIState());
    }
};

} // namespace

TEST_F(UISessionState, ReadsTheStoredStateAndWritesTheWindowsPlaceBack)
{
    // Constructing the factory is enough for sessions to get a state. It has to exist before Open
    // and is kept until the test ends.
    const JPUIConfigFactory factory;
    Begin(HostOf({KitchenSink()}));
    JPUISession& first = Open();
    JPUIConfig* state = StateOf(first);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->m_constraintColour, wxColour(255, 0, 0)) << "the model's RGB(255,0,0)";
    const CStdStr<wchar_t> file = first.GetResources().GetUIConfigFileName();
    EXPECT_FALSE(std::filesystem::exists(std::wstring(file)));

    // Called for its side effect: asking for a key adds it to the key list, where the second
    // session finds it as the last entry.
    state->GetSubHeaderStatus(L"QnSGStaple");
    first.SetUIConfigInfo(wxPoint(30, 40), wxSize(800, 700), false, 2);
    first.SaveUIConfig();
    std::vector<KeyValue> written;
    ASSERT_EQ(first.GetControlInfo()->LoadXMLUISettings(file, written), kModelResultOk);
    // Ends the first session, so its reference and state must not be used from here on, and what
    // the second session knows has to come from the file.
    control.DeleteUISession(first.m_nSessionID);

    JPUISession& second = Open();
    const JPUIConfig* read = StateOf(second);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(wxRect(read->m_nFrameX, read->m_nFrameY, read->m_nFrameWidth, read->m_nFrameHeight),
              wxRect(30, 40, 800, 700));
    EXPECT_FALSE(read->m_bJobOverview);
    EXPECT_EQ(read->m_nActivePanel, 2);
    EXPECT_EQ(read->m_keyList.back().key, L"QnSGStaple");
}

// A save that cannot be written, as on a full disk, keeps the file saved before, leaves no part
// file, and says so on the standard error stream.
TEST_F(UISessionState, AFailedSaveKeepsTheFileAndIsLogged)
{
    const JPUIConfigFactory factory;
    Begin(HostOf({KitchenSink()}));
    JPUISession& session = Open();
    session.SetUIConfigInfo(wxPoint(30, 40), wxSize(800, 700), false, 2);
    session.SaveUIConfig();
    const std::filesystem::path file(std::wstring(session.GetResources().GetUIConfigFileName()));
    const std::string saved = FileContents(file);
    // Room below the limit for the logged line, none for the file.
    ASSERT_GT(saved.size(), 1024u);

    // Each value differs from those saved before, so a write that got through would show in the
    // comparison of the contents.
    session.SetUIConfigInfo(wxPoint(50, 60), wxSize(900, 800), true, 1);
    // Exceeding the file size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write fail with an error the save can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit full = previous;
    // Only the soft limit is lowered, so the process may raise it again afterwards without special
    // rights.
    full.rlim_cur = 512;
    testing::internal::CaptureStderr();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    session.SaveUIConfig();
    // The limit holds for every file the process writes, so it is lifted before the captured
    // output is read and the checks run.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    const std::string logged = testing::internal::GetCapturedStderr();

    EXPECT_NE(logged.find("could not save the UI state to " + file.string()), std::string::npos)
        << logged;
    EXPECT_EQ(FileContents(file), saved);
    // rfind from position 0 tests for a prefix. The dot after the name leaves out the saved file
    // itself and catches names that carry a further ending.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().string().rfind(file.string() + ".", 0), std::string::npos)
            << "a part file is left: " << entry.path();
}

TEST_F(UISessionState, HasNoStateAndWritesNothingWithoutTheFactory)
{
    Begin(HostOf({KitchenSink()}));
    JPUISession& session = Open();
    EXPECT_EQ(session.GetUIState(), nullptr);
    // Both calls must cope with the missing state: they have nowhere to put the values, and no
    // file may appear.
    session.SetUIConfigInfo(wxPoint(30, 40), wxSize(800, 700), false, 2);
    session.SaveUIConfig();
    EXPECT_FALSE(std::filesystem::exists(session.GetResources().GetUIConfigFileName()));
}
