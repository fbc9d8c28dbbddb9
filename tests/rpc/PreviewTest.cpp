// cpreview against the simulated print server, through c10: sessions opened with the handle's
// own credentials on a second ticket, the session operations and their returned strings, the
// in-process functions (five of them take a trailing null), refusals, versions and the range
// type's names.
#include "C10Connection.h"
#include "HandleCredentials.h"
#include "ServerSaw.h"
#include "TicketResult.h"
#include "TraceLog.h"
#include "cpreview.h"
#include "cpreview_fingerprints.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// What the in-process functions were handed, by function.
struct InProcessLog
{
    // Note takes this for each push, and the in-process test holds it while it compares and clears
    // both lists.
    std::mutex mutex;
    std::vector<std::string> calls;       // guarded by mutex
    std::vector<void*> trailingArguments; // of the five with one more, guarded by mutex

    // hasTrailing tells a function with a trailing parameter that happened to be null from one
    // without such a parameter. Without it getPreview would add a null entry of its own, and the
    // list would hold six entries where the test expects five.
    void Note(const std::string& call, void* trailing = nullptr, bool hasTrailing = false)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(call);
        if (hasTrailing)
            trailingArguments.push_back(trailing);
    }
};

// Global because the exported C functions below have no context through which a log could reach
// them. It outlives each test, so the test that reads it also empties it.
InProcessLog g_inProcess;

// Taken passes every returned text to concord_free, so a string literal would not do: the text has
// to be a copy from RuntimeCopy.
char* RuntimeText(const std::string& text)
{
    return RuntimeCopy(text.c_str());
}

} // namespace

// Found by name over the process: the test executable exports them. PREVIEW_getFileName has
// none.
extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_PREVIEW_getPreview(int32_t sessionId, int32_t number, char** preview)
{
    g_inProcess.Note("getPreview " + std::to_string(sessionId) + " " + std::to_string(number));
    *preview = RuntimeText("in-process");
    // No other function here returns 77, so a caller that gets it knows that the in-process result
    // came through unchanged.
    return 77;
}

// Needs no session, so the log entry is only the name and the text. The text is appended to a
// std::string and must not be null.
extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_PREVIEW_getPreflightBinFile(const char* text, char** binFile, void* trailing)
{
    g_inProcess.Note(std::string("getPreflightBinFile ") + text, trailing, true);
    *binFile = nullptr;
    return 0;
}

extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_PREVIEW_getPreview2(int32_t sessionId, int32_t first, int32_t second, int32_t third,
                                char** preview, void* trailing)
{
    // The three numbers are joined without separators: 1, 2 and 3 in session 7 are logged as
    // "getPreview2 7 123".
    g_inProcess.Note("getPreview2 " + std::to_string(sessionId) + " " + std::to_string(first) +
                         std::to_string(second) + std::to_string(third),
                     trailing, true);
    *preview = nullptr;
    // The preview stays null on success, so the test has nothing to release after this call.
    return 0;
}

extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_PREVIEW_getPreview3(int32_t sessionId, int32_t number, const char* text, char** preview,
                                void* trailing)
{
    // The text is appended to a std::string, so callers in this mode must pass one; null is tried
    // only against the server.
    g_inProcess.Note("getPreview3 " + std::to_string(sessionId) + " " + std::to_string(number) +
                         " " + text,
                     trailing, true);
    *preview = nullptr;
    return 0;
}

extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_PREVIEW_getPreview4(int32_t sessionId, int32_t number, const char* text, char** preview,
                                int32_t* value, void* trailing)
{
    // Logged in the same form as getPreview3; only the name at the front tells the two entries
    // apart.
    g_inProcess.Note("getPreview4 " + std::to_string(sessionId) + " " + std::to_string(number) +
                         " " + text,
                     trailing, true);
    *preview = nullptr;
    *value = 0;
    return 0;
}

extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_PREVIEW_handlePreflightInfoMismatch(const char* first, const char* second,
                                                char** answer, void* trailing)
{
    // Wrapping the literal in std::string makes each + a string concatenation; two plain char
    // pointers could not be added. Both texts must be non-null.
    g_inProcess.Note(std::string("handlePreflightInfoMismatch ") + first + " " + second, trailing,
                     true);
    *answer = nullptr;
    return 0;
}

namespace {

// The one account the server knows. SetUp puts the same name and password on the handle, and
// another password makes the open fail with -15.
printsim::Scenario WithOperator()
{
    printsim::Scenario scenario;
    scenario.AddUser("operator", "secret");
    return scenario;
}

// The text a call handed out, released as its caller must.
std::string Taken(char*& text)
{
    // The text is copied before its memory is released, and null becomes the visible "(null)".
    // Clearing the caller's pointer afterwards keeps a later check from reading a text that is
    // already gone.
    std::string taken = text != nullptr ? text : "(null)";
    concord_free(text);
    text = nullptr;
    return taken;
}

// Each test gets its own server, connection and handle, so changed credentials, mode flags,
// replaced handlers and call counts don't carry over to the next one.
class Preview : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // connection that was not made.
        ASSERT_EQ(connection.result, 0);
        // PREVIEW_openSession has no user or password parameter; it takes them from the handle, so
        // they must be there before the first open.
        GiveCredentials(handle, "operator", "secret");
    }

    // Counts what reached the server. An expected 0 shows that the client answered by itself,
    // which the result code alone can't show.
    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // The order of these members matters: the server must be up before the connection asks for its
    // port, and as members are destroyed in reverse, the connection goes before the server.
    printsim::PrintSim sim{WithOperator()};
    C10Connection connection{sim.Port()};
    // Borrowed from the connection, which must be initialised first; it is not released here.
    ConcordServerHandle* handle = connection.handle;
};

// Runs a session's whole life twice, once with each copyInputs setting, and expects the same
// answers from both.
TEST_F(Preview, ASessionHoldsItsServerAndIdUntilAfterItsClose)
{
    // Starts before the first open, so the search at the end also covers the calls that are made
    // with the password.
    TraceLog trace;
    for (const int32_t copies : {0, 1}) {
        SCOPED_TRACE(copies);
        concord_get_cshx(handle)->copyInputs = copies;
        ConcordSessionHandle session{};
        // The open reports in two places, its return value and the ticket, and both have to be 0.
        ConcordNBTicket ticket{};
        ASSERT_EQ(PREVIEW_openSession(handle, "job 1001", &session, &ticket), 0);
        ASSERT_EQ(ResultOf(ticket), 0);
        EXPECT_EQ(session.server, handle);
        EXPECT_GT(session.sessionId, 0);
        EXPECT_STREQ(handle->lastCall, "PREVIEW_openSession");
        // The server chooses the id, so the expected texts are built from it instead of from a
        // fixed number.
        const std::string id = std::to_string(session.sessionId);

        char* text = nullptr;
        EXPECT_EQ(PREVIEW_getPreview(&session, 3, &text, nullptr), 0);
        EXPECT_EQ(Taken(text), "preview-" + id + "-3");
        EXPECT_EQ(PREVIEW_getPreview2(&session, 1, 2, 3, &text, nullptr), 0);
        EXPECT_EQ(Taken(text), "preview-" + id + "-1-2-3");
        // A null text is sent as such, and the server writes "(null)" into its answer. It is not
        // the "(null)" of Taken, which would replace the whole string.
        EXPECT_EQ(PREVIEW_getPreview3(&session, 4, nullptr, &text, nullptr), 0);
        EXPECT_EQ(Taken(text), "preview-" + id + "-4-(null)");
        // Starts at a value the server does not answer, so the 50 below can only have come from
        // the reply.
        int32_t value = -1;
        EXPECT_EQ(PREVIEW_getPreview4(&session, 5, "sheets", &text, &value, nullptr), 0);
        EXPECT_EQ(Taken(text), "preview-" + id + "-5-sheets");
        EXPECT_EQ(value, 50);
        EXPECT_EQ(PREVIEW_getFileName(&session, &text, nullptr), 0);
        EXPECT_EQ(Taken(text), "job-" + id + ".pdf");
        EXPECT_EQ(PREVIEW_cancel(&session, nullptr), 0);

        // Closing leaves the record as it was. A second close therefore still has a server and an
        // id to send, and the -12 it gets is an answer from the server, not the client's refusal
        // of an empty record.
        const ConcordSessionHandle before = session;
        EXPECT_EQ(PREVIEW_closeSession(&session, nullptr), 0);
        EXPECT_EQ(session.sessionId, before.sessionId);
        EXPECT_EQ(session.server, before.server);
        EXPECT_EQ(PREVIEW_closeSession(&session, nullptr), -12) << "the server's answer";
    }
    // The loop leaves the setting at 1; it goes back to 0 before the fixture is torn down.
    concord_get_cshx(handle)->copyInputs = 0;
    EXPECT_EQ(trace.Text().find("secret"), std::string::npos);
}

// These two operations take the server handle itself, so no session is opened first.
TEST_F(Preview, PreflightOperationsAnswerOnTheServerHandle)
{
    char* text = nullptr;
    EXPECT_EQ(PREVIEW_getPreflightBinFile(handle, "front", &text, nullptr), 0);
    EXPECT_EQ(Taken(text), "preflight-front.bin");
    // A null second text must arrive as null, which the server shows as "(null)" after the bar; an
    // empty text would give "a|".
    EXPECT_EQ(PREVIEW_handlePreflightInfoMismatch(handle, "a", nullptr, &text, nullptr), 0);
    EXPECT_EQ(Taken(text), "a|(null)");
    EXPECT_EQ(PREVIEW_handlePreflightInfoMismatch(handle, "a", "b", nullptr, nullptr), 0)
        << "a null out-pointer takes nothing";
}

// Only a null server handle stops the open on the client's side. A null session record does not:
// the call is made and its id is dropped.
TEST_F(Preview, OpeningAsksTheServerWhateverTheSessionRecord)
{
    ConcordSessionHandle session{};
    // The count on the next line is still 0, so this -12 was given without asking the server.
    EXPECT_EQ(PREVIEW_openSession(nullptr, "x", &session, nullptr), -12);
    EXPECT_EQ(Calls("PREVIEW_openSession"), 0);
    EXPECT_EQ(PREVIEW_openSession(handle, "x", nullptr, nullptr), 0);
    EXPECT_EQ(Calls("PREVIEW_openSession"), 1) << "without a record to keep the id";

    // The same handle is used again with a wrong password, which shows that the credentials are
    // read at each open and not kept from the last one. The failed open leaves the zeroed record
    // alone.
    GiveCredentials(handle, "operator", "wrong");
    EXPECT_EQ(PREVIEW_openSession(handle, "x", &session, nullptr), -15);
    EXPECT_EQ(session.server, nullptr);
    EXPECT_EQ(session.sessionId, 0);
}

// Null credentials have to travel as absent values, not as empty strings. The handler records what
// arrives and accepts the open without a user.
TEST_F(Preview, AHandleWithoutCredentialsSendsBothAbsent)
{
    ServerSaw<std::string> sent; // user, password, text
    sim.Server().Handle("PREVIEW_openSession", [&sent](loopback::ServerCall& call) {
        char* text = nullptr;
        char* password = nullptr;
        char* user = nullptr;
        // Arguments arrive last first, so the text is read before the password and the password
        // before the user. %O takes two targets, both null here because the test has no use for
        // them.
        call.Read("%O%08s%0#8s%0#8s", nullptr, nullptr, &text, &password, &user);
        // Put back into the order user, password, text. The "(absent)" mark keeps a null apart
        // from an empty string, which a std::string alone could not do.
        for (const char* item : {user, password, text})
            sent.Add(item != nullptr ? item : "(absent)");
        const int32_t id = 9;
        call.Reply("%n%0n", 0, &id);
        return 0;
    });
    GiveCredentials(handle, nullptr, nullptr);
    ConcordSessionHandle session{};
    EXPECT_EQ(PREVIEW_openSession(handle, "job", &session, nullptr), 0);
    EXPECT_EQ(sent.All(), (std::vector<std::string>{"(absent)", "(absent)", "job"}));
    EXPECT_EQ(session.sessionId, 9);
}

// Tries each session operation with a null record and with a record that has id 5 but no server;
// an id alone must not be enough to make a call.
TEST_F(Preview, SessionOperationsRefuseAMissingSessionOrServerUncalled)
{
    ConcordSessionHandle serverless{5, nullptr};
    for (ConcordSessionHandle* session :
         {static_cast<ConcordSessionHandle*>(nullptr), &serverless}) {
        // Starting values that a refusal must leave alone; both are checked after the seven calls.
        char* text = nullptr;
        int32_t value = -1;
        EXPECT_EQ(PREVIEW_getPreview(session, 1, &text, nullptr), -12);
        EXPECT_EQ(PREVIEW_getFileName(session, &text, nullptr), -12);
        EXPECT_EQ(PREVIEW_closeSession(session, nullptr), -12);
        EXPECT_EQ(PREVIEW_cancel(session, nullptr), -12);
        EXPECT_EQ(PREVIEW_getPreview2(session, 1, 2, 3, &text, nullptr), -12);
        EXPECT_EQ(PREVIEW_getPreview3(session, 1, "t", &text, nullptr), -12);
        EXPECT_EQ(PREVIEW_getPreview4(session, 1, "t", &text, &value, nullptr), -12);
        EXPECT_EQ(text, nullptr);
        EXPECT_EQ(value, -1);
    }
    // The server can answer -12 too, as it does to a second close. Only the counts of 0 prove that
    // the client refused these calls itself.
    for (const char* operation :
         {"PREVIEW_getPreview", "PREVIEW_getFileName", "PREVIEW_closeSession", "PREVIEW_cancel",
          "PREVIEW_getPreview2", "PREVIEW_getPreview3", "PREVIEW_getPreview4"})
        EXPECT_EQ(Calls(operation), 0) << operation;
}

// An output the caller does not want may be null: the call is still made and succeeds, and its
// answer is dropped. The open also accepts a null text.
TEST_F(Preview, NullOutPointersTakeNothing)
{
    ConcordSessionHandle session{};
    ASSERT_EQ(PREVIEW_openSession(handle, nullptr, &session, nullptr), 0);
    EXPECT_EQ(PREVIEW_getPreview4(&session, 2, "x", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(PREVIEW_getPreview(&session, 2, nullptr, nullptr), 0);
    EXPECT_EQ(Calls("PREVIEW_getPreview4"), 1);
    EXPECT_EQ(PREVIEW_closeSession(&session, nullptr), 0);
}

// In-process mode without a ticket: the open still travels; the other operations call their
// in-process function, the five that take one more argument with a trailing null.
TEST_F(Preview, InProcessCallsSkipTheServerButTheOpen)
{
    // Switches the handle to in-process mode. The count after the open shows that this one
    // operation still goes to the server, so the session has a real id.
    handle->lpc = 1;
    ConcordSessionHandle session{};
    ASSERT_EQ(PREVIEW_openSession(handle, "x", &session, nullptr), 0);
    EXPECT_EQ(Calls("PREVIEW_openSession"), 1);
    EXPECT_EQ(session.server, handle);

    char* text = nullptr;
    int32_t value = -1;
    EXPECT_EQ(PREVIEW_getPreview(&session, 8, &text, nullptr), 77);
    EXPECT_EQ(Taken(text), "in-process");
    // No in-process function is exported for this operation, so it fails with -100. It adds
    // nothing to the log, which is why the expected list goes from getPreview straight to
    // getPreflightBinFile.
    EXPECT_EQ(PREVIEW_getFileName(&session, &text, nullptr), -100);
    EXPECT_EQ(PREVIEW_getPreflightBinFile(handle, "p", &text, nullptr), 0);
    EXPECT_EQ(PREVIEW_getPreview2(&session, 1, 2, 3, &text, nullptr), 0);
    EXPECT_EQ(PREVIEW_getPreview3(&session, 4, "t", &text, nullptr), 0);
    EXPECT_EQ(PREVIEW_getPreview4(&session, 5, "u", &text, &value, nullptr), 0);
    EXPECT_EQ(PREVIEW_handlePreflightInfoMismatch(handle, "a", "b", &text, nullptr), 0);
    // The mode ends here, before the fixture takes down the connection that owns the handle.
    handle->lpc = 0;

    const std::string id = std::to_string(session.sessionId);
    // Taken after the last in-process call. Note locks the same mutex, which is not recursive, so
    // a call made from here on in this thread would hang.
    std::lock_guard<std::mutex> lock(g_inProcess.mutex);
    EXPECT_EQ(g_inProcess.calls,
              (std::vector<std::string>{"getPreview " + id + " 8", "getPreflightBinFile p",
                                        "getPreview2 " + id + " 123", "getPreview3 " + id + " 4 t",
                                        "getPreview4 " + id + " 5 u",
                                        "handlePreflightInfoMismatch a b"}));
    // Five entries for six logged calls, as getPreview has no trailing parameter. Both the number
    // and the null values are compared.
    EXPECT_EQ(g_inProcess.trailingArguments, std::vector<void*>(5, nullptr));
    for (const char* operation :
         {"PREVIEW_getPreview", "PREVIEW_getFileName", "PREVIEW_getPreflightBinFile",
          "PREVIEW_getPreview2", "PREVIEW_getPreview3", "PREVIEW_getPreview4",
          "PREVIEW_handlePreflightInfoMismatch"})
        EXPECT_EQ(Calls(operation), 0) << operation;
    // Emptied because the log belongs to the process: when the test is repeated in one run, old
    // entries would make the comparison fail.
    g_inProcess.calls.clear();
    g_inProcess.trailingArguments.clear();
}

// The query returns no result code, so its outputs and the server's record are the only evidence
// of what it did.
TEST_F(Preview, TheVersionQuerySendsTheSecondFingerprintAndTouchesNothingWhenDisconnected)
{
    ServerSaw<std::string> fingerprints;
    // Records the fingerprint of each call and replies with the minor version first, since replies
    // start from the last output. No result is sent ahead of the two numbers.
    sim.Server().Handle("PREVIEW_query_api_version", [&](loopback::ServerCall& call) {
        fingerprints.Add(call.fingerprint);
        const int32_t minor = 6;
        const int32_t major = 1;
        call.Reply("%0n%0n", &minor, &major);
        return 0;
    });
    int32_t major = -1;
    int32_t minor = -1;
    PREVIEW_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 6);
    // Asked again on purpose: two recorded fingerprints show that the second query also went to
    // the server and that it sent the same fingerprint as the first.
    PREVIEW_query_api_version(handle, &major, &minor, nullptr);
    const std::string second =
        SecondFingerprint(g_cpreview_fingerprints, "PREVIEW_query_api_version");
    EXPECT_EQ(fingerprints.All(), (std::vector<std::string>{second, second}));

    // A copy is changed so that the fixture's own connection stays usable. Its self pointer still
    // names the original and is set to the copy; a transport of -1 marks it as disconnected.
    ConcordServerHandle closed = *handle;
    closed.self = &closed;
    closed.transport = -1;
    major = minor = -1;
    PREVIEW_query_api_version(&closed, &major, &minor, nullptr);
    PREVIEW_query_api_version(nullptr, &major, &minor, nullptr);
    EXPECT_EQ(major, -1);
    EXPECT_EQ(minor, -1);
    // Still the two from before, so neither the disconnected handle nor the null one led to a
    // call.
    EXPECT_EQ(fingerprints.All().size(), 2u);

    // Needs no handle. Both numbers were still -1 before it, so the 1 and 6 come from this call
    // and not from the earlier reply.
    PREVIEW_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 6);
}

// Needs no server, so it does without the fixture. The values 3 and -1 lie just outside the range
// 0 to 2 on either side and have no name, while the description of a known value is a placeholder
// built from its name.
TEST(PreviewRangeType, NamesTheThreeRangesAndNothingElse)
{
    EXPECT_STREQ(trpc_enum_ConcordPreviewRangeType_get_name(0),
                 "CONCORD_PREVIEWRANGETYPE_INPUTRECORDS");
    EXPECT_STREQ(trpc_enum_ConcordPreviewRangeType_get_name(1),
                 "CONCORD_PREVIEWRANGETYPE_OUTPUTSETS");
    EXPECT_STREQ(trpc_enum_ConcordPreviewRangeType_get_name(2),
                 "CONCORD_PREVIEWRANGETYPE_OUTPUTSHEETS");
    EXPECT_EQ(trpc_enum_ConcordPreviewRangeType_get_name(3), nullptr);
    EXPECT_EQ(trpc_enum_ConcordPreviewRangeType_get_name(-1), nullptr);
    EXPECT_STREQ(trpc_enum_ConcordPreviewRangeType_get_description(1),
                 "<no description for CONCORD_PREVIEWRANGETYPE_OUTPUTSETS>");
}

} // namespace
