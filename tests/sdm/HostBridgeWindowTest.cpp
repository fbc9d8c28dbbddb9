// A host that loads the module with dlopen and runs its own toolkit drives the version-1.1
// bridge against printsimd with two jobs: the real connection, loader and window, which the
// host's timer accepts, cancels or disconnects.
#include "BridgeDocuments.h"
#include "BridgeTestHost.h"
#include "BridgeWindowDriver.h"
#include "HostToolkit.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

#include <cstdlib>
#include <memory>

using namespace bridge_documents;

namespace {

constexpr int32_t Accepted = 5100;
constexpr int32_t NotAccepted = 5101;
const wchar_t* const Untouched = L"untouched";

// Both jobs of the scenario, their settings read from the server, in a window titled `caption`.
std::wstring ServerJobs(const std::wstring& caption)
{
    return JobDocument(Attribute(L"WindowCaption", caption) + Attribute(L"Flags", L"0") +
                           Attribute(L"PropertiesReadFromServer", L"true"),
                       {Job(L"1041", {}), Job(L"1057", {})});
}

class HostBridgeWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (std::getenv("DISPLAY") == nullptr)
            return;
        s_host = std::make_unique<BridgeTestHost>();
        s_toolkit = std::make_unique<HostToolkit>();
        if (s_host->Ready() && s_toolkit->Start())
            s_host->Api().dllLoad();
    }

    static void TearDownTestSuite()
    {
        if (s_host != nullptr && s_host->Ready())
            s_host->Api().dllUnLoad();
        s_toolkit.reset();
        s_host.reset();
    }

    void SetUp() override
    {
        if (s_host == nullptr)
            GTEST_SKIP() << "needs a display";
        ASSERT_TRUE(s_host->Ready()) << s_host->Error();
    }

    const PropDeckBridgeApi& Api() const { return s_host->Api(); }

    void* BeginSession() const
    {
        void* session = nullptr;
        EXPECT_EQ(Api().beginSession(SessionDocument(s_host->ServerAttributes()).c_str(), &session),
                  0);
        return session;
    }

    static std::unique_ptr<BridgeTestHost> s_host;
    static std::unique_ptr<HostToolkit> s_toolkit;
};

std::unique_ptr<BridgeTestHost> HostBridgeWindow::s_host;
std::unique_ptr<HostToolkit> HostBridgeWindow::s_toolkit;

TEST_F(HostBridgeWindow, OKGivesTheChangesAndALaterCancelGivesNone)
{
    void* session = BeginSession();
    BridgeWindowDriver ok(L"Bridge 1.1", BridgeWindowDriver::Press(wxID_OK), "bridge-1.1-window");
    ok.Start();
    int32_t result = 0;
    const wchar_t* changes = nullptr;
    EXPECT_EQ(Api().openUI(session, nullptr, ServerJobs(L"Bridge 1.1").c_str(), &result, &changes),
              0);
    EXPECT_TRUE(ok.HasActed());
    EXPECT_TRUE(ok.SavedScreenshot());
    EXPECT_EQ(result, Accepted);
    ASSERT_NE(changes, nullptr);
    EXPECT_EQ(Utf8Of(changes), BridgeGolden("accepted-changes.xml"));

    // The connection was judged by the first open; the second only opens its window.
    BridgeWindowDriver cancel(L"Bridge 1.1 again", BridgeWindowDriver::Press(wxID_CANCEL));
    cancel.Start();
    changes = Untouched;
    EXPECT_EQ(
        Api().openUI(session, nullptr, ServerJobs(L"Bridge 1.1 again").c_str(), &result, &changes),
        0);
    EXPECT_TRUE(cancel.HasActed());
    EXPECT_EQ(result, NotAccepted);
    EXPECT_EQ(changes, nullptr);
    EXPECT_EQ(Api().endSession(session), 0);
}

// Flags 8: the locked keys' window edits the document's first job (its settings over the
// device's defaults and the server's) and returns all its settings with the locked keys.
TEST_F(HostBridgeWindow, LockedKeysWindowReturnsTheDocumentsJobAndTheKeys)
{
    void* session = BeginSession();
    BridgeWindowDriver ok(L"Bridge 1.1 locked keys", BridgeWindowDriver::Press(wxID_OK),
                          "bridge-1.1-locked-keys-window");
    ok.Start();
    int32_t result = 0;
    const wchar_t* changes = nullptr;
    const std::wstring document = JobDocument(
        Attribute(L"WindowCaption", L"Bridge 1.1 locked keys") + Attribute(L"Flags", L"8"),
        {Job(L"1041", {{L"PageSize", L"A3"}, {L"Duplex", L"None"}})}, {L"PageSize"});
    EXPECT_EQ(Api().openUI(session, nullptr, document.c_str(), &result, &changes), 0);
    EXPECT_TRUE(ok.SavedScreenshot());
    EXPECT_EQ(result, Accepted);
    ASSERT_NE(changes, nullptr);
    EXPECT_EQ(Utf8Of(changes), BridgeGolden("accepted-locked-keys.xml"));
    EXPECT_EQ(Api().endSession(session), 0);
}

TEST_F(HostBridgeWindow, DisconnectFromTheOpenWindowEndsTheSession)
{
    void* session = BeginSession();
    int32_t disconnected = -1;
    BridgeWindowDriver driver(L"Bridge 1.1 disconnect",
                              [&](wxWindow&) { disconnected = Api().disconnect(session); });
    driver.Start();
    int32_t result = 0;
    const wchar_t* changes = Untouched;
    EXPECT_EQ(Api().openUI(session, nullptr, ServerJobs(L"Bridge 1.1 disconnect").c_str(), &result,
                           &changes),
              0);
    EXPECT_EQ(disconnected, 0);
    EXPECT_EQ(result, NotAccepted);
    EXPECT_EQ(changes, Untouched);
    // The open ended and deleted the session: the host does not end it again.
}

} // namespace
