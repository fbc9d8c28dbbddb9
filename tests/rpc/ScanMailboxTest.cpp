// Mailboxes, the server's unit tests and the release of the lists cscan hands out: every shape
// of list is released once (the sanitizer builds see a leak or a second release), a refused
// release keeps the list for the caller, and the copy of a list never stands in for it.
#include "ScanConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

namespace {

// Builds lists by hand with the library's allocator, passes them to each way of releasing them,
// and then runs the mailbox and unit-test calls against the simulator. A release that returns 0
// consumes its list, so every call gets a newly built one. After a refusal the list still belongs
// to the test, which frees it without a session. The shape tables describe complete lists as well
// as ones with null entries, missing arrays or a count that has nothing behind it.
std::atomic<int> g_inProcessReleases{0};

} // namespace

extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_SCAN_freeScanList(int32_t, ScanJobList*)
{
    // Only counts the call and leaves the list alone; the in-process test expects the counter to
    // stay at 0.
    ++g_inProcessReleases;
    return 0;
}

namespace {

using Texts = std::vector<const char*>;

// A null stays null, so a shape can describe an absent key, value or name.
char* Copy(const char* text)
{
    return text != nullptr ? concord_core_strdup(text) : nullptr;
}

// The memory comes zeroed, so whatever a builder does not set stays null or 0.
template <typename T> T* Allocate(std::size_t count)
{
    return static_cast<T*>(concord_core_calloc(static_cast<int64_t>(count), sizeof(T)));
}

// The array has no terminator; its length is known only from the count kept in the record that
// holds it.
char** CopyAll(const Texts& texts)
{
    char** array = Allocate<char*>(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        array[i] = Copy(texts[i]);
    return array;
}

// One job's attribute list as a reply allocates it; withArrays false leaves both arrays null.
struct JobShape
{
    Texts keys;
    Texts values;
    // Kept apart from the number of texts, so that a shape can claim entries it has no arrays for.
    int32_t count;
    bool withArrays;
};

ScanJobList* MakeJobList(const std::vector<JobShape>& jobs, bool withJobsArray)
{
    auto* list = Allocate<ScanJobList>(1);
    list->count = static_cast<int32_t>(jobs.size());
    // The count is already set, so this leaves a null array under a count that may be above 0,
    // which a release must not walk.
    if (!withJobsArray)
        return list;
    list->jobs = Allocate<ScanJob>(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        ScanAttributes& attributes = list->jobs[i].attributes[0];
        attributes.count = jobs[i].count;
        if (jobs[i].withArrays) {
            attributes.keys = CopyAll(jobs[i].keys);
            attributes.values = CopyAll(jobs[i].values);
        }
    }
    return list;
}

ScanMailboxList_t* MakeMailboxList(const Texts& names, bool withNames)
{
    auto* list = Allocate<ScanMailboxList_t>(1);
    list->count = static_cast<int32_t>(names.size());
    // Without names the count still says how many there should be, as in the case of two names and
    // no array.
    list->names = withNames ? CopyAll(names) : nullptr;
    return list;
}

struct JobListShape
{
    const char* what;
    std::vector<JobShape> jobs;
    bool withJobsArray;
};

// An odd job comes first and a full one follows it in two of the shapes, so a release that stops
// at the odd one would leak the next. The job without arrays claims 3 entries, and going by that
// count alone would read through a null pointer.
const JobListShape JobListShapes[] = {
    {"two full jobs", {{{"a", "b"}, {"1", "2"}, 2, true}, {{"c"}, {"3"}, 1, true}}, true},
    {"null keys and values", {{{nullptr, "b"}, {"1", nullptr}, 2, true}}, true},
    {"a job without arrays", {{{}, {}, 3, false}, {{"c"}, {"3"}, 1, true}}, true},
    {"a job with a count of 0", {{{}, {}, 0, true}, {{"c"}, {"3"}, 1, true}}, true},
    {"count 0 and no jobs", {}, false},
    {"jobs counted but no array", {{{"a"}, {"1"}, 1, true}}, false},
};

class ScanLists : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(scan.Open(), 0); }

    // Starts without mailboxes, so the mailbox test finds just the two it creates.
    ScanConnection scan{printsim::Scenario{}};
    ConcordSessionHandle* const session = &scan.session;
};

TEST_F(ScanLists, EveryJobListIsReleasedOnceWhicheverWay)
{
    using Release = std::function<ConcordResult(ScanJobList*)>;
    const std::pair<const char*, Release> ways[] = {
        {"SCAN_freeScanJobList", [](ScanJobList* l) { return SCAN_freeScanJobList(l, nullptr); }},
        {"SCAN_freeScanJobList on a ticket",
         [](ScanJobList* l) {
             ConcordNBTicket ticket{};
             // This first result only says whether the call was accepted. The result of the
             // release itself is read from the ticket once NB_block has returned, and replaces it.
             int32_t result = SCAN_freeScanJobList(l, &ticket);
             if (result == 0 && NB_block(&ticket) == 0)
                 NB_checkTicket(&ticket, nullptr, nullptr, &result);
             // Runs on the failure path as well, so the ticket is given up whatever happened
             // before.
             NB_destroy(&ticket);
             return result;
         }},
        {"SCAN_freeScanList",
         [&](ScanJobList* l) { return SCAN_freeScanList(session, l, nullptr); }},
        {"SCAN_freeScanList with copied inputs",
         [&](ScanJobList* l) {
             // Switched on for this one call only. It is the caller's list that has to be
             // released, since freeing just a copy would leak the original.
             concord_get_cshx(scan.Handle())->copyInputs = 1;
             const ConcordResult result = SCAN_freeScanList(session, l, nullptr);
             concord_get_cshx(scan.Handle())->copyInputs = 0;
             return result;
         }},
    };
    for (const auto& [way, release] : ways) {
        EXPECT_EQ(release(nullptr), 0) << way << ": a null list";
        for (const JobListShape& shape : JobListShapes) {
            SCOPED_TRACE(std::string(way) + ": " + shape.what);
            // Four ways and six shapes make 24 lists, each built for a single release.
            EXPECT_EQ(release(MakeJobList(shape.jobs, shape.withJobsArray)), 0);
        }
    }
}

TEST_F(ScanLists, EveryMailboxListIsReleasedOnce)
{
    struct Case
    {
        const char* what;
        Texts names;
        bool withNames;
    };
    const Case cases[] = {
        {"two names", {"Sales", "Legal"}, true},
        {"a null name", {nullptr, "Legal"}, true},
        {"no names array", {"x", "y"}, false},
        {"count 0", {}, true},
    };
    EXPECT_EQ(SCAN_freeMailboxList(nullptr, nullptr), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SCAN_freeMailboxList(MakeMailboxList(c.names, c.withNames), nullptr), 0);
        ConcordNBTicket ticket{};
        // A second list of the same shape, because the direct call above has already consumed the
        // first.
        ASSERT_EQ(SCAN_freeMailboxList(MakeMailboxList(c.names, c.withNames), &ticket), 0);
        EXPECT_EQ(NB_block(&ticket), 0);
        EXPECT_EQ(NB_destroy(&ticket), 0);
    }
}

TEST_F(ScanLists, ARefusedReleaseLeavesTheListToTheCaller)
{
    struct Case
    {
        const char* what;
        // Takes both records because the connection state is kept in the extension, while bridge
        // and self are in the handle.
        void (*spoil)(ConcordServerHandle* handle, cshx* extension);
        ConcordResult result;
    };
    // A down connection and a failed bridge share -9. A bridge with no function for this call
    // gives -100, and a cleared self pointer -12.
    const Case cases[] = {
        {"a down connection", [](ConcordServerHandle*, cshx* e) { e->state = 3333; }, -9},
        {"a failed bridge", [](ConcordServerHandle* h, cshx*) { h->bridge = -1; }, -9},
        {"a bridge without its function", [](ConcordServerHandle* h, cshx*) { h->bridge = 1; },
         -100},
        {"a stale self word", [](ConcordServerHandle* h, cshx*) { h->self = nullptr; }, -12},
    };
    ConcordServerHandle* handle = scan.Handle();
    // Copied before anything is spoiled, so that one assignment restores bridge and self after
    // each case.
    const ConcordServerHandle intact = *handle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScanJobList* list = MakeJobList(JobListShapes[0].jobs, true);
        c.spoil(handle, concord_get_cshx(handle));
        EXPECT_EQ(SCAN_freeScanList(session, list, nullptr), c.result);
        *handle = intact;
        // The saved copy covers only the handle; the extension is a separate record, so its state
        // is reset on its own.
        concord_get_cshx(handle)->state = 0;
        // Reads the second job's key after the refusal; if the list had been freed, a sanitizer
        // build would report this access.
        EXPECT_STREQ(list->jobs[1].attributes[0].keys[0], "c") << "still the caller's";
        EXPECT_EQ(SCAN_freeScanJobList(list, nullptr), 0);
    }
    // A session without a server handle gets the same -12 as a handle with a cleared self pointer.
    ConcordSessionHandle serverless{session->sessionId, nullptr};
    ScanJobList* list = MakeJobList(JobListShapes[0].jobs, true);
    EXPECT_EQ(SCAN_freeScanList(&serverless, list, nullptr), -12);
    EXPECT_EQ(SCAN_freeScanJobList(list, nullptr), 0);
}

TEST_F(ScanLists, InProcessModeStillReleasesOnALocalTicket)
{
    scan.Handle()->lpc = 1;
    EXPECT_EQ(SCAN_freeScanList(session, MakeJobList(JobListShapes[0].jobs, true), nullptr), 0);
    // The release succeeded although lpc was set, and the exported function was not called for it.
    EXPECT_EQ(g_inProcessReleases, 0);
    scan.Handle()->lpc = 0;
}

TEST_F(ScanLists, MailboxesAreCreatedCheckedListedAndDeleted)
{
    EXPECT_EQ(SCAN_createMailbox(session, "Sales", "pw", nullptr), 0);
    // The name is taken, so the second creation gives -14 even with the same password.
    EXPECT_EQ(SCAN_createMailbox(session, "Sales", "pw", nullptr), -14);
    // A mailbox may be created without a password; the change near the end of the test relies on
    // that.
    EXPECT_EQ(SCAN_createMailbox(session, "Legal", nullptr, nullptr), 0);
    EXPECT_EQ(SCAN_verifyMailboxPassword(session, "Sales", "pw", nullptr), 0);
    EXPECT_EQ(SCAN_verifyMailboxPassword(session, "Sales", "other", nullptr), -2);
    EXPECT_EQ(SCAN_changeMailboxPassword(session, "Sales", "pw", "new", nullptr), 0);
    // The old password travels before the new one.
    const std::vector<std::optional<std::string>> sent = {"Sales", "pw", "new"};
    EXPECT_EQ(scan.LastStrings(), sent);
    EXPECT_EQ(SCAN_verifyMailboxPassword(session, "Sales", "new", nullptr), 0);

    ScanMailboxList_t* list = nullptr;
    ASSERT_EQ(SCAN_getMailboxList(session, &list, nullptr), 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->names[0], "Sales");
    EXPECT_STREQ(list->names[1], "Legal");
    EXPECT_EQ(SCAN_freeMailboxList(list, nullptr), 0);

    EXPECT_EQ(SCAN_deleteMailbox(session, "Sales", "new", nullptr), 0);
    // Once the mailbox is gone the answer is -15, although the password was right; a wrong
    // password for an existing mailbox gave -2 above.
    EXPECT_EQ(SCAN_verifyMailboxPassword(session, "Sales", "new", nullptr), -15);
    EXPECT_EQ(SCAN_createMailbox(session, nullptr, nullptr, nullptr), -1);
    const std::vector<std::optional<std::string>> absent = {std::nullopt, std::nullopt};
    EXPECT_EQ(scan.LastStrings(), absent);
    // Legal was created without a password, so an absent old password is the matching one.
    EXPECT_EQ(SCAN_changeMailboxPassword(session, "Legal", nullptr, "pw", nullptr), 0);
    const std::vector<std::optional<std::string>> changed = {"Legal", std::nullopt, "pw"};
    EXPECT_EQ(scan.LastStrings(), changed);
}

TEST_F(ScanLists, UnitTestsDropTheValuesTheCallerLeavesOut)
{
    struct Case
    {
        bool wantsFirst;
        bool wantsSecond;
    };
    for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(std::to_string(c.wantsFirst) + std::to_string(c.wantsSecond));
        // Both start at -1, a value the server does not report here, so an output that was left
        // out keeps it. For the pair false and true, first stays -1 and second becomes 0.
        int32_t first = -1;
        int32_t second = -1;
        char* text = nullptr;
        ASSERT_EQ(SCAN_runUnitTests(scan.Handle(), c.wantsFirst ? &first : nullptr,
                                    c.wantsSecond ? &second : nullptr, &text, nullptr),
                  0);
        EXPECT_EQ(first, c.wantsFirst ? 12 : -1);
        EXPECT_EQ(second, c.wantsSecond ? 0 : -1);
        EXPECT_STREQ(text, "12 scan tests passed");
        // The text is allocated anew by each call and belongs to the caller, so it is freed on
        // every pass.
        concord_core_free(text);
    }
    char* text = nullptr;
    EXPECT_EQ(SCAN_runUnitTests(nullptr, nullptr, nullptr, &text, nullptr), -12);
}

} // namespace
