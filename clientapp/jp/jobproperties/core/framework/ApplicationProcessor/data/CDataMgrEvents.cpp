// The data manager's side of server events: the functors handed to the event registrations, the
// handler of each kind of event, and the update events that record the changes.
#include "data/CDataMgr.h"

#include "gateway/ApResultCodes.h"
#include "jobs/CJobLogEvent.h"
#include "text/ServerText.h"

#include <c10_types.h>

namespace quarn_ap_internal_framework {

namespace {

// The one job event code that the job handler lets through without attributes.
constexpr int32_t JobRemovedCode = 2;
constexpr int32_t FirstJobCode = 0;
constexpr int32_t LastJobCode = 9;
constexpr int32_t OfficeJobEventBase = 129;
// Doubles as the answer for a job code outside the known range and as the specific type of events
// that have none.
constexpr int32_t NoSpecificType = -1;

} // namespace

// Wraps one of the record's update methods in a functor that can outlive this call: the name and
// the method pointer are captured by value. The manager is captured as a plain pointer, so it must
// outlive the functor.
template <class Event>
int32_t
CDataMgr::MakeRecordFunctor(const CStdStr<wchar_t>& name,
                            const CStdStr<wchar_t>& (CDataSourceUserInfo::*update)(const Event*),
                            std::unique_ptr<UpdateFunctor<Event>>& functor)
{
    return WithRecord(name, [&](CDataSourceUserInfo&) {
        // The record is looked up at each event: one removed since answers nothing.
        functor = std::make_unique<UpdateFunctor<Event>>([this, name, update](const Event* event) {
            // The update method answers a reference into the record, so the lock must last until
            // that name has been copied into the result.
            std::lock_guard<std::recursive_mutex> eventLock(m_mutex);
            CDataSourceUserInfo* record = Find(name);
            // The empty name given for a missing record makes AddUpdateEvent return before it
            // reaches the sink.
            return record != nullptr ? CStdStr<wchar_t>((record->*update)(event))
                                     : CStdStr<wchar_t>();
        });
        return kApOk;
    });
}

int32_t CDataMgr::GetUpdateFunction(const CStdStr<wchar_t>& name,
                                    std::unique_ptr<UpdateFunctor<ConcordServerEvent>>& functor)
{
    return MakeRecordFunctor(name, &CDataSourceUserInfo::UpdateServerInfo, functor);
}

int32_t CDataMgr::GetUpdateFunction(const CStdStr<wchar_t>& name,
                                    std::unique_ptr<UpdateFunctor<ConcordDeviceEvent>>& functor)
{
    return MakeRecordFunctor(name, &CDataSourceUserInfo::UpdateDeviceInfo, functor);
}

int32_t CDataMgr::CreateDataForJobSummaryEvents(
    const CStdStr<wchar_t>& name, std::unique_ptr<UpdateFunctor<ConcordJobSummaryEvent>>& functor)
{
    return WithRecord(name, [&](CDataSourceUserInfo& record) {
        // A record that already has a summary keeps it and the functor stays as the caller passed
        // it, so kApOk alone does not mean that a functor was made.
        if (record.m_pJobSummary)
            return kApOk;
        // The summary must exist before events arrive: without one, SetDataJobSummary answers the
        // empty name and the event is not passed on.
        record.m_pJobSummary = std::make_unique<CDataJobSummary>();
        return MakeRecordFunctor(name, &CDataSourceUserInfo::SetDataJobSummary, functor);
    });
}

int32_t CDataMgr::GetJobUpdatesFunction(const CStdStr<wchar_t>& name,
                                        std::unique_ptr<UpdateFunctor<ConcordJobEvent>>& functor)
{
    // The record itself is not used: WithRecord serves as the check that the source is known,
    // while the functor passes its events to the job store.
    return WithRecord(name, [&](CDataSourceUserInfo&) {
        functor = std::make_unique<UpdateFunctor<ConcordJobEvent>>(
            [this](const ConcordJobEvent* event) { return m_jobs.Update(event); });
        return kApOk;
    });
}

int32_t
CDataMgr::GetScanUpdatesFunction(const CStdStr<wchar_t>& name,
                                 std::unique_ptr<UpdateFunctor<ConcordScanEventEx>>& functor)
{
    return WithRecord(name, [&](CDataSourceUserInfo&) {
        functor = std::make_unique<UpdateFunctor<ConcordScanEventEx>>(
            [this](const ConcordScanEventEx* event) {
                // The scan handler already holds this mutex when it calls the functor, so the
                // mutex has to be recursive. The lock here also covers calls from elsewhere, as
                // m_scanEvent is one object shared by the functors of all sources.
                std::lock_guard<std::recursive_mutex> eventLock(m_mutex);
                return m_scanEvent.UpdateFromConcordEvent(event);
            });
        return kApOk;
    });
}

// Applies the event first and then announces it: the functor changes the stored data and answers
// the source name, which becomes the source of the update event. A receiver that reads the record
// on that event therefore finds the new values.
template <class Event>
void CDataMgr::ApplyStatusEvent(const Event* event, const UpdateFunctor<Event>* functor)
{
    if (event == nullptr || functor == nullptr)
        return;
    (void)AddUpdateEvent((*functor)(event), kSubscriptionStatus, nullptr, NoSpecificType);
}

void CDataMgr::OnConcordEvent(const ConcordServerEvent* event,
                              const UpdateFunctor<ConcordServerEvent>* functor)
{
    ApplyStatusEvent(event, functor);
}

void CDataMgr::OnConcordEvent(const ConcordDeviceEvent* event,
                              const UpdateFunctor<ConcordDeviceEvent>* functor)
{
    ApplyStatusEvent(event, functor);
}

void CDataMgr::OnConcordEvent(const ConcordJobSummaryEvent* event,
                              const UpdateFunctor<ConcordJobSummaryEvent>* functor)
{
    ApplyStatusEvent(event, functor);
}

void CDataMgr::OnConcordEvent(const ConcordJobEvent* event,
                              const UpdateFunctor<ConcordJobEvent>* functor)
{
    if (event == nullptr || functor == nullptr || event->jobId == nullptr)
        return;
    // Only a removal may come without attributes: type 2 passes and is announced as 131, while
    // type 3 without attributes is dropped before the functor runs.
    if (event->attributes == nullptr && event->type != JobRemovedCode)
        return;
    (void)AddUpdateEvent((*functor)(event), kSubscriptionJobs, event->jobId,
                         FromConcordToOfficeEvent(event->type));
}

// Needs no functor, because the job log itself takes the event and answers the source name. The
// update goes out under the jobs subscription, without a subject.
void CDataMgr::OnConcordEvent(const ConcordExtendedAccountingEvent* event, void* /*context*/)
{
    if (event == nullptr)
        return;
    (void)AddUpdateEvent(m_jobLog.Update(event), kSubscriptionJobs, nullptr, NoSpecificType);
}

void CDataMgr::OnConcordEvent(const ConcordAttrEvent* /*event*/, void* /*context*/) {}

void CDataMgr::OnConcordEvent(const ConcordScanEventEx* event,
                              const UpdateFunctor<ConcordScanEventEx>* functor)
{
    if (event == nullptr || functor == nullptr)
        return;
    // Held across both steps, so the queued copy is this event's and not a later one's.
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    // The functor overwrites m_scanEvent, so it has to run before the copy is taken.
    const CStdStr<wchar_t> source = (*functor)(event);
    CScanEvent update = m_scanEvent;
    // Released before queueing, so that this hold on the mutex does not last through the call of
    // the sink.
    lock.unlock();
    (void)QueueScanEvent(update, source, kSubscriptionScan);
}

void CDataMgr::OnConcordServerConnectionLost(const char* serverName)
{
    if (serverName == nullptr || *serverName == '\0')
        return;
    // The state is changed before the event is queued, so a receiver that asks for it sees the
    // source as disconnected. The result of the change is not checked; the event is queued either
    // way.
    const CStdStr<wchar_t> name = ServerTextToWide(serverName);
    (void)SetDataSrcConnectionState(name, kDataSourceDisconnected);
    (void)AddUpdateEvent(name, kSubscriptionConnectionLost, nullptr, NoSpecificType);
}

int32_t CDataMgr::FromConcordToOfficeEvent(int32_t code)
{
    // Codes 0 to 9 map to 129 to 138, for example 4 to 133; 10 or a negative code gives -1.
    return code >= FirstJobCode && code <= LastJobCode ? code + OfficeJobEventBase : NoSpecificType;
}

int32_t CDataMgr::AddUpdateEvent(const CStdStr<wchar_t>& source, enumSubscription type,
                                 const char* subject, int32_t specificType)
{
    // An empty source is how a functor reports that its record is gone; no event is built for it.
    if (source.empty())
        return kApDataSourceNotFound;
    CEvent event;
    event.SetSourceID(source);
    event.SetType(type);
    event.SetSpecificEventType(specificType);
    // The subject is set only when there is one, which for the callers here means job events,
    // where it is the job's ID.
    if (subject != nullptr)
        event.SetSubjectID(ServerTextToWide(subject));
    return m_sink(event);
}

// Queues whatever scan state is current at the time of the call, copied under the lock, rather
// than the state left by one particular event.
int32_t CDataMgr::AddUpdateScanEvent(const CStdStr<wchar_t>& source, enumSubscription type)
{
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    CScanEvent update = m_scanEvent;
    lock.unlock();
    return QueueScanEvent(update, source, type);
}

// Stamps source and type into the caller's copy, so the shared m_scanEvent is not touched and no
// lock is needed here.
int32_t CDataMgr::QueueScanEvent(CScanEvent& update, const CStdStr<wchar_t>& source,
                                 enumSubscription type)
{
    if (source.empty())
        return kApDataSourceNotFound;
    update.SetSourceID(source);
    update.SetType(type);
    update.SetSpecificEventType(NoSpecificType);
    return m_sink(update);
}

int32_t CDataMgr::UpdateDataSource(const CStdStr<wchar_t>& name, const CDataTransConnect* payload)
{
    int32_t result = kApDataSourceNotFound;
    {
        // One hold covers both the new data and the connection state, so no other thread holding
        // this mutex sees one without the other. It ends before the event is queued.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        result = WithRecord(name, [&](CDataSourceUserInfo& record) {
            return record.UpdateInfoAfterConnect(payload);
        });
        (void)SetDataSurceConnectionState(name, kDataSourceConnected);
    }
    (void)AddUpdateEvent(name, kSubscriptionDataSourceUpdated, nullptr, NoSpecificType);
    // The caller gets the outcome of the record update, not that of the queued event.
    return result;
}

int32_t CDataMgr::UpdateJobLogs(const CStdStr<wchar_t>& source, int64_t firstIndex, int32_t count,
                                const ConcordAttributes* const* lists)
{
    // A negative count or a null list array becomes zero entries instead of a huge size; AddJobs
    // then gets empty vectors and the event still goes out.
    const std::size_t entries = count > 0 && lists != nullptr ? static_cast<std::size_t>(count) : 0;
    std::vector<CStdStr<wchar_t>> keys(entries);
    std::vector<CJobInfo> records(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        // A fresh object for each entry keeps values of one record from leaking into the next.
        // Entry i gets index firstIndex + i, so a first index of 100 and a count of 3 give 100,
        // 101 and 102.
        CJobLogEvent logEvent;
        (void)logEvent.NewJobLogRecord(source, firstIndex + static_cast<int64_t>(i), lists[i]);
        // Keys and records are matched by position, so both are written at the same i.
        records[i] = logEvent.m_job;
        keys[i] = logEvent.m_strJobID;
    }
    m_jobLog.AddJobs(source, keys, records);
    (void)AddUpdateEvent(source, kSubscriptionJobs, nullptr, NoSpecificType);
    return kApOk;
}

} // namespace quarn_ap_internal_framework
