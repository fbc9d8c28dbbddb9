// A host without a toolkit of its own loads the module with dlopen and drives the version-1.0
// bridge against printsimd with two jobs: the begin starts the toolkit and connects, the real
// loader and window run, the end stops the toolkit.
#include "BridgeDocuments.h"
#include "BridgeTestHost.h"
#include "BridgeWindowDriver.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <cstdlib>

using namespace bridge_documents;

namespace {

constexpr int32_t Accepted = 5100;
constexpr uint32_t NormalWindow = 0;
constexpr uint32_t JobWideMixedMedia = 6; // the mixed-media window of kind true

// The server, a window titled `caption` and both jobs of the scenario.
std::wstring Document(const BridgeTestHost& host, const std::wstring& caption)
{
    return L"<JPData version=\"1.0\"><Configuration" + host.ServerAttributes() +
           Attribute(L"WindowCaption", caption) + Attribute(L"Flags", L"0") + L"/>" +
           JobsAndKeys({Job(L"1041", {}), Job(L"1057", {})}, {}) + L"</JPData>";
}

// Opens the window of `mode` and accepts it with OK; the changes text, or "" when the window was
// not accepted.
std::string OpenAndAccept(const PropDeckBridgeApi& api, void* session, uint32_t mode,
                          const std::string& screenshot)
{
    BridgeWindowDriver ok(L"Bridge 1.0", BridgeWindowDriver::Press(wxID_OK), screenshot);
    ok.Start();
    int32_t result = 0;
    const wchar_t* changes = nullptr;
    EXPECT_EQ(api.openUI10(nullptr, session, nullptr, mode, &result, &changes), 0);
    EXPECT_TRUE(ok.HasActed());
    EXPECT_TRUE(ok.SavedScreenshot());
    return result == Accepted && changes != nullptr ? Utf8Of(changes) : "";
}

TEST(HostBridge10Window, RunsTheToolkitAndTheWindowsItStarted)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    BridgeTestHost host;
    ASSERT_TRUE(host.Ready()) << host.Error();
    const PropDeckBridgeApi& api = host.Api();
    ASSERT_EQ(wxTheApp, nullptr);

    void* session = nullptr;
    ASSERT_EQ(api.beginSession10(nullptr, Document(host, L"Bridge 1.0").c_str(), &session), 0);
    ASSERT_NE(wxTheApp, nullptr);
    EXPECT_EQ(OpenAndAccept(api, session, NormalWindow, "bridge-1.0-window"),
              BridgeGolden("accepted-changes.xml"));
    // The job-wide mixed-media window on a device without mixed media: nothing to edit, no
    // window, and the host hears that nothing was accepted.
    int32_t result = Accepted;
    const wchar_t* changes = nullptr;
    EXPECT_EQ(api.openUI10(nullptr, session, nullptr, JobWideMixedMedia, &result, &changes), 0);
    EXPECT_NE(result, Accepted);
    EXPECT_EQ(api.endSession10(nullptr, session), 0);
    EXPECT_EQ(wxTheApp, nullptr);
}

} // namespace
