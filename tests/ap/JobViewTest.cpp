// Job views: which jobs a view type shows, their order, the rows of the requested columns, and
// the order's strict weak ordering.
#include "jobs/CDataJobs.h"
#include "jobs/CDataViewInfo.h"
#include "JobRecords.h"
#include "jobs/SortJobs.h"

#include <gtest/gtest.h>

#include <exception>
#include <random>
#include <string>
#include <thread>

namespace {

using namespace quarn_ap_internal_framework;
using Ids = std::vector<CStdStr<wchar_t>>;

// Fills a CDataJobs store with small job records and checks what GetJobs makes of them: which jobs
// a view type lets through, how column and direction order them, and what the rows contain. Fill
// and IdsInView work as a pair, one storing each ID as an attribute and the other reading the id
// column back in view order. The last test calls SortJobs directly on random records, because
// std::stable_sort has undefined behaviour when the comparison is not a strict weak ordering.
struct TestJob
{
    const char* id;
    // Refers to the braced pairs without owning them, so a TestJob must not outlive the
    // initialiser it came from.
    std::initializer_list<std::pair<const char*, const char*>> attributes;
};

void Fill(CDataJobs& store, std::initializer_list<TestJob> jobs)
{
    for (const TestJob& job : jobs) {
        CJobInfo record = MakeJob(job.attributes);
        const CJobInfo id = MakeJob({{"id", job.id}});
        // The ID is stored as an attribute besides being the key, so that the id column has a
        // value to show.
        record.AddAttribute(id.GetAttributes().front());
        store.AddJob(L"srv", CStdStr<wchar_t>(job.id), record);
    }
}

Ids IdsInView(CDataJobs& store, const CDataViewInfo& view, const wchar_t* dataSource = L"srv")
{
    CDataJobs::Rows rows;
    store.GetJobs(dataSource, {L"id"}, rows, &view);
    Ids ids;
    for (const auto& row : rows)
        ids.push_back(row.at(0));
    return ids;
}

TEST(JobView, ShowsTheStatesOfItsViewType)
{
    CDataJobs store;
    // Job i is held by its status but marked as archived, and the held view leaves it out. Job k
    // differs from a by a capital letter and is missing there too, so status text is matched with
    // case.
    Fill(store, {{"a", {{"status", "spooling"}}},
                 {"b", {{"status", "done spooling"}}},
                 {"c", {{"status", "waiting to rip"}}},
                 {"d", {{"status", "done ripping"}}},
                 {"e", {{"status", "waiting to print"}}},
                 {"f", {{"status", "printing suspended"}}},
                 {"g", {{"status", "printing"}}},
                 {"h", {{"status", "done printing"}}},
                 {"i", {{"status", "held"}, {"is archived?", "yes"}}},
                 {"j", {{"status", "looseleaf master"}}},
                 {"k", {{"status", "Spooling"}}}});
    struct Case { const wchar_t* viewType; Ids ids; };
    // A view type that is not recognised filters nothing: the lower-case name in the last case
    // shows all eleven jobs.
    const Case cases[] = {
        {L"ViewTypeHeldJobs", {L"a", L"b", L"d"}},
        {L"ViewTypeWaitPrintJobs", {L"e", L"f"}},
        {L"ViewTypeWaitProcessJobs", {L"c"}},
        {L"ViewTypeArchivedJobs", {L"i"}},
        {L"ViewTypeLooseleafJobs", {L"j"}},
        {L"ViewTypePrintedJobs", {L"h"}},
        {L"ViewTypeJobLog", {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j", L"k"}},
        {L"viewtypeheldjobs",
         {L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j", L"k"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.viewType)));
        EXPECT_EQ(IdsInView(store, CDataViewInfo{L"id", c.viewType, true}), c.ids);
    }
    EXPECT_TRUE(IdsInView(store, CDataViewInfo{L"id", L"", true}, L"unknown").empty());
}

TEST(JobView, SortsByColumnDirectionAndTies)
{
    struct Case
    {
        const char* name;
        const wchar_t* column;
        bool ascending;
        // Written in ID order, which is also the store's order, so jobs that tie completely are
        // expected from top to bottom.
        std::initializer_list<TestJob> jobs;
        Ids ids;
    };
    // Equal names go to the later time in both directions: job 2 with time 3 precedes job 1 with
    // time 1. Two empty names do not follow that rule, as job 2 with time 1 stays before job 4
    // with time 9. Statuses sort by code, not by letters, so waiting to print precedes printing;
    // equal ones compare the queue index as text, 10 before 9. The queue index column itself
    // compares calder without case, then the status in reverse.
    const Case cases[] = {
        {"equal times keep their order", L"time", true,
         {{"1", {{"time", "5"}}}, {"2", {{"time", "5"}}}, {"3", {{"time", "4"}}}},
         {L"3", L"1", L"2"}},
        {"equal times keep their order descending", L"time", false,
         {{"1", {{"time", "5"}}}, {"2", {{"time", "5"}}}, {"3", {{"time", "4"}}}},
         {L"1", L"2", L"3"}},
        {"ties by the later time", L"name", true,
         {{"1", {{"name", "x"}, {"time", "1"}}}, {"2", {{"name", "x"}, {"time", "3"}}},
          {"3", {{"name", "a"}, {"time", "2"}}}},
         {L"3", L"2", L"1"}},
        {"ties by the later time descending too", L"name", false,
         {{"1", {{"name", "x"}, {"time", "1"}}}, {"2", {{"name", "x"}, {"time", "3"}}},
          {"3", {{"name", "a"}, {"time", "2"}}}},
         {L"2", L"1", L"3"}},
        {"empty values first ascending", L"name", true,
         {{"1", {{"name", "b"}}}, {"2", {{"time", "1"}}}, {"3", {{"name", "a"}}},
          {"4", {{"time", "9"}}}},
         {L"2", L"4", L"3", L"1"}},
        {"empty values last descending", L"name", false,
         {{"1", {{"name", "b"}}}, {"2", {{"time", "1"}}}, {"3", {{"name", "a"}}},
          {"4", {{"time", "9"}}}},
         {L"1", L"3", L"2", L"4"}},
        {"text ignoring case", L"name", true,
         {{"1", {{"name", "b"}}}, {"2", {{"name", "C"}}}, {"3", {{"name", "A"}}}},
         {L"3", L"1", L"2"}},
        {"num pages as integers", L"num pages", true,
         {{"1", {{"num pages", "10"}}}, {"2", {{"num pages", "9"}}},
          {"3", {{"num pages", "x"}}}},
         {L"3", L"2", L"1"}},
        {"a text column as text", L"pages", true,
         {{"1", {{"pages", "10"}}}, {"2", {{"pages", "9"}}}},
         {L"1", L"2"}},
        {"size as a number", L"size", true,
         {{"1", {{"size", "100"}}}, {"2", {{"size", "20"}}}, {"3", {}}},
         {L"3", L"2", L"1"}},
        {"status by code", L"status", true,
         {{"1", {{"status", "printing"}}}, {"2", {{"status", "waiting to print"}}}},
         {L"2", L"1"}},
        {"status then queue index as text", L"status", true,
         {{"1", {{"status", "printing"}, {"queue index", "10"}}},
          {"2", {{"status", "printing"}, {"queue index", "9"}}}},
         {L"1", L"2"}},
        {"queue index: equal calder, the reverse status order", L"queue index", true,
         {{"1", {{"status", "waiting to print"}, {"calder", "A"}}},
          {"2", {{"status", "printing"}, {"calder", "a"}}}},
         {L"2", L"1"}},
        {"queue index: calder first", L"queue index", true,
         {{"1", {{"status", "printing"}, {"calder", "b"}}},
          {"2", {{"status", "waiting to print"}, {"calder", "A"}}}},
         {L"2", L"1"}},
        {"theWindow in any case, then status", L"THEWINDOW", true,
         {{"1", {{"theWindow", "W"}, {"status", "printing"}}},
          {"2", {{"theWindow", "w"}, {"status", "spooling"}}},
          {"3", {{"theWindow", "a"}}}},
         {L"3", L"2", L"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataJobs store;
        Fill(store, c.jobs);
        EXPECT_EQ(IdsInView(store, CDataViewInfo{c.column, L"", c.ascending}), c.ids);
    }
}

TEST(JobView, RowsHoldTheRequestedColumns)
{
    CDataJobs store;
    Fill(store, {{"1", {{"name", "first"}, {"time", "2"}}}, {"2", {{"name", "second"}}}});
    // Starts with an old row to show that GetJobs replaces the rows instead of adding to them.
    CDataJobs::Rows rows{{L"stale"}};
    const CDataViewInfo view{L"time", L"", false};
    // Job 2 has no time and so comes last in descending order; the column no job has gives empty
    // text.
    store.GetJobs(L"srv", {L"name", L"absent", L"id"}, rows, &view);
    const CDataJobs::Rows expected{{L"first", L"", L"1"}, {L"second", L"", L"2"}};
    EXPECT_EQ(rows, expected);
    // Without a view the rows are cleared, not left over from the call before.
    store.GetJobs(L"srv", {L"name"}, rows, nullptr);
    EXPECT_TRUE(rows.empty());
}

// A single job needs no comparison, so the empty column goes unnoticed; the second job forces one
// and GetJobs throws.
TEST(JobView, AnEmptySortColumnCannotOrderTwoJobs)
{
    CDataJobs store;
    Fill(store, {{"1", {{"name", "only"}}}});
    const CDataViewInfo view{L"", L"", true};
    CDataJobs::Rows rows;
    store.GetJobs(L"srv", {L"name"}, rows, &view);
    EXPECT_EQ(rows.size(), 1u);

    Fill(store, {{"2", {{"name", "second"}}}});
    EXPECT_THROW(store.GetJobs(L"srv", {L"name"}, rows, &view), std::exception);
    // It takes another thread to show this, since a recursive lock would let the thread that holds
    // it in again.
    std::thread other([&store] { Fill(store, {{"3", {}}}); });
    other.join();  // hangs if the store's lock was left held
    EXPECT_EQ(IdsInView(store, CDataViewInfo{L"id", L"", true}).size(), 3u);
}

// Irreflexive, asymmetric, transitive, and equivalence transitive: what std::stable_sort needs.
void ExpectStrictWeakOrdering(const SortJobs& before, const CJobInfo* a, const CJobInfo* b,
                              const CJobInfo* c)
{
    const auto equivalent = [&before](const CJobInfo* x, const CJobInfo* y) {
        return !before(x, y) && !before(y, x);
    };
    // ASSERT leaves just this function, so the caller has to look for a fatal failure itself.
    ASSERT_FALSE(before(a, a));
    if (before(a, b)) {
        ASSERT_FALSE(before(b, a));
    }
    if (before(a, b) && before(b, c)) {
        ASSERT_TRUE(before(a, c));
    }
    // Catches empty values that tie with everything: a and b would both equal the empty one while
    // a still sorts before b.
    if (equivalent(a, b) && equivalent(b, c)) {
        ASSERT_TRUE(equivalent(a, c));
    }
}

TEST(JobView, TheOrderIsAStrictWeakOrderingWithEmptyValues)
{
    // Empty text is listed twice to be drawn more often, a and A tie when case is ignored, 10 and
    // 9 change places between text and number order, and x7 is not a number.
    const char* values[] = {"", "", "a", "A", "b", "10", "9", "-1", "x7"};
    const char* statuses[] = {"", "printing", "waiting to print", "spooling"};
    // The fixed seed makes the engine give the same sequence on each run, so a failure can be
    // repeated.
    std::mt19937 random(66);
    // Returns a reference, not a copy: the addresses taken below must point into jobs, which no
    // longer grows by then.
    const auto pick = [&random](auto& choices) -> decltype(choices[0]) {
        return choices[random() % std::size(choices)];
    };
    std::vector<CJobInfo> jobs;
    for (int i = 0; i < 60; ++i) {
        jobs.push_back(MakeJob({{"name", pick(values)}, {"num pages", pick(values)},
                                {"time", pick(values)}, {"size", pick(values)},
                                {"status", pick(statuses)}, {"queue index", pick(values)},
                                {"calder", pick(values)}, {"theWindow", pick(values)}}));
    }
    // No record has the column missing, so its order rests on how empty values are handled.
    const wchar_t* columns[] = {L"name", L"num pages", L"time", L"date", L"size", L"status",
                                L"queue index", L"theWindow", L"missing"};
    for (const wchar_t* column : columns) {
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(column)) +
                         (ascending ? " ascending" : " descending"));
            const enumSortType type =
                std::wstring(column) == L"num pages" ? kSortTypeInteger : kSortTypeText;
            const SortJobs before(column, type, ascending);
            // 60 records give 216000 ordered triples; each column and direction tries 3000 random
            // ones.
            for (int i = 0; i < 3000; ++i) {
                ExpectStrictWeakOrdering(before, &pick(jobs), &pick(jobs), &pick(jobs));
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

} // namespace
