// Job stores: job and job-log events turned into additions, updates and removals, lookups and
// bulk job-log additions.
#include "gateway/ApResultCodes.h"
#include "jobs/CDataJobLog.h"
#include "jobs/CDataJobs.h"
#include "jobs/CDataViewInfo.h"
#include "jobs/CJobEvent.h"
#include "jobs/CJobLogEvent.h"
#include "JobRecords.h"
#include "TestAttributeList.h"

#include <c10_types.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace quarn_ap_internal_framework;

// Feeds job events, accounting events and direct calls into CDataJobs and CDataJobLog, then reads
// the outcome back through GetJobAttribute, GetJobProperties and GetJobs. Update answers with the
// name of the event's data source or with empty text, and the tests check that answer apart from
// what was stored. The attribute parsing is also tested alone, through CJobEvent. Events hold
// plain pointers to host, list and server, so these stay in local variables until the call has
// returned.
struct TestAccountingEvent
{
    // Points event.server at the sibling member, so an object must stay where it was built: a copy
    // would still refer to the first object's server.
    TestAccountingEvent(int32_t type, int64_t recordNumber, ConcordAttributes* attributes)
    {
        server.host = const_cast<char*>("srv");
        event.type = type;
        event.recordNumber = recordNumber;
        event.attributes = attributes;
        event.server = &server;
    }

    ConcordServerHandle server{};
    ConcordExtendedAccountingEvent event{};
};

// Drops the result code, so a missing source, job or attribute all come back as empty text. Tests
// that must tell them apart call GetJobAttribute themselves.
CStdStr<wchar_t> ValueOf(CDataJobs& store, const wchar_t* jobId, const wchar_t* key)
{
    CStdStr<wchar_t> value;
    CStdStr<wchar_t> display;
    store.GetJobAttribute(L"srv", jobId, key, value, display);
    return value;
}

// The job IDs of a data source in the store's order.
std::vector<CStdStr<wchar_t>> IdsOf(CDataJobs& store)
{
    // The jobs listed through this helper have no time, so they tie and keep the store's order.
    CDataViewInfo everything{L"time", L"ViewTypeJobLog", true};
    CDataJobs::Rows rows;
    store.GetJobs(L"srv", {L"id"}, rows, &everything);
    std::vector<CStdStr<wchar_t>> ids;
    for (const auto& row : rows)
        ids.push_back(row[0]);
    return ids;
}

// Types 3 and 6 replace the status, 2 removes the job, 0, 1, 8 and 9 answer with the source but
// change nothing, and the other types answer with empty text.
TEST(JobStore, AppliesEachJobEventTypeToAStoredJob)
{
    // A null status marks the removed job; the loop moves on before comparing it.
    struct Case { int32_t type; const wchar_t* answer; const wchar_t* status; bool isStored; };
    const Case cases[] = {
        {0, L"srv", L"printing", true},       // an add of a stored ID changes nothing
        {1, L"srv", L"printing", true},
        {2, L"srv", nullptr, false},          // removed, no attributes needed
        {3, L"srv", L"done printing", true},
        {6, L"srv", L"done printing", true},
        {8, L"srv", L"printing", true},
        {9, L"srv", L"printing", true},
        {4, L"", L"printing", true},
        {5, L"", L"printing", true},
        {7, L"", L"printing", true},
        {10, L"", L"printing", true},
        {-1, L"", L"printing", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CDataJobs store;
        TestAttributeList first({{"status", "printing"}, {"id", "7"}});
        TestJobEvent add(0, "7", first.get());
        ASSERT_EQ(store.Update(&add.event), L"srv");

        // The stored job has a status but no extra, so one list tests both a replaced attribute
        // and an ignored one.
        TestAttributeList later({{"status", "done printing"}, {"extra", "1"}});
        TestJobEvent event(c.type, "7", c.type == 2 ? nullptr : later.get());
        EXPECT_EQ(store.Update(&event.event), c.answer);
        CStdStr<wchar_t> value;
        CStdStr<wchar_t> display;
        const int32_t result = store.GetJobAttribute(L"srv", L"7", L"status", value, display);
        if (!c.isStored) {
            EXPECT_EQ(result, kApJobIdNotFound);
            continue;
        }
        EXPECT_EQ(value, c.status);
        EXPECT_EQ(ValueOf(store, L"7", L"extra"), L"") << "an update never adds an attribute";
    }
}

// The answer alone does not show whether anything was stored: the update of job 13 answers srv yet
// adds nothing, hence the row counts.
TEST(JobStore, AddsNewJobsAndIgnoresWhatCannotApply)
{
    CDataJobs store;
    TestAttributeList media({{"name", "glossy"}});
    // The name entry is nested under media, yet it is found by its own key.
    TestAttributeList attributes({{"status", "printing"}, {"media", "A4", media.get()}});
    TestJobEvent add(1, "12", attributes.get());
    EXPECT_EQ(store.Update(&add.event), L"srv");
    EXPECT_EQ(ValueOf(store, L"12", L"name"), L"glossy");

    TestJobEvent updateOfMissing(3, "13", attributes.get());
    EXPECT_EQ(store.Update(&updateOfMissing.event), L"srv");
    EXPECT_EQ(IdsOf(store).size(), 1u) << "an update adds no job";

    TestJobEvent noHost(0, "14", attributes.get(), nullptr);
    TestJobEvent emptyHost(0, "15", attributes.get(), "");
    EXPECT_EQ(store.Update(&noHost.event), L"");
    EXPECT_EQ(store.Update(&emptyHost.event), L"");
    EXPECT_EQ(store.Update(nullptr), L"");
    CDataViewInfo everything{L"time", L"ViewTypeJobLog", true};
    CDataJobs::Rows rows;
    // An empty source name selects the jobs of every source, so a job filed under another name
    // would be counted too.
    store.GetJobs(L"", {L"status"}, rows, &everything);
    EXPECT_EQ(rows.size(), 1u) << "events without a host name are dropped";
}

// IDs compare character by character: 100 precedes 11 because 0 is less than 1 in the second
// place, and 9 comes last.
TEST(JobStore, OrdersJobIdsAsText)
{
    CDataJobs store;
    for (const char* id : {"9", "10", "100", "11"})
        store.AddJob(L"srv", CStdStr<wchar_t>(id), MakeJob({{"id", id}}));
    const std::vector<CStdStr<wchar_t>> expected{L"10", L"100", L"11", L"9"};
    EXPECT_EQ(IdsOf(store), expected);
}

// An unknown source or job leaves both output texts untouched, while a missing attribute clears
// the value and leaves the display text. An attribute stored with empty text counts as missing.
TEST(JobStore, AnswersLookupsWithTheirCodes)
{
    CDataJobs store;
    store.AddJob(L"srv", L"1", MakeJob({{"status", "printing"}, {"empty", ""},
                                        {"device index", "2"}, {"pdl", "pcl"}}));
    store.AddJob(L"srv", L"2", MakeJob({{"status", "held"}}));

    struct Case { const wchar_t* source; const wchar_t* id; const wchar_t* key; int32_t result;
                  const wchar_t* value; const wchar_t* display; };
    const Case cases[] = {
        {L"srv", L"1", L"status", kApOk, L"printing", L"printing"},
        {L"srv", L"1", L"missing", kApJobAttributeNotFound, L"", L"untouched"},
        {L"srv", L"1", L"empty", kApJobAttributeNotFound, L"", L"untouched"},
        {L"srv", L"3", L"status", kApJobIdNotFound, L"before", L"untouched"},
        {L"other", L"1", L"status", kApDataSourceNotFound, L"before", L"untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        CStdStr<wchar_t> value = L"before";
        CStdStr<wchar_t> display = L"untouched";
        EXPECT_EQ(store.GetJobAttribute(c.source, c.id, c.key, value, display), c.result);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(display, c.display);
    }

    std::vector<KeyValue> properties;
    // The start values differ from the stored 2 and pcl, so a match proves that both were read
    // from the job.
    int32_t deviceIndex = -1;
    std::string pdl = "postscript";
    EXPECT_EQ(store.GetJobProperties(L"srv", L"1", properties, deviceIndex, pdl), kApOk);
    // The empty attribute is included here, although GetJobAttribute reports it as not found.
    EXPECT_EQ(properties.size(), 4u);
    EXPECT_EQ(deviceIndex, 2);
    EXPECT_EQ(pdl, "pcl");
    EXPECT_EQ(store.GetJobProperties(L"srv", L"9", properties, deviceIndex, pdl),
              kApJobIdNotFound);
    EXPECT_EQ(store.GetJobProperties(L"x", L"1", properties, deviceIndex, pdl),
              kApDataSourceNotFound);
    EXPECT_EQ(properties.size(), 4u);

    // Removing jobs one by one keeps the source known, even with no job left; RemoveJobs drops the
    // source too, which changes the answer to the data source code.
    store.RemoveJob(L"srv", L"1");
    CStdStr<wchar_t> value;
    EXPECT_EQ(store.GetJobAttribute(L"srv", L"2", L"status", value, value), kApOk);
    EXPECT_EQ(store.GetJobAttribute(L"srv", L"1", L"status", value, value), kApJobIdNotFound);
    store.RemoveJob(L"srv", L"2");
    EXPECT_EQ(store.GetJobAttribute(L"srv", L"2", L"status", value, value), kApJobIdNotFound)
        << "the emptied data source stays";
    store.RemoveJobs(L"srv");
    EXPECT_EQ(store.GetJobAttribute(L"srv", L"2", L"status", value, value),
              kApDataSourceNotFound);
}

// An attribute's context is the key of the entry directly above it, not the whole path: depth gets
// name, not media. A nested list is read before the next sibling, so copies comes last.
TEST(JobEvent, ReadsNamedEntriesDepthFirstWithTheirContext)
{
    // Lists are built from the inside out, because an entry refers to a nested list that must
    // already exist.
    TestAttributeList inner({{"depth", "2"}});
    TestAttributeList skipped({{"lost", "x"}});
    TestAttributeList media({{"name", "glossy", inner.get()}});
    TestAttributeList list({{"media", "A4", media.get()},
                            {nullptr, "no name", skipped.get()},
                            {"copies", nullptr}});
    CJobEvent event;
    CDictionary& dictionary = *SingletonHolderMod<CDictionary>::GetInstance();
    EXPECT_EQ(event.AddAttributes(dictionary, nullptr, nullptr), kApNullParameter);
    ASSERT_EQ(event.AddAttributes(dictionary, list.get(), nullptr), kApOk);

    struct Expected { const char* context; const char* key; const char* value; };
    // An entry without a name is dropped together with its nested list, so lost does not appear.
    // The null value of copies becomes empty text.
    const Expected expected[] = {
        {"", "media", "A4"}, {"media", "name", "glossy"}, {"name", "depth", "2"},
        {"", "copies", ""},
    };
    const std::vector<CJobAttribute>& attributes = event.m_job.GetAttributes();
    ASSERT_EQ(attributes.size(), std::size(expected));
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(attributes[i].GetContext(), expected[i].context);
        EXPECT_EQ(attributes[i].GetKey(), expected[i].key);
        EXPECT_EQ(attributes[i].GetValue(), expected[i].value);
    }

    CJobEvent withoutArrays;
    // These calls alter the list itself, so values and nested lists are still gone when the names
    // are dropped further down.
    list.WithoutValues().WithoutNested();
    withoutArrays.AddAttributes(dictionary, list.get(), nullptr);
    ASSERT_EQ(withoutArrays.m_job.GetAttributes().size(), 2u);
    EXPECT_EQ(withoutArrays.m_job.GetAttributes()[0].GetValue(), "");
    CJobEvent withoutNames;
    withoutNames.AddAttributes(dictionary, list.WithoutNames().get(), nullptr);
    EXPECT_TRUE(withoutNames.m_job.GetAttributes().empty());
}

TEST(JobEvent, ReadsNestedListsToTheRuntimesDepthOnly)
{
    // Each level has one entry, so the attribute count equals the depth read: 32 of 40 levels,
    // without the eight innermost.
    constexpr int Levels = 40;
    // Owns the lists, while the entries hold plain pointers to them, so it has to outlive
    // AddAttributes.
    std::vector<std::unique_ptr<TestAttributeList>> chain;
    ConcordAttributes* below = nullptr;
    for (int i = 0; i < Levels; ++i) {
        chain.push_back(std::make_unique<TestAttributeList>(
            std::initializer_list<TestAttributeList::Entry>{{"level", "x", below}}));
        below = chain.back()->get();
    }
    CJobEvent event;
    event.AddAttributes(*SingletonHolderMod<CDictionary>::GetInstance(), below, nullptr);
    EXPECT_EQ(event.m_job.GetAttributes().size(), 32u);
}

// Type 0 stores the record under its number as text. Type 2 answers with the source but adds
// nothing, and types 1 and 3 answer with empty text.
TEST(JobLogStore, AppliesAccountingEventsByType)
{
    struct Case { int32_t type; int64_t recordNumber; const wchar_t* answer; const wchar_t* key;
                  bool isAdded; };
    const Case cases[] = {
        {0, 5, L"srv", L"5", true},
        {0, (int64_t{1} << 32) + 6, L"srv", L"6", true},  // the low 32 bits
        {0, 0xFFFFFFFF, L"srv", L"-1", true},              // read as signed
        {1, 5, L"", L"5", false},
        {2, 5, L"srv", L"5", false},
        {3, 5, L"", L"5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CDataJobLog log;
        TestAttributeList attributes({{"user", "ann"}});
        TestAccountingEvent event(c.type, c.recordNumber, attributes.get());
        EXPECT_EQ(log.Update(&event.event), c.answer);
        EXPECT_EQ(ValueOf(log, c.key, L"user"), c.isAdded ? L"ann" : L"");
    }
}

// The second call brings keys 0 to 4, but 0 to 2 are stored already, so just 3 and 4 take the new
// text.
TEST(JobLogStore, KeepsStoredKeysInBulkAdditions)
{
    CDataJobLog log;
    // Keys and records are separate lists that belong together by position.
    const auto addBulk = [&log](int count, const char* value) {
        std::vector<CStdStr<wchar_t>> keys;
        std::vector<CJobInfo> records;
        for (int i = 0; i < count; ++i) {
            keys.push_back(std::to_wstring(i));
            records.push_back(MakeJob({{"entry", value}}));
        }
        log.AddJobs(L"srv", keys, records);
    };
    addBulk(3, "first");
    addBulk(5, "second");
    const wchar_t* expected[] = {L"first", L"first", L"first", L"second", L"second"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ValueOf(log, std::to_wstring(i).c_str(), L"entry"), expected[i]) << i;

    log.AddJobs(L"srv", {L"7"}, {MakeJob({{"entry", "a"}}), MakeJob({{"entry", "b"}})});
    EXPECT_EQ(ValueOf(log, L"7", L"entry"), L"a") << "a record without a key is not added";

    TestAttributeList attributes({{"entry", "single"}});
    EXPECT_EQ(log.Add(L"srv", 9, attributes.get()), L"srv");
    EXPECT_EQ(ValueOf(log, L"9", L"entry"), L"single");
    EXPECT_EQ(log.Add(L"srv", 10, nullptr), L"");
    // Keys 0 to 4, 7 and 9 make seven; 10 came with a null list.
    EXPECT_EQ(IdsOf(log).size(), 7u) << "an entry without a list is not added";
}

} // namespace
