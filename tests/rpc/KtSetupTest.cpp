// cktsetup against the simulated print server, connected through c10: the module's session road,
// the open-session operations and the credentials they send, in/out sessions, control-bar data,
// spot-function buffers, the version operations and refusals.
#include "C10Connection.h"
#include "HandleCredentials.h"
#include "cktsetup.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Found by name over the process: the test executable exports them. The in/out session's
// in-process function receives the record itself and may replace its id.
extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_KT_closeSession(ConcordSessionHandle* session)
{
    // Turning the sign leaves a mark in the caller's record that can only come from here, and 6 is
    // a result the tests expect from no other call.
    session->sessionId = -session->sessionId;
    return 6;
}

// This one receives the bare id and hands it back as the result, so the test can read which id
// arrived.
extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_KT_saveSession(int32_t sessionId)
{
    return sessionId;
}

namespace {

// The fixture logs in with this user, and the device is the one the on-device calls name. The
// reset test builds its own scenario on top of this one.
printsim::Scenario WithOperator()
{
    printsim::Scenario scenario;
    scenario.AddUser("operator", "secret").AddDevice("Printer_2", "Front printer");
    return scenario;
}

class KtSetup : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on with a
        // connection that failed.
        ASSERT_EQ(connection.result, 0);
        GiveCredentials(handle, "operator", "secret");
    }

    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // The values of a feature class's subclass, released as the module releases them.
    std::vector<std::string> FeatureValues(ConcordSessionHandle* session, const char* name)
    {
        // count starts at -1 so that the loop below does not run when the call fails and leaves it
        // alone.
        char** values = nullptr;
        int32_t count = -1;
        EXPECT_EQ(KT_getFeatureClassValue(session, name, "ENABLED", &values, &count, nullptr), 0);
        std::vector<std::string> texts;
        for (int32_t i = 0; i < count; ++i) {
            // The text is copied before its string is released. Each string is an allocation of
            // its own, and the array that held them is released after the loop.
            texts.emplace_back(values[i]);
            concord_free(values[i]);
        }
        concord_free(values);
        return texts;
    }

    // The order of these members matters: the connection takes its port from sim, so sim must be
    // built first, and it is destroyed after the connection.
    printsim::PrintSim sim{WithOperator()};
    C10Connection connection{sim.Port()};
    // A reference to the connection's own pointer, not a copy, so the tests work on the handle
    // that the connection holds.
    ConcordServerHandle* const& handle = connection.handle;
};

TEST_F(KtSetup, TheModulesRoadReadsControlBarAndTrappingWithoutTickets)
{
    ConcordSessionHandle session{};
    ASSERT_EQ(KT_openSession(handle, &session, nullptr), 0);
    EXPECT_NE(session.sessionId, 0);
    EXPECT_EQ(session.server, handle);

    // WithOperator adds no feature, so YES and NO are the values the simulated server starts with.
    EXPECT_EQ(FeatureValues(&session, "CONTROLBAR"), std::vector<std::string>{"YES"});
    EXPECT_EQ(FeatureValues(&session, "TRAPPING"), std::vector<std::string>{"NO"});

    ASSERT_EQ(KT_closeSession(&session, nullptr), 0);
    EXPECT_EQ(session.sessionId, 0) << "the id the server returned";
    EXPECT_EQ(KT_saveSession(&session, nullptr), -12) << "the server knows no session 0";
}

TEST_F(KtSetup, OpeningRefusesANullHandleOrSessionWithoutSending)
{
    ConcordSessionHandle session{};
    EXPECT_EQ(KT_openSession(nullptr, &session, nullptr), -12);
    EXPECT_EQ(KT_openSession(handle, nullptr, nullptr), -12);
    EXPECT_EQ(KT_openSessionOnDevice(nullptr, "Printer_2", &session, nullptr), -12);
    EXPECT_EQ(KT_openSessionOnDevice(handle, "Printer_2", nullptr, nullptr), -12);
    // This entry takes user and password as arguments instead of from the handle, and must refuse
    // a null session just the same.
    EXPECT_EQ(trpc_physical_KT_openSession(handle, "operator", "secret", nullptr, nullptr), -12);
    // The server answers -12 too, for a session it does not know, so the result alone would not
    // show who refused. No call counted means that the refusal came before sending.
    EXPECT_EQ(Calls("KT_openSession"), 0);
    EXPECT_EQ(Calls("KT_openSessionOnDevice"), 0);
}

// The server opens a session only for the scenario's user and password, so an answer shows what
// was sent: the handle's pair, whichever ticket the caller runs the call on.
TEST_F(KtSetup, OpeningSendsTheHandlesCredentialsWhateverTheTicket)
{
    for (bool withTicket : {false, true}) {
        SCOPED_TRACE(withTicket ? "caller's ticket" : "no ticket");
        ConcordNBTicket ticket{};
        ConcordSessionHandle session{};
        // With a ticket this result says only how the start went. The wait below replaces it with
        // the result of the call itself, and session is read after that.
        ConcordResult result = KT_openSession(handle, &session, withTicket ? &ticket : nullptr);
        if (withTicket) {
            // The 0 asserted here is the wait's own answer; what the call returned lands in result
            // and is checked below for both ways.
            ASSERT_EQ(nb_wait_check_progress_and_destroy(&ticket, nullptr, nullptr, &result), 0);
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(session.server, handle);
        EXPECT_EQ(KT_closeSession(&session, nullptr), 0);

        ConcordSessionHandle onDevice{};
        EXPECT_EQ(KT_openSessionOnDevice(handle, "Printer_2", &onDevice, nullptr), 0);
        EXPECT_EQ(KT_closeSessionOnDevice(&onDevice, nullptr), 0);
    }
    // The handle is the same and just the password changes, so the refusal below shows that the
    // pair is taken from the handle at each call, not kept from an earlier one.
    GiveCredentials(handle, "operator", "wrong");
    // 7 is a mark: a reply read in spite of the refusal would overwrite it.
    ConcordSessionHandle refused{7, nullptr};
    EXPECT_EQ(KT_openSession(handle, &refused, nullptr), -15);
    EXPECT_EQ(refused.sessionId, 7) << "a refused call reads no reply";
    // Two opens from the loop and the refused one, which did reach the server. The on-device opens
    // go under a name of their own.
    EXPECT_EQ(Calls("KT_openSession"), 3);
}

// The bytes of a control bar's EPS travel as they are; a null pointer as a null array, which
// the server tells apart from an empty one.
TEST_F(KtSetup, ControlBarDataTravelsAsGiven)
{
    // Neither start value can be taken for the first call's outcome: seen would have to change
    // from "(none)" to the bytes sent.
    std::string seen = "(none)";
    bool sawNull = false;
    sim.Server().Handle("KT_writeControlBarEPS", [&](loopback::ServerCall& call) {
        int32_t number = 0;
        int32_t length = 0;
        char* bytes = nullptr;
        int32_t count = 0;
        int32_t id = 0;
        // Arguments arrive from the last to the first, as in the other requests: the write number,
        // the length, the bytes with their count, then the session id.
        if (call.Read("%n%n%0@8i%n", &number, &length, &bytes, 1, &count, &id) != 0)
            return -10;
        sawNull = bytes == nullptr;
        // The null case needs its own branch, since a string must not be built from a null pointer
        // with a count.
        seen = bytes != nullptr ? std::string(bytes, std::size_t(count)) : std::string();
        call.Reply("%n", 0);
        return 0;
    });
    ConcordSessionHandle session{};
    ASSERT_EQ(KT_openSession(handle, &session, nullptr), 0);
    // Nine bytes with a NUL as the fifth and 0xff as the last. Handled as text, they would end
    // after "%!PS"; the 9 passed below leaves out the literal's own terminator.
    const char eps[] = "%!PS\0bar\xff";
    EXPECT_EQ(KT_writeControlBarEPS(&session, reinterpret_cast<const uint8_t*>(eps), 9, 1,
                                    nullptr),
              0);
    EXPECT_FALSE(sawNull);
    EXPECT_EQ(seen, std::string(eps, 9));
    // The length of 4 stays beside the null pointer on purpose: the array must arrive as null
    // whatever length is stated.
    EXPECT_EQ(KT_writeControlBarEPS(&session, nullptr, 4, 1, nullptr), 0);
    EXPECT_TRUE(sawNull);
    EXPECT_EQ(KT_closeSession(&session, nullptr), 0);
}

// The simulated server stores an upload only through prepare, write and finish in one session.
TEST_F(KtSetup, AControlBarUploadRunsThroughItsSteps)
{
    ConcordSessionHandle session{};
    ASSERT_EQ(KT_openSession(handle, &session, nullptr), 0);
    // Kept to show, after the finish, that the steps of the upload leave the caller's session id
    // alone.
    const int32_t opened = session.sessionId;
    ASSERT_EQ(KT_createNewControlBar(&session, "Bar1", "first bar", nullptr), 0);
    int32_t number = -1;
    // The prepare fills in the write number, which the writes and the finish must carry to reach
    // this upload.
    ASSERT_EQ(KT_prepareControlBarEPSWrite(&session, "Bar1", &number, nullptr), 0);
    const uint8_t eps[] = {'%', '!', 'P', 'S'};
    EXPECT_EQ(KT_writeControlBarEPS(&session, eps, 4, number, nullptr), 0);
    // An empty write is answered with -1 but does not end the upload: the finish below still
    // succeeds.
    EXPECT_EQ(KT_writeControlBarEPS(&session, nullptr, 0, number, nullptr), -1);
    // The null entry counts as one of the two texts, so the call must cope with a gap in the
    // array.
    const char* texts[] = {"done", nullptr};
    EXPECT_EQ(KT_finishControlBarEPSWrite(&session, texts, 2, number, nullptr), 0);
    EXPECT_EQ(session.sessionId, opened);
    // Bar2 was never created and gets -18, the same answer as the second delete of Bar1 below.
    EXPECT_EQ(KT_prepareControlBarEPSWrite(&session, "Bar2", &number, nullptr), -18);
    EXPECT_EQ(KT_deleteControlBarEPS(&session, "Bar1", nullptr), 0);
    EXPECT_EQ(KT_deleteControlBar(&session, "Bar1", nullptr), 0);
    EXPECT_EQ(KT_deleteControlBar(&session, "Bar1", nullptr), -18);
    EXPECT_EQ(KT_closeSession(&session, nullptr), 0);
}

// What an earlier run of calls changed is gone after a reset: the state (a feature class, the
// server's sessions), a family's own data (control bars, write numbers, sessions), the switches
// and the store's files; the scenario's files are back. Each case changes one thing, resets and
// looks again.
TEST_F(KtSetup, AResetStartsTheServerAgainFromItsScenario)
{
    using Step = std::function<void(ConcordSessionHandle& session)>;
    // A case leaves its mark through change, and check passes only when the reset took that mark
    // away. The two run on different sessions because a reset ends the first.
    struct Case
    {
        const char* what;
        Step change; // on a session opened before the reset
        Step check;  // on a session opened after it
    };
    // A file that does not exist reads as "(none)", so a file wrongly left or lost shows as a
    // differing text.
    const auto text = [this](const char* path) {
        std::vector<uint8_t> contents;
        bool exists = false;
        EXPECT_EQ(sim.Files().Exists(path, exists), 0);
        if (!exists)
            return std::string("(none)");
        EXPECT_EQ(sim.Files().Read(path, 0, 100, contents), 0);
        return std::string(contents.begin(), contents.end());
    };
    // The bar has to be made first, since a prepare for an unknown bar answers -18. After a reset
    // it is unknown again, so both change and check can call this.
    const auto writeNumber = [](ConcordSessionHandle& session) {
        int32_t number = -1;
        EXPECT_EQ(KT_createNewControlBar(&session, "Bar1", "first bar", nullptr), 0);
        EXPECT_EQ(KT_prepareControlBarEPSWrite(&session, "Bar1", &number, nullptr), 0);
        return number;
    };
    const Case cases[] = {
        {"a control bar made",
         [](ConcordSessionHandle& session) {
             EXPECT_EQ(KT_createNewControlBar(&session, "Bar1", "first bar", nullptr), 0);
         },
         [](ConcordSessionHandle& session) {
             int32_t number = -1;
             // The prepare serves as a probe for the bar: -18 means that it is gone.
             EXPECT_EQ(KT_prepareControlBarEPSWrite(&session, "Bar1", &number, nullptr), -18);
         }},
        {"writes prepared: numbers count from the first again",
         [&](ConcordSessionHandle& session) {
             // Two prepares move the counter past its first number, so a counter that outlived the
             // reset could not answer 1 in the check.
             EXPECT_EQ(writeNumber(session), 1);
             int32_t number = -1;
             EXPECT_EQ(KT_prepareControlBarEPSWrite(&session, "Bar1", &number, nullptr), 0);
         },
         [&](ConcordSessionHandle& session) { EXPECT_EQ(writeNumber(session), 1); }},
        {"a feature class set",
         [](ConcordSessionHandle& session) {
             EXPECT_EQ(KT_setFeatureClass(&session, "TRAPPING", "ENABLED", "YES", nullptr), 0);
         },
         [this](ConcordSessionHandle& session) {
             EXPECT_EQ(FeatureValues(&session, "TRAPPING"), std::vector<std::string>{"NO"});
         }},
        {"an operation switched to a failure",
         [this](ConcordSessionHandle&) { sim.SetSwitch("KT_getFeatureClassValue", -7); },
         [this](ConcordSessionHandle& session) {
             // With the switch still set the call would answer -7, and FeatureValues itself
             // expects 0.
             EXPECT_EQ(FeatureValues(&session, "CONTROLBAR"), std::vector<std::string>{"YES"});
         }},
        {"a scenario's file changed",
         [this](ConcordSessionHandle&) { sim.Files().Put("/forms/letter.txt", "changed"); },
         [&](ConcordSessionHandle&) { EXPECT_EQ(text("/forms/letter.txt"), "as shipped"); }},
        {"a scenario's file removed",
         [this](ConcordSessionHandle&) { EXPECT_TRUE(sim.Files().Remove("/forms/letter.txt")); },
         [&](ConcordSessionHandle&) { EXPECT_EQ(text("/forms/letter.txt"), "as shipped"); }},
        {"a file made",
         [this](ConcordSessionHandle&) { sim.Files().Put("/forms/new.txt", "made by a call"); },
         [&](ConcordSessionHandle&) {
             EXPECT_EQ(text("/forms/new.txt"), "(none)");
             // Looks at the other file too: a reset must drop what was added without losing what
             // the scenario brings.
             EXPECT_EQ(text("/forms/letter.txt"), "as shipped");
         }},
        {"a server session opened: its ids count from the first again",
         [this](ConcordSessionHandle&) {
             // Answers 1 although a KT session is already open at this point, so these ids are
             // counted apart from the KT ones.
             EXPECT_EQ(sim.State().OpenSession(printsim::Service::JobManager, 0), 1);
         },
         [this](ConcordSessionHandle&) {
             const int32_t id = sim.State().OpenSession(printsim::Service::JobManager, 0);
             EXPECT_EQ(id, 1);
             // Closing the session shows that the id belongs to one really open under this
             // service, not just to a counter.
             EXPECT_TRUE(sim.State().CloseSession(id, printsim::Service::JobManager));
         }},
        {"nothing changed", [](ConcordSessionHandle&) {},
         [&](ConcordSessionHandle&) { EXPECT_EQ(text("/forms/letter.txt"), "as shipped"); }},
    };
    printsim::Scenario scenario = WithOperator();
    scenario.AddFile("/forms/letter.txt", "as shipped");
    // Hands the server a new scenario. The resets in the loop name none and go back to this one,
    // which is why letter.txt returns "as shipped". The connection made in SetUp stays in use
    // through all of them.
    sim.Reset(scenario);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the plain scenario, so neither a failed case nor the order of the
        // table can affect the next.
        sim.Reset(); // what the case before changed and checked
        ConcordSessionHandle before{};
        ASSERT_EQ(KT_openSession(handle, &before, nullptr), 0);
        c.change(before);

        sim.Reset();
        int32_t number = -1;
        // Must come before the next open: that session gets the same id, as checked below, and the
        // old record would then name a live session again.
        EXPECT_EQ(KT_prepareControlBarEPSWrite(&before, "Bar1", &number, nullptr), -12)
            << "the session is gone";
        ConcordSessionHandle after{};
        ASSERT_EQ(KT_openSession(handle, &after, nullptr), 0);
        EXPECT_EQ(after.sessionId, before.sessionId) << "ids count from the first again";
        c.check(after);
        EXPECT_EQ(KT_closeSession(&after, nullptr), 0);
    }
}

TEST_F(KtSetup, ASpotFunctionAnswerFillsTheCallersBufferWithinItsLength)
{
    ConcordSessionHandle session{};
    ASSERT_EQ(KT_openSession(handle, &session, nullptr), 0);
    // Every case sends "{dup}", five bytes. With room for 8 the length becomes 5 and three dots
    // remain; with room for 3 the server cuts to "{du" and five dots remain. The first two cases
    // are refused before sending.
    struct Case
    {
        const char* what;
        bool nullLength;
        int32_t length;
        ConcordResult result;
        int32_t lengthAfter;
        const char* buffer; // what the buffer holds afterwards
        int32_t calls;      // calls that reached the server
    };
    const Case cases[] = {
        {"a null length", true, 0, -1, 0, "........", 0},
        {"a negative length: the mapping of -88", false, -1, -1, -1, "........", 0},
        {"room for all", false, 8, 0, 5, "{dup}...", 1},
        {"room for part: the server cuts", false, 3, 0, 3, "{du.....", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Eight dots and a terminator. The call adds no NUL behind its bytes, so the untouched
        // dots show exactly how far it wrote, and the array's own terminator ends the comparison.
        char buffer[9] = "........";
        int32_t length = c.length;
        // The cases share one server, so each looks at the difference from here on.
        const int32_t before = Calls("KT_validateHalftoneSpotFunc");
        EXPECT_EQ(KT_validateHalftoneSpotFunc(&session, "{dup}", buffer,
                                              c.nullLength ? nullptr : &length, 0, nullptr),
                  c.result);
        // With a null length the call never sees this variable, which therefore still holds the 0
        // of its case.
        EXPECT_EQ(length, c.lengthAfter);
        EXPECT_STREQ(buffer, c.buffer);
        EXPECT_EQ(Calls("KT_validateHalftoneSpotFunc") - before, c.calls);
    }
    EXPECT_EQ(KT_closeSession(&session, nullptr), 0);
}

// The capacity is the length the caller passed in, whatever length the reply states: a reply
// with more bytes is refused whole (the buffer and the length stay as they were), one that fits
// is taken with its own byte count as the length.
TEST_F(KtSetup, ASpotFunctionReplyIsBoundByTheLengthSent)
{
    struct Reply
    {
        int32_t stated;
        int32_t bytes;
    };
    // The handler holds this by reference and reads it when a call arrives, so each case sets it
    // before calling.
    Reply reply{};
    sim.Server().Handle("KT_validateHalftoneSpotFunc", [&](loopback::ServerCall& call) {
        // The stated length and the number of bytes really sent are set apart from each other,
        // which lets a reply contradict itself.
        call.Reply("%n%0n%0n@i", 0, &reply.stated, "0123456789", 1, reply.bytes);
        return 0;
    });
    ConcordSessionHandle session{};
    ASSERT_EQ(KT_openSession(handle, &session, nullptr), 0);
    struct Case
    {
        Reply reply;
        ConcordResult result;
        int32_t lengthAfter;
        const char* buffer;
    };
    // All cases offer room for 4. Ten bytes are refused even when the reply states 4; three bytes
    // are taken and give the length 3 although the reply states 1.
    const Case cases[] = {
        {{10, 10}, -10, 4, "........"},
        {{4, 10}, -10, 4, "........"},
        {{1, 3}, 0, 3, "012....."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reply.stated << " stated, " << c.reply.bytes);
        reply = c.reply;
        char buffer[9] = "........";
        int32_t length = 4;
        EXPECT_EQ(KT_validateHalftoneSpotFunc(&session, "{dup}", buffer, &length, 0, nullptr),
                  c.result);
        EXPECT_EQ(length, c.lengthAfter);
        EXPECT_STREQ(buffer, c.buffer);
    }
    EXPECT_EQ(KT_closeSession(&session, nullptr), 0);
}

TEST_F(KtSetup, VersionOperations)
{
    int32_t major = -1;
    int32_t minor = -1;
    // Takes no handle: the client's own version is known without a server. The query below asks
    // the server, and -1 is put back first so that old values cannot pass for its answer.
    KTSETUP_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 5);

    major = minor = -1;
    KTSETUP_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 5);

    // The self word is right here, so this handle differs from a broken one just in having no
    // connection.
    ConcordServerHandle unconnected{};
    unconnected.self = &unconnected;
    unconnected.transport = -1;
    // The cast gives both entries one type, without which the list would not compile.
    for (ConcordServerHandle* target : {&unconnected, static_cast<ConcordServerHandle*>(nullptr)}) {
        major = minor = -1;
        KTSETUP_query_api_version(target, &major, &minor, nullptr);
        EXPECT_EQ(major, -1);
        EXPECT_EQ(minor, -1);
    }
    // Just the query on the connected handle reached the server; the two refused ones left major
    // and minor untouched and sent nothing.
    EXPECT_EQ(Calls("KTSETUP_query_api_version"), 1);
}

TEST_F(KtSetup, ASessionWhoseHandleLostItsSelfWordIsRefused)
{
    ConcordSessionHandle session{};
    ASSERT_EQ(KT_openSession(handle, &session, nullptr), 0);
    // A handle counts as valid while its self word points back at it. Clearing the word makes the
    // calls below refuse it although the connection is still open.
    handle->self = nullptr;
    char** values = nullptr;
    int32_t count = 0;
    int32_t length = 4;
    char buffer[4] = {};
    EXPECT_EQ(KT_saveSession(&session, nullptr), -12);
    EXPECT_EQ(KT_getFeatureClassValue(&session, "CONTROLBAR", "ENABLED", &values, &count,
                                      nullptr),
              -12);
    EXPECT_EQ(KT_validateHalftoneSpotFunc(&session, "{}", buffer, &length, 0, nullptr), -12);
    // Even closing is refused, so the session stays open on the server until the word is restored.
    EXPECT_EQ(KT_closeSession(&session, nullptr), -12);
    // Being refused, this open must leave the record alone: the last close still needs the id in
    // it.
    EXPECT_EQ(KT_openSession(handle, &session, nullptr), -12);
    handle->self = handle;
    // Counted before the last close, which does reach the server and would spoil the sum.
    EXPECT_EQ(Calls("KT_saveSession") + Calls("KT_getFeatureClassValue") +
                  Calls("KT_closeSession"),
              0);
    EXPECT_EQ(KT_closeSession(&session, nullptr), 0);
}

TEST_F(KtSetup, InProcessFunctionsGetTheSessionRecordOnlyWhenItTravelsBothWays)
{
    ConcordSessionHandle session{};
    ASSERT_EQ(KT_openSession(handle, &session, nullptr), 0);
    const int32_t opened = session.sessionId;
    // Sends the calls to functions inside the process, found by name, instead of to the server.
    // The two defined at the top of the file answer here.
    handle->lpc = 1;
    EXPECT_EQ(KT_saveSession(&session, nullptr), opened);
    // The close receives the record itself, so its 6 comes with a changed id: an opened id of 1
    // would now be -1. The save above got the number alone.
    EXPECT_EQ(KT_closeSession(&session, nullptr), 6);
    EXPECT_EQ(session.sessionId, -opened);
    EXPECT_EQ(KT_finishControlBarEPSWrite2(&session, nullptr), -100) << "no in-process function";
    handle->lpc = 0;
    EXPECT_EQ(Calls("KT_saveSession") + Calls("KT_closeSession"), 0);
    // The server knows the session by its first id, so the sign must be turned back before the
    // real close can find it.
    session.sessionId = opened;
    EXPECT_EQ(KT_closeSession(&session, nullptr), 0);
}

// The server's table lists another first fingerprint for the operation: the runtime answers
// "incompatible" once, and the answer holds for the process, whatever the server says later.
TEST_F(KtSetup, AnIncompatibleOperationStaysRefusedForTheProcess)
{
    // Just this operation's fingerprints are replaced, so opening and closing sessions goes on
    // working on the new connection.
    sim.Server().SetFingerprints("KT_getFeatureSubclasses", "00000000000000000000000000000000",
                                 "00000000000000000000000000000000");
    C10Connection stale(sim.Port());
    ASSERT_EQ(stale.result, 0);
    GiveCredentials(stale.handle, "operator", "secret");
    ConcordSessionHandle session{};
    ASSERT_EQ(KT_openSession(stale.handle, &session, nullptr), 0);
    // Both calls share these two and nothing sets them in between, so the checks at the end show
    // that neither refusal wrote to them.
    char** values = nullptr;
    int32_t count = -1;
    EXPECT_EQ(KT_getFeatureSubclasses(&session, "CONTROLBAR", "", &values, &count, nullptr), -99);
    EXPECT_EQ(KT_closeSession(&session, nullptr), 0);

    ConcordSessionHandle current{};
    ASSERT_EQ(KT_openSession(handle, &current, nullptr), 0);
    // This handle was connected in SetUp, before the fingerprints changed, and is refused all the
    // same. Since the answer holds for the process, a test that calls KT_getFeatureSubclasses
    // later in the same run gets -99 too.
    EXPECT_EQ(KT_getFeatureSubclasses(&current, "CONTROLBAR", "", &values, &count, nullptr), -99)
        << "on every handle";
    EXPECT_EQ(KT_closeSession(&current, nullptr), 0);
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(Calls("KT_getFeatureSubclasses"), 0);
}

} // namespace
