// The exported session functions: their argument checks, the toolkit each begin/end pair starts
// and ends (through a fake toolkit, headless), and what they do with a session.
#include "SDMResultCodes.h"
#include "SDMTestAccess.h"

#include "FakeToolkit.h"
#include "SDMHeap.h"
#include "propdeck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Fields not set here are zero. The tests that use these settings expect a refusal, so no server
// is needed.
SDMAppSettings AppSettings()
{
    SDMAppSettings settings{};
    std::strcpy(settings.szEncoding, "UTF8");
    std::strcpy(settings.szLocale, "en");
    return settings;
}

} // namespace

TEST(ExportedSession, NullArgumentsAreRefusedAndEndFunctionsStillEndTheirToolkit)
{
    FakeToolkit toolkit;
    // A made-up address that is only compared, never followed. Finding it unchanged shows that the
    // refused call didn't write to the handle.
    void* handle = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(SDMInitialize(nullptr, nullptr, nullptr, &handle), kSDMNullParameter);
    EXPECT_EQ(handle, reinterpret_cast<void*>(0x1));
    SDMSettings settings{};
    EXPECT_EQ(SDMInitialize(&settings, nullptr, nullptr, nullptr), kSDMNullParameter);
    EXPECT_EQ(toolkit.calls, Calls{}) << "no toolkit for refused settings";

    const SDMAppSettings appSettings = AppSettings();
    // The toolkit is started before the null session is refused, so even a failed connect needs
    // its disconnect to end the toolkit again.
    EXPECT_EQ(SDMConnect(nullptr, &appSettings, "user", "pw", nullptr), kSDMNullParameter);
    EXPECT_EQ(toolkit.calls, (Calls{"StartEntry", "CallOnInit"}));
    EXPECT_EQ(SDMDisconnect(nullptr), kSDMNullParameter);
    EXPECT_EQ(toolkit.calls.back(), "CleanUpEntry");

    toolkit.calls.clear();
    // The first round has no server name, the second no place for the handle. Both begins are
    // refused after starting the toolkit, and each end, itself refused, cleans up, which gives the
    // three calls twice.
    for (const char* name : {static_cast<const char*>(nullptr), "server"}) {
        EXPECT_EQ(SDMBeginSession(name, name == nullptr ? &handle : nullptr), kSDMNullParameter);
        EXPECT_EQ(SDMEndSession(nullptr), kSDMNullParameter);
    }
    EXPECT_EQ(toolkit.calls, (Calls{"StartEntry", "CallOnInit", "CleanUpEntry", "StartEntry",
                                    "CallOnInit", "CleanUpEntry"}));

    toolkit.calls.clear();
    // None of these touches the toolkit when given null. That includes SDMTerminate, since the
    // refused SDMInitialize calls above started none for it to end.
    EXPECT_EQ(SDMTerminate(nullptr), kSDMNullParameter);
    EXPECT_EQ(SDMFillFuncList(nullptr, nullptr), kSDMNullParameter);
    EXPECT_EQ(SDMSetUserData(nullptr, nullptr), kSDMNullParameter);
    EXPECT_EQ(SDMGetUserData(nullptr, nullptr), kSDMNullParameter);
    EXPECT_EQ(SDMFreeMemory(nullptr, nullptr), kSDMNullParameter);
    EXPECT_EQ(SDMGetJobProperties(nullptr, "1", nullptr), kSDMNullParameter);
    EXPECT_EQ(SDMSaveJobProperties(nullptr, L"1", nullptr), kSDMNullParameter);
    EXPECT_EQ(toolkit.calls, Calls{});
}

TEST(ExportedSession, ARunningToolkitIsNeitherStartedNorEnded)
{
    FakeToolkit toolkit;
    // Stands for a host program that already runs the toolkit. The begin then starts nothing, and
    // the end has to leave the host's toolkit running.
    toolkit.hasApp = true;
    void* handle = nullptr;
    ASSERT_EQ(SDMBeginSession("server", &handle), kSDMOk);
    const SDMAppSettings appSettings = AppSettings();
    // The missing user name is refused even with a valid session and settings.
    EXPECT_EQ(SDMConnect(handle, &appSettings, nullptr, "pw", nullptr), kSDMNullParameter);
    EXPECT_EQ(SDMDisconnect(handle), kSDMOk);
    EXPECT_EQ(SDMEndSession(handle), kSDMOk);
    EXPECT_EQ(toolkit.calls, Calls{});
    EXPECT_TRUE(toolkit.hasApp);
}

// Whether a begin started the toolkit is kept once for the pair of functions, not per session. The
// first begin starts it and sets the flag; the second finds it running and clears the flag.
// Neither end then cleans up, whatever their order, and the toolkit stays.
TEST(ExportedSession, EachBeginOverwritesItsPairsFlag)
{
    FakeToolkit toolkit;
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(SDMBeginSession("server", &first), kSDMOk);
    ASSERT_EQ(SDMBeginSession("server", &second), kSDMOk);
    EXPECT_EQ(SDMEndSession(second), kSDMOk);
    EXPECT_EQ(SDMEndSession(first), kSDMOk);
    EXPECT_EQ(toolkit.calls, (Calls{"StartEntry", "CallOnInit"}))
        << "the second begin cleared the flag the first had set";
    EXPECT_TRUE(toolkit.hasApp);
}

TEST(ExportedSession, KeepsUserDataFillsTablesAndFreesBlocks)
{
    FakeToolkit toolkit;
    void* handle = nullptr;
    ASSERT_EQ(SDMBeginSession("server", &handle), kSDMOk);
    // Only the address matters: the session hands the same pointer back.
    int marker = 0;
    EXPECT_EQ(SDMSetUserData(handle, &marker), kSDMOk);
    void* userData = nullptr;
    EXPECT_EQ(SDMGetUserData(handle, &userData), kSDMOk);
    EXPECT_EQ(userData, &marker);
    EXPECT_EQ(SDMGetUserData(handle, nullptr), kSDMNullParameter);

    SDMFuncList table{};
    EXPECT_EQ(SDMFillFuncList(handle, nullptr), kSDMNullParameter);
    EXPECT_EQ(SDMFillFuncList(handle, &table), kSDMOk);
    // The table carries the session's handle, which its users pass as the first argument to the
    // slots.
    EXPECT_EQ(table.pDataHandle, handle);
    EXPECT_EQ(table.pReserved25, nullptr);

    // A pointer that holds null is accepted and nothing is freed, but a null address for the
    // pointer is refused.
    void* none = nullptr;
    EXPECT_EQ(SDMFreeMemory(handle, &none), kSDMOk);
    EXPECT_EQ(SDMFreeMemory(handle, nullptr), kSDMNullParameter);
    void* block = SDMAlloc(16, sdmMemPlain);
    // The address is kept for comparison only. After the free, block still holds it but must not
    // be followed or freed again.
    void* const kept = block;
    EXPECT_EQ(SDMFreeMemory(handle, &block), kSDMOk); // a leak here fails the sanitizer run
    EXPECT_EQ(block, kept) << "the caller's pointer is left as it was";
    EXPECT_EQ(SDMEndSession(handle), kSDMOk);
}

TEST(ExportedSession, EndingWithoutDisconnectKeepsTheDownloads)
{
    FakeToolkit toolkit;
    // The process id keeps test programs running at the same time from sharing the file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sdm-export-" + std::to_string(getpid()) + ".ppd");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // session gets it.
    std::ofstream(file) << "*PPD-Adobe: \"4.3\"\n";
    void* handle = nullptr;
    ASSERT_EQ(SDMBeginSession("server", &handle), kSDMOk);
    auto* session = static_cast<CSDMToAP*>(handle);
    // Marked as downloaded, the file counts as the session's own. Together with the connected
    // state set next, this is what a session looks like after a real download, without needing a
    // server.
    session->SetPPDFile(CStdStr<wchar_t>(file.c_str()), 0, /*downloaded=*/true);
    CSDMToAPTestAccess::SetState(*session, CSDMToAP::kStateConnected);
    EXPECT_EQ(SDMEndSession(handle), kSDMOk);
    EXPECT_TRUE(std::filesystem::exists(file));
    // Ending the session left the file in place, so the test removes it itself.
    std::filesystem::remove(file);
}

TEST(ExportedSession, ASecondConnectWhileTheFirstRunsIsRefused)
{
    FakeToolkit toolkit;
    void* handle = nullptr;
    ASSERT_EQ(SDMBeginSession("server", &handle), kSDMOk);
    auto* session = static_cast<CSDMToAP*>(handle);
    // The state is set by hand, so no connect is really running and the refusal doesn't depend on
    // timing.
    CSDMToAPTestAccess::SetState(*session, CSDMToAP::kStateConnecting);
    const SDMAppSettings appSettings = AppSettings();
    EXPECT_EQ(SDMConnect(handle, &appSettings, "user", "pw", nullptr), kSDMStillConnecting);
    // Set back so that the session isn't ended while it still counts as connecting.
    CSDMToAPTestAccess::SetState(*session, CSDMToAP::kStateNotConnected);
    EXPECT_EQ(SDMEndSession(handle), kSDMOk);
}

TEST(ExportedSession, AFailedProcessorStartGivesItsCodeAndStillHandsOutTheSession)
{
    FakeToolkit toolkit;
    SDMSettings settings{};
    std::strcpy(settings.szServer, "server");
    std::strcpy(settings.szEncoding, "KOI8");
    void* handle = nullptr;
    SDMNBTicket ticket{};
    // The expected code is a sum, 7396, and comes straight from the call, not later through the
    // ticket.
    EXPECT_EQ(SDMInitialize(&settings, nullptr, &ticket, &handle), 4096 + 3300);
    // The caller gets a session despite the error code and has to end it: only SDMTerminate brings
    // the CleanUpEntry checked below.
    ASSERT_NE(handle, nullptr);
    // The ticket isn't left busy, so a caller waiting on it would not hang.
    EXPECT_EQ(ticket.bBusy, 0);
    EXPECT_EQ(SDMTerminate(handle), kSDMOk);
    EXPECT_EQ(toolkit.calls, (Calls{"StartEntry", "CallOnInit", "CleanUpEntry"}));
    EXPECT_EQ(SDMDllEnd(), kSDMOk);
}
