// ccorp against the simulated print server, connected through c10: a directory session's road
// (open, bind, search, entry lists plain and Ex page by page, cancel, close), the session checks,
// the release operations through the stub layers and what the open stores.
#include "C10Connection.h"
#include "EntryListText.h"
#include "ccorp.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The one account added for these tests; binds succeed with this pair and answer -15 for a wrong
// password.
printsim::Scenario WithOperator()
{
    printsim::Scenario scenario;
    scenario.AddUser("operator", "secret");
    return scenario;
}

std::string StaffLine(int number)
{
    const std::string n = TwoDigits(number);
    return "cn=Staff " + n + ",ou=people: cn=Staff " + n + "; mail=staff" + n + "@corp.example";
}

// Builds a list on the client's side with one slot per flag: true makes an entry, false leaves a
// null slot. The caller owns it until a release succeeds or freeCorpList takes it.
ConcordCorpList* MakeList(const std::vector<bool>& slots)
{
    return MakeEntryList<ConcordCorpList, ConcordCorpEntry, ConcordCorpAttr, ConcordCorpVal>(
        slots, "cn=made", "made@corp.example");
}

// Each test gets its own simulated server and connection, so call counts, switches and replaced
// handlers do not carry over from one test to the next.
class Corp : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(connection.result, 0);
        extension = concord_get_cshx(handle);
        ASSERT_NE(extension, nullptr);
    }

    // Counts what reached the server under this name, so 0 shows that the client refused a call by
    // itself.
    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // An open, bound session searching the whole directory.
    void OpenAndSearch(ConcordSessionHandle& session)
    {
        const int32_t port = 389;
        // A failing ASSERT returns from this helper alone; the test that called it runs on with
        // the failure recorded.
        ASSERT_EQ(CORP_ldapOpenSession(handle, &session, "directory", &port, nullptr), 0);
        ASSERT_EQ(CORP_ldapBind(&session, "operator", "secret", "simple", nullptr), 0);
        ASSERT_EQ(CORP_ldapSearch(&session, "ou=people", 2, "Staff", nullptr, 0, 0, nullptr), 0);
    }

    // The server must be declared before the connection, which asks for its port while being built
    // and is destroyed ahead of it.
    printsim::PrintSim sim{WithOperator()};
    C10Connection connection{sim.Port()};
    // A reference to the connection's own pointer, not a copy, so the tests follow whatever the
    // connection holds.
    ConcordServerHandle* const& handle = connection.handle;
    cshx* extension = nullptr;
};

TEST_F(Corp, TheDirectoryIsReadPageByPageAndEveryPageReleased)
{
    int32_t major = -1;
    int32_t minor = -1;
    CORP_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 6);
    // Reset so that the second pair of checks cannot pass on what the first call left behind.
    major = minor = -1;
    CORP_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 6);

    ConcordSessionHandle session{};
    OpenAndSearch(session);
    std::vector<std::string> lines;
    int32_t state = 0;
    int32_t pages = 0;
    // State stays 0 while more pages follow. The limit of 10 ends the loop if the state never
    // changes. Twelve entries in pages of 5 come as 5, 5 and 2, hence three pages.
    while (state == 0 && pages < 10) {
        ConcordCorpList* list = nullptr;
        ASSERT_EQ(CORP_ldapGetEntryList(&session, 5, &list, &state, nullptr), 0);
        ASSERT_NE(list, nullptr);
        // The lines are strings of their own, so they can be compared after the list they came
        // from has been released.
        for (const std::string& line : EntryLines(*list))
            lines.push_back(line);
        EXPECT_EQ(CORP_FreeEntryList(&session, list, nullptr), 0);
        ++pages;
    }
    EXPECT_EQ(pages, 3);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines.front(), StaffLine(1));
    EXPECT_EQ(lines.back(), StaffLine(12));

    // The Ex form carries the same values as bytes.
    ASSERT_EQ(CORP_ldapSearch(&session, nullptr, 0, "Staff 1", nullptr, 0, 0, nullptr), 0);
    ConcordCorpListEx* bytes = nullptr;
    ASSERT_EQ(CORP_ldapGetEntryListEx(&session, 10, &bytes, &state, nullptr), 0);
    // "Staff 1" matches Staff 10, 11 and 12 but not Staff 01. Three entries fit in a page of 10,
    // so the first page is also the last.
    EXPECT_EQ(state, 1);
    EXPECT_EQ(EntryLines(*bytes), (std::vector<std::string>{StaffLine(10), StaffLine(11),
                                                       StaffLine(12)}));
    ConcordNBTicket ticket{};
    // With a ticket, 0 says that the release was started; the outcome is collected below, and
    // result starts at -1 so that it has to be written.
    ASSERT_EQ(CORP_FreeEntryListEx(&session, bytes, &ticket), 0);
    ConcordResult result = -1;
    ASSERT_EQ(nb_wait_check_progress_and_destroy(&ticket, nullptr, nullptr, &result), 0);
    EXPECT_EQ(result, 0);

    EXPECT_EQ(CORP_ldapCancelSearch(&session, nullptr), 0);
    // Kept from before the close, so that the session word can be compared with it afterwards.
    const ConcordSessionHandle open = session;
    EXPECT_EQ(CORP_ldapCloseSession(&session, nullptr), 0);
    EXPECT_EQ(session.sessionId, open.sessionId) << "a close leaves both words";
    EXPECT_EQ(session.server, handle);
    // The record still names a server and a session, so this refusal is about the session itself
    // and not about an empty record.
    EXPECT_EQ(CORP_ldapCloseSession(&session, nullptr), -12) << "the server closed it";
}

TEST_F(Corp, BindsAndAuthenticationSendTheCallersPair)
{
    const int32_t port = 389;
    EXPECT_EQ(CORP_Authenticate(handle, "directory", &port, "operator", "secret", "simple", nullptr),
              0);
    EXPECT_EQ(CORP_Authenticate(handle, "directory", &port, "operator", "wrong", "simple", nullptr),
              -15);
    // Absent credentials get the same answer as a wrong password.
    EXPECT_EQ(CORP_Authenticate(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -15);

    ConcordSessionHandle session{};
    ASSERT_EQ(CORP_ldapOpenSessionEx(handle, &session, "directory", &port, 3, nullptr), 0);
    EXPECT_EQ(CORP_ldapBindEx(&session, "operator", "wrong", "simple", "realm", nullptr), -15);
    // The failed bind leaves the session open but unbound. The later bind on the same record
    // succeeds, so the session survived both refusals.
    EXPECT_EQ(CORP_ldapSearch(&session, nullptr, 0, nullptr, nullptr, 0, 0, nullptr), -1)
        << "the server searches for bound sessions only";
    EXPECT_EQ(CORP_ldapBindEx(&session, "operator", "secret", "simple", "realm", nullptr), 0);
    EXPECT_EQ(CORP_ldapSearch(&session, nullptr, 0, nullptr, nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(CORP_ldapCloseSession(&session, nullptr), 0);
}

// Every session operation, called on a session record of each unusable kind.
TEST_F(Corp, SessionOperationsRefuseAMissingSessionOrServerWithoutSending)
{
    ConcordCorpList* list = nullptr;
    ConcordCorpListEx* listEx = nullptr;
    int32_t state = 0;
    // A real list, so that a release which frees before it checks the session would be noticed at
    // the end of the test.
    ConcordCorpList* kept = MakeList({true});
    // Each call is paired with its operation name, which serves both for the trace and for asking
    // the server how often it was called.
    const std::vector<std::pair<const char*, std::function<ConcordResult(ConcordSessionHandle*)>>>
        operations = {
            {"CORP_ldapBind", [](auto* s) { return CORP_ldapBind(s, "u", "p", "m", nullptr); }},
            {"CORP_ldapBindEx",
             [](auto* s) { return CORP_ldapBindEx(s, "u", "p", "m", "r", nullptr); }},
            {"CORP_ldapSearch",
             [](auto* s) { return CORP_ldapSearch(s, "b", 0, "f", nullptr, 0, 0, nullptr); }},
            {"CORP_ldapGetEntryList",
             [&](auto* s) { return CORP_ldapGetEntryList(s, 5, &list, &state, nullptr); }},
            {"CORP_ldapGetEntryListEx",
             [&](auto* s) { return CORP_ldapGetEntryListEx(s, 5, &listEx, &state, nullptr); }},
            {"CORP_FreeEntryList", [&](auto* s) { return CORP_FreeEntryList(s, kept, nullptr); }},
            {"CORP_FreeEntryListEx",
             [](auto* s) { return CORP_FreeEntryListEx(s, nullptr, nullptr); }},
            {"CORP_ldapCancelSearch", [](auto* s) { return CORP_ldapCancelSearch(s, nullptr); }},
            {"CORP_ldapCloseSession", [](auto* s) { return CORP_ldapCloseSession(s, nullptr); }},
        };
    // The session number looks usable, so the missing server alone has to cause the refusal.
    ConcordSessionHandle withoutServer{4, nullptr};
    for (const auto& [name, call] : operations) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(nullptr), -12);
        EXPECT_EQ(call(&withoutServer), -12);
        EXPECT_EQ(Calls(name), 0);
    }
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(listEx, nullptr);
    EXPECT_STREQ(kept->entries[0]->name, "cn=made") << "a refused release releases nothing";
    // No release accepted the list, so it is still the test's own and is freed here directly.
    freeCorpList(kept);
}

// Lists of every shape are released on a usable session; leaks show in the sanitizer build.
TEST_F(Corp, ReleasesTakeListsOfEveryShape)
{
    ConcordSessionHandle session{};
    OpenAndSearch(session);
    // The slots go to MakeList as they are: {false, true, false} is one entry between two null
    // slots, and {} is a list without any.
    struct Case
    {
        const char* what;
        std::vector<bool> slots;
    };
    const Case cases[] = {
        {"entries", {true, true}},
        {"null entry slots", {false, true, false}},
        {"count 0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is handed over in the call itself; a successful release frees it, and no
        // pointer to it stays behind.
        EXPECT_EQ(CORP_FreeEntryList(&session, MakeList(c.slots), nullptr), 0);
    }
    // A release without a list counts as done, unlike one without a session, which gives -12.
    EXPECT_EQ(CORP_FreeEntryList(&session, nullptr, nullptr), 0);
    EXPECT_EQ(CORP_FreeEntryListEx(&session, nullptr, nullptr), 0);
    freeCorpList(nullptr);
    freeCorpListEx(nullptr);
    EXPECT_EQ(CORP_ldapCloseSession(&session, nullptr), 0);
}

// A release the handle checks refuse releases nothing; the list stays the caller's.
TEST_F(Corp, ARefusedReleaseKeepsTheCallersList)
{
    ConcordSessionHandle session{};
    OpenAndSearch(session);
    // Spoil damages one field of the live server handle, and result is the code the release must
    // then return.
    struct Case
    {
        const char* what;
        std::function<void(ConcordServerHandle&)> spoil;
        ConcordResult result;
    };
    const Case cases[] = {
        {"a down connection", [](auto& h) { h.transport = CONCORD_CORE_TRANSPORT_CLOSED; }, -9},
        {"a bridge without its function", [](auto& h) { h.bridge = 1; }, -100},
        {"a handle that lost its self word", [](auto& h) { h.self = nullptr; }, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConcordCorpList* list = MakeList({true, false});
        // A copy of the whole handle, of which the three fields that the cases touch are put back
        // below.
        const ConcordServerHandle kept = *handle;
        c.spoil(*handle);
        EXPECT_EQ(CORP_FreeEntryList(&session, list, nullptr), c.result);
        // Put back before the checks, because the second release and the next case need a working
        // handle.
        handle->transport = kept.transport;
        handle->bridge = kept.bridge;
        handle->self = kept.self;
        ASSERT_NE(list->entries[0], nullptr);
        EXPECT_STREQ(list->entries[0]->attrs[0].vals[0].value, "made@corp.example");
        // The same list is released once more, now with success: this shows that the refusal left
        // it whole, and it also frees it.
        EXPECT_EQ(CORP_FreeEntryList(&session, list, nullptr), 0);
    }
    handle->lpc = 1;
    EXPECT_EQ(CORP_FreeEntryList(&session, MakeList({true}), nullptr), 0)
        << "in-process mode has no shortcut for a release";
    // Switched back so that the session is closed in the ordinary mode.
    handle->lpc = 0;
    EXPECT_EQ(CORP_ldapCloseSession(&session, nullptr), 0);
}

// Nothing of a release is copied: with copies asked for, the ticket's thread still releases the
// caller's own list (a copy released in its place would leave the list leaking).
TEST_F(Corp, ACopyingHandleStillReleasesTheCallersList)
{
    ConcordSessionHandle session{};
    // Set before the session is opened, so all calls up to the reset run with copying on.
    extension->copyInputs = 1;
    OpenAndSearch(session);
    ConcordCorpList* list = nullptr;
    int32_t state = 0;
    ASSERT_EQ(CORP_ldapGetEntryList(&session, 4, &list, &state, nullptr), 0);
    ASSERT_NE(list, nullptr);
    ConcordNBTicket ticket{};
    // The ticket lets the call return before the release is done, so the list must not be touched
    // from here on.
    ASSERT_EQ(CORP_FreeEntryList(&session, list, &ticket), 0);
    ConcordResult result = -1;
    ASSERT_EQ(nb_wait_check_progress_and_destroy(&ticket, nullptr, nullptr, &result), 0);
    EXPECT_EQ(result, 0);
    // The same without a ticket, and with a null slot in the list.
    EXPECT_EQ(CORP_FreeEntryList(&session, MakeList({true, false}), nullptr), 0);
    extension->copyInputs = 0;
    EXPECT_EQ(CORP_ldapCloseSession(&session, nullptr), 0);
}

// Both words come with an answer; a call that fails in the transport stores neither.
TEST_F(Corp, AnOpenFillsTheSessionOnlyWhenTheCallIsAnswered)
{
    const int32_t port = 389;
    // Both forms of open must treat the record alike, so they share the checks; the name also
    // selects the server's switch.
    const std::vector<std::pair<const char*, std::function<ConcordResult(ConcordSessionHandle*)>>>
        opens = {
            {"CORP_ldapOpenSession",
             [&](auto* s) { return CORP_ldapOpenSession(handle, s, "directory", &port, nullptr); }},
            {"CORP_ldapOpenSessionEx",
             [&](auto* s) {
                 return CORP_ldapOpenSessionEx(handle, s, "directory", &port, 1, nullptr);
             }},
        };
    for (const auto& [name, open] : opens) {
        SCOPED_TRACE(name);
        // -5 and null are values that a successful open does not leave, so each word shows whether
        // it was written.
        ConcordSessionHandle session{-5, nullptr};
        ASSERT_EQ(open(&session), 0);
        EXPECT_GT(session.sessionId, 0);
        EXPECT_EQ(session.server, handle);
        EXPECT_EQ(CORP_ldapCloseSession(&session, nullptr), 0);

        // Makes the server fail this operation with -9 until the switch is cleared; the record
        // must keep its -5 and its null.
        sim.SetSwitch(name, -9);
        ConcordSessionHandle failed{-5, nullptr};
        EXPECT_EQ(open(&failed), -9);
        EXPECT_EQ(failed.sessionId, -5);
        EXPECT_EQ(failed.server, nullptr);
        sim.SetSwitch(name, std::nullopt);
        EXPECT_EQ(open(nullptr), -12) << "no record to fill: nothing is sent";
    }
    // Each form was sent twice, once answered and once failed by the switch, which makes 4. The
    // calls without a record are missing from the count because they never left the client.
    EXPECT_EQ(Calls("CORP_ldapOpenSession") + Calls("CORP_ldapOpenSessionEx"), 4);

    // Replaces the simulated operation with one that reports failure but still sends a session
    // number: result -1, number 9.
    sim.Server().Handle("CORP_ldapOpenSession", [](loopback::ServerCall& call) {
        const int32_t id = 9;
        call.Reply("%n%0n", -1, &id);
        return 0;
    });
    ConcordSessionHandle refused{-5, nullptr};
    EXPECT_EQ(CORP_ldapOpenSession(handle, &refused, "directory", &port, nullptr), -1);
    EXPECT_EQ(refused.sessionId, 9) << "a server's failure still fills both words";
    EXPECT_EQ(refused.server, handle);
}

// The mask travels absent when null, else with its names; the directory keeps what it names.
TEST_F(Corp, ASearchSendsItsMaskOrMarksItAbsent)
{
    ConcordSessionHandle session{};
    OpenAndSearch(session);
    char cn[] = "cn";
    char* names[] = {cn};
    // Names a single attribute, cn, so the mail part must be missing from the entries found with
    // it.
    ConcordCorpAttrMask mask{names, 1};
    for (ConcordCorpAttrMask* sent : {static_cast<ConcordCorpAttrMask*>(nullptr), &mask}) {
        SCOPED_TRACE(sent == nullptr ? "no mask" : "a mask");
        // The filter matches one entry. Without a mask it comes back as StaffLine(2), with the
        // mask as "cn=Staff 02,ou=people: cn=Staff 02".
        ASSERT_EQ(CORP_ldapSearch(&session, nullptr, 0, "Staff 02", sent, 0, 0, nullptr), 0);
        ConcordCorpList* list = nullptr;
        int32_t state = 0;
        ASSERT_EQ(CORP_ldapGetEntryList(&session, 5, &list, &state, nullptr), 0);
        EXPECT_EQ(EntryLines(*list), std::vector<std::string>{
                                    sent == nullptr ? StaffLine(2)
                                                    : "cn=Staff 02,ou=people: cn=Staff 02"});
        EXPECT_EQ(CORP_FreeEntryList(&session, list, nullptr), 0);
    }

    // Starts as true, so it can turn false only if the handler below ran and found no mask.
    bool present = true;
    sim.Server().Handle("CORP_ldapSearch", [&](loopback::ServerCall& call) {
        int32_t numbers[3] = {};
        ConcordCorpAttrMask* received = nullptr;
        char* texts[2] = {};
        int32_t id = 0;
        // The arguments follow the order on the wire. The mask takes three of them, the pointer to
        // fill and its format and offset tables; received stays null when the mask is marked
        // absent.
        if (call.Read("%n%n%08*{%08s%n%08s%n", &numbers[0], &numbers[1], &received,
                      g_ConcordCorpAttrMask_fmt, g_ConcordCorpAttrMask_offsets, &texts[0],
                      &numbers[2], &texts[1], &id) != 0)
            return -10;
        present = received != nullptr;
        call.Reply("%n", 0);
        return 0;
    });
    // Goes to the handler above and not to the simulated directory, so the flag tells what was
    // really sent.
    EXPECT_EQ(CORP_ldapSearch(&session, "b", 1, "f", nullptr, 0, 0, nullptr), 0);
    EXPECT_FALSE(present);
    EXPECT_EQ(CORP_ldapCloseSession(&session, nullptr), 0);
}

} // namespace
