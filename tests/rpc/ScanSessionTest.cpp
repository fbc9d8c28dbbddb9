// Scan sessions against the simulated print server: the credentials the open sends, the record
// it fills (and when), closing, refused handles, and the interface's enumerations and versions.
#include "Gate.h"
#include "ScanConnection.h"
#include "TraceLog.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

using Strings = std::vector<std::optional<std::string>>;

// SetUp checks the connection but opens no session, because opening is itself what most of these
// tests examine.
class ScanSession : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(scan.connection.result, 0); }

    // The open answers 77 once the test opens the gate; entered opens when the call arrived.
    void HoldTheOpen()
    {
        // Replaces the server's own answer to the open. entered opens before the wait, so a test
        // knows the request has arrived while the reply is still held back. A test using this must
        // open release, or the open never completes.
        scan.sim.Server().Handle("SCAN_openSession", [this](loopback::ServerCall& call) {
            entered.Open();
            release.Wait();
            const int32_t sessionId = 77;
            call.Reply("%n%0n", 0, &sessionId);
            return 0;
        });
    }

    ScanConnection scan{printsim::Scenario{}};
    // Initialised by a call on scan, so it has to stay declared after it.
    ConcordServerHandle* const handle = scan.Handle();
    Gate entered;
    Gate release;
};

TEST_F(ScanSession, SendsTheHandlesCredentialsAsTheyAre)
{
    struct Case
    {
        const char* user;
        const char* password;
        ConcordResult result;
        // Optional strings keep a null credential apart from an empty one: the second case must
        // arrive as nullopt and the third as "".
        Strings sent;
    };
    const Case cases[] = {
        {"admin", "secret", 0, {"admin", "secret"}},
        {nullptr, nullptr, -2, {std::nullopt, std::nullopt}},
        {"admin", "", -2, {"admin", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent[0].value_or("<null>") + "/" + c.sent[1].value_or("<null>"));
        scan.SetCredentials(c.user, c.password);
        ConcordSessionHandle session{};
        EXPECT_EQ(SCAN_openSession(handle, &session, nullptr), c.result);
        EXPECT_EQ(scan.LastStrings(), c.sent);
        EXPECT_EQ(session.server, handle) << "set once the server answered, whatever it said";
        // A refused open leaves no session behind, so only the successful case has one to close.
        if (c.result == 0) {
            EXPECT_EQ(SCAN_closeSession(&session, nullptr), 0);
        }
    }
}

TEST_F(ScanSession, ClosingTwiceSendsTheSameIdAndLeavesTheRecord)
{
    ASSERT_EQ(scan.Open(), 0);
    std::mutex mutex;
    std::vector<int32_t> closed; // guarded by mutex
    // This handler accepts any id and notes it, so the second close succeeds as well and the test
    // can compare what the two calls sent.
    scan.sim.Server().Handle("SCAN_closeSession", [&](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%n", &sessionId) != 0)
            return -10;
        std::lock_guard<std::mutex> lock(mutex);
        closed.push_back(sessionId);
        call.Reply("%n", 0);
        return 0;
    });
    // Copied before the first close, to show afterwards that closing changes neither the id nor
    // the server in the record.
    const ConcordSessionHandle opened = scan.session;
    EXPECT_EQ(SCAN_closeSession(&scan.session, nullptr), 0);
    EXPECT_EQ(SCAN_closeSession(&scan.session, nullptr), 0);
    EXPECT_EQ(scan.session.sessionId, opened.sessionId);
    EXPECT_EQ(scan.session.server, opened.server);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(closed, std::vector<int32_t>(2, opened.sessionId));
    // Emptied by hand, since closing leaves the id and the server in place and this session is
    // already closed.
    scan.session = {};
}

TEST_F(ScanSession, ACallersTicketFillsTheRecordOnlyWhenItEnds)
{
    HoldTheOpen();
    ConcordNBTicket ticket{};
    // With a ticket, 0 means that the call was started. The outcome of the open is fetched later
    // through NB_checkTicket.
    ASSERT_EQ(SCAN_openSession(handle, &scan.session, &ticket), 0);
    // Without this wait the checks below could run before the request had reached the server, and
    // would say nothing about a call in progress.
    entered.Wait();
    EXPECT_EQ(scan.session.server, nullptr);
    EXPECT_EQ(scan.session.sessionId, 0);
    release.Open();
    ASSERT_EQ(NB_block(&ticket), 0);
    // Starts at -1, so the 0 expected below must have come from the ticket.
    int32_t result = -1;
    ASSERT_EQ(NB_checkTicket(&ticket, nullptr, nullptr, &result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(scan.session.server, handle);
    EXPECT_EQ(scan.session.sessionId, 77);
    EXPECT_EQ(NB_destroy(&ticket), 0);
    scan.session = {};
}

TEST_F(ScanSession, ACancelDuringTheOpenGivesCanceledWithTheRecordFilled)
{
    HoldTheOpen();
    ConcordNBTicket ticket{};
    ASSERT_EQ(SCAN_openSession(handle, &scan.session, &ticket), 0);
    entered.Wait();
    // The cancel falls between the arrival of the request and its reply. The server still answers
    // with session 77, so the ticket reports -103 although the record is filled and a session
    // exists.
    EXPECT_EQ(nb_cancel(&ticket), 0);
    release.Open();
    ASSERT_EQ(NB_block(&ticket), 0);
    int32_t result = 0;
    ASSERT_EQ(NB_checkTicket(&ticket, nullptr, nullptr, &result), 0);
    EXPECT_EQ(result, -103);
    EXPECT_EQ(scan.session.server, handle) << "the server opened it: the caller closes it";
    EXPECT_EQ(scan.session.sessionId, 77);
    EXPECT_EQ(NB_destroy(&ticket), 0);
    scan.session = {};
}

TEST_F(ScanSession, UnusableHandlesAreRefusedWithoutSending)
{
    struct Case
    {
        const char* what;
        // Damages a single field of the handle or its extension record, so each result can be
        // traced to that one cause.
        void (*spoil)(ConcordServerHandle* handle, cshx* extension);
        ConcordResult result;
        // Whether the trace must contain the line about an uninitialized field. Of these cases,
        // the bad copy flag alone produces it.
        bool traced;
    };
    const Case cases[] = {
        {"a stale self word", [](ConcordServerHandle* h, cshx*) { h->self = nullptr; }, -12, false},
        {"an uninitialised copy flag", [](ConcordServerHandle*, cshx* e) { e->copyInputs = 7; },
         -12, true},
        {"a negative transport", [](ConcordServerHandle* h, cshx*) { h->transport = -1027; }, -9,
         false},
        {"a closed extension record", [](ConcordServerHandle*, cshx* e) { e->state = 3333; }, -9,
         false},
        {"a failed bridge", [](ConcordServerHandle* h, cshx*) { h->bridge = -1; }, -9, false},
        {"a bridge without its function", [](ConcordServerHandle* h, cshx*) { h->bridge = 1; },
         -100, false},
    };
    ASSERT_EQ(scan.Open(), 0);
    // A plain copy of the handle, used to undo each case's damage. It does not cover the extension
    // record, whose two altered fields are set back separately in the loop.
    const ConcordServerHandle intact = *handle;
    cshx* extension = concord_get_cshx(handle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created before the calls and anew for each case, so the text searched below belongs to
        // this case.
        TraceLog trace;
        c.spoil(handle, extension);
        ConcordSessionHandle session{};
        EXPECT_EQ(SCAN_openSession(handle, &session, nullptr), c.result);
        // The open session refers to the same handle, so closing it must be refused with the same
        // result as opening a new one.
        EXPECT_EQ(SCAN_closeSession(&scan.session, nullptr), c.result);
        EXPECT_EQ(session.server, nullptr);
        *handle = intact;
        extension->copyInputs = 0;
        extension->state = 0;
        const bool traced = trace.Text().find("ERROR: uninitialized field in cshx, when calling "
                                              "SCAN_closeSession\n") != std::string::npos;
        EXPECT_EQ(traced, c.traced);
    }
    // The one counted open is the successful one made before the loop. None of the refused calls
    // reached the server.
    EXPECT_EQ(scan.Calls("SCAN_openSession"), 1);
    EXPECT_EQ(scan.Calls("SCAN_closeSession"), 0);

    ConcordSessionHandle session{};
    // Carries a real session id but no server, so the close is refused for the missing handle and
    // not for the id.
    ConcordSessionHandle serverless{scan.session.sessionId, nullptr};
    EXPECT_EQ(SCAN_openSession(nullptr, &session, nullptr), -12);
    EXPECT_EQ(SCAN_openSession(handle, nullptr, nullptr), -12);
    EXPECT_EQ(SCAN_closeSession(nullptr, nullptr), -12);
    EXPECT_EQ(SCAN_closeSession(&serverless, nullptr), -12);
    EXPECT_EQ(scan.Calls("SCAN_openSession"), 1);
}

// The exported remote set may be called without a record: nothing is sent, so no session is
// opened that nobody could close.
TEST_F(ScanSession, TheRemoteOpenWithoutARecordIsRefusedUnsent)
{
    EXPECT_EQ(trpc_physical_SCAN_openSession(handle, "admin", "secret", nullptr, nullptr), -12);
    EXPECT_EQ(scan.Calls("SCAN_openSession"), 0);
}

TEST(ScanEnums, NameAndDescribeTheirValuesAndNothingElse)
{
    struct Case
    {
        const char* (*lookup)(int32_t value);
        int32_t value;
        const char* text; // null: the value is outside the type
    };
    // Values outside the type give null, such as 6 and -1 for ScanStatus. A value inside the type
    // that has no description gives a placeholder text instead: MailboxSortMethod 10 does so,
    // while 11 is already outside.
    const Case cases[] = {
        {trpc_enum_ScanStatus_get_name, 4, "SCAN_STATUS_TIMEOUT"},
        {trpc_enum_ScanStatus_get_description, 4, "Timeout has occured while waiting to scan"},
        {trpc_enum_ScanStatus_get_name, 6, nullptr},
        {trpc_enum_ScanStatus_get_description, 6, nullptr},
        {trpc_enum_ScanStatus_get_name, -1, nullptr},
        {trpc_enum_ScanStatus_get_description, -1, nullptr},
        {trpc_enum_MailboxSortMethod_get_description, 10, "<no description for SORT_BY_MAX>"},
        {trpc_enum_MailboxSortMethod_get_name, 11, nullptr},
        {trpc_enum_MailboxObject_t_get_name, 5, "MAILBOX_MAX"},
        {trpc_enum_SavedAttributesCategory_t_get_description, 1,
         "Saved Attributes for Destinations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.text == nullptr) {
            EXPECT_EQ(c.lookup(c.value), nullptr);
        } else {
            EXPECT_STREQ(c.lookup(c.value), c.text);
        }
    }
}

TEST_F(ScanSession, BothVersionPairsAreOneAnd6003)
{
    int32_t major = 0;
    int32_t minor = 0;
    SCAN_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 6003);
    // Cleared so that the second pair of checks cannot pass on numbers left by the first call.
    major = minor = 0;
    SCAN_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 6003);
}

} // namespace
