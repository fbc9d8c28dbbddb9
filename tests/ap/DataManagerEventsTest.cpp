// Server events through the data manager's handlers: the model changes and the update events
// queued for them.
#include "DataMgrTestAccess.h"
#include "DataModelRecords.h"
#include "JobRecords.h"
#include "TestAttributeList.h"

#include "gateway/ApResultCodes.h"

#include <gtest/gtest.h>

#include <cscan_stubs.h>

#include <sstream>

namespace {

using namespace quarn_ap_internal_framework;

// Type, source, subject and specific type of each event, one line each.
std::string Describe(const std::vector<CEvent>& events)
{
    // Source and subject are narrowed character by character, which suits plain ASCII names only.
    // A test with other characters compares the wide subject itself.
    std::ostringstream text;
    for (const CEvent& event : events) {
        // Held in a local so that begin and end below belong to the same string.
        const std::wstring source = event.GetSourceID();
        const std::wstring subject = event.GetSubjectID();
        text << event.GetType() << ' ' << std::string(source.begin(), source.end()) << " ["
             << std::string(subject.begin(), subject.end()) << "] " << event.GetSpecificEventType()
             << '\n';
    }
    return text.str();
}

class DataManagerEvents : public testing::Test
{
protected:
    // The queue is attached first, so the update that connects "srv" puts an event into it. Taking
    // that event at the end lets a test compare the queue with exactly what it caused itself.
    void SetUp() override
    {
        CDataMgrTestAccess::QueueInto(m_manager, m_queue);
        ASSERT_EQ(m_manager.AddDataSrc(L"srv"), kApOk);
        CDataTransConnect payload;
        FillConnectPayload(payload);
        ASSERT_EQ(m_manager.UpdateDataSource(L"srv", &payload), kApOk);
        m_queue.Take();
    }

    bool HasJob(const wchar_t* source, const wchar_t* jobId)
    {
        std::vector<KeyValue> properties;
        return m_manager.GetJobProperties(source, jobId, properties) == kApOk;
    }

    CDataSourceUserInfo Record(const wchar_t* name = L"srv")
    {
        CDataSourceUserInfo record;
        EXPECT_EQ(m_manager.GetDataSourceInfo(name, record), kApOk);
        return record;
    }

    // Declared before the manager and so destroyed after it, since the manager queues its events
    // here.
    QueuedEvents m_queue;
    CDataMgr m_manager;
};

// The events run against one job model in the order of the table: code 0 brings the job, 8 changes
// it, and 2 removes it at the end. Only these three queue an update, with the codes 129, 137 and
// 131; the rows between them must leave the job in place.
TEST_F(DataManagerEvents, JobEventsQueueTheCodesTheJobModelApplies)
{
    std::unique_ptr<UpdateFunctor<ConcordJobEvent>> functor;
    ASSERT_EQ(m_manager.GetJobUpdatesFunction(L"srv", functor), kApOk);
    TestAttributeList attributes({{"title", "Report"}});
    // The removal needs a job ID but no attributes, while code 1 without attributes is passed
    // over. The removal with an ID has to stay last, because the rows before it expect the job to
    // exist.
    const struct
    {
        int32_t code;
        const char* jobId;
        bool withAttributes;
        const char* queued;
        bool jobAfter;
    } cases[] = {
        {0, "j1", true, "15 srv [j1] 129\n", true},
        {8, "j1", true, "15 srv [j1] 137\n", true},
        {1, "j1", false, "", true}, // no attributes: ignored
        {12, "j1", true, "", true},
        {4, "j1", true, "", true},
        {5, "j1", true, "", true},
        {7, "j1", true, "", true},
        {2, nullptr, false, "", true}, // no job ID: ignored
        {2, "j1", false, "15 srv [j1] 131\n", false},
    };
    for (const auto& c : cases) {
        TestJobEvent event(c.code, c.jobId, c.withAttributes ? attributes.get() : nullptr);
        m_manager.OnConcordEvent(&event.event, functor.get());
        EXPECT_EQ(Describe(m_queue.Take()), c.queued) << c.code;
        EXPECT_EQ(HasJob(L"srv", L"j1"), c.jobAfter) << c.code;
    }
    // The cast picks the overload; a bare nullptr would fit several kinds of event.
    m_manager.OnConcordEvent(static_cast<const ConcordJobEvent*>(nullptr), functor.get());
    EXPECT_TRUE(m_queue.Take().empty());
}

TEST_F(DataManagerEvents, OfficeCodesFollowTheJobEventCodes)
{
    // The codes tried from 0 to 9 are moved up by 129, so 3 gives 132 and 9 gives 138. Values
    // outside, here 10 and -1, give -1.
    const std::pair<int32_t, int32_t> cases[] = {{0, 129}, {9, 138}, {10, -1}, {-1, -1}, {3, 132}};
    for (const auto& [code, office] : cases)
        EXPECT_EQ(CDataMgr::FromConcordToOfficeEvent(code), office) << code;
}

// Server, device and job summary events each go through a functor made for "srv", change its
// record and queue the same kind of update. That update names neither a subject nor a specific
// type, so a receiver has to read the record to learn what changed.
TEST_F(DataManagerEvents, StatusEventsChangeTheRecordAndQueueAStatusUpdate)
{
    std::unique_ptr<UpdateFunctor<ConcordServerEvent>> server;
    std::unique_ptr<UpdateFunctor<ConcordDeviceEvent>> device;
    std::unique_ptr<UpdateFunctor<ConcordJobSummaryEvent>> summary;
    ASSERT_EQ(m_manager.GetUpdateFunction(L"srv", server), kApOk);
    ASSERT_EQ(m_manager.GetUpdateFunction(L"srv", device), kApOk);
    ASSERT_EQ(m_manager.CreateDataForJobSummaryEvents(L"srv", summary), kApOk);
    // A null functor makes an event pass without effect, as the end of this test shows, so the
    // three are asserted first.
    ASSERT_TRUE(server && device && summary);

    TestRip rip(3, "RIP-B", 1, "ripping");
    m_manager.OnConcordEvent(&rip.event, server.get());
    TestDeviceEvent message(52, "Engine-1", "Toner low");
    m_manager.OnConcordEvent(&message.event, device.get());
    TestSummary jobs(1);
    m_manager.OnConcordEvent(&jobs.event, summary.get());
    EXPECT_EQ(Describe(m_queue.Take()), "7936 srv [] -1\n7936 srv [] -1\n7936 srv [] -1\n");

    const CDataSourceUserInfo record = Record();
    EXPECT_EQ(record.m_vRips.size(), 2u);
    EXPECT_EQ(record.m_vDevices[0].m_sMessage2, "Toner low");
    ASSERT_TRUE(record.m_pJobSummary);
    EXPECT_EQ(record.m_pJobSummary->m_vRipping.size(), 1u);

    m_manager.OnConcordEvent(static_cast<const ConcordServerEvent*>(nullptr), server.get());
    // An event without its functor has no record to change, so it is dropped and no update is
    // queued.
    m_manager.OnConcordEvent(&rip.event,
                             static_cast<const UpdateFunctor<ConcordServerEvent>*>(nullptr));
    EXPECT_TRUE(m_queue.Take().empty());
}

// The second request succeeds but leaves the caller's pointer as it was, so success does not mean
// that a new functor was handed out. The first one stays valid and still fills the record.
TEST_F(DataManagerEvents, JobSummaryDataIsMadeOnce)
{
    std::unique_ptr<UpdateFunctor<ConcordJobSummaryEvent>> first;
    ASSERT_EQ(m_manager.CreateDataForJobSummaryEvents(L"srv", first), kApOk);
    auto second = std::make_unique<UpdateFunctor<ConcordJobSummaryEvent>>();
    const auto* untouched = second.get();
    ASSERT_EQ(m_manager.CreateDataForJobSummaryEvents(L"srv", second), kApOk);
    EXPECT_EQ(second.get(), untouched);
    ASSERT_TRUE(first);

    TestSummary jobs(2);
    m_manager.OnConcordEvent(&jobs.event, first.get());
    EXPECT_EQ(Record().m_pJobSummary->m_vRipping.size(), 2u);
}

// The pointers are filled beforehand, so a factory that cleared or replaced its output on failure
// would be noticed. Addresses are compared as untyped pointers because the five functors differ in
// type.
TEST_F(DataManagerEvents, FactoriesForAnAbsentSourceMakeNothing)
{
    auto server = std::make_unique<UpdateFunctor<ConcordServerEvent>>();
    auto device = std::make_unique<UpdateFunctor<ConcordDeviceEvent>>();
    auto summary = std::make_unique<UpdateFunctor<ConcordJobSummaryEvent>>();
    auto jobs = std::make_unique<UpdateFunctor<ConcordJobEvent>>();
    auto scan = std::make_unique<UpdateFunctor<ConcordScanEventEx>>();
    const void* before[] = {server.get(), device.get(), summary.get(), jobs.get(), scan.get()};
    EXPECT_EQ(m_manager.GetUpdateFunction(L"x", server), kApDataSourceNotFound);
    EXPECT_EQ(m_manager.GetUpdateFunction(L"x", device), kApDataSourceNotFound);
    EXPECT_EQ(m_manager.CreateDataForJobSummaryEvents(L"x", summary), kApDataSourceNotFound);
    EXPECT_EQ(m_manager.GetJobUpdatesFunction(L"x", jobs), kApDataSourceNotFound);
    EXPECT_EQ(m_manager.GetScanUpdatesFunction(L"x", scan), kApDataSourceNotFound);
    const void* after[] = {server.get(), device.get(), summary.get(), jobs.get(), scan.get()};
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
}

// The functors outlive the record they were made for. Another source is added after the removal so
// that an event landing on whatever record now takes the old place would show up in it.
TEST_F(DataManagerEvents, AnEventAfterItsRecordWasRemovedChangesNothing)
{
    std::unique_ptr<UpdateFunctor<ConcordServerEvent>> server;
    std::unique_ptr<UpdateFunctor<ConcordJobSummaryEvent>> summary;
    ASSERT_EQ(m_manager.GetUpdateFunction(L"srv", server), kApOk);
    ASSERT_EQ(m_manager.CreateDataForJobSummaryEvents(L"srv", summary), kApOk);
    ASSERT_EQ(m_manager.RemoveDataSource(L"srv"), kApOk);
    ASSERT_EQ(m_manager.AddDataSrc(L"other"), kApOk);

    TestRip rip(3, "RIP-B", 1, "ripping");
    m_manager.OnConcordEvent(&rip.event, server.get());
    TestSummary jobs(1);
    m_manager.OnConcordEvent(&jobs.event, summary.get());
    EXPECT_TRUE(m_queue.Take().empty());
    EXPECT_TRUE(Record(L"other").m_vRips.empty());
}

TEST_F(DataManagerEvents, AccountingEventsFillTheJobLogAndAttributeEventsNothing)
{
    TestAttributeList attributes({{"title", "Logged"}});
    ConcordServerHandle handle{};
    handle.host = const_cast<char*>("srv");
    ConcordExtendedAccountingEvent event{};
    event.type = 0;
    // The record number becomes the key of the log entry in decimal, so the lookup below asks for
    // "17".
    event.recordNumber = 17;
    event.attributes = attributes.get();
    event.server = &handle;
    // The source is found through the host name of the event's server handle, so this kind of
    // event works without a functor.
    m_manager.OnConcordEvent(&event, nullptr);
    EXPECT_EQ(Describe(m_queue.Take()), "15 srv [] -1\n");
    CStdStr<wchar_t> value;
    CStdStr<wchar_t> display;
    EXPECT_EQ(m_manager.GetJobLog().GetJobAttribute(L"srv", L"17", L"title", value, display),
              kApOk);

    // A null attribute event is accepted and queues nothing.
    m_manager.OnConcordEvent(static_cast<const ConcordAttrEvent*>(nullptr), nullptr);
    EXPECT_TRUE(m_queue.Take().empty());
}

// The update carries the host of the event's own handle, "scanner", although the functor was made
// for "srv". The number 42 turns into the subject text.
TEST_F(DataManagerEvents, ScanEventsQueueACopyOfTheCurrentScanEvent)
{
    std::unique_ptr<UpdateFunctor<ConcordScanEventEx>> functor;
    ASSERT_EQ(m_manager.GetScanUpdatesFunction(L"srv", functor), kApOk);
    TestAttributeList attributes({{"state", "done"}});
    ConcordServerHandle handle{};
    handle.host = const_cast<char*>("scanner");
    ConcordScanEventEx event{};
    event.eventId = 3;
    event.subject = 42;
    event.server = &handle;
    event.attributes = *attributes.get();
    m_manager.OnConcordEvent(&event, functor.get());
    m_manager.OnConcordEvent(static_cast<const ConcordScanEventEx*>(nullptr), functor.get());
    const std::vector<CEvent> queued = m_queue.Take();
    EXPECT_EQ(Describe(queued), "131072 scanner [42] -1\n");
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].GetUpdateData().size(), 2u);

    // This adds an update for the scan event kept from before: the subject is 42 again, under the
    // new source name. The null event in between did not replace it, and an empty source is
    // refused.
    EXPECT_EQ(m_manager.AddUpdateScanEvent(L"", kSubscriptionScan), kApDataSourceNotFound);
    EXPECT_EQ(m_manager.AddUpdateScanEvent(L"again", kSubscriptionScan), kApOk);
    EXPECT_EQ(Describe(m_queue.Take()), "131072 again [42] -1\n");
}

// A job is placed under "srv" as well, as a control: it has to survive both the calls without a
// name and the loss of the other two servers.
TEST_F(DataManagerEvents, ALostConnectionDisconnectsEveryNamedServer)
{
    for (const char* name : {"1.2.3.4", "10.1.2.3"}) {
        const CStdStr<wchar_t> wide(name);
        ASSERT_EQ(m_manager.AddDataSrc(wide), kApOk);
        ASSERT_EQ(m_manager.SetDataSurceConnectionState(wide, kDataSourceConnected), kApOk);
        m_manager.GetJobModel().AddJob(wide, L"j", MakeJob({{"title", "t"}}));
    }
    m_manager.GetJobModel().AddJob(L"srv", L"j", MakeJob({{"title", "t"}}));
    // Neither null nor an empty name stands for a server, so no source is disconnected and no
    // update is queued.
    m_manager.OnConcordServerConnectionLost(nullptr);
    m_manager.OnConcordServerConnectionLost("");
    EXPECT_TRUE(m_queue.Take().empty());
    EXPECT_TRUE(HasJob(L"srv", L"j"));

    for (const char* name : {"1.2.3.4", "10.1.2.3"}) {
        const CStdStr<wchar_t> wide(name);
        // Losing a server does three things at once: an update is queued under its name, the
        // record changes to disconnected and its jobs are dropped.
        m_manager.OnConcordServerConnectionLost(name);
        EXPECT_EQ(Describe(m_queue.Take()), "32768 " + std::string(name) + " [] -1\n");
        EXPECT_EQ(Record(wide.c_str()).GetState(), kDataSourceDisconnected) << name;
        EXPECT_FALSE(HasJob(wide.c_str(), L"j")) << name;
    }
    EXPECT_TRUE(HasJob(L"srv", L"j"));
    EXPECT_EQ(Record().GetState(), kDataSourceConnected);
}

TEST_F(DataManagerEvents, UpdateEventsNeedASource)
{
    EXPECT_EQ(m_manager.AddUpdateEvent(L"", kSubscriptionStatus, "s", -1), kApDataSourceNotFound);
    // A null subject is allowed and becomes an empty text, whereas an empty source is refused and
    // queues nothing.
    EXPECT_EQ(m_manager.AddUpdateEvent(L"srv", kSubscriptionJobs, nullptr, 5), kApOk);
    EXPECT_EQ(m_manager.AddUpdateEvent(L"srv", kSubscriptionJobs, "J\xC3\xA9", 5), kApOk);
    const std::vector<CEvent> queued = m_queue.Take();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].GetSubjectID(), L"");
    // The subject is read as UTF-8: the bytes C3 A9 become the one character U+00E9.
    EXPECT_EQ(queued[1].GetSubjectID(), L"J\u00e9");
}

// The update is queued whatever the outcome: the unlisted name and the null payload fail with
// codes of their own, yet three calls leave three events. A receiver can therefore not take the
// event as proof of a connected source.
TEST_F(DataManagerEvents, AConnectRefreshesTheRecordAndQueuesAnUpdateEvenWithoutOne)
{
    CDataTransConnect payload;
    FillConnectPayload(payload);
    payload.m_pServerInfo->m_sTexts[0] = "Renamed";
    // Set back to connecting, so the connected state found later must come from UpdateDataSource.
    ASSERT_EQ(m_manager.SetDataSurceConnectionState(L"srv", kDataSourceConnecting), kApOk);
    EXPECT_EQ(m_manager.UpdateDataSource(L"srv", &payload), kApOk);
    EXPECT_EQ(m_manager.UpdateDataSource(L"absent", &payload), kApDataSourceNotFound);
    EXPECT_EQ(m_manager.UpdateDataSource(L"srv", nullptr), kApNullParameter);
    EXPECT_EQ(Describe(m_queue.Take()), "16384 srv [] -1\n16384 absent [] -1\n16384 srv [] -1\n");
    const CDataSourceUserInfo record = Record();
    EXPECT_EQ(record.GetState(), kDataSourceConnected);
    EXPECT_EQ(record.m_strDisplayName, L"Renamed");
    CDataSourceUserInfo absent;
    // The failed update did not put the unknown name on the list.
    EXPECT_EQ(m_manager.GetDataSourceInfo(L"absent", absent), kApDataSourceNotFound);
}

TEST_F(DataManagerEvents, JobLogPortionsAreAddedUnderTheirServerIndex)
{
    TestAttributeList first({{"title", "A"}});
    TestAttributeList second({{"title", "B"}});
    TestAttributeList third({{"title", "C"}});
    const ConcordAttributes* portion[] = {first.get(), second.get()};
    const ConcordAttributes* next[] = {third.get()};
    // This is 4294967303. Cut to 32 bits it would be 7, so the lookups below would miss their
    // entries if the index were narrowed on the way.
    const int64_t beyond32Bits = (int64_t{1} << 32) + 7;
    // The entries of a portion are numbered on from its start index: "A" gets the index itself and
    // "B" the next one, so the following portion starts two further on.
    EXPECT_EQ(m_manager.UpdateJobLogs(L"srv", beyond32Bits, 2, portion), kApOk);
    EXPECT_EQ(m_manager.UpdateJobLogs(L"srv", beyond32Bits + 2, 1, next), kApOk);
    // An empty portion may come with a null array; it adds no entry but still queues an update.
    EXPECT_EQ(m_manager.UpdateJobLogs(L"srv", 0, 0, nullptr), kApOk);
    EXPECT_EQ(Describe(m_queue.Take()), "15 srv [] -1\n15 srv [] -1\n15 srv [] -1\n");
    const std::pair<int64_t, const wchar_t*> entries[] = {
        {beyond32Bits, L"A"}, {beyond32Bits + 1, L"B"}, {beyond32Bits + 2, L"C"}};
    for (const auto& [index, title] : entries) {
        CStdStr<wchar_t> value;
        CStdStr<wchar_t> display;
        // The log is asked with the index written out in decimal, and the assertion names the
        // index at which a lookup failed.
        ASSERT_EQ(m_manager.GetJobLog().GetJobAttribute(L"srv", std::to_wstring(index).c_str(),
                                                        L"title", value, display),
                  kApOk)
            << index;
        EXPECT_EQ(value, title);
    }
}

} // namespace
