// Scan job lists, counts and deletion against the simulated print server: the jobs of the
// session, of a mailbox and of an engine box, the strings each request carries, the one byte of
// the mailbox test and the in-process functions' arguments.
#include "ScanConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

namespace {

// Follows the scenario's four jobs through the calls that list, count, look up and delete them,
// with each place seeing only its own jobs. Returned lists are compared with fixed numbers and
// then handed back through the library's free functions, because the caller owns them. The two
// exported functions answer the in-process route and leave their arguments in the shared atomics,
// which the last test reads.
std::atomic<int32_t> g_inProcessSession{0};
// Starts as false, so a true value means that the function ran and was given a null.
std::atomic<bool> g_inProcessExtraWasNull{false};

} // namespace

// Found by name over the process: the test executable exports them.
extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_SCAN_getNumJobs(int32_t sessionId, int32_t* count)
{
    g_inProcessSession = sessionId;
    *count = 41;
    return 0;
}

// The answer depends on the job number, so the test can tell that the number arrived: 7 must give
// 8.
extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_SCAN_getNumPagesInJob(int32_t sessionId, int32_t jobNumber, int32_t* count, void* extra)
{
    g_inProcessSession = sessionId;
    g_inProcessExtraWasNull = extra == nullptr;
    *count = jobNumber + 1;
    return 0;
}

namespace {

using Strings = std::vector<std::optional<std::string>>;

// WithPages, InMailbox and InEngineBox apply to the job added just before them, so their place in
// the chain matters. The session itself keeps 1001 and 1002. BoxB holds no job but still has to
// appear in the list of boxes.
printsim::Scenario JobScenario()
{
    printsim::Scenario scenario;
    scenario.scan.AddMailbox("Sales", "pw")
        .AddJob(1001, 100, {{"title", "Report"}})
        .WithPages(4)
        .AddJob(1002, 100, {{"title", std::nullopt}, {std::nullopt, "orphan"}})
        .AddJob(2001, 100, {})
        .InMailbox("Sales")
        .AddJob(3001, 10, {})
        .InEngineBox("Engine1", "BoxA")
        .AddEngineBox("Engine1", "BoxA")
        .AddEngineBox("Engine1", "BoxB");
    return scenario;
}

class ScanJobLists : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(scan.Open(), 0); }

    int32_t Count(std::function<ConcordResult(int32_t*)> call)
    {
        // Starts at -1, so a call that succeeds without writing a count cannot pass for a count of
        // 0.
        int32_t count = -1;
        EXPECT_EQ(call(&count), 0);
        return count;
    }

    ScanConnection scan{JobScenario()};
    ConcordSessionHandle* const session = &scan.session;
};

TEST_F(ScanJobLists, EachPlaceListsItsOwnJobs)
{
    struct Case
    {
        const char* what;
        std::function<ConcordResult(ScanJobList**)> list;
        std::vector<int32_t> numbers;
        const char* firstText;
    };
    // The last case returns boxes in the record used for jobs: number is then the position, 0 or
    // 1, and text1 the name of the box.
    const Case cases[] = {
        {"the session",
         [&](ScanJobList** l) { return SCAN_getJobList(session, l, nullptr); },
         {1001, 1002},
         "Scan 1001"},
        {"a mailbox",
         [&](ScanJobList** l) {
             return SCAN_getJobListInMailbox(session, "Sales", "pw", l, nullptr);
         },
         {2001},
         "Scan 2001"},
        {"an engine box's box",
         [&](ScanJobList** l) {
             return SCAN_getJobListInEngineBox(session, "Engine1", "BoxA", nullptr, nullptr,
                                               nullptr, l, nullptr);
         },
         {3001},
         "Scan 3001"},
        {"an engine box's boxes",
         [&](ScanJobList** l) {
             return SCAN_getBoxListInEngineBox(session, "Engine1", nullptr, nullptr, l, nullptr);
         },
         {0, 1},
         "BoxA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScanJobList* list = nullptr;
        // Fatal, like the null check after it, because the lines below read through the list.
        ASSERT_EQ(c.list(&list), 0);
        ASSERT_NE(list, nullptr);
        std::vector<int32_t> numbers;
        for (int32_t i = 0; i < list->count; ++i)
            numbers.push_back(list->jobs[i].number);
        EXPECT_EQ(numbers, c.numbers);
        // Every case expects at least one entry, so the first one exists; a case with an empty
        // list would need a check before this line.
        EXPECT_STREQ(list->jobs[0].text1, c.firstText);
        EXPECT_EQ(SCAN_freeScanJobList(list, nullptr), 0);
    }
}

TEST_F(ScanJobLists, AbsentKeysAndValuesArriveAsNull)
{
    ScanJobList* list = nullptr;
    ASSERT_EQ(SCAN_getJobList(session, &list, nullptr), 0);
    ASSERT_EQ(list->count, 2);
    // PairsOf shows a null as "<null>". The scenario's second job has one absent value and one
    // absent key, and neither may turn into an empty string.
    const std::vector<std::pair<std::string, std::string>> pairs = {{"title", "<null>"},
                                                                    {"<null>", "orphan"}};
    EXPECT_EQ(PairsOf(list->jobs[1].attributes[0]), pairs);
    // Released through the session here, where the other tests use SCAN_freeScanJobList, which
    // takes no session.
    EXPECT_EQ(SCAN_freeScanList(session, list, nullptr), 0);
}

TEST_F(ScanJobLists, CountsFollowDeletion)
{
    // Both counts are taken again after each deletion, to show that it touched the right place.
    auto sessionJobs = [&](int32_t* n) { return SCAN_getNumJobs(session, n, nullptr); };
    auto mailboxJobs = [&](int32_t* n) {
        return SCAN_getNumJobsInMailbox(session, "Sales", "pw", n, nullptr);
    };
    EXPECT_EQ(Count(sessionJobs), 2);
    EXPECT_EQ(Count(mailboxJobs), 1);
    EXPECT_EQ(Count([&](int32_t* n) { return SCAN_getNumPagesInJob(session, 1001, n, nullptr); }),
              4);

    EXPECT_EQ(SCAN_deleteJob(session, 1001, nullptr), 0);
    // The job is already gone, so a repeated deletion gives -50 and leaves the count at 1.
    EXPECT_EQ(SCAN_deleteJob(session, 1001, nullptr), -50);
    EXPECT_EQ(Count(sessionJobs), 1);
    EXPECT_EQ(SCAN_deleteJobInMailbox(session, "Sales", "pw", 2001, nullptr), 0);
    EXPECT_EQ(Count(mailboxJobs), 0);
    EXPECT_EQ(SCAN_deleteAllJobs(session, nullptr), 0);
    EXPECT_EQ(Count(sessionJobs), 0);
    // The mailbox was emptied above; deleting all of its no jobs still succeeds.
    EXPECT_EQ(SCAN_deleteAllJobsInMailbox(session, "Sales", "pw", nullptr), 0);

    int32_t count = 9;
    EXPECT_EQ(SCAN_getNumJobsInMailbox(session, "Sales", "wrong", &count, nullptr), -2);
    EXPECT_EQ(count, 9) << "a refusal carries no count";
}

TEST_F(ScanJobLists, StringsTravelInArgumentOrderAndNullAsAbsent)
{
    struct Case
    {
        std::function<ConcordResult()> call;
        Strings sent;
    };
    // These outputs are shared by all the cases. The list must be null whenever a case does not
    // fill it, because it is freed on every pass.
    ScanJobList* list = nullptr;
    int32_t count = 0;
    bool inMailbox = false;
    // Only the strings matter here, so the results of the calls are ignored. A null keeps its
    // place among the others, as in "1", "2", absent, "4", "5", and the empty password stays
    // distinct from an absent one.
    const Case cases[] = {
        {[&] { return SCAN_getNumJobsInMailbox(session, nullptr, "pw", &count, nullptr); },
         {std::nullopt, "pw"}},
        {[&] { return SCAN_getJobListInMailbox(session, "Sales", nullptr, &list, nullptr); },
         {"Sales", std::nullopt}},
        {[&] { return SCAN_getBoxListInEngineBox(session, "a", nullptr, "c", &list, nullptr); },
         {"a", std::nullopt, "c"}},
        {[&] {
             return SCAN_getJobListInEngineBox(session, "1", "2", nullptr, "4", "5", &list,
                                               nullptr);
         },
         {"1", "2", std::nullopt, "4", "5"}},
        {[&] { return SCAN_deleteJobInMailbox(session, "Sales", "", 5, nullptr); }, {"Sales", ""}},
        {[&] { return SCAN_deleteAllJobsInMailbox(session, "x", "y", nullptr); }, {"x", "y"}},
        {[&] { return SCAN_isJobInMailbox(session, nullptr, nullptr, 2001, &inMailbox, nullptr); },
         {std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(scan.LastStrings(), c.sent);
        EXPECT_EQ(SCAN_freeScanJobList(list, nullptr), 0);
        // Without this reset, a later case that returns no list would free this one a second time.
        list = nullptr;
    }
}

TEST_F(ScanJobLists, IsJobInMailboxWritesOneByte)
{
    struct Case
    {
        int32_t job;
        unsigned char flag;
    };
    // Job 2001 is in the mailbox; 1001 exists too, but in the session.
    for (const Case& c : {Case{2001, 1}, Case{1001, 0}}) {
        SCOPED_TRACE(c.job);
        // The flag goes to the middle byte. A wider write, such as a four-byte integer, would
        // change the last byte and show up as something other than 0xAA.
        unsigned char bytes[3] = {0xAA, 0xAA, 0xAA};
        ASSERT_EQ(SCAN_isJobInMailbox(session, "Sales", "pw", c.job,
                                      reinterpret_cast<bool*>(&bytes[1]), nullptr),
                  0);
        EXPECT_EQ(bytes[0], 0xAA);
        EXPECT_EQ(bytes[1], c.flag);
        EXPECT_EQ(bytes[2], 0xAA);
    }
}

TEST_F(ScanJobLists, InProcessFunctionsTakeTheSessionIdAndANullAfterMarkedItems)
{
    scan.Handle()->lpc = 1;
    int32_t count = 0;
    EXPECT_EQ(SCAN_getNumJobs(session, &count, nullptr), 0);
    EXPECT_EQ(count, 41);
    EXPECT_EQ(g_inProcessSession, session->sessionId);
    // Cleared so that the check below sees what the second function stored, not what the first one
    // left.
    g_inProcessSession = 0;
    EXPECT_EQ(SCAN_getNumPagesInJob(session, 7, &count, nullptr), 0);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(g_inProcessSession, session->sessionId);
    EXPECT_TRUE(g_inProcessExtraWasNull);
    // The call does not fall back to the server: it fails, and the sum below, of two counts, can
    // only be 0 if neither operation was sent.
    EXPECT_EQ(SCAN_deleteAllJobs(session, nullptr), -100) << "no in-process function";
    EXPECT_EQ(scan.Calls("SCAN_getNumJobs") + scan.Calls("SCAN_deleteAllJobs"), 0);

    // With lpc still set, the ticket alone changes the route, so the count is the scenario's 2 and
    // not 41. It is checked only after NB_block has returned.
    ConcordNBTicket ticket{};
    ASSERT_EQ(SCAN_getNumJobs(session, &count, &ticket), 0);
    ASSERT_EQ(NB_block(&ticket), 0);
    EXPECT_EQ(NB_destroy(&ticket), 0);
    EXPECT_EQ(count, 2) << "a call on a ticket goes to the server";
    scan.Handle()->lpc = 0;
}

} // namespace
