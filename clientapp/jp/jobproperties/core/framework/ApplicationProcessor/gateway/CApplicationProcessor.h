#pragma once

#include "comm/CComm_Concord.h"
#include "events/CEvent.h"
#include "processing/CMgrAPThreads.h"
#include "events/CPublisher.h"
#include "CStdString.h"
#include "processing/CUserRequest.h"
#include "processing/CUserRequestFunctors.h"
#include "comm/requests/fonts/FontRecords.h"
#include "gateway/GenericRequestRecords.h"
#include "KeyValue.h"
#include "gateway/stAppSettings.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

class CDataSourceUserInfo;
class CDiscoveredDataSrcInfo;
class CRequestProcessor;
struct CDataImportFiles;
struct CDataImportJobFeature;
struct CPPDFileSelectionRule;
struct CSetJobProperties;
struct CDataViewInfo;
class CDataDeviceKeys;
class CDataDeviceKeysDefaultValues;

// The protocols Initialize knows; only the Concord protocol is built.
enum enumCommProtocol : int32_t
{
    kCommProtocolConcord = 1,
};

// The process-wide gateway of the module's server-data layer, reached through
// SingletonHolderMod<CApplicationProcessor>. It registers requests under numeric IDs and hands
// them to its request processor, which runs them through the server-communication object it
// owns; it keeps the request-name table, the settings in force, the error texts, the supported
// server encodings, this machine's name, the application's temporary folder and the publishers
// of update events.
//
// Threads: Initialize runs once, before any request, on the thread that starts the layer; the
// error table, the settings, the temporary path and the request-name table are only read
// afterwards, so the const operations and the text, host and temporary-file operations may run
// on any thread. The request registry may be used from any thread (m_mutexRequests, taken before
// the request queue's mutex). Subscriptions and publication may be used from any thread
// (m_mutexSubscribers, taken after the event queue's mutex); update events are delivered on
// threads of their own.
class CApplicationProcessor
{
public:
    CApplicationProcessor();
    // Runs Cleanup, then destroys the process's server-word dictionary.
    ~CApplicationProcessor();
    CApplicationProcessor(const CApplicationProcessor&) = delete;
    CApplicationProcessor& operator=(const CApplicationProcessor&) = delete;

    // Start-up: stores the settings (null keeps the construction defaults), builds the
    // server-communication object and the request-name table, and starts the request processor.
    // 0; kApAlreadyInitialized for a second call; kApEncodingNotSupported for an encoding that is
    // neither "UNSUPPORTED" (any case) nor a supported one (nothing of the settings is kept);
    // kApNotImplemented or kApUnknownProtocol for a protocol other than the Concord one (the
    // settings are kept, nothing is built). The layer stays initialised after a failure.
    int32_t Initialize(enumCommProtocol protocol, const stAppSettings* settings);

    // Sets the exit signal, waits for the counted threads (at most 3 s), stops and joins the
    // request processor's workers, waits for every delivery still running, tells the
    // subscribers left that they never unsubscribed, drops the publishers and the registered
    // requests, removes the temporary folder and releases the request-name table with the
    // server-communication object.
    void Cleanup();

    // The request registry. AddRequest fills the request's functors and data source from the
    // table entry of `name` and queues it: the new ID (1 or more); kApNullParameter for a null
    // request; kApNotInitialized before Initialize or without a running request processor;
    // kApUnknownRequest for a name without an entry; the request processor's refusal
    // (kApTerminating) with nothing registered. A refused request takes no ID.
    // `callerWaits`: the caller waits for the request with GetResult at once, moving it on
    // itself, so the request worker is not woken for it.
    int32_t AddRequest(const CStdStr<wchar_t>& name, const CUserRequestPtr& request,
                       const CStdStr<wchar_t>& dataSource, bool callerWaits = false);
    // The progress (0 to 100, a running request never 0) of a request that neither finished nor
    // failed. 100 or the request's error code the first time after it has, and the ID is
    // forgotten; kApRequestIdNotFound for an ID not registered.
    int32_t GetRequestProgress(int32_t id);
    // The tail of every request operation. Without `block`, or for an ID below 1: the ID. Else
    // waits while the request runs or waits to start, moving the requests on itself meanwhile
    // (CRequestProcessor::ContinueFor) and otherwise woken when it leaves the queue (and
    // looking again at least every 200 ms): 0 when it finished, its error code,
    // kApRequestIdNotFound, kApTerminating when it can no longer run; once the data source's
    // last error is the RPC layer's lost connection (-9), the progress seen (0 for 100), or -9
    // for a request that never started. Holds no lock while it waits.
    int32_t GetResult(int32_t id, bool block, const CStdStr<wchar_t>& dataSource);
    // Marks the request cancelled and forgets its ID: the request processor's answer (0, or
    // kApTerminating); kApNotInitialized; kApRequestIdNotFound.
    int32_t CancelRequest(int32_t id);
    // Queues "GetPPDFile" for the rule's file (local path, device index, PDL type, locale) and
    // answers as GetResult does; kApOutOfMemory when the request cannot be made.
    int32_t GetPPDFile(const CStdStr<wchar_t>& dataSource, const CPPDFileSelectionRule& rule,
                       bool wait);

    // Generic requests: the request carries a record of the caller's own (ignored by the
    // gateway, read and written by the transaction), which must stay valid until the request
    // has ended. Not blocking: the new request ID or a negative code; blocking: 0 or the
    // request's code, as GetResult. AddRequestWithData holds the request mutex only while it
    // queues the request, so another thread's request is not held up by its wait.
    // kApNotInitialized before Initialize, kApOutOfMemory when the request cannot be made.
    int32_t AddRequestWithData(const CStdStr<wchar_t>& dataSource, const char* name, void* data,
                               bool block);
#define AP_GENERIC_REQUEST(operation, record, constant)                                            \
    int32_t operation(const CStdStr<wchar_t>& dataSource, record* data, bool block);
#define AP_GENERIC_REQUEST_NO_RECORD(operation, constant)                                          \
    int32_t operation(const CStdStr<wchar_t>& dataSource, bool block);
#include "gateway/GenericRequests.def"
#undef AP_GENERIC_REQUEST_NO_RECORD
#undef AP_GENERIC_REQUEST
    // "GetLocalArchivedFiles" when `local` is 1, else "RemoteArchivedFiles".
    int32_t GetArchivedFiles(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& unused,
                             int32_t local, CDataImportArchiveJob* data, bool block);
    int32_t SetJobProperties(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                             CSetJobProperties* data, bool block);
    // Sends the pairs in UTF-8 when the application encoding is "UTF8", else as
    // ConvertKeyValues gives them; waits for the end. The request shares the record, so one
    // that outlives the wait (a lost connection) still has it.
    int32_t SetJobProperties(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                             const std::vector<KeyValue>& pairs);
    // Queues "ImportJobs" with a new record of the files (UTF-8 paths, their attributes), which
    // the request owns.
    int32_t ImportFiles(const CStdStr<wchar_t>& dataSource, const CDataImportFiles& files,
                        bool block);
    // Asks the server for a key's display text and waits: 0 with `result` decoded from UTF-8
    // (the empty text for malformed UTF-8), else the request's answer with `result` untouched.
    int32_t ReadDisplayStringFromDataSrc(const CStdStr<wchar_t>& dataSource,
                                         const CStdStr<wchar_t>& key,
                                         const CStdStr<wchar_t>& context,
                                         CStdStr<wchar_t>& result);

    // Connection operations. The request forms answer as the generic requests do (the ID, or
    // with `block` 0 or the request's code; kApOutOfMemory when the request cannot be made; the
    // gateway's refusal). AddDataSrc without `asRequest` asks the data manager directly: 0 for a
    // new data source, else the code of its state (kApDataSourceListed ... Disconnected).
    int32_t AddDataSrc(const CStdStr<wchar_t>& dataSource, bool asRequest, bool block);
    // Queue "Connect" for a data source on the list in state 0 or 4, which goes to 1 first:
    // kApDataSourceNotFound, kApDataSourceConnecting, kApDataSourceConnected or
    // kApDataSourceDisconnecting from that check, with nothing queued. A request the gateway
    // refuses puts the data source back in the state it had. With a directory text the user name
    // is qualified by it (AUTH_setLdapNameEx); an empty text leaves it as it is.
    int32_t Connect(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& user,
                    const CStdStr<wchar_t>& password, bool block);
    int32_t Connect(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& user,
                    const CStdStr<wchar_t>& password, const CStdStr<wchar_t>& directory,
                    bool block);
    // Queue "Disconnect"; a blocking wait lasts until the request ends, taken up or not.
    int32_t Disconnect(const CStdStr<wchar_t>& dataSource, bool block);
    // Queue "DiscoverDataSources" under DATA_SRC_ALL: the method and both texts (UTF-8; empty
    // for none) go to the server discovery, which calls `callback` for each server found.
    int32_t DiscoverDataSources(int32_t method, const CStdStr<wchar_t>& first,
                                const CStdStr<wchar_t>& second, const DiscoveryCallback* callback,
                                bool block);
    // Queue "VerifyDataSrc": the discovery asks the data source's address and fills `info`,
    // which must stay valid until the request has ended.
    int32_t VerifyDataSrc(const CStdStr<wchar_t>& dataSource, CDiscoveredDataSrcInfo* info,
                          bool block);
    // The job-properties connects, run on the caller's thread with blocking calls. Both put the
    // data source on the list first. A data source connected with the same user name and
    // password is used as it is: 0 (BlockConnectJP also gives its device count and adds a
    // connection); connected with other credentials: kApDataSourceConnected. Otherwise
    // kApNotInitialized before Initialize, else the connect sequence's code. The light form
    // connects and opens the attribute and localization sessions, with `timeOut` (seconds) on the
    // connection; the full form gathers the server's and devices' data, gives the server's name
    // and the device count and adds a connection on success.
    int32_t BlockConnectJPLight(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& user,
                                const CStdStr<wchar_t>& password, long timeOut);
    int32_t BlockConnectJP(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& user,
                           const CStdStr<wchar_t>& password, CStdStr<wchar_t>& serverName,
                           int32_t& deviceCount, const CStdStr<wchar_t>& locale);

    // Requests that build their own payload (the data source's name in both forms); results as
    // for the generic requests, without the request mutex held through the wait.
    int32_t PerformJobsAction(const CStdStr<wchar_t>& dataSource,
                              const std::vector<CStdStr<wchar_t>>& jobIds, enumJobAction action,
                              bool block);
    int32_t PerformJobAction(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                             enumJobAction action, bool block);
#define AP_JOBS_ACTION(operation, action)                                                          \
    int32_t operation(const CStdStr<wchar_t>& dataSource,                                          \
                      const std::vector<CStdStr<wchar_t>>& jobIds, bool block);
#define AP_JOB_ACTION(operation, action)                                                           \
    int32_t operation(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,           \
                      bool block);
#include "gateway/JobActions.def"
#undef AP_JOB_ACTION
#undef AP_JOBS_ACTION
    int32_t SuspendDevice(const CStdStr<wchar_t>& dataSource, int32_t device, bool block);
    int32_t ResumeDevice(const CStdStr<wchar_t>& dataSource, int32_t device, bool block);
    // The path in the locale's encoding; the flag stored inverted.
    int32_t RestoreFonts(const CStdStr<wchar_t>& dataSource, bool flag,
                         const CStdStr<wchar_t>& path, bool block);
    int32_t BackupFonts(const CStdStr<wchar_t>& dataSource, bool flag,
                        const CStdStr<wchar_t>& path, bool block);
    int32_t AddFont(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& file, bool block);
    int32_t DeleteFont(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& fontName,
                       bool block);
    int32_t GetFontList(const CStdStr<wchar_t>& dataSource, enumFlagFontFormat format,
                        bool block);
    // kApDataSourceNotFound, with nothing made, unless the data source is connected. The
    // listing appends new records to the caller's vector (the caller's to delete), or the names
    // to the feature, which is first filled from the data manager (whose code is returned).
    int32_t GetDataVirtualPrinters(const CStdStr<wchar_t>& dataSource,
                                   std::vector<CDataVirtualPrinter*>* printers, bool block);
    int32_t GetDataImportJobFeature(const CStdStr<wchar_t>& dataSource,
                                    CDataImportJobFeature* feature, bool block);
    // Whether the data manager holds the data source in state 2.
    bool IsDataSurceConnected(const CStdStr<wchar_t>& dataSource) const;

    // The connected data source's server features (ApplicationProcessorServerFeatures.cpp).
    // GetServerFeatureValue: 1 with the value of a feature the server named (exactly), else 0
    // with `value` emptied. IsServerFeatureSupported: the value is "yes" in any case, "1", or
    // reads as a decimal integer above 0 (white space, a sign and trailing text allowed).
    int32_t GetServerFeatureValue(const CStdStr<wchar_t>& dataSource,
                                  const CStdStr<wchar_t>& feature, CStdStr<wchar_t>& value) const;
    bool IsServerFeatureSupported(const CStdStr<wchar_t>& dataSource,
                                  const CStdStr<wchar_t>& feature) const;
    static bool IsFeatureValueSupported(const CStdStr<wchar_t>& value);

    // Paper catalog, colour profiles and Looseleaf masters on the caller's thread
    // (ApplicationProcessorCatalogCalls.cpp): kApDataSourceNotFound unless the data source is
    // connected, kApNotInitialized before Initialize, else the server-communication object's
    // answer. The paper-catalog calls answer 0 and read nothing for a server without the feature
    // "PRODUCTION1_PAPER_CATALOG" or "NONPPP_PAPER_CATALOG". BlockGetDeviceLinkProfile checks
    // initialisation first and answers kApNoDevices for a device index past the devices, or a
    // device name longer than 255 bytes.
    int32_t BlockGetPCChecksum(const CStdStr<wchar_t>& dataSource, int32_t& checksum);
    int32_t BlockGetPCVersion(const CStdStr<wchar_t>& dataSource, CStdStr<wchar_t>& version);
    int32_t BlockGetPCData(const CStdStr<wchar_t>& dataSource, PaperCatalogMedia& media,
                           std::vector<KeyValue>& columns);
    int32_t BlockGetFullPCData(const CStdStr<wchar_t>& dataSource, PaperCatalogMedia& media,
                               std::vector<KeyValue>& columns);
    int32_t BlockGetDeviceLinkProfile(const CStdStr<wchar_t>& dataSource, uint32_t deviceIndex,
                                      const KeyValue& source, const KeyValue& destination,
                                      CStdStr<wchar_t>& profile);
    int32_t BlockGetLooseleafNames(const CStdStr<wchar_t>& dataSource, LooseleafMasters& masters);
    int32_t BlockStartLooseleafEvent(const CStdStr<wchar_t>& dataSource,
                                     ConcordJobEventCallback callback, void* userData);
    // Adds one to `counter` and returns it; the caller holds the counter's mutex.
    static int32_t CreateUniqueID(int32_t& counter) { return ++counter; }

    // Synchronous server calls on the caller's thread (ApplicationProcessorBlockCalls.cpp),
    // forwarded to the server-communication object's member of the same name, whose result
    // they return unchanged. The first three answer kApNotInitialized before Initialize; the
    // others kApDataSourceNotFound for a data source the data manager does not hold in state 2.
    // IsConnected asks the server only for a connected data source. The preview download of an
    // empty path first makes "<job>_<page>.jpg" in the temporary folder (CreateTmpFileName's
    // failure is returned) and leaves the path in `path`.
    int32_t BlockGetDeviceMMSupportLevel(const CStdStr<wchar_t>& dataSource, unsigned device,
                                         long& level);
    int32_t BlockUpdateDefaultOptions(const CStdStr<wchar_t>& dataSource, int device,
                                      std::map<std::string, std::string>& options);
    int32_t BlockGetDeviceCount(const CStdStr<wchar_t>& dataSource, int& count);
    int32_t BlockGetAttributeValuesEx(const CStdStr<wchar_t>& dataSource, unsigned device,
                                      const CStdStr<wchar_t>& key,
                                      std::vector<CStdStr<wchar_t>>& values,
                                      std::vector<int>& flags);
    int32_t BlockGetAttributeValues(const CStdStr<wchar_t>& dataSource, unsigned device,
                                    const CStdStr<wchar_t>& key,
                                    std::vector<CStdStr<wchar_t>>& values);
    int32_t BlockGetServerMessages(const CStdStr<wchar_t>& dataSource, unsigned device,
                                   CStdStr<wchar_t>& first, CStdStr<wchar_t>& second);
    int32_t BlockGetDynamicKeysOptions(const CStdStr<wchar_t>& dataSource, CDataDeviceKeys* keys,
                                       CDataDeviceKeysDefaultValues* defaults);
    int32_t BlockGetTintwellKeys(const CStdStr<wchar_t>& dataSource, CDataDeviceKeys* keys,
                                 CDataDeviceKeysDefaultValues* defaults);
    int32_t BlockGetKeysOptionsDynamic(const CStdStr<wchar_t>& dataSource, CDataDeviceKeys* keys,
                                       const std::vector<CStdStr<wchar_t>>& starredKeys);
    int32_t BlockRemoveMixedMediaAttributes(const CStdStr<wchar_t>& dataSource,
                                            const CStdStr<wchar_t>& jobId);
    int32_t BlockSetJobAttributes(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                                  const std::vector<KeyValue>& attributes);
    int32_t BlockGetJobAttributes(const CStdStr<wchar_t>& dataSource,
                                  const CStdStr<wchar_t>& jobId, std::vector<KeyValue>& attributes);
    int32_t BlockUnarchiveJob(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                              CStdStr<wchar_t>& newJobId);
    int32_t BlockGetKeysDefaultValues(const CStdStr<wchar_t>& dataSource,
                                      CDataDeviceKeysDefaultValues* defaults);
    int32_t BlockGetKeysOptionsOutsidePPD(const CStdStr<wchar_t>& dataSource,
                                          CDataDeviceKeys* keys, bool localized);
    int32_t BlockDoesPreviewPageThumbnailPNGExist(const CStdStr<wchar_t>& dataSource,
                                                  const CStdStr<wchar_t>& jobId, long page);
    int32_t BlockGetJobAttribute(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                                 const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value);
    int32_t BlockGetPreviewPagesCountEx(const CStdStr<wchar_t>& dataSource,
                                        const CStdStr<wchar_t>& jobId, long& count);
    int32_t BlockGetPreviewPagesCount(const CStdStr<wchar_t>& dataSource,
                                      const CStdStr<wchar_t>& jobId, long& count);
    int32_t BlockGetJobList(const CStdStr<wchar_t>& dataSource,
                            std::vector<CStdStr<wchar_t>>& jobIds);
    int32_t BlockRegisterForServerEvents(const CStdStr<wchar_t>& dataSource,
                                         ConcordServerEventCallback callback, void* userData);
    int32_t AddConnectionCount(const CStdStr<wchar_t>& dataSource);
    int32_t GetConcordServerHandle(const CStdStr<wchar_t>& dataSource,
                                   ConcordServerHandle** handle);
    bool IsConnected(const CStdStr<wchar_t>& dataSource);
    int32_t BlockGetPreviewPageThumbnailPNG(const CStdStr<wchar_t>& dataSource,
                                            const CStdStr<wchar_t>& jobId, long page,
                                            CStdStr<wchar_t>& path, int& rotation);

    // Forwarded to the server-communication object. Before Initialize (or after a failed one)
    // the locale is "en", the encoding "MacRoman", the setters do nothing and the rest answer
    // kApNotInitialized.
    CStdStr<wchar_t> GetLocale(const CStdStr<wchar_t>& dataSource) const;
    CStdStr<wchar_t> GetServerEncoding(const CStdStr<wchar_t>& dataSource) const;
    void SetLocale(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& locale);
    void SetServerEncoding(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& encoding);
    int32_t SetLastError(const CStdStr<wchar_t>& dataSource, int32_t code);
    int32_t GetLastError(const CStdStr<wchar_t>& dataSource) const;
    int32_t GetDisplayStringFast(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& key,
                                 CStdStr<wchar_t>& text);
    int32_t GetDisplayStringWithContextFast(const CStdStr<wchar_t>& dataSource,
                                            const CStdStr<wchar_t>& context,
                                            const CStdStr<wchar_t>& word, CStdStr<wchar_t>& text);
    int32_t GetDisplayStringWithContextFastEx(const CStdStr<wchar_t>& dataSource, uint32_t number,
                                              const CStdStr<wchar_t>& context,
                                              const CStdStr<wchar_t>& word,
                                              CStdStr<wchar_t>& text);

    // Present for callers, with nothing behind them: kApDataSourceNotFound, kApNotImplemented
    // (`jobManager` untouched), false, nothing.
    int32_t GetJobsProperties(const CStdStr<wchar_t>& dataSource,
                              const std::vector<CStdStr<wchar_t>>& jobIds,
                              std::vector<KeyValue>& properties) const;
    int32_t GetJobMgr(const CStdStr<wchar_t>& dataSource, void*& jobManager) const;

    // The data manager's answers for a data source (ApplicationProcessorDataAccessors.cpp),
    // each the data manager's member of the same name, whose code it returns.
    // GetDataSourceInfo, GetFonts and RemoveDataSource: kApDataSourceNotFound unless the data
    // source is connected; a copy of its record, one font list per device appended, or the
    // record deleted. The others answer whatever the connection: GetJobProperties the job's
    // stored properties (the longer form also fetches its device's description file into
    // `ppdPath`), GetJobs the rows of the job model (or of the job log for a view of type
    // "ViewTypeJobLog"), GetDisplayString the word itself with 0, GetDataSourcesInfo a copy of
    // every record appended with 0; GetDataSurceDisplayName and RemoveConnectingState (state 0)
    // kApDataSourceNotFound for a name without record.
    int32_t GetDataSourceInfo(const CStdStr<wchar_t>& dataSource,
                              CDataSourceUserInfo& record) const;
    int32_t GetFonts(const CStdStr<wchar_t>& dataSource,
                     std::vector<std::vector<stFontInfo>>& fonts) const;
    int32_t RemoveDataSource(const CStdStr<wchar_t>& dataSource);
    int32_t GetJobAttribute(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                            const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value,
                            CStdStr<wchar_t>& displayValue) const;
    int32_t GetJobProperties(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                             CStdStr<wchar_t>& ppdPath, std::vector<KeyValue>& properties,
                             std::vector<CPPDFileSelectionRule>& ppdInfo);
    int32_t GetJobProperties(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                             std::vector<KeyValue>& properties);
    int32_t UpdateDataSrcUserInfo(const std::vector<CDiscoveredDataSrcInfo>& discovered);
    int32_t GetDisplayString(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& context,
                             const CStdStr<wchar_t>& word, CStdStr<wchar_t>& text);
    int32_t GetDataSourcesInfo(std::vector<CDataSourceUserInfo>& records) const;
    int32_t GetDataSurceDisplayName(const CStdStr<wchar_t>& dataSource,
                                    CStdStr<wchar_t>& displayName) const;
    int32_t GetJobs(const CStdStr<wchar_t>& dataSource,
                    const std::vector<CStdStr<wchar_t>>& columns,
                    std::vector<std::vector<CStdStr<wchar_t>>>& rows, const CDataViewInfo* view);
    int32_t RemoveConnectingState(const CStdStr<wchar_t>& dataSource);
    bool IsUsingFrameworkDictionary() const { return false; }
    void NetCleanup() {}

    // A framework thread is counted in before its start, counts itself out at its end and ends
    // once IsExiting.
    bool IsExiting() const { return m_threads.IsExiting(); }
    // Waits until the framework exits, at most `limit`; true when it does.
    bool WaitForExitSignal(std::chrono::milliseconds limit) const
    {
        return m_threads.WaitForExitSignal(limit);
    }
    void IncreaseThreadProcCounter() { m_threads.IncreaseThreadCounter(); }
    void DecreaseThreadProcCounter() { m_threads.DecreaseThreadCounter(); }

    // Subscriptions. Subscribe: the new subscription ID (1 or more), or kApNullParameter for a
    // null callback; the callback stays the caller's and must live until UnSubscribe returns.
    // UnSubscribe searches every publisher: 0, kApSubscriptionNotSupported without any
    // publisher, kApSubscriberNotFound; it returns only when no delivery still holds the
    // subscription's callback (except the calling delivery itself).
    int32_t Subscribe(enumSubscription type, const SubscriberCallback* callback);
    int32_t UnSubscribe(int32_t id);
    // Delivers the event on a thread of its own to the callbacks of the first publisher of its
    // type; 0, or kApCreateThreadFailed when the thread cannot be made.
    int32_t PublishUpdate(const CEvent& event);
    // Queues an update event for publication: kApNotInitialized before Initialize or without a
    // request processor; 0 without queuing unless kAppFlagUpdateEvents is set; else the request
    // processor's answer (0, or kApTerminating).
    int32_t AddUpdateEvent(const CEvent& event);
    // Called by a delivery at its end.
    void EndDelivery(const std::vector<const SubscriberCallback*>& callbacks);

    // Error texts. InitializeErrorHandling fills the table anew; GetErrorTxt gives the text of
    // any code: the table's, "Concord error <code> <RPC description>" for an RPC result from
    // -1999 to -1 the table lacks, else "Please add error description for <code>".
    void InitializeErrorHandling();
    CStdStr<wchar_t> GetErrorTxt(int32_t code) const;

    // Narrow text for the server. A text holding "EFBBBF" becomes UTF-8 with its first marker
    // replaced by the bytes EF BB BF; any other text goes to the current locale's encoding, a
    // character the encoding lacks becoming '?'. The two names are not consulted. Returns 0.
    int32_t ConvertString(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& encoding,
                          const CStdStr<wchar_t>& text, std::string& result) const;
    // Appends each pair's key (locale encoding, its first "EFBBBF" as the three bytes) and its
    // value (ConvertString) to `keys` and `values`. Returns 0.
    int32_t ConvertKeyValues(const CStdStr<wchar_t>& dataSource,
                             const CStdStr<wchar_t>& encoding,
                             const std::vector<KeyValue>& pairs, std::vector<std::string>& keys,
                             std::vector<std::string>& values) const;
    CStdStr<wchar_t> GetApplicationEncoding() const;
    // The settings' time-out in seconds: the job-properties connect's.
    int32_t GetSettingsTimeOut() const { return m_stSettings.m_nTimeout; }
    // Whether `name` is one of the supported server encodings ("UTF8", "Cp1252", ...).
    bool IsSupportedEncoding(const std::string& name) const;

    // Host questions. ReadMachineName keeps the old name when the host name cannot be read or
    // the locale cannot convert it. IsIP accepts "a.b.c.d" with a from 1 to 223 and b, c, d from
    // 0 to 255 (text after d is ignored); CompareIP answers the first differing number of the
    // first address minus the second's, 0 when equal. GetIPFromName resolves nothing: a dotted
    // address is stored as it is (0), any other name gives -3014 and leaves `address` alone.
    void ReadMachineName();
    CStdStr<wchar_t> GetMachineName() const { return m_strMachineName; }
    bool IsLocalHost(const CStdStr<wchar_t>& host) const;
    static bool IsIP(const CStdStr<wchar_t>& text);
    static int32_t CompareIP(const CStdStr<wchar_t>& first, const CStdStr<wchar_t>& second);
    int32_t GetIPFromName(const CStdStr<wchar_t>& name, std::string& address) const;

    // The application's temporary folder "<temporary path>/ap_tmp".
    // GetAppTmpPath: 0; -3034 without a temporary path (`path` untouched); -3040 when the path
    // is relative, or missing and `create` is false (`path` holds the base); -3039 when the base
    // cannot be made. CreateTmpFileName: `path` becomes a fresh path for `name` in the folder
    // (the folder is made owner-only when missing, an older file of that name is deleted);
    // 0, a GetAppTmpPath failure, or -3039 for a name that is not portable ("." and ".."
    // included) or a folder or file that cannot be made ready; `path` is untouched on failure.
    // CleanTmpPaths removes the folder and everything below it, never following links.
    int32_t GetAppTmpPath(CStdStr<wchar_t>& path, bool create) const;
    int32_t CreateTmpFileName(const CStdStr<wchar_t>& name, CStdStr<wchar_t>& path) const;
    void CleanTmpPaths() const;

private:
    friend struct CApplicationProcessorTestAccess;

    // The block calls' guards (BlockCallGuards.h): `forward` (CComm_Concord&) runs only when
    // the guard passes, and its result is returned. WhenInitialized: kApNotInitialized without
    // the server-communication object. WhenConnected: kApDataSourceNotFound unless the data
    // manager holds the data source in state 2.
    template <typename Forward> int32_t WhenInitialized(Forward forward);
    template <typename Forward>
    int32_t WhenConnected(const CStdStr<wchar_t>& dataSource, Forward forward);

    // Stores the host's temporary path with every backslash turned into a slash.
    void StoreTmpPath(const CStdStr<wchar_t>& path);

    int32_t CheckEncoding(const CStdStr<wchar_t>& encoding) const;
    void StoreSettings(const stAppSettings& settings);
    void FixUpFlags();
    int32_t InitializeFunctorsForConcordProtocol();
    void ReleaseFunctorPtrs();
    // Queues a request with a generic payload under the request mutex and waits as asked.
    int32_t QueueGenericRequest(const CStdStr<wchar_t>& dataSource, const char* name,
                                std::unique_ptr<CDataTransGeneric> payload, bool block);
    // Names the payload's data source, queues it and waits as asked; kApOutOfMemory.
    int32_t QueuePayloadRequest(const char* name, const CStdStr<wchar_t>& dataSource,
                                std::unique_ptr<CDataTransaction> payload, bool block);
    void StartRequestProcessor();
    // Registers a request of the gateway's own under `name`: the ID, or AddRequest's refusal.
    int32_t Enqueue(const char* name, const CStdStr<wchar_t>& dataSource,
                    const CUserRequestPtr& request, bool callerWaits = false);
    // How a job-properties connect may use the data source's existing connection: nullopt when
    // it is not connected, else kApOk for the same credentials or kApDataSourceConnected.
    std::optional<int32_t> ExistingConnection(const CStdStr<wchar_t>& dataSource,
                                              const CStdStr<wchar_t>& user,
                                              const CStdStr<wchar_t>& password) const;
    // Whether requests can still run; the caller holds m_mutexRequests.
    bool IsProcessorRunning() const;
    // The registered request of `id`, or null.
    CUserRequestPtr RegisteredRequest(int32_t id);
    // One poll of a blocking wait: GetRequestProgress's answer, except for a request that waits
    // to start: nothing while it can still run, kApTerminating (and forgotten) once it cannot.
    std::optional<int32_t> PollForWait(int32_t id);
    // One turn of a blocking wait that moves the request on: the request processor's passes,
    // then the request's running call on this thread and the passes again once it has ended,
    // while they leave the request a call to run. False when it moved nothing and the request
    // still waits: the wait then sleeps.
    bool ContinueWhileWaiting(const CUserRequest& request);
    // Runs `work` on the request processor under a lease; false when it no longer runs.
    template <typename Work> bool WithRunningProcessor(Work&& work);

    bool IsHeldByDelivery(const SubscriberCallback* callback) const;

    // Made by Initialize and destroyed by Cleanup, neither of which runs beside other users.
    // Cleanup takes it out under m_mutexRequests, under which a blocking wait leases it, so the
    // wait finds it or none; its destruction waits for the leases.
    std::unique_ptr<CRequestProcessor> m_pRequestProcessor;
    std::vector<std::unique_ptr<CPublisher>> m_vecPublishers;  // guarded by m_mutexSubscribers
    std::map<int32_t, std::unique_ptr<CSubscriber>> m_mapSubscribers;  // guarded likewise
    int32_t m_nSubscriptionID = 0;                                     // guarded likewise
    // How many running deliveries hold each callback; guarded by m_mutexSubscribers.
    std::map<const SubscriberCallback*, int> m_mapDeliveryCallbacks;
    int m_nDeliveries = 0;  // running deliveries, guarded by m_mutexSubscribers
    std::recursive_mutex m_mutexSubscribers;
    std::condition_variable_any m_deliveryEnded;
    std::unique_ptr<CComm_Concord> m_pComm;
    std::map<int32_t, CUserRequestPtr> m_mapRequests;  // guarded by m_mutexRequests
    int32_t m_nRequestID = 0;                          // guarded by m_mutexRequests
    std::recursive_mutex m_mutexRequests;
    std::map<CStdStr<wchar_t>, CUserRequestFunctors> m_mapRequestFunctors;
    std::unique_ptr<StepFunctor> m_pCheckActionProgress;
    std::unique_ptr<StepFunctor> m_pProgressCalculation;
    CMgrAPThreads m_threads;
    std::atomic<bool> m_bInitialized{false};
    stAppSettings m_stSettings;
    std::map<int32_t, CStdStr<wchar_t>> m_mapErrors;
    CStdStr<wchar_t> m_strTmpPath;
    std::set<std::string> m_setEncodings;
    CStdStr<wchar_t> m_strMachineName;
};

} // namespace quarn_ap_internal_framework
