// The MAILBOX operations of cscan against the simulated print server: the items every request
// sends and their order (read back by the server's handlers), name buffers sent whole, counted
// arrays and their refused negative counts, the search rule taken at the call, replies with and
// without lists or objects, outputs left alone without a reply, and the import road the module
// takes. A release helper frees every list and object a reply allocates (the sanitizer builds see
// a leak or a second release).
#include "FakeClock.h"
#include "ScanConnection.h"
#include "TicketResult.h"
#include "TraceLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace {

// What the in-process functions received.
struct InProcessSeen
{
    // SeeCall writes under this lock and the test reads under it, whichever thread the in-process
    // function runs on.
    std::mutex mutex;
    int32_t sessionId = 0;
    std::vector<int32_t> counts; // guarded by mutex, as the other fields
    std::string ruleText;
    bool extraWasNull = false;
};

InProcessSeen g_seen;

// Records everything but the rule text, which the search function adds itself. The counts are kept
// as received, without a check, so that a negative one can be seen to arrive.
void SeeCall(int32_t sessionId, std::vector<int32_t> counts, void* extra)
{
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    g_seen.sessionId = sessionId;
    g_seen.counts = std::move(counts);
    g_seen.extraWasNull = extra == nullptr;
}

} // namespace

// Found by name over the process: the test executable exports them.
extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_MAILBOX_shareObject(int32_t sessionId, const char*, const char*, int32_t, const char**,
                                int32_t count, void* extra)
{
    SeeCall(sessionId, {count}, extra);
    return 0;
}

extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_MAILBOX_unShareObject(int32_t sessionId, const char*, const char*, int32_t,
                                  const char**, int32_t count, void* extra)
{
    SeeCall(sessionId, {count}, extra);
    return 0;
}

extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_MAILBOX_concatenateJobs(int32_t sessionId, const char*, const char*, int32_t, int32_t,
                                    const int32_t*, int32_t firstCount, const int32_t*,
                                    int32_t secondCount, const char*, int32_t*, void* extra)
{
    // The counts are kept in parameter order, first list then second, so a call with -1 and -3 is
    // seen as {-1, -3}.
    SeeCall(sessionId, {firstCount, secondCount}, extra);
    return 0;
}

extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_MAILBOX_searchObject(int32_t sessionId, const char*, const char*, int32_t,
                                 MailboxSearchRule rule, int32_t, int32_t*, void* extra)
{
    SeeCall(sessionId, {}, extra);
    // SeeCall must have returned before this: it takes the same mutex, which is not recursive, and
    // would block if called with the lock held.
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    // The length is bounded by the field, so a text that fills it without a NUL is not read past
    // its end. The last of the seven fields is taken, since it shows that the record arrived up to
    // its end.
    g_seen.ruleText = std::string(rule.text7, strnlen(rule.text7, sizeof rule.text7));
    return 0;
}

namespace {

using Items = std::vector<std::string>;

constexpr std::size_t NameBytes = 512;

// A caller's 512-byte name buffer: the text, its NUL and filler behind it, which travels too.
std::string NameBlock(const std::string& text)
{
    // Tildes make the bytes behind the NUL visible: "x" gives x, a NUL and 510 tildes. A client
    // that stopped at the NUL or cleared the rest would send a different block.
    std::string block(NameBytes, '~');
    block.replace(0, text.size(), text);
    // A text of 511 characters puts the NUL in the last byte and leaves no filler. One of 512 gets
    // no NUL, and a longer one would grow the block beyond the buffer's size, so callers stay at
    // 511 or below.
    if (text.size() < NameBytes)
        block[text.size()] = '\0';
    return block;
}

// Takes the field's size from its type. The field is zeroed first and at most N - 1 bytes are
// copied, so a text that is too long is cut and the last byte stays NUL.
template <std::size_t N> void Fill(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Gives each field a text of its own, mark plus field number, so that two swapped fields would
// show in the request. The mark "r" fills them with r1 to r7.
MailboxSearchRule Rule(const std::string& mark)
{
    MailboxSearchRule rule{};
    Fill(rule.text1, mark + "1");
    Fill(rule.text2, mark + "2");
    Fill(rule.text3, mark + "3");
    Fill(rule.text4, mark + "4");
    Fill(rule.text5, mark + "5");
    Fill(rule.text6, mark + "6");
    Fill(rule.text7, mark + "7");
    return rule;
}

// The same rule as the server's record of a request shows it: the seven fields in order with a bar
// between them, so "r" gives r1|r2|r3|r4|r5|r6|r7. It must stay in step with Rule.
std::string RuleItem(const std::string& mark)
{
    std::string item;
    for (int field = 1; field <= 7; ++field)
        item += (field != 1 ? "|" : "") + mark + std::to_string(field);
    return item;
}

// A null argument is recorded as this word, which keeps it apart from an empty string.
std::string Show(const char* text)
{
    return text != nullptr ? text : "<absent>";
}

void ReleaseObject(MailboxObject* object)
{
    if (object == nullptr)
        return;
    // What the attributes hold is reached through the object, so it is released before the object
    // is.
    ReleaseScanAttributes(&object->attributes[0], /*releaseRecord=*/false);
    concord_core_free(object);
}

// Accepts null, which is what a reply without a list leaves. The objects are one array: the
// attributes of each are released in turn, then the array once, then the list that points to it.
void ReleaseObjectList(MailboxObjectList* list)
{
    if (list == nullptr)
        return;
    for (int32_t i = 0; list->objects != nullptr && i < list->count; ++i)
        ReleaseScanAttributes(&list->objects[i].attributes[0], /*releaseRecord=*/false);
    concord_core_free(list->objects);
    concord_core_free(list);
}

std::vector<int32_t> IdsOf(const MailboxObjectList& list)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.count; ++i)
        ids.push_back(list.objects[i].objectId);
    return ids;
}

// Sales holds a folder (100), two jobs (101, 3 pages; 102, 2 pages) and a job without
// attributes (103); admin is the mailbox of the connection's own user, empty.
printsim::Scenario MailboxScenario()
{
    // Ids are given in the order of adding, starting at 100, and the tests name them as numbers.
    // Add further objects at the end, or 100 to 103 will mean something else.
    printsim::Scenario scenario;
    scenario.scan.AddMailbox("Sales", "pw").AddMailbox("admin", "secret");
    scenario.scan.contents.AddObject("Sales", printsim::FolderKind, "Quarterly")
        .AddObject("Sales", printsim::JobKind, "Invoice", 3)
        .WithAttribute("OWNER", "ann")
        .AddObject("Sales", printsim::JobKind, "Budget", 2)
        .AddObject("Sales", printsim::JobKind, "", 1);
    // Every object added gets a NAME, even an empty one, so the attributes have to be cleared by
    // hand. This must directly follow the last AddObject, as back() is whichever object came last.
    scenario.scan.contents.objects.back().attributes.clear();
    return scenario;
}

// Each test gets a fixture of its own, with a fresh server and mailboxes. Deleted pages, quotas
// and new objects therefore do not carry over from one test to another, and the ids start again.
class Mailbox : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running on a connection that was never opened.
    void SetUp() override { ASSERT_EQ(scan.Open(), 0); }

    Items LastRequest() { return scan.LastRequest(); }
    std::string SessionItem() const { return scan.SessionItem(); }
    void SetCopyInputs(int32_t copy) { concord_get_cshx(scan.Handle())->copyInputs = copy; }

    ScanConnection scan{MailboxScenario()};
    // Points into scan, so it is declared after it and must not outlive it.
    ConcordSessionHandle* const session = &scan.session;
};

// One operation with the items its request sends before the password, the mailbox and the
// session id (which every request ends with).
struct RequestCase
{
    const char* operation;
    // Leaves only the credentials open, so the same case can run with a real mailbox and with
    // none.
    std::function<ConcordResult(const char* mailbox, const char* password)> call;
    Items head;
};

// Runs 17 operations four times: inputs copied or not, with credentials or without. The expected
// request is the head followed by password, mailbox and session id. For setQuota on Sales that is
// 250, pw, Sales and the session's item.
TEST_F(Mailbox, EveryRequestSendsItsItemsLastArgumentFirst)
{
    const std::string block = NameBlock("Renamed");
    const MailboxSearchRule rule = Rule("r");
    // The null in the middle checks that an absent name keeps its place in the array: the item
    // reads [ann,<absent>,bob] and the count stays 3.
    const char* names[] = {"ann", nullptr, "bob"};
    const int32_t firstJobs[] = {101, 102};
    const int32_t secondJobs[] = {103};
    int32_t out = 0;
    // The list and attribute calls allocate their result, so these two wrappers release it before
    // handing the result code on. With no mailbox there may be nothing to release, which the
    // helpers accept.
    auto list = [&](const char* m, const char* p) {
        MailboxObjectList* objects = nullptr;
        const ConcordResult r =
            MAILBOX_getObjectList(session, m, p, 11, 22, 33, 2, 3, true, false, &objects, nullptr);
        ReleaseObjectList(objects);
        return r;
    };
    auto attributes = [&](const char* m, const char* p) {
        MailboxObject* object = nullptr;
        const ConcordResult r =
            MAILBOX_getObjectAttributes(session, m, p, 777, true, &object, nullptr);
        ReleaseObject(object);
        return r;
    };
    const RequestCase cases[] = {
        {"setQuota",
         [&](auto m, auto p) { return MAILBOX_setQuota(session, m, p, 250, nullptr); },
         {"250"}},
        {"getQuota",
         [&](auto m, auto p) { return MAILBOX_getQuota(session, m, p, &out, nullptr); },
         {}},
        {"getNumObjects",
         [&](auto m, auto p) {
             // Neighbouring arguments get different values, 11 and 22 or true and false, so that
             // an exchange of two of them changes the request.
             return MAILBOX_getNumObjects(session, m, p, 11, 22, true, false, &out, nullptr);
         },
         {"false", "true", "22", "11"}},
        {"getObjectList", list, {"false", "true", "3", "2", "33", "22", "11"}},
        {"createObject",
         [&](auto m, auto p) { return MAILBOX_createObject(session, m, p, 1, 22, &out, nullptr); },
         {"22", "1"}},
        {"deleteObject",
         [&](auto m, auto p) {
             return MAILBOX_deleteObject(session, m, p, 777, true, false, nullptr);
         },
         {"false", "true", "777"}},
        {"renameObject",
         [&](auto m, auto p) {
             return MAILBOX_renameObject(session, m, p, 777, block.data(), nullptr);
         },
         {block, "777"}},
        {"shareObject",
         [&](auto m, auto p) { return MAILBOX_shareObject(session, m, p, 777, names, 3, nullptr); },
         {"3", "[ann,<absent>,bob]", "777"}},
        {"unShareObject",
         [&](auto m, auto p) {
             // A null array with count 0 travels as an absent item, not as an empty list.
             return MAILBOX_unShareObject(session, m, p, 777, nullptr, 0, nullptr);
         },
         {"0", "<absent>", "777"}},
        {"getObjectAttributes", attributes, {"true", "777"}},
        {"searchObject",
         [&](auto m, auto p) {
             return MAILBOX_searchObject(session, m, p, 11, rule, 22, &out, nullptr);
         },
         {"22", RuleItem("r"), "11"}},
        {"cancelSearch",
         [&](auto m, auto p) { return MAILBOX_cancelSearch(session, m, p, 5, nullptr); },
         {"5"}},
        {"duplicateJob",
         [&](auto m, auto p) {
             return MAILBOX_duplicateJob(session, m, p, 777, block.data(), &out, nullptr);
         },
         {block, "777"}},
        {"deletePageInJob",
         [&](auto m, auto p) { return MAILBOX_deletePageInJob(session, m, p, 777, 3, nullptr); },
         {"3", "777"}},
        {"concatenateJobs",
         [&](auto m, auto p) {
             // Backwards order puts the second list before the first, and each count before its
             // own array: 1, [103], then 2, [101,102].
             return MAILBOX_concatenateJobs(session, m, p, 11, 22, firstJobs, 2, secondJobs, 1,
                                            block.data(), &out, nullptr);
         },
         {block, "1", "[103]", "2", "[101,102]", "22", "11"}},
        {"importJobStart",
         [&](auto m, auto p) {
             return MAILBOX_importJobStart(session, m, p, 11, block.data(), 22, &out, nullptr);
         },
         {"22", block, "11"}},
        {"importJobCommit",
         [&](auto m, auto p) {
             return MAILBOX_importJobCommit(session, m, p, 9, "/spool/9\\a.pdf", nullptr);
         },
         {"/spool/9\\a.pdf", "9"}},
    };
    struct Credentials
    {
        const char* mailbox;
        const char* password;
    };
    // The request must be the same whether the client sends the caller's inputs directly or from
    // copies.
    for (int32_t copy : {0, 1}) {
        SetCopyInputs(copy);
        // The second entry has null for both. The client does not refuse it: the request goes out
        // with two absent items, and the answer -15 is the server's.
        for (const Credentials& credentials : {Credentials{"Sales", "pw"}, Credentials{}}) {
            for (const RequestCase& c : cases) {
                SCOPED_TRACE(std::string(c.operation) + (copy != 0 ? ", inputs copied" : "") +
                             (credentials.mailbox == nullptr ? ", no mailbox" : ""));
                // With a real mailbox the result is left unchecked, because several cases name an
                // object such as 777 that the scenario does not hold. What counts here is the
                // request.
                const ConcordResult result = c.call(credentials.mailbox, credentials.password);
                Items expected = c.head;
                expected.insert(expected.end(), {Show(credentials.password),
                                                 Show(credentials.mailbox), SessionItem()});
                EXPECT_EQ(LastRequest(), expected);
                if (credentials.mailbox == nullptr) {
                    EXPECT_EQ(result, -15) << "the server's answer on an absent mailbox";
                }
            }
        }
    }
    SetCopyInputs(0);
}

TEST_F(Mailbox, NameBuffersTravelWholeWhateverTheirText)
{
    const int32_t jobs[] = {101};
    int32_t out = 0;
    // Lengths 0, 5 and 511 cover a NUL in the first byte, one inside the buffer, and one in the
    // last byte with no filler after it.
    for (const std::string& text : {std::string(), std::string("a.pdf"), std::string(511, 'n')}) {
        SCOPED_TRACE(text.size());
        const std::string block = NameBlock(text);
        ASSERT_EQ(MAILBOX_renameObject(session, "Sales", "pw", 102, block.data(), nullptr), 0);
        EXPECT_EQ(LastRequest().front(), block);
        // From here on the results are ignored: the item sent is what is compared, whatever the
        // server makes of the name.
        MAILBOX_duplicateJob(session, "Sales", "pw", 101, block.data(), &out, nullptr);
        EXPECT_EQ(LastRequest().front(), block);
        MAILBOX_concatenateJobs(session, "Sales", "pw", 0, 0, jobs, 1, nullptr, 0, block.data(),
                                &out, nullptr);
        EXPECT_EQ(LastRequest().front(), block);
        MAILBOX_importJobStart(session, "Sales", "pw", 0, block.data(), 0, &out, nullptr);
        // The name is the second item here because an integer argument follows it in the call and
        // is therefore sent before it.
        EXPECT_EQ(LastRequest()[1], block);
    }
}

// A negative count of an array sent is refused before anything is sent, and leaves the output.
TEST_F(Mailbox, ANegativeCountSendsNothing)
{
    const char* names[] = {"ann"};
    const int32_t jobs[] = {101};
    const std::string block = NameBlock("Both");
    // A value no operation in these tests returns as an id, so any write to the output shows.
    int32_t created = -7;
    for (int32_t copy : {0, 1}) {
        SetCopyInputs(copy);
        EXPECT_EQ(MAILBOX_shareObject(session, "Sales", "pw", 101, names, -1, nullptr), -1);
        // The array is null as well, yet the negative count alone is enough for the refusal.
        EXPECT_EQ(MAILBOX_unShareObject(session, "Sales", "pw", 101, nullptr, -1, nullptr), -1);
        // Each of the two counts is made negative in turn while the other is valid, so both have
        // to be checked.
        EXPECT_EQ(MAILBOX_concatenateJobs(session, "Sales", "pw", 0, 0, jobs, -1, jobs, 1,
                                          block.data(), &created, nullptr),
                  -1);
        EXPECT_EQ(MAILBOX_concatenateJobs(session, "Sales", "pw", 0, 0, jobs, 1, nullptr, -1,
                                          block.data(), &created, nullptr),
                  -1);
    }
    SetCopyInputs(0);
    EXPECT_EQ(created, -7);
    // The code -1 alone proves nothing, since the server gives the same answer to two empty lists
    // below. The call counts show that the refusal came from the client, and they must be read
    // before that later call is sent.
    for (const char* operation :
         {"MAILBOX_shareObject", "MAILBOX_unShareObject", "MAILBOX_concatenateJobs"})
        EXPECT_EQ(scan.Calls(operation), 0) << operation;

    EXPECT_EQ(MAILBOX_concatenateJobs(session, "Sales", "pw", 0, 0, nullptr, 0, nullptr, 0,
                                      block.data(), &created, nullptr),
              -1)
        << "the server's answer to two empty lists";
    // Both lists are null with count 0, so each appears as a 0 followed by an absent item; the two
    // zeros after them are the plain integer arguments.
    const Items absent = {block, "0", "<absent>", "0",     "<absent>",
                          "0",   "0", "pw",       "Sales", SessionItem()};
    EXPECT_EQ(LastRequest(), absent);
}

TEST_F(Mailbox, TheInProcessFunctionGetsTheCountsAsTheyAre)
{
    const int32_t jobs[] = {101};
    int32_t created = -7;
    // Copies the fields under the lock and returns the copy, so the comparison runs without
    // holding the mutex.
    auto seen = [] {
        std::lock_guard<std::mutex> lock(g_seen.mutex);
        return std::make_tuple(g_seen.sessionId, g_seen.counts, g_seen.extraWasNull);
    };
    // With this set the operations go to the trpc_actual_ functions above instead of the server.
    scan.Handle()->lpc = 1;
    // The count of -1 that is refused when a request would be sent passes here: the result 0 is
    // the in-process function's own, and the recorded count is still -1.
    EXPECT_EQ(MAILBOX_shareObject(session, "Sales", "pw", 101, nullptr, -1, nullptr), 0);
    EXPECT_EQ(seen(), std::make_tuple(session->sessionId, std::vector<int32_t>{-1}, true));
    EXPECT_EQ(MAILBOX_unShareObject(session, "Sales", "pw", 101, nullptr, -2, nullptr), 0);
    EXPECT_EQ(seen(), std::make_tuple(session->sessionId, std::vector<int32_t>{-2}, true));
    // The temporary name block lives until the end of the full expression. That is long enough
    // because no ticket is passed and the call has ended by then.
    EXPECT_EQ(MAILBOX_concatenateJobs(session, "Sales", "pw", 0, 0, jobs, -1, jobs, -3,
                                      NameBlock("x").data(), &created, nullptr),
              0);
    EXPECT_EQ(seen(), std::make_tuple(session->sessionId, std::vector<int32_t>{-1, -3}, true));
    EXPECT_EQ(MAILBOX_searchObject(session, "Sales", "pw", 1, Rule("lpc"), 2, &created, nullptr),
              0);
    {
        std::lock_guard<std::mutex> lock(g_seen.mutex);
        // Rule("lpc") ends in field 7 with the text lpc7; finding it shows that the whole record
        // was passed.
        EXPECT_EQ(g_seen.ruleText, "lpc7") << "the rule by value";
    }
    scan.Handle()->lpc = 0;
    // No request reached the server on this road. The output keeps its -7 because the in-process
    // functions write none.
    EXPECT_EQ(scan.Calls("MAILBOX_concatenateJobs"), 0);
    EXPECT_EQ(created, -7);
}

// The child's status: 0 when the operations were refused and never sent.
int AnswerOfAServerWithoutTheOperations()
{
    // This connection is not opened: it provides the server and its call counts, while the
    // operations run over the second connection below.
    ScanConnection scan{MailboxScenario()};
    const char* const lacking[] = {"MAILBOX_shareObject", "MAILBOX_unShareObject",
                                   "MAILBOX_concatenateJobs"};
    const std::string zeros(32, '0');
    // Done before any of these operations is called in this process, so the first answer the
    // client gets about them is already "not offered".
    for (const char* operation : lacking)
        scan.sim.Server().SetFingerprints(operation, zeros, zeros);
    C10Connection other(scan.sim.Port());
    GiveCredentials(other.handle, "admin", "secret");
    ConcordSessionHandle session{};
    // Status 2 stands for a setup that failed and 1 for a wrong answer. The death test accepts
    // neither, but its message shows which one it was.
    if (other.result != 0 || SCAN_openSession(other.handle, &session, nullptr) != 0)
        return 2;
    const int32_t jobs[] = {101};
    int32_t created = -7;
    // The counts are negative on purpose. A count checked first would give -1, so -99 shows that
    // the server's answer is looked at before the arguments.
    const bool refused =
        MAILBOX_shareObject(&session, "Sales", "pw", 101, nullptr, -1, nullptr) == -99 &&
        MAILBOX_unShareObject(&session, "Sales", "pw", 101, nullptr, -1, nullptr) == -99 &&
        MAILBOX_concatenateJobs(&session, "Sales", "pw", 0, 0, jobs, -1, jobs, -1,
                                NameBlock("x").data(), &created, nullptr) == -99;
    bool unsent = created == -7;
    for (const char* operation : lacking)
        unsent = unsent && scan.Calls(operation) == 0;
    return refused && unsent ? 0 : 1;
}

// Runs in a child process: the operations' answer "not offered" lasts for the process. The
// server, and with it its store, ends before the child does.
void CheckTheAnswerOfAServerWithoutTheOperations()
{
    _exit(AnswerOfAServerWithoutTheOperations());
}

TEST(MailboxDeathTest, TheServersAnswerComesBeforeTheCount)
{
    // This style runs the test program anew for the child, so no earlier test can have settled the
    // operations' answer in that process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckTheAnswerOfAServerWithoutTheOperations(), testing::ExitedWithCode(0), "");
}

// The caller's record changes while the ticket's call waits to be sent again (the connection
// fails once while it is being restored): the server still gets the rule of the call.
TEST_F(Mailbox, TheSearchRuleIsTakenAtTheCall)
{
    FakeClock clock;
    ConcordNBTicket reconnect{};
    // Points to a local ticket, so it is set back to null below, before the ticket goes out of
    // scope.
    concord_get_cshx(scan.Handle())->reconnectTicket = &reconnect;
    // Every call of this operation fails with -9 until the switch is lifted, which makes the
    // client wait and try again.
    scan.sim.SetSwitch("MAILBOX_searchObject", -9);
    MailboxSearchRule rule = Rule("at-call");
    // Runs during the wait between the two attempts. It changes the caller's rule and lifts the
    // failure, so the second attempt succeeds and would carry "later" if the record were read
    // again.
    clock.afterSleep = [&](int) {
        rule = Rule("later");
        scan.sim.SetSwitch("MAILBOX_searchObject", std::nullopt);
    };
    int32_t searchId = -7;
    ConcordNBTicket ticket{};
    ASSERT_EQ(MAILBOX_searchObject(session, "Sales", "pw", 1, rule, 2, &searchId, &ticket), 0);
    // The ticket has to finish before the counts and the request are looked at; the call above
    // only reports that it started.
    EXPECT_EQ(ResultOf(ticket), 0);
    concord_get_cshx(scan.Handle())->reconnectTicket = nullptr;
    EXPECT_EQ(clock.Sleeps(), 1);
    // One failed attempt, one sleep, one repeat. The request compared next is therefore the second
    // one, sent after the caller's rule had changed.
    EXPECT_EQ(scan.Calls("MAILBOX_searchObject"), 2);
    EXPECT_EQ(LastRequest()[1], RuleItem("at-call"));
    // The first search gets id 1 even though the request was sent twice: the failed attempt
    // started no search. Cancelling works once, then the id is unknown and the answer is -15.
    EXPECT_EQ(searchId, 1);
    EXPECT_EQ(MAILBOX_cancelSearch(session, "Sales", "pw", searchId, nullptr), 0);
    EXPECT_EQ(MAILBOX_cancelSearch(session, "Sales", "pw", searchId, nullptr), -15);
}

TEST_F(Mailbox, AListHoldsTheObjectsOfItsKindInItsOrder)
{
    struct Case
    {
        int32_t kind;
        int32_t order;
        std::vector<int32_t> ids;
    };
    // Order 0 gives the jobs with falling ids, 103 to 101, and order 1 gives folder and jobs with
    // rising ids. The last case matches nothing.
    const Case cases[] = {
        {printsim::JobKind, 0, {103, 102, 101}},
        {printsim::FolderOrJobKind, 1, {100, 101, 102, 103}},
        {printsim::FolderKind, 4, {100}},
        {printsim::MailboxKind, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", order " << c.order);
        MailboxObjectList* list = nullptr;
        ASSERT_EQ(MAILBOX_getObjectList(session, "Sales", "pw", 0, 0, 0, c.kind, c.order, false,
                                        false, &list, nullptr),
                  0);
        // Holds for the case without matches too: the reply then brings a list whose count is 0,
        // not a null pointer.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(IdsOf(*list), c.ids);
        for (int32_t i = 0; i < list->count; ++i) {
            const MailboxObject& object = list->objects[i];
            // Object 100 is the one folder in Sales; all others there are jobs.
            EXPECT_EQ(object.objectType,
                      object.objectId == 100 ? printsim::FolderKind : printsim::JobKind);
            if (object.objectId == 101) {
                EXPECT_EQ(PairsOf(object.attributes[0]),
                          (std::vector<std::pair<std::string, std::string>>{{"NAME", "Invoice"},
                                                                            {"OWNER", "ann"}}));
            }
            if (object.objectId == 103) {
                EXPECT_EQ(object.attributes[0].count, 0) << "an object without attributes";
            }
        }
        ReleaseObjectList(list);
    }
}

TEST_F(Mailbox, AReplyWithoutAListOrObjectLeavesNull)
{
    MailboxObjectList placeholderList{};
    // Starts at a real address so that the null found afterwards must have been written by the
    // call. The server did reply here, with -2 for the wrong password, and that sets this apart
    // from calls that end without a reply.
    MailboxObjectList* list = &placeholderList;
    EXPECT_EQ(MAILBOX_getObjectList(session, "Sales", "wrong", 0, 0, 0, 2, 0, false, false, &list,
                                    nullptr),
              -2);
    EXPECT_EQ(list, nullptr);

    MailboxObject placeholder{};
    MailboxObject* object = &placeholder;
    // No object has the id 999, so the reply carries -15 and no object. The next call reuses the
    // same pointer and gets an object that the test must release.
    EXPECT_EQ(MAILBOX_getObjectAttributes(session, "Sales", "pw", 999, false, &object, nullptr),
              -15);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(MAILBOX_getObjectAttributes(session, "Sales", "pw", 101, false, &object, nullptr), 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->objectId, 101);
    EXPECT_EQ(object->objectType, printsim::JobKind);
    EXPECT_EQ(PairsOf(object->attributes[0]).front(),
              std::make_pair(std::string("NAME"), std::string("Invoice")));
    ReleaseObject(object);
}

// Every way a call ends before a reply leaves the caller's outputs as they were.
TEST_F(Mailbox, OutputsStayWithoutAReply)
{
    ConcordServerHandle* handle = scan.Handle();
    // A copy of the handle as it was, from which the bridge case takes the value to put back.
    const ConcordServerHandle intact = *handle;
    const char* const operations[] = {
        "MAILBOX_getQuota",       "MAILBOX_getNumObjects", "MAILBOX_createObject",
        "MAILBOX_searchObject",   "MAILBOX_duplicateJob",  "MAILBOX_concatenateJobs",
        "MAILBOX_importJobStart", "MAILBOX_getObjectList", "MAILBOX_getObjectAttributes"};
    struct Failure
    {
        const char* what;
        // Called with true before the nine operations and with false after them. Each case has to
        // undo exactly what it did, because all share one connection.
        std::function<void(bool spoils)> spoil;
        ConcordSessionHandle* on;
        ConcordResult result;
    };
    // Carries a valid session id but no server, so the call has nowhere to go and ends with -12.
    ConcordSessionHandle serverless{session->sessionId, nullptr};
    const Failure failures[] = {
        {"a session without server", [](bool) {}, &serverless, -12},
        {"a down connection",
         [&](bool spoils) { concord_get_cshx(handle)->state = spoils ? 3333 : 0; }, session, -9},
        {"a bridge without its function",
         [&](bool spoils) { handle->bridge = spoils ? 1 : intact.bridge; }, session, -100},
        {"a failed call",
         [&](bool spoils) {
             // The switch is set for each of the nine operations called below and lifted again
             // with an empty optional. An operation added to the loop must also be added to the
             // list above.
             for (const char* operation : operations)
                 scan.sim.SetSwitch(operation, spoils ? std::optional<int32_t>(-9) : std::nullopt);
         },
         session, -9},
    };
    const int32_t jobs[] = {101};
    const std::string block = NameBlock("x");
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        f.spoil(true);
        // One integer is shared by the seven operations that return a number, so a write by any of
        // them shows after the loop's calls.
        int32_t out = -7;
        MailboxObjectList placeholderList{};
        MailboxObjectList* list = &placeholderList;
        MailboxObject placeholder{};
        MailboxObject* object = &placeholder;
        ConcordSessionHandle* on = f.on;
        EXPECT_EQ(MAILBOX_getQuota(on, "Sales", "pw", &out, nullptr), f.result);
        EXPECT_EQ(MAILBOX_getNumObjects(on, "Sales", "pw", 0, 0, false, false, &out, nullptr),
                  f.result);
        EXPECT_EQ(MAILBOX_createObject(on, "Sales", "pw", 2, 0, &out, nullptr), f.result);
        EXPECT_EQ(MAILBOX_searchObject(on, "Sales", "pw", 0, Rule("r"), 0, &out, nullptr),
                  f.result);
        EXPECT_EQ(MAILBOX_duplicateJob(on, "Sales", "pw", 101, block.data(), &out, nullptr),
                  f.result);
        EXPECT_EQ(MAILBOX_concatenateJobs(on, "Sales", "pw", 0, 0, jobs, 1, nullptr, 0,
                                          block.data(), &out, nullptr),
                  f.result);
        EXPECT_EQ(MAILBOX_importJobStart(on, "Sales", "pw", 0, block.data(), 0, &out, nullptr),
                  f.result);
        EXPECT_EQ(
            MAILBOX_getObjectList(on, "Sales", "pw", 0, 0, 0, 2, 0, false, false, &list, nullptr),
            f.result);
        EXPECT_EQ(MAILBOX_getObjectAttributes(on, "Sales", "pw", 101, false, &object, nullptr),
                  f.result);
        // Undone before the outputs are compared, so a failed comparison cannot leave the
        // connection spoiled for the next case.
        f.spoil(false);
        EXPECT_EQ(out, -7);
        EXPECT_EQ(list, &placeholderList);
        EXPECT_EQ(object, &placeholder);
    }
}

TEST_F(Mailbox, CallsSendTheScanInterfacesVersion)
{
    int32_t major = 0;
    int32_t minor = 0;
    SCAN_client_api_version(&major, &minor, nullptr);
    // Written in the server's handler and read by the test, hence atomic; -1 shows a handler that
    // was never reached.
    std::atomic<int32_t> sentMajor{-1};
    std::atomic<int32_t> sentMinor{-1};
    // Replaces the simulated operation with one that notes the version and answers 0, so the
    // search id 1 need not exist.
    scan.sim.Server().Handle("MAILBOX_cancelSearch", [&](loopback::ServerCall& call) {
        sentMajor = call.major;
        sentMinor = call.minor;
        call.Reply("%n", 0);
        return 0;
    });
    EXPECT_EQ(MAILBOX_cancelSearch(session, "Sales", "pw", 1, nullptr), 0);
    EXPECT_EQ(std::make_pair(sentMajor.load(), sentMinor.load()), std::make_pair(major, minor));
}

// The module's road on the connection's own mailbox (its user and password), each call one step
// on a ticket of its own: import a file, then edit and remove what it became.
TEST_F(Mailbox, AnImportedJobIsEditedSharedAndRemoved)
{
    TraceLog trace;
    // Runs one operation on its own ticket and waits for its result. When the call does not even
    // start, that code is returned at once, as there is no ticket result to fetch. The ticket is
    // local, so it must have ended before the return.
    auto step = [](auto&& call) {
        ConcordNBTicket ticket{};
        const ConcordResult started = call(&ticket);
        return started != 0 ? started : ResultOf(ticket);
    };
    const char* const user = "admin";
    const char* const password = "secret";
    const std::string fileName = NameBlock("report.pdf");
    int32_t importId = -1;
    ASSERT_EQ(step([&](ConcordNBTicket* t) {
                  return MAILBOX_importJobStart(session, user, password, 7, fileName.data(), 8,
                                                &importId, t);
              }),
              0);
    ASSERT_NE(importId, -1);
    // The folder is named after the import id and a backslash separates it from the file name: id
    // 1 gives /spool/import/1\report.pdf.
    const std::string path = "/spool/import/" + std::to_string(importId) + "\\report.pdf";
    ASSERT_EQ(step([&](ConcordNBTicket* t) {
                  return MAILBOX_importJobCommit(session, user, password, importId, path.c_str(),
                                                 t);
              }),
              0);
    // The first commit used the import id up, so the same call again finds nothing and gets -15.
    EXPECT_EQ(MAILBOX_importJobCommit(session, user, password, importId, path.c_str(), nullptr),
              -15)
        << "committed once";

    MailboxObjectList* list = nullptr;
    ASSERT_EQ(step([&](ConcordNBTicket* t) {
                  return MAILBOX_getObjectList(session, user, password, 0, 0, 0,
                                               printsim::ImportedJobKind, 0, false, false, &list,
                                               t);
              }),
              0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 1);
    // The id is copied out because the list is released before the job is used.
    const int32_t imported = list->objects[0].objectId;
    EXPECT_EQ(
        PairsOf(list->objects[0].attributes[0]),
        (std::vector<std::pair<std::string, std::string>>{{"NAME", "report.pdf"}, {"PATH", path}}));
    ReleaseObjectList(list);

    // A ticket's call reads the caller's buffers when it runs: they live until it has ended.
    const int32_t jobs[] = {imported};
    const std::string twice = NameBlock("Twice");
    const std::string both = NameBlock("Both");
    int32_t joined = -1;
    ASSERT_EQ(step([&](ConcordNBTicket* t) {
                  // Joins the imported job with itself. The new job has two pages, checked below,
                  // and the source stays, so both must be deleted at the end.
                  return MAILBOX_concatenateJobs(session, user, password, 0, 0, jobs, 1, jobs, 1,
                                                 twice.data(), &joined, t);
              }),
              0);
    const char* names[] = {"ann", "bob"};
    EXPECT_EQ(step([&](ConcordNBTicket* t) {
                  return MAILBOX_shareObject(session, user, password, joined, names, 2, t);
              }),
              0);
    EXPECT_EQ(step([&](ConcordNBTicket* t) {
                  // The same array with count 1 takes back the first name only: ann goes and bob
                  // remains.
                  return MAILBOX_unShareObject(session, user, password, joined, names, 1, t);
              }),
              0);
    EXPECT_EQ(step([&](ConcordNBTicket* t) {
                  return MAILBOX_renameObject(session, user, password, joined, both.data(), t);
              }),
              0);
    // Looks into the server's own store, so the rename and the sharing are checked without relying
    // on another client call.
    scan.WithScan([&](printsim::ScanScenario& s) {
        const printsim::MailboxObjectEntry* job = s.contents.FindObject(user, joined);
        // A fatal assertion in a lambda returns from the lambda alone; it protects the lines below
        // it from a null job, while the test goes on.
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(printsim::AttributeOf(*job, "NAME"), "Both");
        EXPECT_EQ(job->pages, 2);
        EXPECT_EQ(job->sharedWith, std::vector<std::string>{"bob"});
    });
    for (int32_t id : {joined, imported}) {
        EXPECT_EQ(step([&](ConcordNBTicket* t) {
                      return MAILBOX_deleteObject(session, user, password, id, false, false, t);
                  }),
                  0);
    }
    // Starts at -1 so that the 0 expected below has to come from the reply.
    int32_t count = -1;
    EXPECT_EQ(MAILBOX_getNumObjects(session, user, password, 0, 0, false, false, &count, nullptr),
              0);
    EXPECT_EQ(count, 0);
    // The trace was started before the first step and so covers the whole road; the password, sent
    // with every request, must not appear in it.
    EXPECT_EQ(trace.Text().find(password), std::string::npos);
}

TEST_F(Mailbox, QuotasAndNewObjectsBelongToTheirMailbox)
{
    int32_t quota = -1;
    EXPECT_EQ(MAILBOX_setQuota(session, "Sales", "pw", 4096, nullptr), 0);
    EXPECT_EQ(MAILBOX_getQuota(session, "Sales", "pw", &quota, nullptr), 0);
    EXPECT_EQ(quota, 4096);
    // The variable still holds 4096 from Sales, so the 0 shows both that admin has a quota of its
    // own and that the output was written.
    EXPECT_EQ(MAILBOX_getQuota(session, "admin", "secret", &quota, nullptr), 0);
    EXPECT_EQ(quota, 0);
    EXPECT_EQ(MAILBOX_getQuota(session, "admin", "secret", nullptr, nullptr), 0) << "a null output";

    int32_t created = -1;
    ASSERT_EQ(MAILBOX_createObject(session, "admin", "secret", printsim::FolderKind, 0, &created,
                                   nullptr),
              0);
    int32_t count = -1;
    EXPECT_EQ(
        MAILBOX_getNumObjects(session, "admin", "secret", 0, 0, false, false, &count, nullptr), 0);
    EXPECT_EQ(count, 1);
    // The id is valid, but in admin's mailbox. Looking it up under Sales gives -15 and removes
    // nothing there.
    EXPECT_EQ(MAILBOX_deleteObject(session, "Sales", "pw", created, false, false, nullptr), -15)
        << "not an object of Sales";
    // The job has three pages, so deleting page 3 works once. With two left, the same page number
    // is out of range and the answer is -1.
    EXPECT_EQ(MAILBOX_deletePageInJob(session, "Sales", "pw", 101, 3, nullptr), 0);
    EXPECT_EQ(MAILBOX_deletePageInJob(session, "Sales", "pw", 101, 3, nullptr), -1)
        << "the job has two pages left";
}

} // namespace
