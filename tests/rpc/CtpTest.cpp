// cctp against the simulated print server, connected through c10: the module's road to the
// dynamic options, sessions and their refusals, the retry of a session's close while the
// connection is restored, the release of spot-colour information, in-process calls, copied
// inputs and the enumeration's texts.
#include "C10Connection.h"
#include "FakeClock.h"
#include "Gate.h"
#include "HandleCredentials.h"
#include "cctp.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds the session id that the in-process close below was last called with. It starts at -1, so a
// value equal to an open session's id shows that the function really ran.
std::atomic<int32_t> g_closedInProcess{-1};

// What the bridge function of CTP_setSpotColorInfo waits for before it sends what it was
// handed, and what those inputs held once the caller had released its own.
struct BridgedInputs
{
    // Borrowed from the running test's stack. It must be set before the bridge is switched on,
    // because the bridge function waits on it without a null check.
    Gate* gate = nullptr;
    std::string text;
    std::string colorText;
};
// Shared by the test and the bridge function without a lock. The strings are written once the gate
// opens, and the test reads them only after its wait on the ticket has returned.
BridgedInputs g_bridged;

} // namespace

// Found by name over the process: the test executable exports them.
extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_CTP_closeSession(int32_t sessionId)
{
    // The id is recorded and 5 returned. No close that goes to the server is expected to give 5 in
    // these tests, so the result alone tells which road a call took.
    g_closedInProcess = sessionId;
    return 5;
}

// Holds the call at the gate, notes what the inputs contain at that moment, then passes the same
// pointers on to the sending function. If the entry had handed over the caller's own pointers, the
// reads after the gate would meet changed or released memory.
extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_CTP_setSpotColorInfo(ConcordSessionHandle* session, const char* text,
                                const SpotColorInfoStruct* info, ConcordNBTicket* ticket)
{
    // The wait has to come before both reads. Copying the texts first would show the inputs as
    // they were before the caller released them, and the test would prove nothing.
    g_bridged.gate->Wait();
    g_bridged.text = text;
    // Needs at least one page with one colour that has a text, which MakeSpotInfo provides.
    g_bridged.colorText = info->pages[0].colors[0].text;
    return trpc_retry_trpc_blocking_CTP_setSpotColorInfo(session, text, info, ticket);
}

namespace {

printsim::Scenario WithOperator()
{
    printsim::Scenario scenario;
    scenario.AddUser("operator", "secret");
    return scenario;
}

// Gives a zeroed array from the runtime's allocator, so the library's own release functions can
// take it. A count of 0 or below still yields a block of one element, which lets a test build an
// empty array that must be freed. The zeroes matter: callers leave counts and pointers unset and
// rely on them reading as 0 and null.
template <typename T> T* RuntimeArray(int32_t count)
{
    auto* block = static_cast<T*>(concord_core_malloc(int64_t(sizeof(T)) * (count > 0 ? count : 1)));
    std::memset(static_cast<void*>(block), 0, sizeof(T) * std::size_t(count > 0 ? count : 1));
    return block;
}

// One colour with every part present.
void FillColor(SpotColorColorStruct& color, const char* text)
{
    color.text = RuntimeCopy(text);
    color.value = {1.5f, 2.5f, 3.5f};
    // A negative number and one too large for eight bits, so a lost sign or a narrowed field would
    // show after the round trip.
    color.short1 = -7;
    color.short3 = 300;
    // The cmyk and lab parts are blocks of their own, owned by the colour. A null pointer means
    // that the part is absent.
    color.cmyk = RuntimeArray<SpotColorCMYKDefinitionStruct>(1);
    *color.cmyk = {0.1f, 0.2f, 0.3f, 0.4f};
    color.lab = RuntimeArray<SpotColorLABDefinitionStruct>(1);
    *color.lab = {50.0f, -20.0f, 30.0f};
}

// Two pages: the first with two colours (the second without its parts), the second without
// text or colours; every block comes from the runtime's allocator.
SpotColorInfoStruct* MakeSpotInfo()
{
    auto* info = RuntimeArray<SpotColorInfoStruct>(1);
    info->number = 11;
    info->pageCount = 2;
    info->pages = RuntimeArray<SpotColorPageStruct>(2);
    SpotColorPageStruct& first = info->pages[0];
    first.number = 1;
    first.text = RuntimeCopy("page one");
    // Only the first of the two colours is filled below. The second keeps the zeroes of
    // RuntimeArray, so its text, cmyk and lab are null.
    first.colorCount = 2;
    first.colors = RuntimeArray<SpotColorColorStruct>(2);
    FillColor(first.colors[0], "Pantone 286");
    info->pages[1].number = 2;
    return info;
}

// Gives each test its own simulated server, a connection to it and a handle that already carries
// the operator's credentials. Tests steer the library through the fields of the handle and its
// extension, and use the server's call counts to tell a request that was sent from one refused
// locally. Whatever a test changes on the handle it sets back before closing its session normally.
class Ctp : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works with a handle
        // that was never connected.
        ASSERT_EQ(connection.result, 0);
        GiveCredentials(handle, "operator", "secret");
        extension = concord_get_cshx(handle);
        ASSERT_NE(extension, nullptr);
    }

    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // Members are built in this order and destroyed in reverse. The server must exist before the
    // connection asks for its port, and it outlives the connection.
    printsim::PrintSim sim{WithOperator()};
    C10Connection connection{sim.Port()};
    // A reference to the connection's own pointer, not a copy, so it shows whatever the connection
    // holds at the time.
    ConcordServerHandle* const& handle = connection.handle;
    cshx* extension = nullptr;
};

TEST_F(Ctp, TheModulesRoadReadsAKeysDynamicOptionsWithoutTickets)
{
    int32_t major = -1;
    int32_t minor = -1;
    CTP_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 10);
    // Reset, so that the next two checks cannot pass on the numbers left by the server's answer.
    major = minor = -1;
    CTP_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 10);

    ConcordSessionHandle session{};
    ASSERT_EQ(CTP_openSession(handle, &session, nullptr), 0);
    EXPECT_NE(session.sessionId, 0);
    EXPECT_EQ(session.server, handle);

    CtpDynamicOptionStruct** options = nullptr;
    int32_t count = -1;
    ASSERT_EQ(CTP_getOptionsForKey(&session, "CTPColorMode", &options, &count, nullptr), 0);
    ASSERT_EQ(count, 3);
    std::vector<std::string> seen;
    for (int32_t i = 0; i < count; ++i) {
        // The strings are copied into the vector before their blocks are freed. An option without
        // text is shown as "<null>", which keeps it distinct from an empty one.
        seen.push_back(std::string(options[i]->option) + "/" +
                       (options[i]->text != nullptr ? options[i]->text : "<null>"));
        // The caller owns every block of the answer: two strings and a record for each option,
        // then the array. The strings go first because their addresses are read from the record.
        concord_free(options[i]->option);
        concord_free(options[i]->text);
        concord_free(options[i]);
    }
    concord_free(options);
    EXPECT_EQ(seen, (std::vector<std::string>{"Auto/Automatic", "CMYK/<null>", "Gray/Grayscale"}));

    EXPECT_EQ(CTP_getOptionsForKey(&session, "NoSuchKey", &options, &count, nullptr), -18);
    EXPECT_EQ(CTP_closeSession(&session, nullptr), 0);
    EXPECT_EQ(CTP_closeSession(&session, nullptr), -12) << "the server closed it";
}

TEST_F(Ctp, TheClientVersionNeedsNoServer)
{
    int32_t major = -1;
    int32_t minor = -1;
    CTP_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 10);
    // Null outputs are allowed; the call only has to return.
    CTP_client_api_version(nullptr, nullptr, nullptr);
}

TEST_F(Ctp, EnumerationTextsAnswerForItsValuesOnly)
{
    struct Case
    {
        // A null name marks a value outside the enumeration, for which both lookups must return
        // null.
        int32_t value;
        const char* name;
        const char* description;
    };
    const Case cases[] = {
        {2, "kDevSettingConvertToProcess", "<no description for kDevSettingConvertToProcess>"},
        {0, "kDevSettingNone", "<no description for kDevSettingNone>"},
        {4, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const char* name = trpc_enum_enumDevSetting_get_name(c.value);
        const char* description = trpc_enum_enumDevSetting_get_description(c.value);
        // Whether the result is null is compared first, for all cases. The texts are compared only
        // where one is expected, and EXPECT_STREQ reports a null result as a mismatch instead of
        // reading it.
        EXPECT_EQ(name == nullptr, c.name == nullptr);
        EXPECT_EQ(description == nullptr, c.description == nullptr);
        if (c.name != nullptr) {
            EXPECT_STREQ(name, c.name);
            EXPECT_STREQ(description, c.description);
        }
    }
}

TEST_F(Ctp, SessionsRefuseNullHandlesAndSessionsWithoutSending)
{
    ConcordSessionHandle session{};
    EXPECT_EQ(CTP_openSession(nullptr, &session, nullptr), -12);
    EXPECT_EQ(CTP_openSession(handle, nullptr, nullptr), -12);
    EXPECT_EQ(trpc_physical_CTP_openSession(nullptr, "operator", "secret", &session, nullptr), -12);
    // A session id without a server is refused as well: there is no handle to send the close
    // through.
    ConcordSessionHandle serverless{3, nullptr};
    EXPECT_EQ(CTP_closeSession(&serverless, nullptr), -12);
    EXPECT_EQ(CTP_closeSession(nullptr, nullptr), -12);
    // This count must be taken before the next open, which does reach the server.
    EXPECT_EQ(Calls("CTP_openSession") + Calls("CTP_closeSession"), 0);

    GiveCredentials(handle, "operator", "wrong");
    EXPECT_EQ(CTP_openSession(handle, &session, nullptr), -15) << "the handle's pair was sent";
    // A failed open leaves the record without a server, so a later close on it would be refused
    // locally.
    EXPECT_EQ(session.server, nullptr);
}

TEST_F(Ctp, AClosedConnectionRefusesACloseAtOnce)
{
    FakeClock clock;
    ConcordSessionHandle session{};
    ASSERT_EQ(CTP_openSession(handle, &session, nullptr), 0);
    const int32_t transport = handle->transport;
    // Only the field is changed; the real connection stays up. Putting the saved value back lets
    // the last close reach the server and end the session.
    handle->transport = CONCORD_CORE_TRANSPORT_CLOSED;
    EXPECT_EQ(CTP_closeSession(&session, nullptr), -9);
    handle->transport = transport;
    EXPECT_EQ(Calls("CTP_closeSession"), 0);
    // This test sets no reconnect ticket, so the -9 is returned without a single sleep.
    EXPECT_EQ(clock.Sleeps(), 0);
    EXPECT_EQ(CTP_closeSession(&session, nullptr), 0);
}

// A close that fails with -9 while the connection is being restored is repeated every 2 s on
// the runtime's clock until the time-out has passed, the connection works again or the caller
// cancels.
TEST_F(Ctp, ACloseIsRetriedWhileTheConnectionIsRestored)
{
    FakeClock clock;
    ConcordNBTicket reconnect{};
    // A ticket here marks the connection as being restored, which is what makes a close repeat
    // after -9. It points at a local variable, so it must be cleared before the test returns,
    // since the fixture's connection lives longer.
    extension->reconnectTicket = &reconnect;
    ConcordSessionHandle session{};
    ASSERT_EQ(CTP_openSession(handle, &session, nullptr), 0);
    sim.SetSwitch("CTP_closeSession", -9);

    // With 5 s the attempts fall at 0, 2, 4 and 6 s. At 4 s the time-out has not passed, so a
    // third sleep follows; at 6 s it has. That makes three sleeps and four calls.
    handle->timeout = 5;
    EXPECT_EQ(CTP_closeSession(&session, nullptr), -9);
    EXPECT_EQ(clock.Slept(), (std::vector<int32_t>{2000, 2000, 2000}));
    EXPECT_EQ(Calls("CTP_closeSession"), 4);

    // A time-out of 0 sets no limit: this close goes on sleeping until the server's switch is
    // taken away.
    handle->timeout = 0;
    clock.afterSleep = [this](int number) {
        if (number == 5)
            sim.SetSwitch("CTP_closeSession", std::nullopt);
    };
    EXPECT_EQ(CTP_closeSession(&session, nullptr), 0) << "the connection came back";
    // The clock counts on from the first close: three sleeps there and two here, the hook acting
    // on the fifth. This close made three calls, which brings the total to seven.
    EXPECT_EQ(clock.Sleeps(), 5);

    ConcordSessionHandle second{};
    ASSERT_EQ(CTP_openSession(handle, &second, nullptr), 0);
    sim.SetSwitch("CTP_closeSession", -9);
    ConcordNBTicket ticket{};
    clock.afterSleep = [&ticket](int number) {
        if (number == 7)
            nb_cancel(&ticket);
    };
    // With a ticket the entry's 0 only means that the call was started. The outcome of the close,
    // here -103, arrives through the wait.
    ASSERT_EQ(CTP_closeSession(&second, &ticket), 0);
    ConcordResult result = 0;
    ASSERT_EQ(nb_wait_check_progress_and_destroy(&ticket, nullptr, nullptr, &result), 0);
    EXPECT_EQ(result, -103);
    EXPECT_EQ(clock.Sleeps(), 7);
    // Seven calls came before; this close adds one at the start and one after the sixth sleep. The
    // seventh sleep ends with the cancel, so no tenth call follows.
    EXPECT_EQ(Calls("CTP_closeSession"), 9) << "no attempt is sent once the ticket is cancelled";

    extension->reconnectTicket = nullptr;
    sim.SetSwitch("CTP_closeSession", std::nullopt);
    // The server never accepted a close for this session, so it is still open and closes normally
    // now.
    EXPECT_EQ(CTP_closeSession(&second, nullptr), 0);
}

// Each record releases whole (the sanitizer build's leak check sees any block left behind).
TEST_F(Ctp, SpotInfoOfEveryShapeIsReleased)
{
    struct Case
    {
        const char* what;
        // A function rather than a record, because each release consumes what it is given and
        // every case is released twice.
        SpotColorInfoStruct* (*make)();
    };
    const Case cases[] = {
        {"a null record", [] { return static_cast<SpotColorInfoStruct*>(nullptr); }},
        {"no pages", [] {
             auto* info = RuntimeArray<SpotColorInfoStruct>(1);
             // The page count is 0 but the array is a real block, so the release must free it
             // although there is no page to walk.
             info->pages = RuntimeArray<SpotColorPageStruct>(0);
             return info;
         }},
        {"a page without colours or text", [] {
             auto* info = RuntimeArray<SpotColorInfoStruct>(1);
             info->pageCount = 1;
             info->pages = RuntimeArray<SpotColorPageStruct>(1);
             return info;
         }},
        {"colours with and without their parts", MakeSpotInfo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CTP_freeSpotInfo(handle, c.make(), nullptr), 0);
        EXPECT_EQ(CTP_freeSpotInfo(nullptr, c.make(), nullptr), 0) << "a null handle releases";
    }
}

TEST_F(Ctp, SpotInfoIsKeptOnADownConnection)
{
    SpotColorInfoStruct* info = MakeSpotInfo();
    const int32_t transport = handle->transport;
    handle->transport = CONCORD_CORE_TRANSPORT_CLOSED;
    // Unlike a null handle, a handle whose transport is closed refuses the release. The caller
    // still owns the whole record and has to release it later.
    EXPECT_EQ(CTP_freeSpotInfo(handle, info, nullptr), -9);
    handle->transport = transport;
    EXPECT_STREQ(info->pages[0].colors[0].text, "Pantone 286") << "nothing was released";
    EXPECT_EQ(CTP_freeSpotInfo(handle, info, nullptr), 0);
}

TEST_F(Ctp, SpotInfoTravelsToTheServerAndBack)
{
    ConcordSessionHandle session{};
    ASSERT_EQ(CTP_openSession(handle, &session, nullptr), 0);
    SpotColorInfoStruct* sent = MakeSpotInfo();
    ASSERT_EQ(CTP_setSpotColorInfo(&session, "job7", sent, nullptr), 0);
    // The sent record is released before the fetch, so the values checked below cannot come from
    // the caller's own memory.
    EXPECT_EQ(CTP_freeSpotInfo(handle, sent, nullptr), 0);

    SpotColorInfoStruct* info = nullptr;
    int32_t number = 0;
    uint8_t flag = 0;
    ASSERT_EQ(CTP_getSpotColorInfoNew(&session, "job7", &info, &number, &flag, nullptr), 0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(number, 11);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(info->pageCount, 2);
    const SpotColorPageStruct& first = info->pages[0];
    EXPECT_STREQ(first.text, "page one");
    ASSERT_EQ(first.colorCount, 2);
    const SpotColorColorStruct& color = first.colors[0];
    EXPECT_STREQ(color.text, "Pantone 286");
    EXPECT_EQ(color.value.v2, 2.5f);
    EXPECT_EQ(color.short1, -7);
    EXPECT_EQ(color.short3, 300);
    ASSERT_NE(color.cmyk, nullptr);
    // Exact comparison is intended: both sides come from the same float literal, and the value
    // must travel unchanged.
    EXPECT_EQ(color.cmyk->K, 0.4f);
    ASSERT_NE(color.lab, nullptr);
    EXPECT_EQ(color.lab->a, -20.0f);
    // Absent parts must come back as null, not as empty strings or zeroed records.
    EXPECT_EQ(first.colors[1].text, nullptr);
    EXPECT_EQ(first.colors[1].cmyk, nullptr);
    EXPECT_EQ(info->pages[1].text, nullptr);
    EXPECT_EQ(info->pages[1].colors, nullptr);
    EXPECT_EQ(CTP_freeSpotInfo(handle, info, nullptr), 0);

    // Cleared first, so that the check after the refusal shows whether the output was written.
    info = nullptr;
    EXPECT_EQ(CTP_getSpotColorInfo(&session, "job8", &info, nullptr), -18);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(CTP_closeSession(&session, nullptr), 0);
}

TEST_F(Ctp, ViewerAndReExposureOperationsAnswer)
{
    ConcordSessionHandle session{};
    ASSERT_EQ(CTP_openSession(handle, &session, nullptr), 0);
    char* path = nullptr;
    ASSERT_EQ(CTP_getViewerDataPath(&session, "job7", 1, &path, nullptr), 0);
    EXPECT_STREQ(path, "/ctp/viewer/job7");
    concord_free(path);
    EXPECT_EQ(CTP_launchViewer(&session, "job7", 3, nullptr), 0);

    // Both arrays are counted with a null in their second slot, so the call must cope with a
    // missing text and a missing page. Only the first text is a runtime block; the rest is on the
    // stack, which is why it alone is freed.
    char* texts[] = {RuntimeCopy("plate C"), nullptr};
    ReExposePageStruct page{4, texts, 2};
    ReExposePageStruct* pages[] = {&page, nullptr};
    const ReExposeJobStruct job{pages, 2};
    EXPECT_EQ(CTP_reExposeJob(&session, "job7", &job, nullptr), 0);
    EXPECT_EQ(CTP_reExposeJob(&session, "job7", nullptr, nullptr), -1);
    concord_free(texts[0]);
    EXPECT_EQ(CTP_closeSession(&session, nullptr), 0);
}

TEST_F(Ctp, InProcessCallsGoToTheActualFunctionButOpeningGoesToTheServer)
{
    handle->lpc = 1;
    ConcordSessionHandle session{};
    EXPECT_EQ(CTP_openSession(handle, &session, nullptr), 0);
    EXPECT_EQ(Calls("CTP_openSession"), 1);
    // The 5 comes from the function exported above, and the server's count stays at 0.
    EXPECT_EQ(CTP_closeSession(&session, nullptr), 5);
    EXPECT_EQ(g_closedInProcess, session.sessionId);
    EXPECT_EQ(Calls("CTP_closeSession"), 0);
    handle->lpc = 0;
    // The in-process close never reached the server, so the same session can still be closed
    // there.
    EXPECT_EQ(CTP_closeSession(&session, nullptr), 0);
}

// The bridge function holds the call until the caller has released what it passed; it then
// sends what it was handed, which must be the entry's copies.
TEST_F(Ctp, CopiedInputsMayBeReleasedAsSoonAsTheEntryReturns)
{
    ConcordSessionHandle session{};
    ASSERT_EQ(CTP_openSession(handle, &session, nullptr), 0);
    Gate gate;
    g_bridged = BridgedInputs{};
    // Set before the bridge is switched on, since the bridge function uses the gate at once.
    g_bridged.gate = &gate;
    extension->copyInputs = 1;
    handle->bridge = 1;
    handle->bridgeLookup = 1;

    char* text = RuntimeCopy("job9");
    SpotColorInfoStruct* info = MakeSpotInfo();
    ConcordNBTicket ticket{};
    // The ticket lets the entry return while the bridge function waits. Without one this thread
    // would wait for a gate that only it can open.
    ASSERT_EQ(CTP_setSpotColorInfo(&session, text, info, &ticket), 0);
    // The inputs are overwritten before they are released, so a pointer passed on uncopied would
    // show the wrong text even if the freed memory were not reused.
    std::memset(text, 'x', 4);
    info->pages[0].colors[0].text[0] = 'X';
    concord_free(text);
    EXPECT_EQ(CTP_freeSpotInfo(nullptr, info, nullptr), 0);
    gate.Open();
    ConcordResult result = -1;
    ASSERT_EQ(nb_wait_check_progress_and_destroy(&ticket, nullptr, nullptr, &result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(g_bridged.text, "job9");
    EXPECT_EQ(g_bridged.colorText, "Pantone 286");

    // The ordinary road is restored before the fetch. The record the server now returns shows that
    // the copies were what was sent.
    handle->bridge = 0;
    handle->bridgeLookup = 0;
    extension->copyInputs = 0;
    SpotColorInfoStruct* kept = nullptr;
    ASSERT_EQ(CTP_getSpotColorInfo(&session, "job9", &kept, nullptr), 0);
    EXPECT_STREQ(kept->pages[0].colors[0].text, "Pantone 286");
    EXPECT_EQ(CTP_freeSpotInfo(handle, kept, nullptr), 0);
    EXPECT_EQ(CTP_closeSession(&session, nullptr), 0);
}

} // namespace
