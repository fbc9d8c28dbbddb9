// The manager interface's secure-print, preflight, dictionary, localized-string and FSP
// operations against the simulated print server: the order their arguments travel in, the
// operations stacked on a remote set, the hand-off to c10, the list releases and the enumerated
// types.
#include "C10Connection.h"
#include "TicketResult.h"
#include "TraceLog.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"
#include "support/ResultCodes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The state the tests below count on: a job with a preflight result, three secured jobs under id
// 7, and one dictionary whose entry at index 1 is "l" with "w". Changing any of these changes
// expected values further down.
printsim::Scenario ServicesScenario()
{
    printsim::Scenario scenario;
    scenario.AddJob("1001", {});
    // back() is the job added on the line before, so the two lines must stay together.
    scenario.jobs.back().preflightResultFile = "/preflight/1001.pdf";
    scenario.manager.securedJobs[7] = {"J1", "J2", "J3"};
    scenario.manager.dictionaries["A"] = {{"k", "v"}, {"l", "w"}};
    return scenario;
}

// GoogleTest builds a new fixture for each test, so every test has its own server and connection.
// One that clears the secured jobs or writes to a dictionary does not affect the others.
class QuarnmServices : public testing::Test
{
protected:
    // The connection is made while the members are constructed, where no assertion can stop the
    // test. The fatal check here keeps the body from running on a failed connection.
    void SetUp() override { ASSERT_EQ(connection.result, 0); }

    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // Returns a copy made inside With, so the caller can look at it at leisure. It is a snapshot:
    // requests made later show up only in a new call.
    printsim::ManagerScenario Manager()
    {
        return sim.State().With([](printsim::ServerData& data) { return data.scenario.manager; });
    }

    // Must be declared before the connection, which asks it for the port. Members are destroyed in
    // reverse order, so the connection also goes before its server.
    printsim::PrintSim sim{ServicesScenario()};
    C10Connection connection{sim.Port()};
    // A reference, not a copy: the tests see whatever handle the connection currently holds.
    ConcordServerHandle* const& handle = connection.handle;
};

TEST_F(QuarnmServices, ArgumentsTravelLastFirst)
{
    // The reply carries the value first: it lands in `value`, the second string in `key`.
    char* key = nullptr;
    char* value = nullptr;
    // Indexes start at 0, so 1 names the second entry, "l" with "w". Key and value differ, which
    // is what would reveal the two strings being swapped.
    ASSERT_EQ(QUARNM_dictReadIndex(handle, "A", 1, &key, &value, nullptr), 0);
    EXPECT_STREQ(key, "l");
    EXPECT_STREQ(value, "w");
    concord_free(key);
    concord_free(value);

    ASSERT_EQ(QUARNM_dictWrite(handle, "A", "B", "C", nullptr), 0);
    // lastItems keeps the order of arrival, so A, B, C in the call must be read back as C, B, A.
    EXPECT_EQ(Manager().lastItems, (std::vector<std::string>{"C", "B", "A"}));
    // Every argument is different, numbers included, so any two that changed places would break
    // the comparison. The numbers are recorded as text.
    ASSERT_EQ(QUARNM_locl_addString(handle, "A", "B", "C", 1, 2, "D", nullptr), 0);
    EXPECT_EQ(Manager().lastItems, (std::vector<std::string>{"D", "2", "1", "C", "B", "A"}));
}

TEST_F(QuarnmServices, StackedOperationsReadTheIdOnTheTicketsThread)
{
    const int32_t id = 7;
    // Not a possible answer, so the 3 expected below has to come from the reply.
    int32_t count = -1;
    ASSERT_EQ(QUARNM_getNumPasswordSecuredJobs(handle, &id, &count, nullptr), 0);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(QUARNM_addSecurePrintPassword(handle, &id, "secret", nullptr), 0);
    ASSERT_EQ(QUARNM_preserveDocumentUserInfo(handle, &id, 5, nullptr), 0);
    // Taken after both writes, so one snapshot shows the password and the user info.
    const printsim::ManagerScenario manager = Manager();
    EXPECT_EQ(manager.securePrintPasswords.at(7), std::optional<std::string>("secret"));
    EXPECT_EQ(manager.preservedUserInfo.at(7), 5);

    // With a caller's ticket and copied inputs the half still reads the caller's id.
    cshx* extension = concord_get_cshx(handle);
    ASSERT_NE(extension, nullptr);
    // A setting of the connection, not of one call: it stays on for everything sent through this
    // handle until it is put back at the end of the test.
    extension->copyInputs = 1;
    ConcordNBTicket ticket{};
    // Set back to -1, otherwise the 3 from the first call would pass for the answer to this one.
    count = -1;
    ASSERT_EQ(QUARNM_getNumPasswordSecuredJobs(handle, &id, &count, &ticket), 0);
    // With a ticket, the 0 returned above says only that the operation was started. The result has
    // to be collected here before count may be read, and id, count and ticket must stay alive
    // until then.
    EXPECT_EQ(ResultOf(ticket), 0);
    EXPECT_EQ(count, 3);
    extension->copyInputs = 0;
}

TEST_F(QuarnmServices, AJobListFillsTheCallersRoom)
{
    const int32_t id = 7;
    // Room and count are the same variable in the call, before and after. On a refusal the row
    // expects it unchanged, no entries written, and calls tells whether the request went out at
    // all.
    struct Case
    {
        const char* name;
        int32_t room;
        int32_t first;
        int32_t second;
        ConcordResult result;
        int32_t count;                  // after the call
        std::vector<std::string> jobs; // the entries written
        int32_t calls;                  // requests the server took
    };
    // The first number is where to start, from 0, and the second how many to take: 1 and 1 give
    // just J2, while 0 and 0 give nothing. With room 1 and two entries asked for, J1 and J2 come
    // back, exceed the room and are refused after sending.
    const Case cases[] = {
        {"all three", 4, 0, 4, 0, 3, {"J1", "J2", "J3"}, 1},
        {"from the second", 4, 1, 1, 0, 1, {"J2"}, 1},
        {"room 0 is sent", 0, 0, 0, 0, 0, {}, 1},
        {"more entries than the room: refused", 1, 0, 2, ProtocolError, 1, {}, 1},
        {"negative room: nothing sent", -1, 0, 2, BadParam, -1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows use the same operation, so its calls add up over the loop and only the
        // difference belongs to this row.
        const int32_t before = Calls("QUARNM_getPasswordSecuredJobList");
        // Four places cover the largest room in the table, and the NULLs make an unwanted write
        // visible.
        char* list[4] = {nullptr, nullptr, nullptr, nullptr};
        int32_t count = c.room;
        EXPECT_EQ(QUARNM_getPasswordSecuredJobList(handle, &id, c.first, c.second, list, &count,
                                                   nullptr),
                  c.result);
        EXPECT_EQ(count, c.count);
        // Checks all four places in every row. Those up to the expected number hold strings the
        // caller owns and frees; the rest must still be NULL, which after a refusal means all of
        // them.
        for (std::size_t index = 0; index < 4; ++index) {
            if (index < c.jobs.size()) {
                EXPECT_STREQ(list[index], c.jobs[index].c_str());
                concord_free(list[index]);
            } else {
                EXPECT_EQ(list[index], nullptr) << "nothing written beyond the entries";
            }
        }
        EXPECT_EQ(Calls("QUARNM_getPasswordSecuredJobList") - before, c.calls);
    }
}

TEST_F(QuarnmServices, StackedOperationsRefuseBeforeStarting)
{
    const int32_t id = 7;
    int32_t count = 4;
    char* list[4] = {};
    using Call = std::function<ConcordResult(const int32_t*, int32_t*, ConcordNBTicket*)>;
    struct Case
    {
        const char* operation;
        Call call;
    };
    // One signature serves all four operations; those without a count ignore that parameter. The
    // ticket is passed on in each, since the test is about what happens to it.
    const Case cases[] = {
        {"QUARNM_addSecurePrintPassword",
         [&](const int32_t* ref, int32_t*, ConcordNBTicket* t) {
             return QUARNM_addSecurePrintPassword(handle, ref, "p", t);
         }},
        {"QUARNM_getNumPasswordSecuredJobs",
         [&](const int32_t* ref, int32_t* n, ConcordNBTicket* t) {
             return QUARNM_getNumPasswordSecuredJobs(handle, ref, n, t);
         }},
        {"QUARNM_getPasswordSecuredJobList",
         [&](const int32_t* ref, int32_t* n, ConcordNBTicket* t) {
             return QUARNM_getPasswordSecuredJobList(handle, ref, 0, 4, list, n, t);
         }},
        {"QUARNM_preserveDocumentUserInfo",
         [&](const int32_t* ref, int32_t*, ConcordNBTicket* t) {
             return QUARNM_preserveDocumentUserInfo(handle, ref, 1, t);
         }},
    };
    cshx* extension = concord_get_cshx(handle);
    ASSERT_NE(extension, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        ConcordNBTicket ticket{};
        EXPECT_EQ(c.call(nullptr, &count, &ticket), BadParam) << "a NULL idRef";
        // Only the recorded state changes and the connection itself stays up. That is why putting
        // back 0 below is enough to have it open again for the next row.
        extension->state = 3333; // closed
        EXPECT_EQ(c.call(&id, &count, &ticket), ConnectionFailed);
        extension->state = 0;
        // The same ticket went through both refusals. Still being zeroed shows that neither of
        // them started it, so there is no result to collect.
        EXPECT_EQ(ticket.core, 0) << "the ticket was not started";
        EXPECT_EQ(ticket.serverHandle, nullptr);
        EXPECT_EQ(Calls(c.operation), 0);
    }
    // Only the list operation is tried with a NULL count here, and without a ticket, so the
    // refusal is the return value itself.
    EXPECT_EQ(QUARNM_getPasswordSecuredJobList(handle, &id, 0, 4, list, nullptr, nullptr),
              BadParam)
        << "a NULL count";
    EXPECT_EQ(Calls("QUARNM_getPasswordSecuredJobList"), 0);
}

TEST_F(QuarnmServices, SessionsWithoutAServerAreRefusedUncalled)
{
    // A session with an id but no server behind it. The calls have to notice the missing server
    // themselves, since there is nowhere to send the request.
    ConcordSessionHandle session{1, nullptr};
    char* resultFile = nullptr;
    EXPECT_EQ(QUARNM_clearSecureJobs(&session, nullptr), InvalidHandle);
    EXPECT_EQ(QUARNM_performPreflightAction(&session, "1001", 1, nullptr), InvalidHandle);
    EXPECT_EQ(QUARNM_getPreflightResultFile(&session, true, "1001", &resultFile, nullptr),
              InvalidHandle);
    EXPECT_EQ(QUARNM_clearSecureJobs(nullptr, nullptr), InvalidHandle);
    EXPECT_EQ(Calls("QUARNM_clearSecureJobs"), 0);
    // The preflight action reaches the server under its JOBM name, so that is the counter to look
    // at.
    EXPECT_EQ(Calls("JOBM_performPreflightAction"), 0);
    EXPECT_EQ(resultFile, nullptr);

    ConcordSessionHandle* jobs = connection.JobManager();
    ASSERT_NE(jobs, nullptr);
    // The counterpart to the refusals: with a real session the call works. The scenario starts
    // with secured jobs under id 7, so finding none afterwards means they were cleared.
    EXPECT_EQ(QUARNM_clearSecureJobs(jobs, nullptr), 0);
    EXPECT_TRUE(Manager().securedJobs.empty());
}

TEST_F(QuarnmServices, PreflightGoesThroughC10)
{
    ConcordSessionHandle* jobs = connection.JobManager();
    ASSERT_NE(jobs, nullptr);
    char* resultFile = nullptr;
    ASSERT_EQ(QUARNM_getPreflightResultFile(jobs, true, "1001", &resultFile, nullptr), 0);
    EXPECT_STREQ(resultFile, "/preflight/1001.pdf");
    concord_free(resultFile);
    ASSERT_EQ(QUARNM_performPreflightAction(jobs, "1001", 1, nullptr), 0);
    const auto actions =
        sim.State().With([](printsim::ServerData& data) { return data.preflightActions; });
    EXPECT_EQ(actions.at("1001"), std::vector<int32_t>{1});

    // Written by the server's handler and read by the test, hence atomic. The -1 tells "never
    // called" apart from false and true.
    std::atomic<int32_t> flag{-1};
    // From here on this handler answers the request in place of the usual one, slowly enough for a
    // cancel to arrive in the middle. The arguments come last first, so the flag is read after the
    // job's id and before the session's.
    sim.Server().Handle("JOBM_getPreflightResultFile", [&flag](loopback::ServerCall& call) {
        char* name = nullptr;
        int32_t sent = 0;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%n%n", nullptr, nullptr, &name, &sent, &sessionId) != 0)
            return -10;
        flag = sent;
        // Keeps the request open well beyond the 20 ms after which the test cancels.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        call.Reply("%n%08s", 0, "/preflight/late.pdf");
        return 0;
    });
    // The earlier string has been freed, so the old pointer must not be mistaken for a new result.
    resultFile = nullptr;
    ConcordNBTicket ticket{};
    ASSERT_EQ(QUARNM_getPreflightResultFile(jobs, true, "1001", &resultFile, &ticket), 0);
    // Gives the operation time to get under way, so the cancel meets a call in progress and not
    // one that has yet to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    NB_cancel(&ticket);
    // Collecting the result waits for the operation to finish, which makes it correct to read flag
    // and resultFile afterwards.
    EXPECT_EQ(ResultOf(ticket), Canceled) << "the cancel shows once c10's call has returned";
    EXPECT_EQ(flag, 1);
    EXPECT_STREQ(resultFile, "/preflight/late.pdf") << "c10's call ran to its end";
    // A cancelled call can still have filled in its result, and the caller has to free it all the
    // same.
    concord_free(resultFile);
}

// Allocates with strdup, so the block can be released with free. NULL stays NULL, as strdup does
// not accept it.
char* HeapCopy(const char* text)
{
    return text != nullptr ? ::strdup(text) : nullptr;
}

// Every block comes from the C heap, as the runtime's replies do: LSan reports what a release
// misses, ASan what it releases twice.
TEST(QuarnmListReleases, DictionaryListsAreReleasedWhole)
{
    // Releasing no list at all counts as success. Neither this call nor those below take a handle,
    // so the test needs no server.
    EXPECT_EQ(QUARNM_dictFreeList(nullptr, nullptr), 0);

    // calloc leaves the count 0 and the names NULL: a list with nothing in it but its own block to
    // release.
    auto* empty = static_cast<QUARNMDictList*>(std::calloc(1, sizeof(QUARNMDictList)));
    EXPECT_EQ(QUARNM_dictFreeList(empty, nullptr), 0);

    // Two entries of which only the first is filled; the second stays NULL from calloc. The
    // release has to get past a missing name.
    auto* two = static_cast<QUARNMDictList*>(std::calloc(1, sizeof(QUARNMDictList)));
    two->count = 2;
    two->names = static_cast<char**>(std::calloc(2, sizeof(char*)));
    two->names[0] = HeapCopy("first");
    EXPECT_EQ(QUARNM_dictFreeList(two, nullptr), 0);

    ConcordNBTicket ticket{};
    auto* onTicket = static_cast<QUARNMDictList*>(std::calloc(1, sizeof(QUARNMDictList)));
    ASSERT_EQ(QUARNM_dictFreeList(onTicket, &ticket), 0);
    // Waits until the release on the ticket is done. The list is gone by then and must not be
    // touched again.
    EXPECT_EQ(ResultOf(ticket), 0);
}

// Returns the record by value, while the path array and its strings come from the runtime's
// allocator. Whoever calls this hands the contents back through QUARNM_FSP_freeList; the record
// itself needs no release.
ConcordFSP_List MakeFspList(int32_t count, bool hasSecondCredential)
{
    ConcordFSP_List list{};
    list.scope = 3;
    list.count = count;
    // One place more than count, so that a count of 0 still gives a real array, as the first
    // release case needs. The loop fills only the first count entries; the extra one must not be
    // read.
    list.paths = static_cast<ConcordFSP_Path*>(
        concord_core_malloc(sizeof(ConcordFSP_Path) * static_cast<std::size_t>(count + 1)));
    for (int32_t index = 0; index < count; ++index) {
        ConcordFSP_Path& path = list.paths[index];
        path.path = concord_core_strdup("/spool");
        path.creds.credential1 = concord_core_strdup("user");
        path.creds.credential2 = hasSecondCredential ? concord_core_strdup("secret") : nullptr;
        path.creds.credential3 = concord_core_strdup("domain");
    }
    return list;
}

TEST_F(QuarnmServices, FspListsReleaseTheirContentsOnly)
{
    EXPECT_EQ(QUARNM_FSP_freeList(handle, nullptr, nullptr), 0);
    // Claims entries but has no array, and the release accepts that without looking for them.
    ConcordFSP_List noPaths{3, nullptr, 2};
    EXPECT_EQ(QUARNM_FSP_freeList(handle, &noPaths, nullptr), 0);

    struct Case
    {
        const char* name;
        int32_t count;
        bool hasSecondCredential;
        bool isWithoutHandle;
    };
    const Case cases[] = {
        {"count 0 with an array", 0, true, false},
        {"a NULL second credential", 2, false, false},
        {"no handle", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConcordFSP_List list = MakeFspList(c.count, c.hasSecondCredential);
        // Kept to compare addresses after the release. It is never followed, since the memory
        // behind it is gone by then.
        ConcordFSP_Path* const paths = list.paths;
        EXPECT_EQ(QUARNM_FSP_freeList(c.isWithoutHandle ? nullptr : handle, &list, nullptr), 0);
        // The record is not reset: its pointer is stale and its count still says there are
        // entries. It must not be read through or released a second time.
        EXPECT_EQ(list.paths, paths) << "the record keeps the released address";
        EXPECT_EQ(list.count, c.count);
        EXPECT_EQ(list.scope, 3);
    }

    ConcordFSP_List kept = MakeFspList(1, true);
    cshx* extension = concord_get_cshx(handle);
    ASSERT_NE(extension, nullptr);
    // A closed connection refuses the release, although no handle at all is accepted above. The
    // caller still owns everything after such a refusal and has to try again.
    extension->state = 3333;
    EXPECT_EQ(QUARNM_FSP_freeList(handle, &kept, nullptr), ConnectionFailed);
    extension->state = 0;
    EXPECT_STREQ(kept.paths[0].creds.credential2, "secret") << "nothing released";
    // Releases the list the refused call left behind, this time with input copying on. Were the
    // copy released instead, the caller's blocks would leak.
    extension->copyInputs = 1;
    EXPECT_EQ(QUARNM_FSP_freeList(handle, &kept, nullptr), 0) << "the caller's list, not the copy";
    extension->copyInputs = 0;

    concord_check_and_free(nullptr);
}

TEST_F(QuarnmServices, ListsComeBackFromTheServer)
{
    QUARNMDictList* dictionaries = nullptr;
    ASSERT_EQ(QUARNM_dictEnumerateDicts(handle, &dictionaries, nullptr), 0);
    ASSERT_NE(dictionaries, nullptr);
    ASSERT_EQ(dictionaries->count, 1);
    EXPECT_STREQ(dictionaries->names[0], "A");
    // Takes the list's own block along with the names, so no concord_free follows. The FSP list
    // further down is different.
    EXPECT_EQ(QUARNM_dictFreeList(dictionaries, nullptr), 0);

    // The missing second credential tests the trip of a NULL string, and scope 100 is the key
    // under which the list is fetched again below.
    ConcordFSP_List sent = MakeFspList(2, false);
    sent.scope = 100;
    ASSERT_EQ(QUARNM_FSP_set(handle, &sent, nullptr), 0);
    EXPECT_EQ(sent.count, 2) << "the sent list stays as it was";
    EXPECT_EQ(QUARNM_FSP_freeList(handle, &sent, nullptr), 0);

    ConcordFSP_List* got = nullptr;
    ASSERT_EQ(QUARNM_FSP_get(handle, 100, &got, nullptr), 0);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->scope, 100);
    // Fatal, because the next lines read the entry at index 1.
    ASSERT_EQ(got->count, 2);
    EXPECT_STREQ(got->paths[1].path, "/spool");
    // NULL comes back as NULL and not as an empty string, and the third credential has not moved
    // into its place.
    EXPECT_EQ(got->paths[1].creds.credential2, nullptr);
    EXPECT_STREQ(got->paths[1].creds.credential3, "domain");
    // Releases just the contents. The record was allocated by the reply, so it needs concord_free
    // afterwards, and in this order, since the release reads the record.
    EXPECT_EQ(QUARNM_FSP_freeList(handle, got, nullptr), 0);
    concord_free(got);
}

TEST_F(QuarnmServices, AddStringsSendsACountOfZeroButNoNegativeOne)
{
    // A negative count is refused on the caller's side, so the server's counter stays at 0. The
    // same call with 0 is sent, and the count is all the server records.
    EXPECT_EQ(QUARNM_locl_addStrings(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     -1, nullptr),
              BadParam);
    EXPECT_EQ(Calls("QUARNM_locl_addStrings"), 0);
    EXPECT_EQ(QUARNM_locl_addStrings(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     0, nullptr),
              0);
    EXPECT_EQ(Calls("QUARNM_locl_addStrings"), 1);
    EXPECT_EQ(Manager().lastItems, std::vector<std::string>{"0"});

    const char* ones[] = {"a1", "b1"};
    const char* twos[] = {"a2", "b2"};
    const int32_t numbers[] = {10, 20};
    // Each array is one column of the entries, and one that is NULL is simply left out. Entry 1 is
    // therefore put together from "b1", "b2" and 20.
    ASSERT_EQ(QUARNM_locl_addStrings(handle, ones, twos, nullptr, numbers, numbers, ones, 2,
                                     nullptr),
              0);
    const auto entries = Manager().localizedStrings;
    // Fatal, since entries[1] is read next.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].string1, std::optional<std::string>("b1"));
    EXPECT_EQ(entries[1].string2, std::optional<std::string>("b2"));
    EXPECT_EQ(entries[1].number1, 20);
}

// A count with no array to carry its entries adds at most 1024 empty ones; a larger count is
// refused whole, however large.
TEST_F(QuarnmServices, AddStringsWithoutArraysAddsABoundedCount)
{
    const auto addEmpty = [this](int32_t count) {
        return QUARNM_locl_addStrings(handle, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      count, nullptr);
    };
    // The first value past the limit and the largest one possible, so both the exact edge and a
    // huge count are covered.
    for (const int32_t count : {1025, INT32_MAX}) {
        SCOPED_TRACE(count);
        // The same code as for a negative count, but this time it is the server that refuses: the
        // request went out. The calls add up over the loop, 1 after the first pass and 2 after the
        // second.
        EXPECT_EQ(addEmpty(count), BadParam);
        EXPECT_EQ(Calls("QUARNM_locl_addStrings"), count == 1025 ? 1 : 2) << "the server's answer";
    }
    // A refused count adds nothing, not even the first 1024 entries. The list therefore starts
    // empty and the accepted call below ends at exactly 1024.
    EXPECT_TRUE(Manager().localizedStrings.empty());
    ASSERT_EQ(addEmpty(1024), 0);
    EXPECT_EQ(Manager().localizedStrings.size(), 1024u);
}

TEST_F(QuarnmServices, DictionaryTextsAndCredentialsAreNeverTraced)
{
    // Has to exist before the first call, and its text is read after the last one, so that all
    // four kinds of request fall within it.
    TraceLog trace;
    ASSERT_EQ(QUARNM_dictWrite(handle, "vault-name", "vault-key", "vault-value", nullptr), 0);
    char* value = nullptr;
    ASSERT_EQ(QUARNM_dictRead(handle, "vault-name", "vault-key", &value, nullptr), 0);
    // Shows that the value really made the trip there and back, so it had its chance to appear in
    // the trace.
    EXPECT_STREQ(value, "vault-value");
    concord_free(value);
    // The second credential is asked for so that "secret" is among the strings sent. The names
    // searched for below must match those MakeFspList puts in.
    ConcordFSP_List list = MakeFspList(1, true);
    ASSERT_EQ(QUARNM_FSP_set(handle, &list, nullptr), 0);
    EXPECT_EQ(QUARNM_FSP_freeList(handle, &list, nullptr), 0);
    const std::string text = trace.Text();
    for (const char* secret : {"vault-name", "vault-key", "vault-value", "user", "secret", "domain"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST(QuarnmEnums, NamesAndDescriptions)
{
    // Values need not be consecutive: 100 has a name, while 6 and -1 have none and give NULL, so
    // callers must check before printing.
    EXPECT_STREQ(trpc_enum_ConcordFSP_Scope_get_name(100), "CONCORD_FSP_GLOBAL");
    EXPECT_EQ(trpc_enum_ConcordFSP_Scope_get_name(6), nullptr);
    EXPECT_EQ(trpc_enum_ConcordFSP_Scope_get_name(-1), nullptr);
    // A known value without a description gets a placeholder containing its name. An unknown
    // value, like 2 in the last line, gets NULL instead.
    EXPECT_STREQ(trpc_enum_ConcordFSP_Scope_get_description(3),
                 "<no description for CONCORD_FSP_PPML>");
    EXPECT_STREQ(trpc_enum_ConcordQUARNMPreflightAction_get_name(1), "QUARNM_PREFLIGHT_DELETE");
    EXPECT_EQ(trpc_enum_ConcordQUARNMPreflightAction_get_name(2), nullptr);
    EXPECT_EQ(trpc_enum_ConcordQUARNMPreflightAction_get_description(2), nullptr);
}

} // namespace
