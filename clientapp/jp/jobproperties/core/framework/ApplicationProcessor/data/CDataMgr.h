#pragma once

#include "gateway/ApResultCodes.h"
#include "jobs/CDataJobLog.h"
#include "jobs/CDataJobs.h"
#include "data/CDataSourceUserInfo.h"
#include "events/CScanEvent.h"
#include "CStdString.h"
#include "events/IEvent.h"
#include "KeyValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct ConcordAttrEvent;
struct ConcordAttributes;
struct ConcordDeviceEvent;
struct ConcordExtendedAccountingEvent;
struct ConcordJobEvent;
struct ConcordJobSummaryEvent;
struct ConcordScanEventEx;
struct ConcordServerEvent;

namespace quarn_ap_internal_framework {

struct CDataImportJobFeature;
class CDataTransConnect;
class CDataTransFonts;
class CDiscoveredDataSrcInfo;
struct CDataViewInfo;
struct CPPDFileSelectionRule;

// Applies one server event to the model and answers the name of the data source it changed (the
// empty text when it changed none). The RPC registrations hold one as their context pointer.
template <class Event> using UpdateFunctor = std::function<CStdStr<wchar_t>(const Event*)>;

// The client-side data model of the application processor, one per process through
// SingletonHolderMod<CDataMgr> (the gateway's destructor ends it): one record per data source
// (print server) by name, the job model, the job log, the current scan event and the pool of
// interned strings. It answers the gateway's and the transactions' queries and turns server
// events into model changes and update events for the gateway's queue.
//
// Threads: any. m_mutex (recursive) guards the records and the current scan event; the job model
// and the job log lock themselves; m_mutexStrings guards the pool. Queries hand out copies;
// GetDataSourceUserInfo's pointer may be used only while the caller holds GetLock(). No lock is
// held while an update event is queued or a request is waited for.
class CDataMgr
{
public:
    CDataMgr();
    ~CDataMgr();
    CDataMgr(const CDataMgr&) = delete;
    CDataMgr& operator=(const CDataMgr&) = delete;

    std::unique_lock<std::recursive_mutex> GetLock() { return std::unique_lock(m_mutex); }

    // Data sources; kApDataSourceNotFound wherever the named one is absent.
    // AddDataSrc: 0 for a new record (state 0); for an existing one, which stays as it is, the
    // code of its state: -3005 (0), -3007 (1), -3006 (2), -3008 (3), -3009 (4).
    int32_t AddDataSrc(const CStdStr<wchar_t>& name);
    int32_t RemoveDataSource(const CStdStr<wchar_t>& name);
    // Moves state 0 or 4 to 1 before a connect: 0; -3006, -3007 or -3008 for states 2, 1 and 3.
    // The credentials are not consulted.
    int32_t VerifyDataSourceNotInDB(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& user,
                                    const CStdStr<wchar_t>& password);
    // The record itself; the caller holds GetLock() while it uses it.
    int32_t GetDataSourceUserInfo(const CStdStr<wchar_t>& name, CDataSourceUserInfo*& record);
    // Assigns a copy of the record (CDataSourceUserInfo::operator=).
    int32_t GetDataSourceInfo(const CStdStr<wchar_t>& name, CDataSourceUserInfo& record);
    // Appends a copy of every record, in name order. 0.
    int32_t GetDataSourcesInfo(std::vector<CDataSourceUserInfo>& records);
    // Makes or refreshes the record of each discovered server (identification as name, its
    // display name, a copy of the discovered record); states stay. 0.
    int32_t UpdateDataSrcUserInfo(const std::vector<CDiscoveredDataSrcInfo>& discovered);
    int32_t GetDataSurceDisplayName(const CStdStr<wchar_t>& name, CStdStr<wchar_t>& displayName);
    int32_t GetDataSurceConnectionState(const CStdStr<wchar_t>& name,
                                        enumDataSourceConnectionState& state);
    int32_t SetDataSurceConnectionState(const CStdStr<wchar_t>& name,
                                        enumDataSourceConnectionState state);
    // As SetDataSurceConnectionState; state 4 also removes the name's jobs, record or not.
    int32_t SetDataSrcConnectionState(const CStdStr<wchar_t>& name,
                                      enumDataSourceConnectionState state);
    int32_t GetDeviceCount(const CStdStr<wchar_t>& name, int32_t& count);
    int32_t GetDeviceCount(const CStdStr<wchar_t>& name, uint32_t& count);
    // Appends one list per device, in device order, with copies of its fonts. 0.
    int32_t GetFonts(const CStdStr<wchar_t>& name, std::vector<std::vector<stFontInfo>>& fonts);
    // CDataSourceUserInfo::UpdateFonts's answer.
    int32_t UpdateDataFonts(const CStdStr<wchar_t>& name, const CDataTransFonts* payload);
    int32_t UpdateLogoFile(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& path);
    // The supported-PDL mask and a copy of the record's drives (the feature's earlier drives
    // are dropped); the virtual printers stay as they were. 0.
    int32_t GetDataImportJobFeature(const CStdStr<wchar_t>& name, CDataImportJobFeature& feature);
    int32_t GetIndexForDataSrcKey(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& key) const;

    // Jobs: the job log answers a view of type "ViewTypeJobLog", the job model any other view.
    // The job model's codes pass through.
    int32_t GetJobs(const CStdStr<wchar_t>& name, const std::vector<CStdStr<wchar_t>>& columns,
                    CDataJobs::Rows& rows, const CDataViewInfo* view);
    int32_t GetJobAttribute(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& jobId,
                            const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value,
                            CStdStr<wchar_t>& displayValue);
    int32_t GetJobProperties(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& jobId,
                             std::vector<KeyValue>& properties);
    // The job's properties, and its description file fetched (and waited for) into
    // "<folder of name>/ppd<N>.ppd" (".pdd" for a "pcl" job), N being the job's device index;
    // `ppdPath` becomes that path. The first failing step's code.
    int32_t GetJobProperties(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& jobId,
                             CStdStr<wchar_t>& ppdPath, std::vector<KeyValue>& properties,
                             std::vector<CPPDFileSelectionRule>& ppdInfo);
    int32_t RefreshJobLogData(const CStdStr<wchar_t>& name);

    // Local files. GetFilePath: `path` becomes "<application folder>/<name as one safe folder
    // name>/<file name as one safe file name>", the folders made owner-only when missing and a
    // file already there deleted (a link is removed, never followed). The application folder's
    // code (`path` then holds what it answered, nothing is made); -3039 when a folder is not one
    // of this user's (or a link) or a file-system operation fails (`path` holds the application
    // folder).
    int32_t GetFilePath(const CStdStr<wchar_t>& name, const std::string& fileName,
                        std::string& path);
    int32_t GetLogoFilePath(const CStdStr<wchar_t>& name, std::string& path);
    // The gateway's GetPPDFile, waited for; `ppdInfo` stays as it is.
    int32_t GetDataSourcePPDInfo(const CStdStr<wchar_t>& name, const CPPDFileSelectionRule& rule,
                                 std::vector<CPPDFileSelectionRule>& ppdInfo);

    // Strings.
    int32_t GetDisplayString(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& context,
                             const CStdStr<wchar_t>& text, CStdStr<wchar_t>& displayText);
    int32_t GetDisplayString(const CStdStr<wchar_t>& name, int32_t index,
                             CStdStr<wchar_t>& displayText);
    int32_t GetDisplayStringFromDictionary(const CStdStr<wchar_t>& name,
                                           const CStdStr<wchar_t>& key,
                                           CStdStr<wchar_t>& displayText);
    // The pooled copy of a non-empty text (equal texts share one); null for the empty text, which
    // is not pooled. 0. The copy stays in place until the data manager ends; never freed by users.
    int32_t AddStringToDictionary(const CStdStr<wchar_t>& text, const CStdStr<wchar_t>*& pooled);

    // Functor factories for the event registrations: 0 and a new functor the caller owns, or
    // kApDataSourceNotFound and `functor` untouched. A record-bound functor finds its record by
    // name at each event and answers the empty text once the record is gone.
    int32_t GetUpdateFunction(const CStdStr<wchar_t>& name,
                              std::unique_ptr<UpdateFunctor<ConcordServerEvent>>& functor);
    int32_t GetUpdateFunction(const CStdStr<wchar_t>& name,
                              std::unique_ptr<UpdateFunctor<ConcordDeviceEvent>>& functor);
    // Gives the record its job summary and a functor; when it has one already, nothing is made
    // and `functor` stays as it is (0).
    int32_t
    CreateDataForJobSummaryEvents(const CStdStr<wchar_t>& name,
                                  std::unique_ptr<UpdateFunctor<ConcordJobSummaryEvent>>& functor);
    int32_t GetJobUpdatesFunction(const CStdStr<wchar_t>& name,
                                  std::unique_ptr<UpdateFunctor<ConcordJobEvent>>& functor);
    int32_t GetScanUpdatesFunction(const CStdStr<wchar_t>& name,
                                   std::unique_ptr<UpdateFunctor<ConcordScanEventEx>>& functor);

    // Event handlers, called on the RPC libraries' threads: apply the event through its functor
    // (or the job log) and queue the update event of its kind. Null events are ignored.
    void OnConcordEvent(const ConcordServerEvent* event,
                        const UpdateFunctor<ConcordServerEvent>* functor);
    void OnConcordEvent(const ConcordDeviceEvent* event,
                        const UpdateFunctor<ConcordDeviceEvent>* functor);
    void OnConcordEvent(const ConcordJobSummaryEvent* event,
                        const UpdateFunctor<ConcordJobSummaryEvent>* functor);
    // Ignored without job ID, and without attributes unless the code is 2 (removed).
    void OnConcordEvent(const ConcordJobEvent* event,
                        const UpdateFunctor<ConcordJobEvent>* functor);
    void OnConcordEvent(const ConcordExtendedAccountingEvent* event, void* context);
    void OnConcordEvent(const ConcordAttrEvent* event, void* context);
    void OnConcordEvent(const ConcordScanEventEx* event,
                        const UpdateFunctor<ConcordScanEventEx>* functor);
    // A null or empty name is ignored; any other marks its data source disconnected (state 4,
    // jobs removed) and queues a connection-lost event.
    void OnConcordServerConnectionLost(const char* serverName);
    // 129 + code for the job event codes 0 to 9, else -1.
    static int32_t FromConcordToOfficeEvent(int32_t code);

    // Queue an update event through the gateway: kApDataSourceNotFound for an empty source, else
    // the gateway's answer. A null subject gives an empty subject ID.
    int32_t AddUpdateEvent(const CStdStr<wchar_t>& source, enumSubscription type,
                           const char* subject, int32_t specificType);
    // A copy of the current scan event with this source and type.
    int32_t AddUpdateScanEvent(const CStdStr<wchar_t>& source, enumSubscription type);
    // Applies a connect's payload to the record (its answer, kApDataSourceNotFound without
    // record), then sets state 2 and queues a data-source-updated event, record or not.
    int32_t UpdateDataSource(const CStdStr<wchar_t>& name, const CDataTransConnect* payload);
    // Adds a job-log portion whose first record has the server's index `firstIndex` (record
    // firstIndex + i from lists[i], keyed by that index, so that the portions of one log add up
    // and a record read again keeps its entry) and queues a jobs event. 0.
    int32_t UpdateJobLogs(const CStdStr<wchar_t>& source, int64_t firstIndex, int32_t count,
                          const ConcordAttributes* const* lists);

    CDataJobs& GetJobModel() { return m_jobs; }
    CDataJobLog& GetJobLog() { return m_jobLog; }

private:
    friend struct CDataMgrTestAccess;
    using UpdateEventSink = std::function<int32_t(const CEvent&)>;

    // The record of `name`, or null; the caller holds m_mutex.
    CDataSourceUserInfo* Find(const CStdStr<wchar_t>& name);
    // body(record) under m_mutex, or kApDataSourceNotFound without a record of `name`.
    template <class Body> int32_t WithRecord(const CStdStr<wchar_t>& name, Body body)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        CDataSourceUserInfo* record = Find(name);
        return record != nullptr ? body(*record) : kApDataSourceNotFound;
    }
    // The record whose ID is `name`, records' IDs compared in map order; the caller holds m_mutex.
    CDataSourceUserInfo* FindByID(const CStdStr<wchar_t>& name);
    template <class Event>
    int32_t MakeRecordFunctor(const CStdStr<wchar_t>& name,
                              const CStdStr<wchar_t>& (CDataSourceUserInfo::*update)(const Event*),
                              std::unique_ptr<UpdateFunctor<Event>>& functor);
    // Queues `update` (a copy of the current scan event) with this source and type.
    int32_t QueueScanEvent(CScanEvent& update, const CStdStr<wchar_t>& source,
                           enumSubscription type);
    template <class Event>
    void ApplyStatusEvent(const Event* event, const UpdateFunctor<Event>* functor);

    std::map<CStdStr<wchar_t>, std::unique_ptr<CDataSourceUserInfo>> m_mapDataSources;
    CDataJobs m_jobs;
    CDataJobLog m_jobLog;
    CScanEvent m_scanEvent;
    std::set<CStdStr<wchar_t>> m_setStrings; // guarded by m_mutexStrings
    std::recursive_mutex m_mutex;
    std::mutex m_mutexStrings;
    UpdateEventSink m_sink; // the gateway's AddUpdateEvent; set once at construction
};

} // namespace quarn_ap_internal_framework
