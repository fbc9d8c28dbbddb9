// The UI state a UI session owns: read from uiconfig.xml when the session starts, with the
// model's constraint colour, and written back with the window's place; no state, and no file,
// without the UI layer's factory.
#include "JPUIConfig.h"
#include "JPUIConfigFactory.h"

#include "RuntimeFixture.h"

#include "JPResourceManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::wstring KitchenSink()
{
    const std::string path = FixturesDir() + "/model/kitchen-sink.ppd";
    return std::wstring(path.begin(), path.end());
}

class UISessionState : public RuntimeFixture
{
protected:
    JPUISession& Open()
    {
        const int32_t id = control.CreateUISession(m_handle, 1);
        EXPECT_NE(id, kJPNoSession);
        const JPUIInfo info{};
        control.BeginUISession(id, &info);
        return *control.GetUISession(id);
    }

    static JPUIConfig* StateOf(const JPUISession& session)
    {
        return dynamic_cast<JPUIConfig*>(session.GetUIState());
    }
};

} // namespace

TEST_F(UISessionState, ReadsTheStoredStateAndWritesTheWindowsPlaceBack)
{
    const JPUIConfigFactory factory;
    Begin(HostOf({KitchenSink()}));
    JPUISession& first = Open();
    JPUIConfig* state = StateOf(first);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->m_constraintColour, wxColour(255, 0, 0)) << "the model's RGB(255,0,0)";
    const CStdStr<wchar_t> file = first.GetResources().GetUIConfigFileName();
    EXPECT_FALSE(std::filesystem::exists(std::wstring(file)));

    state->GetSubHeaderStatus(L"QnSGStaple");
    first.SetUIConfigInfo(wxPoint(30, 40), wxSize(800, 700), false, 2);
    first.SaveUIConfig();
    std::vector<KeyValue> written;
    ASSERT_EQ(first.GetControlInfo()->LoadXMLUISettings(file, written), kModelResultOk);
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

TEST_F(UISessionState, HasNoStateAndWritesNothingWithoutTheFactory)
{
    Begin(HostOf({KitchenSink()}));
    JPUISession& session = Open();
    EXPECT_EQ(session.GetUIState(), nullptr);
    session.SetUIConfigInfo(wxPoint(30, 40), wxSize(800, 700), false, 2);
    session.SaveUIConfig();
    EXPECT_FALSE(std::filesystem::exists(session.GetResources().GetUIConfigFileName()));
}
