// The version-1.1 host bridge over a recording stand-in of the module (headless): settings,
// flags, jobs handed over, what an accepted window gives back, the connection judgements,
// disconnects and the documents it cannot use.
#include "BridgeDocuments.h"
#include "CJPW1_1.h"
#include "JPBridgeCodes.h"
#include "RecordingBridgeApi.h"

#include "FakeToolkit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace bridge_documents;

namespace {

using Calls = std::vector<std::string>;
using Pairs = RecordingBridgeApi::Pairs;

// A begin only starts the connection and leaves a ticket; the first open yields to the toolkit
// until JPWConnectFinished reports that ticket, then judges the connection, begins the module
// session and shows the window. The fixture plays the reporting side from the fake toolkit's
// yield, so connectResult and the prepared answers of the recording module have to be set before
// the open that meets them. Tests then compare the return code, result, text and the recorded
// calls. HostWindow is a marker to compare with and points to no window.
void* const HostWindow = reinterpret_cast<void*>(0x77);

class HostBridge11 : public ::testing::Test
{
protected:
    HostBridge11()
    {
        toolkit.hasApp = true;
        // The event arrives only while the bridge yields, as it would from a message loop; a
        // bridge that waited without yielding would not get it.
        toolkit.onYield = [this] { DeliverConnectEvent(); };
    }

    ~HostBridge11() override
    {
        // Runs before the members go, so the recording module and the fake toolkit still exist
        // during this end. Tests whose session is already gone set handle to null first.
        if (handle != nullptr)
            JPWEndSession(handle);
    }

    // What the hidden frame does once the initialisation thread has completed the ticket.
    void DeliverConnectEvent()
    {
        // One event is delivered for a connection, however often the bridge yields. A test that
        // connects a second time has to reset delivered, or its open waits in vain.
        if (api.ticket == nullptr || delivered || dropEvent)
            return;
        delivered = true;
        // The ticket is filled in before it is reported, because the bridge judges the connection
        // by it: 100 for success, -1 for failure.
        api.ticket->nProgress = connectResult == 0 ? 100 : -1;
        api.ticket->nResult = connectResult;
        Session()->JPWConnectFinished(api.ticket);
    }

    // The handle given to the host is the session object's own address, so the cast gets the
    // object back.
    CJPW1_1* Session() const { return static_cast<CJPW1_1*>(handle); }

    int32_t Begin(const std::wstring& document = DefaultSessionDocument())
    {
        return JPWBeginSession(document.c_str(), &handle);
    }

    int32_t Open(const std::wstring& jobDocument)
    {
        return JPWOpenUI(handle, HostWindow, jobDocument.c_str(), &result, &text);
    }

    RecordingBridgeApi api;
    FakeToolkit toolkit;
    void* handle = nullptr;
    int32_t connectResult = 0;
    bool delivered = false;
    bool dropEvent = false;
    int32_t result = 0;
    const wchar_t* text = L"untouched";
};

std::wstring Configuration(const wchar_t* flags, bool read = false, bool write = false)
{
    // Null flags leave the attribute out altogether, which is a case of its own beside a value of
    // 0.
    std::wstring attributes = Attribute(L"WindowCaption", L"Job settings");
    if (flags != nullptr)
        attributes += Attribute(L"Flags", flags);
    // One attribute is written in capitals and the other in small letters; both have to count as
    // set.
    if (read)
        attributes += Attribute(L"PropertiesReadFromServer", L"TRUE");
    if (write)
        attributes += Attribute(L"PropertiesWriteToServer", L"true");
    return attributes;
}

} // namespace

TEST_F(HostBridge11, FlagsGiveScopeAndUnit)
{
    ASSERT_EQ(Begin(), 0);
    api.returnCode = 1;
    struct Case
    {
        const wchar_t* flags;
        int32_t scope;
        int32_t unit;
    };
    // For the scope, bit 8 wins over bit 4: 12 gives 5, as 8 does. For the unit, 16 wins over 32:
    // 48 gives 0x1000. Reading stops at the first character that is no digit, so 16x counts as 16,
    // and abc counts as 0, like a missing attribute.
    const Case cases[] = {
        {L"12", 5, 0},      {L"8", 5, 0},        {L"4", 4, 0},    {L"48", 1, 0x1000},
        {L"32", 1, 0x2000}, {L"16x", 1, 0x1000}, {nullptr, 1, 0}, {L"abc", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags != nullptr ? testing::PrintToString(std::wstring(c.flags)) : "none");
        ASSERT_EQ(Open(JobDocument(Configuration(c.flags))), 0);
        EXPECT_EQ(api.windows.back().scope, c.scope);
        EXPECT_EQ(api.windows.back().info.nJobFlags, c.unit);
        EXPECT_STREQ(api.windows.back().info.szCaption, "Job settings");
    }
}

TEST_F(HostBridge11, SettingsAreCutConvertedAndMarked)
{
    const std::wstring longName(70, L's');
    ASSERT_EQ(
        Begin(SessionDocument(
            Attribute(L"ServerIPAddress", longName) + Attribute(L"UserID", L"aEFBBBFbEFBBBF") +
            Attribute(L"Pswd", L"p\u00e9") + Attribute(L"TemporaryPath", L"/tmp/EFBBBF") +
            Attribute(L"Locale", L"zh_GBK") + Attribute(L"Encoding", L"zh_GBK"))),
        0);
    const SDMSettings& settings = api.settings;
    // 70 characters are cut to 63, and the text stays terminated.
    EXPECT_EQ(std::string(settings.szServer), std::string(63, 's'));
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, and
    // the b would become part of it. Only the first EFBBBF is turned into bytes; the second stays
    // text.
    EXPECT_STREQ(settings.szUser, "a\xEF\xBB\xBF"
                                  "bEFBBBF");
    EXPECT_STREQ(settings.szPassword, "p\xC3\xA9");
    EXPECT_STREQ(settings.szTmpPath, "/tmp/\xEF\xBB\xBF");
    EXPECT_STREQ(settings.szLocale, "zh_CN");
    EXPECT_STREQ(settings.szEncoding, "zh_CN");
    EXPECT_EQ(settings.nDataFlags, 0xFFFFu);
    EXPECT_EQ(settings.nTimeout, 20);
    EXPECT_STREQ(settings.szPPDPath, "");
    // The module session is not begun yet; that waits for the outcome of the connection.
    EXPECT_EQ(api.calls, (Calls{"SDMInitialize ticket", "SDMSetUserData"}));
}

TEST_F(HostBridge11, ScopeOneWithoutReadFlagHandsOverOneDefaultJob)
{
    ASSERT_EQ(Begin(), 0);
    ASSERT_EQ(Open(JobDocument(Configuration(nullptr), {{L"7", {{L"Copies", L"2"}}}})), 0);
    EXPECT_EQ(api.jobsHandedOver, (std::vector<Pairs>{{{L"(defaults)", L""}}}));
    EXPECT_TRUE(api.fetchedIds.empty());
}

TEST_F(HostBridge11, ScopeOneWithReadFlagFetchesEachJobFromTheServer)
{
    api.serverJobs["7"] = {{L"Copies", L"2"}};
    api.serverJobs["8"] = {{L"Duplex", L"None"}};
    ASSERT_EQ(Begin(), 0);
    ASSERT_EQ(Open(JobDocument(Configuration(L"0", /*read=*/true), {{L"7", {}}, {L"8", {}}})), 0);
    EXPECT_EQ(api.fetchedIds, (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(api.jobsHandedOver,
              (std::vector<Pairs>{{{L"Copies", L"2"}}, {{L"Duplex", L"None"}}}));
    EXPECT_EQ(api.OpenBlocks(), 0u) << "every fetched list released";
}

TEST_F(HostBridge11, FailedFetchAbandonsTheOpen)
{
    // Both time-out codes, 7102 and -102, become kJPWTimedOut; another error such as 7099 becomes
    // kJPWJobFetchFailed. Job 7 is fetched without an error in each round, so it is already handed
    // over when job 8 fails.
    for (const auto& failure :
         {std::make_pair(7102, kJPWTimedOut), std::make_pair(-102, kJPWTimedOut),
          std::make_pair(7099, kJPWJobFetchFailed)}) {
        SCOPED_TRACE(failure.first);
        api.fetchErrors["8"] = failure.first;
        api.windows.clear();
        api.jobsHandedOver.clear();
        // One session serves the three rounds: an abandoned open does not end it, and the next
        // open fetches again.
        if (handle == nullptr) {
            ASSERT_EQ(Begin(), 0);
        }
        EXPECT_EQ(Open(JobDocument(Configuration(L"0", true), {{L"7", {}}, {L"8", {}}})),
                  failure.second);
        EXPECT_EQ(result, kJPWNotAccepted);
        EXPECT_TRUE(api.windows.empty());
        EXPECT_EQ(api.jobsHandedOver.size(), 1u) << "the first job stays with the module";
    }
}

TEST_F(HostBridge11, ScopeFourHandsOverOnlyTheFirstJobAndLockedKeysWithoutValues)
{
    ASSERT_EQ(Begin(), 0);
    ASSERT_EQ(
        Open(JobDocument(
            Configuration(L"4"),
            {{L"1", {{L"Copies", L"3"}}}, {L"2", {{L"Copies", L"4"}}}, {L"3", {{L"Copies", L"5"}}}},
            {L"Duplex", L"*Staple"})),
        0);
    // Scope 4 takes the settings from the document and stops after the first job.
    EXPECT_EQ(api.jobsHandedOver, (std::vector<Pairs>{{{L"Copies", L"3"}}}));
    EXPECT_EQ(api.lockedKeysHandedOver, (std::vector<std::wstring>{L"Duplex", L"*Staple"}));
}

TEST_F(HostBridge11, HostWindowIsTheParentOnlyWithoutMainWindowLabel)
{
    ASSERT_EQ(Begin(), 0);
    api.returnCode = 1;
    ASSERT_EQ(Open(JobDocument(Configuration(nullptr))), 0);
    EXPECT_EQ(api.windows.back().parent, HostWindow);
    // With a label the window stands on its own: the host's window is dropped as the parent
    // although it is still passed in.
    ASSERT_EQ(Open(JobDocument(Configuration(nullptr) + Attribute(L"MainWindowLabel", L"Main"))),
              0);
    EXPECT_EQ(api.windows.back().parent, nullptr);
    EXPECT_STREQ(api.windows.back().info.szLabel, "Main");
}

TEST_F(HostBridge11, AcceptedWindowGivesChangesAndSavesOnlyWhenSaved)
{
    api.moduleJobs = {{L"7", {{L"Copies", L"2"}}}, {L"8", {{L"Duplex", L"None"}}}};
    ASSERT_EQ(Begin(), 0);

    api.returnCode = 0;
    ASSERT_EQ(Open(JobDocument(Configuration(nullptr, false, /*write=*/true))), 0);
    EXPECT_EQ(result, kJPWAccepted);
    ASSERT_NE(text, nullptr);
    // Copied because the returned text belongs to the session and the next open replaces it.
    const std::wstring saved = text;
    EXPECT_NE(saved.find(L"JobID=\"8\""), std::wstring::npos) << saved;
    EXPECT_EQ(api.saved.size(), 2u);
    EXPECT_EQ(api.saved[1], std::make_pair(std::wstring(L"8"), Pairs{{L"Duplex", L"None"}}));

    // 2 is the answer for printing: the host hears of an accepted window as with 0, but the jobs
    // are not written to the server.
    api.returnCode = 2;
    ASSERT_EQ(Open(JobDocument(Configuration(nullptr, false, true))), 0);
    EXPECT_EQ(result, kJPWAccepted);
    EXPECT_EQ(api.saved.size(), 2u) << "printing saves nothing";

    api.returnCode = 1;
    ASSERT_EQ(Open(JobDocument(Configuration(nullptr, false, true))), 0);
    EXPECT_EQ(result, kJPWNotAccepted);
    // Unlike a session that is disconnected during the window, a cancelled window sets the
    // caller's pointer to null.
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(api.OpenBlocks(), 0u);
}

TEST_F(HostBridge11, FailedSaveIsReportedWithTheChanges)
{
    api.moduleJobs = {{L"7", {{L"Copies", L"2"}}}, {L"8", {}}};
    // The first save succeeds and the second fails. The open then returns 7099 although the window
    // was accepted, so a host has to look at result and the text as well as at the return value.
    api.saveResults = {0, 7099};
    ASSERT_EQ(Begin(), 0);
    EXPECT_EQ(Open(JobDocument(Configuration(nullptr, false, true))), 7099);
    EXPECT_EQ(result, kJPWAccepted);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(std::wstring(text).find(L"Copies"), std::wstring::npos);
}

TEST_F(HostBridge11, ScopeFiveReturnsTheLockedKeys)
{
    api.moduleJobs = {{L"7", {{L"Copies", L"2"}}}};
    // The keys come back from the module, not from the job document, which locks none here.
    api.moduleLockedKeys = {L"Duplex"};
    ASSERT_EQ(Begin(), 0);
    ASSERT_EQ(Open(JobDocument(Configuration(L"8"), {{L"7", {}}})), 0);
    ASSERT_NE(text, nullptr);
    const std::wstring changes = text;
    EXPECT_LT(changes.find(L"<ListOfLockedVPkeys>"), changes.find(L"<KeyValue value=\"Duplex\"/>"))
        << changes;
}

TEST_F(HostBridge11, SecondOpenDoesNotWaitAgainAndReplacesTheText)
{
    api.moduleJobs = {{L"7", {{L"Copies", L"2"}}}};
    ASSERT_EQ(Begin(), 0);
    ASSERT_EQ(Open(JobDocument(Configuration(nullptr))), 0);
    const std::wstring first = text;
    const int yields = toolkit.yields;
    api.moduleJobs = {{L"9", {{L"Copies", L"5"}}}};
    ASSERT_EQ(Open(JobDocument(Configuration(nullptr))), 0);
    // The outcome of the connection is kept, so a later open goes straight on without yielding.
    EXPECT_EQ(toolkit.yields, yields);
    EXPECT_NE(std::wstring(text), first);
    EXPECT_NE(std::wstring(text).find(L"JobID=\"9\""), std::wstring::npos);
}

TEST_F(HostBridge11, ReadinessWaitNapsBetweenPolls)
{
    api.notReadyPolls = 3;
    ASSERT_EQ(Begin(), 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Open(JobDocument(Configuration(nullptr))), 0);
    // Three polls find the server not ready and the fourth succeeds. The three naps of 50 ms
    // between them make up the 150 ms below.
    EXPECT_EQ(api.readyPolls, 4);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

TEST_F(HostBridge11, ConnectionFailuresGiveTheirCodes)
{
    connectResult = -102;
    ASSERT_EQ(Begin(), 0);
    EXPECT_EQ(Open(JobDocument(Configuration(nullptr))), kJPWTimedOut);
    EXPECT_EQ(result, kJPWNotAccepted);
    // The open that learns of the failure terminates the connection itself and begins no module
    // session.
    EXPECT_EQ(api.calls, (Calls{"SDMInitialize ticket", "SDMSetUserData", "SDMTerminate"}));
    EXPECT_TRUE(api.windows.empty());
    JPWEndSession(handle);
    handle = nullptr;
    EXPECT_EQ(api.calls.back(), "SDMTerminate") << "terminated once, no module-side end";

    connectResult = 6098;
    // Without this reset the fixture would hold back the event of the second connection.
    delivered = false;
    ASSERT_EQ(Begin(), 0);
    EXPECT_EQ(Open(JobDocument(Configuration(nullptr))), kJPWFailed);
}

TEST_F(HostBridge11, FailedModuleBeginTouchesNoModuleSession)
{
    api.beginResult = 1;
    // The module begin fails and leaves no valid handle, so neither the disconnect nor the end may
    // pass one to the module.
    api.serverHandle = -1;
    ASSERT_EQ(Begin(), 0);
    EXPECT_EQ(Open(JobDocument(Configuration(nullptr))), kJPWFailed);
    EXPECT_EQ(JPWDisconnect(handle), 0);
    JPWEndSession(handle);
    handle = nullptr;
    for (const std::string& call : api.calls) {
        EXPECT_EQ(call.find("JP1_1EndSession"), std::string::npos);
        EXPECT_EQ(call.find("JP1_1EndUISession"), std::string::npos);
    }
}

TEST_F(HostBridge11, FailedInitializeTerminatesItsHandleOnce)
{
    api.initializeResult = 7110;
    // The begin hands on the code of the failed initialisation and terminates at once. The later
    // end must see that and not terminate again, so the count stays at two.
    EXPECT_EQ(Begin(), 7110);
    EXPECT_EQ(api.calls, (Calls{"SDMInitialize ticket", "SDMTerminate"}));
    JPWEndSession(handle);
    handle = nullptr;
    EXPECT_EQ(api.calls.size(), 2u);
}

TEST(HostBridge11Waits, DroppedConnectEventEndsAfterThePasses)
{
    RecordingBridgeApi api;
    FakeToolkit toolkit;
    toolkit.hasApp = true;
    // The first number limits the passes: no event is ever sent here, so the open yields five
    // times and then gives up.
    CJPW1_1 session(CJPW1_1::Waits{5, 1, 2000, 1});
    ASSERT_EQ(session.BeginSession(DefaultSessionDocument().c_str()), 0);
    int32_t result = 0;
    EXPECT_EQ(session.OpenUI(nullptr, JobDocument(L"").c_str(), &result, nullptr), kJPWFailed);
    EXPECT_EQ(toolkit.yields, 5);
    EXPECT_EQ(result, kJPWNotAccepted);
    session.EndSession(true);
}

TEST(HostBridge11Waits, BusyTicketIsAwaitedAfterTheEvent)
{
    for (const bool clears : {true, false}) {
        SCOPED_TRACE(clears);
        RecordingBridgeApi api;
        FakeToolkit toolkit;
        toolkit.hasApp = true;
        // The third number limits the wait for the busy flag. It clears after 300 ms, well within
        // 2000, and the open succeeds; in the second round it stays set, the limit of 100 runs out
        // and the open fails.
        CJPW1_1 session(CJPW1_1::Waits{1000, 1, clears ? 2000u : 100u, 5});
        std::thread initialisation;
        api.onInitialize = [&](SDMNBTicket* ticket) {
            // Set atomically because another thread clears the flag while the bridge polls it.
            __atomic_store_n(&ticket->bBusy, 1, __ATOMIC_RELEASE);
            if (clears)
                initialisation = std::thread([ticket] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    __atomic_store_n(&ticket->bBusy, 0, __ATOMIC_RELEASE);
                });
        };
        toolkit.onYield = [&] {
            // A progress of 100 marks the event as sent, so that further yields do not report the
            // ticket again.
            if (api.ticket->nProgress == 100)
                return;
            api.ticket->nProgress = 100;
            session.JPWConnectFinished(api.ticket);
        };
        ASSERT_EQ(session.BeginSession(DefaultSessionDocument().c_str()), 0);
        int32_t result = 0;
        EXPECT_EQ(session.OpenUI(nullptr, JobDocument(L"").c_str(), &result, nullptr),
                  clears ? 0 : kJPWFailed);
        // The thread writes to the ticket, so it has to be finished before the session is ended. A
        // thread still joinable at its destruction would also end the process.
        if (initialisation.joinable())
            initialisation.join();
        session.EndSession(true);
    }
}

TEST_F(HostBridge11, DisconnectDuringTheWindowEndsTheSession)
{
    ASSERT_EQ(Begin(), 0);
    // The disconnect returns at once, while the window is still open. The session is taken down
    // only when the window has closed, by the open that is still running.
    api.whileWindowOpen = [this] { EXPECT_EQ(JPWDisconnect(handle), 0); };
    api.moduleJobs = {{L"7", {}}};
    EXPECT_EQ(Open(JobDocument(Configuration(nullptr))), 0);
    EXPECT_EQ(result, kJPWNotAccepted);
    EXPECT_STREQ(text, L"untouched");
    // The last five calls give the order: the connection is cut, then the module's window session
    // and session are ended, and the connection is terminated last.
    EXPECT_EQ(Calls(api.calls.end() - 5, api.calls.end()),
              (Calls{"JP1_1OpenUI 3", "SDMDisconnect", "JP1_1EndUISession 3", "JP1_1EndSession 3",
                     "SDMTerminate"}));
    handle = nullptr; // deleted by the open
}

TEST_F(HostBridge11, DisconnectOutsideTheWindowRefusesLaterOpens)
{
    ASSERT_EQ(Begin(), 0);
    ASSERT_EQ(Open(JobDocument(Configuration(nullptr))), 0);
    EXPECT_EQ(JPWDisconnect(handle), 0);
    result = 42;
    EXPECT_EQ(Open(JobDocument(Configuration(nullptr))), kJPWFailed);
    // An open refused for a disconnected session does not write result, unlike one refused for its
    // job document, which sets kJPWNotAccepted.
    EXPECT_EQ(result, 42);
    // Outside a window the disconnect does not delete the session, so the host still has to end
    // it.
    EXPECT_EQ(JPWEndSession(handle), 0);
    handle = nullptr;
    EXPECT_EQ(api.calls.back(), "SDMTerminate");
}

TEST_F(HostBridge11, NullArgumentsAreRefused)
{
    int32_t result = 42;
    EXPECT_EQ(JPWOpenUI(nullptr, nullptr, L"<JPData/>", &result, nullptr), kJPWFailed);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(JPWDisconnect(nullptr), kJPWFailed);
    EXPECT_EQ(JPWEndSession(nullptr), kJPWFailed);
    EXPECT_EQ(JPWBeginSession(L"<JPData/>", nullptr), kJPWFailed);
    ASSERT_EQ(Begin(), 0);
    EXPECT_EQ(JPWOpenUI(handle, nullptr, L"<JPData/>", nullptr, nullptr), kJPWFailed);
    EXPECT_EQ(ConnectFinished(nullptr), kJPWFailed);
    // A ticket that belongs to no session is refused like a null one.
    SDMNBTicket orphan{};
    EXPECT_EQ(ConnectFinished(&orphan), kJPWFailed);
    EXPECT_TRUE(api.windows.empty());
}

TEST_F(HostBridge11, UnusableSessionDocumentConnectsNothing)
{
    for (const wchar_t* document :
         {static_cast<const wchar_t*>(nullptr), L"<JPData><Configuration ServerIPAddress=\"a\""}) {
        SCOPED_TRACE(document == nullptr ? "null" : "unreadable");
        void* session = nullptr;
        EXPECT_EQ(JPWBeginSession(document, &session), kJPWFailed);
        ASSERT_NE(session, nullptr) << "handed out all the same";
        int32_t result = 0;
        EXPECT_EQ(JPWOpenUI(session, nullptr, JobDocument(L"").c_str(), &result, nullptr),
                  kJPWFailed);
        // A failed begin still gives out a session object, and the host has to end it to release
        // it.
        EXPECT_EQ(JPWEndSession(session), 0);
    }
    EXPECT_TRUE(api.calls.empty());
}

TEST_F(HostBridge11, EmptySessionDocumentConnectsWithEmptySettings)
{
    ASSERT_EQ(Begin(L""), 0);
    EXPECT_STREQ(api.settings.szServer, "");
    EXPECT_EQ(api.calls.front(), "SDMInitialize ticket");
}

TEST_F(HostBridge11, UnusableJobDocumentOpensNoWindow)
{
    ASSERT_EQ(Begin(), 0);
    api.returnCode = 1;
    // No readable job document has come before, so there is no record to fall back on.
    EXPECT_EQ(JPWOpenUI(handle, nullptr, nullptr, &result, &text), kJPWFailed);
    EXPECT_EQ(result, kJPWNotAccepted);
    EXPECT_EQ(Open(L"<JPData><JobConfiguration Flags=\"4\""), kJPWFailed);
    EXPECT_EQ(result, kJPWNotAccepted);
    // Read as the largest long, it would open the window of scope 5.
    EXPECT_EQ(Open(JobDocument(Attribute(L"Flags", L"99999999999999999999"))), kJPWFailed);
    EXPECT_EQ(result, kJPWNotAccepted);
    EXPECT_TRUE(api.windows.empty());

    ASSERT_EQ(Open(JobDocument(Attribute(L"Flags", L"4"))), 0);
    EXPECT_EQ(JPWOpenUI(handle, nullptr, nullptr, &result, &text), 0)
        << "a null document after a readable one keeps the record";
    ASSERT_EQ(api.windows.size(), 2u);
    // The second window has scope 4 from the Flags of the document before, as the null document
    // brought none.
    EXPECT_EQ(api.windows[1].scope, 4);
}

TEST_F(HostBridge11, DllUnloadEndsTheModuleThenTheConnectionLayer)
{
    EXPECT_EQ(JPWDllLoad(), 0);
    EXPECT_TRUE(api.calls.empty());
    EXPECT_EQ(JPWDllUnLoad(), 0);
    // The module goes before the connection layer; the version-1.0 bridge ends these two the other
    // way round.
    EXPECT_EQ(api.calls, (Calls{"JP1_1DllEnd", "SDMDllEnd"}));
}
