#pragma once

#include "comm/CComm.h"
#include "CPCData.h"
#include "comm/CServerTickets.h"
#include "processing/CUserRequest.h"
#include "KeyValue.h"
#include "LLMasterInfo.h"

#include "c10.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

class CApplicationProcessor;
class CDataActionConcord;
class CDataActionConcordConnect;
class CDataActionConcordDevInfo;
class CDataActionConcordDeviceKeys;
class CDataActionConcordJob;
class CDataDeviceKeys;
class CDataDeviceKeysDefaultValues;
class CDataActionConcordFTInfo;
class CLooseleafEventData;
class CDataTransConnect;
class CDataActionConcordLocalString;
class CDataTrayAlignment;

// The paper catalog's media by id (decimal text); the map owns its records.
using PaperCatalogMedia = std::map<CStdStr<wchar_t>, std::unique_ptr<CPCData>>;
// Looseleaf master jobs by their job id.
using LooseleafMasters = std::map<CStdStr<wchar_t>, LLMasterInfo>;

// The one road of the server-data layer to print servers: a server ticket per data source and
// the transaction engine every request runs on. A transaction is a member named after its
// request (RequestNames.def) that runs one step of its request per call: an issuing step starts
// one call on the ticket of its action data, a collecting step takes the call's result.
//
// Threads: transactions and the progress steps run on the request thread. The ticket map may be
// used from any thread (m_mutexTickets guards the map itself; a ticket's fields carry no lock,
// its second handle is guarded by the ticket).
class CComm_Concord : public CComm
{
public:
    // `gateway` counts the workers among its threads and gives the application encoding; null
    // for a stand-alone object (nothing counted, no application encoding).
    explicit CComm_Concord(CApplicationProcessor* gateway = nullptr);
    ~CComm_Concord() override;

    // Stores the feature flags (stAppSettings' kAppFlag... bits); in job-properties mode new
    // tickets make no second connection.
    void Initialize(uint64_t flags);
    uint64_t GetFlags() const { return m_nFlags; }

    // The server tickets (CServerTickets::AddTicket and RemoveTicket).
    int32_t AddTicket(const CStdStr<wchar_t>& dataSource, const std::string& host,
                      const std::string& user, const std::string& password,
                      const std::string& clientId, int32_t timeOut);
    void RemoveTicket(const CStdStr<wchar_t>& dataSource);

    // Accessors by data-source name; a name without ticket gives null, kApDataSourceNotFound,
    // "en" or "MacRoman", and the setters do nothing.
    CServerTicket* GetSrvTicket(const CStdStr<wchar_t>& dataSource) const;
    int32_t GetLastError(const CStdStr<wchar_t>& dataSource) const;
    int32_t SetLastError(const CStdStr<wchar_t>& dataSource, int32_t code);
    int32_t AddConnectionCount(const CStdStr<wchar_t>& dataSource);
    int32_t RemoveConnectionCount(const CStdStr<wchar_t>& dataSource);
    void SetServerEncoding(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& encoding);
    void SetLocale(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& locale);
    CStdStr<wchar_t> GetServerEncoding(const CStdStr<wchar_t>& dataSource) const;
    CStdStr<wchar_t> GetLocale(const CStdStr<wchar_t>& dataSource) const;
    ConcordServerHandle* GetSrvHandle(const CStdStr<wchar_t>& dataSource) const;
    // The second handle; waits while the ticket's connect worker makes it.
    ConcordServerHandle* GetSrvHandleEx(const CStdStr<wchar_t>& dataSource) const;
    // 0 with the main handle; kApDataSourceNotFound without ticket or handle; kApNullParameter
    // for a null `handle`.
    int32_t GetConcordServerHandle(const CStdStr<wchar_t>& dataSource,
                                   ConcordServerHandle** handle) const;
    ConcordSessionHandle* GetATTRSessionHandle(const CStdStr<wchar_t>& dataSource) const;
    ConcordSessionHandle* GetJOBMSessionHandle(const CStdStr<wchar_t>& dataSource) const;
    ConcordSessionHandle* GetSCANSessionHandle(const CStdStr<wchar_t>& dataSource) const;
    ConcordSessionHandle* GetACCTSessionHandle(const CStdStr<wchar_t>& dataSource) const;
    // Null for an index that is not below the number of localization sessions.
    ConcordSessionHandle* GetLOCLSessionHandle(unsigned long index,
                                               const CStdStr<wchar_t>& dataSource) const;
    // The ticket's file-transfer session while it is open, else null.
    ConcordSessionHandle* GetFTSessionHandle(const CStdStr<wchar_t>& dataSource) const;

    // The gateway's application encoding, asked once.
    CStdStr<wchar_t> GetApplicationEncoding();
    // " - " and the connect step's name, or " - step not described".
    std::string GetStepTxt(long step) const;

    int32_t GetDisplayStringFast(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& key,
                                 CStdStr<wchar_t>& text) override;
    int32_t GetDisplayStringWithContextFast(const CStdStr<wchar_t>& dataSource,
                                            const CStdStr<wchar_t>& context,
                                            const CStdStr<wchar_t>& word,
                                            CStdStr<wchar_t>& text) override;
    int32_t GetDisplayStringWithContextFastEx(const CStdStr<wchar_t>& dataSource, uint32_t number,
                                              const CStdStr<wchar_t>& context,
                                              const CStdStr<wchar_t>& word,
                                              CStdStr<wchar_t>& text) override;

    // Server texts as wide text. A text holding the bytes EF BB BF is UTF-8: each such mark
    // becomes the six characters "EFBBBF" and the whole is decoded strictly (malformed: empty).
    // Any other text goes through ConvertcharToString with the server's encoding. Null: empty.
    static void ConvertConcordKeyToUnicode(const char* text, CStdStr<wchar_t>& out,
                                           const CStdStr<wchar_t>& encoding);
    // ISO 8859-1 for "ISO8859_1", whatever the locale; the locale's encoding for any other name,
    // where a text the locale rejects gives the empty text.
    static CStdStr<wchar_t> ConvertcharToString(const char* text, const CStdStr<wchar_t>& encoding);
    // Whether a key holds "MM_A" and ends in "_TEXT" in any case.
    static bool IsMMTabTextKey(const CStdStr<wchar_t>& key);

    // The job-properties connects on the caller's thread, with blocking calls; the request
    // carries the data-source name and a CDataTransConnect. 0 or the first failing step's code.
    // BlockConnectJP gives the number of the server's devices in `deviceCount` and takes
    // `locale` as the ticket's locale.
    int32_t BlockConnectJP(CUserRequest& request, int32_t& deviceCount,
                           const CStdStr<wchar_t>& locale);
    int32_t BlockConnectJPLight(CUserRequest& request, int32_t timeOut);
    // Takes one connection of the request's data source away; the last one closes its sessions
    // (only forgets them after the server was lost, -9 or -102), ends its event streams,
    // disconnects, sets state 4 and removes the ticket. 0 or the state change's answer;
    // kApDataSourceNotFound without ticket; kApConcordException when the clean-up throws.
    int32_t DisconnectDataSource(CUserRequest& request);

    // The steps of "ReadDisplayStringFromDataSrc": the lookup on device 0's localization session
    // with a time-out of 6 s, and the collection of its text into the caller's record, which puts
    // the handle's earlier time-out back.
    int32_t ReadDisplayStringFromDataSrc(CUserRequest& request);
    int32_t ReadDisplayStringFromDataSrcFinalize(CUserRequest& request);
    // Start one lookup on the ticket of `lookup`: 0, the call's code, kApDataSourceNotFound
    // without the device's session, kApNullParameter for an empty key.
    int32_t GetLocalizedString(CUserRequest& request, CDataActionConcordLocalString& lookup);
    int32_t GetLocalizedStringWithContext(CUserRequest& request,
                                          CDataActionConcordLocalString& lookup);

    // The progress check of every request: a step marked done gets 100; without action data
    // kApRequestDataNull; a cancelled request hands its action data to a release worker, has its
    // cancel functor called and answers kApRequestCanceled; otherwise the ticket is polled: 99
    // while the call runs, else its percentage (at least 1). A ticket that cannot be polled ends
    // the step with the poll's code.
    int32_t CheckActionProgress(CUserRequest& request);
    // Overall progress (step progress + 100 * step) / step count, at most 99; 0.
    int32_t TransactionProgressCalculation(CUserRequest& request);
    // The common collecting step: marks the step done, releases the ticket in this thread,
    // advances the step, deletes the action data when asked; the call's result.
    int32_t FinalizeStep(const char* name, CUserRequest& request, bool deleteAction);
    // FinalizeStep with deletion, the action data deleted before the step advances; 0.
    int32_t GetDeviceKeysFinalize(CUserRequest& request);
    int32_t SetJobPropertiesFinalize(CUserRequest& request);
    // Marks the request failed; kApStepOutOfOrder.
    int32_t TransactionStepError(CUserRequest& request);
    // Without `onThread`: cancels the ticket's call, waits for its end and leaves the record
    // zeroed for the next call. With it: a release worker takes the record and `ticket` gets a
    // new zeroed one; returns at once. 0.
    int32_t ReleaseConcordTicket(std::unique_ptr<ConcordNBTicket>& ticket, bool onThread);

    // The steps of a request with a file-transfer session of its own (ServerFiles.cpp).
    int32_t OpenSessionFTscoped(CUserRequest& request);
    int32_t OpenSessionFTscopedFinalize(CUserRequest& request);
    int32_t CloseSessionFTscoped(CUserRequest& request);
    int32_t CloseSessionFTscopedFinalize(CUserRequest& request);
    int32_t GetCalderDirectoryList(CUserRequest& request);
    int32_t GetCalderDirectoryListFinalize(CUserRequest& request);
    int32_t InitializeGetServerFileNameTransaction(CUserRequest& request);
    int32_t GetServerFileName(CUserRequest& request);
    int32_t GetServerFileNameFinalize(CUserRequest& request);
    // Transfers of one file within a scoped session, on the action data's ticket; the call's
    // result. The request's own step advances.
    int32_t GetRemoteFile(CDataActionConcordFTInfo* action);
    int32_t WriteRemoteFile(CDataActionConcordFTInfo* action);

    // The steps of the archive, consumables, delete-by-status, import, job-order,
    // server-control and job-log requests (CommConcord_*.cpp).
    int32_t ArchiveFiles(CUserRequest& request);
    int32_t ArchiveFilesFinalize(CUserRequest& request);
    int32_t UnarchiveFile(CUserRequest& request);
    int32_t UnarchiveFileFinalize(CUserRequest& request);
    int32_t GetLocallyArchivedFiles(CUserRequest& request);
    int32_t GetRemotelyArchivedFiles(CUserRequest& request);
    int32_t GetLocallyArchivedFilesFinalize(CUserRequest& request);
    int32_t GetDataConsumables(CUserRequest& request);
    int32_t GetDataConsumablesFinalize(CUserRequest& request);
    int32_t DeleteJobsWithStatus(CUserRequest& request);
    int32_t DeleteJobsWithStatusFinalize(CUserRequest& request);
    int32_t OpenSessionDL(CUserRequest& request);
    int32_t OpenSessionDLFinalize(CUserRequest& request);
    int32_t GetJobID(CUserRequest& request);
    int32_t GetJobIDFinalize(CUserRequest& request);
    int32_t SetJobAttributes(CUserRequest& request);
    int32_t SetJobAttributesFinalize(CUserRequest& request);
    int32_t WriteFileDL(CUserRequest& request);
    int32_t WriteFileDLFinalize(CUserRequest& request);
    int32_t CloseSessionDL(CUserRequest& request);
    int32_t CloseSessionDLFinalize(CUserRequest& request);
    int32_t GetJobOrderList(CUserRequest& request);
    int32_t GetJobOrderListFinalize(CUserRequest& request);
    int32_t ReorderCalderJobs(CUserRequest& request);
    int32_t ReorderCalderJobsFinalize(CUserRequest& request);
    int32_t RestartServer(CUserRequest& request);
    int32_t RestartServerFinalize(CUserRequest& request);
    int32_t RebootServer(CUserRequest& request);
    int32_t RebootServerFinalize(CUserRequest& request);
    int32_t SuspendDevice(CUserRequest& request);
    int32_t SuspendDeviceFinalize(CUserRequest& request);
    int32_t ResumeDevice(CUserRequest& request);
    int32_t ResumeDeviceFinalize(CUserRequest& request);
    int32_t PerformJobAction(CUserRequest& request);
    int32_t PerformJobActionFinalize(CUserRequest& request);
    int32_t PrepareDataSuspendResumePrinting(CUserRequest& request);
    int32_t SuspendPrinting(CUserRequest& request);
    int32_t ResumePrinting(CUserRequest& request);
    int32_t SuspendResumePrintingFinalize(CUserRequest& request);
    int32_t GetPPDFile(CUserRequest& request);
    int32_t GetPPDFileFinalize(CUserRequest& request);
    int32_t GetServerFile(CUserRequest& request);
    int32_t GetServerFileFinalize(CUserRequest& request);
    int32_t SetServerFile(CUserRequest& request);
    int32_t SetServerFileFinalize(CUserRequest& request);
    int32_t GetJobLogSize(CUserRequest& request);
    int32_t GetJobLogSizeFinalize(CUserRequest& request);
    int32_t GetJobLogIndex(CUserRequest& request);
    int32_t GetJobLogIndexFinalize(CUserRequest& request);
    int32_t RetrieveJobLogFromServer(CUserRequest& request);
    int32_t RetrieveJobLogFromServerFinalize(CUserRequest& request);
    int32_t ClearJobLog(CUserRequest& request);
    int32_t ClearJobLogFinalize(CUserRequest& request);
    // The steps of the virtual-printer requests (CommConcord_VirtualPrinters.cpp).
    int32_t OpenSessionLP(CUserRequest& request);
    int32_t OpenSessionLPFinalize(CUserRequest& request);
    int32_t CloseSessionLP(CUserRequest& request);
    int32_t CloseSessionLPFinalize(CUserRequest& request);
    int32_t EnableHiddenLogicalPrinters(CUserRequest& request);
    int32_t EnableHiddenLogicalPrintersFinalize(CUserRequest& request);
    int32_t GetLogicalPrinterAttributesList(CUserRequest& request);
    int32_t GetLogicalPrinterAttributesListFinalize(CUserRequest& request);
    int32_t GetListLogicalPrinters(CUserRequest& request);
    int32_t GetListLogicalPrintersFinalize(CUserRequest& request);
    int32_t GetLogicalPrinterAttrs(CUserRequest& request);
    int32_t GetLogicalPrinterAttrsFinalize(CUserRequest& request);
    int32_t GetVirtualPrinterAttributesListFinalize(CUserRequest& request);
    int32_t AddVirtualPrinter(CUserRequest& request);
    int32_t AddVirtualPrinterFinalize(CUserRequest& request);
    int32_t RemoveVirtualPrinter(CUserRequest& request);
    int32_t RemoveVirtualPrinterFinalize(CUserRequest& request);
    int32_t ModifyVirtualPrinter(CUserRequest& request);
    int32_t ModifyVirtualPrinterFinalize(CUserRequest& request);
    // A second listing of virtual printers into a record vector alone; no request name runs it.
    int32_t GetVirtualPrintersTransaction(CUserRequest& request);
    // The steps of the scan requests (CommConcord_Scan.cpp).
    int32_t InitializeScanInitiationTransaction(CUserRequest& request);
    int32_t InitiateScan(CUserRequest& request);
    int32_t InitiateScanFinalize(CUserRequest& request);
    int32_t InitializeScanRetrievalTransaction(CUserRequest& request);
    int32_t GetServerAttributesscoped(CUserRequest& request);
    int32_t GetServerAttributesFinalizescoped(CUserRequest& request);
    int32_t GetScanData(CUserRequest& request);
    int32_t GetScanDataFinalize(CUserRequest& request);
    int32_t InitializeJobListTransaction(CUserRequest& request);
    int32_t GetServerAttributesFinalize(CUserRequest& request);
    int32_t GetMailBoxJobList(CUserRequest& request);
    int32_t GetMailBoxJobListFinalize(CUserRequest& request);
    int32_t FreeScanJobList(CUserRequest& request);
    int32_t FreeScanJobListFinalize(CUserRequest& request);
    int32_t InitializeScanServerAttributesTransaction(CUserRequest& request);
    int32_t GetScanServerAttributesFinalize(CUserRequest& request);
    // FinalizeStep keeping the action data.
    int32_t PlainFinalize(CUserRequest& request);

    // The steps of the mailbox requests (CommConcord_MailBox.cpp).
    int32_t InitializeGetMailBoxObjectListTransaction(CUserRequest& request);
    int32_t InitializeGetObjectAttributesTransaction(CUserRequest& request);
    int32_t InitializeDeleteObjectTransaction(CUserRequest& request);
    int32_t InitializeRenameObjectTransaction(CUserRequest& request);
    int32_t InitializeShareUnShareObjectTransaction(CUserRequest& request);
    int32_t InitializeConcatenateJobsTransaction(CUserRequest& request);
    int32_t GetMailBoxObjectList(CUserRequest& request);
    int32_t GetObjectAttributes(CUserRequest& request);
    int32_t DeleteObject(CUserRequest& request);
    int32_t RenameObject(CUserRequest& request);
    int32_t ShareObject(CUserRequest& request);
    int32_t UnShareObject(CUserRequest& request);
    int32_t ConcatenateJobs(CUserRequest& request);
    int32_t GetMailBoxObjectListFinalize(CUserRequest& request);
    int32_t GetObjectAttributesFinalize(CUserRequest& request);
    int32_t ConcatenateJobsFinalize(CUserRequest& request);

    // The steps of the mailbox import (CommConcord_MailBoxImport.cpp).
    int32_t InitializeImportJobTransaction(CUserRequest& request);
    int32_t ImportJobStart(CUserRequest& request);
    int32_t OpenFTSession(CUserRequest& request);
    int32_t PutRemoteFile(CUserRequest& request);
    int32_t CloseFTSession(CUserRequest& request);
    int32_t CloseFTSessionFinalize(CUserRequest& request);
    int32_t ImportJobCommit(CUserRequest& request);
    int32_t ImportJobCommitFinalize(CUserRequest& request);

    // The steps of the destination check, the address book and the user list
    // (CommConcord_Directory.cpp).
    int32_t ValidateSFTP(CUserRequest& request);
    int32_t ValidateSFTPFinalize(CUserRequest& request);
    int32_t OpenAddressBook(CUserRequest& request);
    int32_t ReadAddressBookEntries(CUserRequest& request);
    int32_t ReadAddressBookEntriesFinalize(CUserRequest& request);
    int32_t FreeAddressBook(CUserRequest& request);
    int32_t FreeAddressBookFinalize(CUserRequest& request);
    int32_t CloseAddressBook(CUserRequest& request);
    int32_t CloseAddressBookFinalize(CUserRequest& request);
    int32_t OpenSessionAUTH(CUserRequest& request);
    int32_t GetUserList(CUserRequest& request);
    int32_t GetUserListFinalize(CUserRequest& request);
    int32_t CloseSessionAUTH(CUserRequest& request);
    int32_t CloseSessionAUTHFinalize(CUserRequest& request);

    // The connect: its steps run on the request thread one per cycle (ConnectTransaction), or
    // on a caller's thread with blocking calls, each issuing step followed at once by its
    // collecting step. Steps that take `blocking` make their action data so.
    // The step a connect at `step` runs under `flags`: skipped steps lead on to their targets.
    static int32_t ConnectStepAfterSkips(int32_t step, uint64_t flags);
    int32_t PrepareConnectRequest(CUserRequest& request);
    int32_t Connect(CUserRequest& request);
    int32_t ConnectJP(CUserRequest& request);
    int32_t ConnectFinalize(CUserRequest& request);
    int32_t ConnectTransactionFinalize(CUserRequest& request);
    // Starts the connect call of the payload's user on the action data's record: a log-in with
    // the client id, or, without a user name, the job-management connect.
    static int32_t StartConnect(const CDataTransConnect& payload,
                                CDataActionConcordConnect& action);
    // The cancel functor of connect requests: the data source loses its ticket and goes back to
    // state 0 (not connected).
    void CancelConnect(CUserRequest& request);

    // Service sessions (CommConcordSessions.cpp).
    int32_t OpenSessionATTR(CUserRequest& request, bool blocking);
    int32_t OpenSessionATTRFinalize(CUserRequest& request);
    int32_t OpenSessionJOBM(CUserRequest& request, bool blocking);
    int32_t OpenSessionJOBMFinalize(CUserRequest& request);
    int32_t OpenSessionSCAN(CUserRequest& request, bool blocking);
    int32_t OpenSessionSCANFinalize(CUserRequest& request);
    int32_t OpenSessionACCT(CUserRequest& request);
    int32_t OpenSessionACCTFinalize(CUserRequest& request);
    int32_t OpenSessionFT(CUserRequest& request);
    int32_t OpenSessionFTFinalize(CUserRequest& request);
    int32_t CloseSessionFT(CUserRequest& request);
    int32_t CloseSessionFTFinalize(CUserRequest& request);
    int32_t OpenSessionLOCL(CUserRequest& request);
    int32_t OpenSessionLOCLFinalize(CUserRequest& request);
    // Marks every open session of the ticket closed, in the order FT, JOBM, SCAN, ATTR, ACCT,
    // then the LOCL sessions by device; with `close`, closes each on the server first.
    static void CloseServiceSessions(CServerTicket* ticket, bool close);

    // Server and device data (CommConcordServerData.cpp).
    int32_t GetDeviceCount(CUserRequest& request, bool blocking);
    int32_t GetDeviceCountFinalize(CUserRequest& request);
    int32_t GetDeviceInfo(CUserRequest& request);
    int32_t GetDeviceInfoFinalize(CUserRequest& request);
    int32_t GetDeviceSupportPhone(CUserRequest& request);
    int32_t GetDeviceSupportPhoneFinalize(CUserRequest& request);
    int32_t GetDeviceMsg(CUserRequest& request);
    int32_t GetDeviceMsgFinalize(CUserRequest& request);
    int32_t SetDeviceDataFinalize(CUserRequest& request);
    int32_t GetServerData(CUserRequest& request, bool blocking);
    int32_t GetServerDataFinalize(CUserRequest& request);
    int32_t GetRipCount(CUserRequest& request);
    int32_t GetRipCountFinalize(CUserRequest& request);
    int32_t GetRipInfo(CUserRequest& request);
    int32_t GetRipInfoFinalize(CUserRequest& request);
    int32_t GetFeatureList(CUserRequest& request, bool blocking);
    int32_t GetFeatureListFinalize(CUserRequest& request);
    int32_t GetInstalledOptions(CUserRequest& request, bool blocking);
    int32_t GetInstalledOptionsFinalize(CUserRequest& request);
    int32_t CheckIfMediaServer(CUserRequest& request);
    int32_t CheckIfMediaServerFinalize(CUserRequest& request);
    int32_t GetLogo(CUserRequest& request);
    int32_t GetLogoFinalize(CUserRequest& request);
    // Starts reading a default of the device into `text`; kApDataSourceNotFound without an
    // attribute session.
    int32_t ReadDefaultAttr(int32_t device, const char* key, char** text, CUserRequest& request);

    // Per-device attribute steps (CommConcordDeviceData.cpp).
    int32_t GetAttributeKey(const char* key, CUserRequest& request);
    int32_t GetDeviceMixedMediaVersion(CUserRequest& request);
    int32_t GetDeviceMixedMediaVersionFinalize(CUserRequest& request);
    int32_t GetDeviceEnableChapter(CUserRequest& request);
    int32_t GetDeviceEnableChapterFinalize(CUserRequest& request);
    int32_t GetDeviceEnableSubsetFinishing(CUserRequest& request);
    int32_t GetDeviceEnableSubsetFinishingFinalize(CUserRequest& request);
    int32_t GetDeviceEnableMixedMediaInsertion(CUserRequest& request);
    int32_t GetDeviceEnableMixedMediaInsertionFinalize(CUserRequest& request);
    int32_t GetDeviceEnableMixedMediaTabs(CUserRequest& request);
    int32_t GetDeviceEnableMixedMediaTabsFinalize(CUserRequest& request);
    int32_t GetDeviceChapterSeparation(CUserRequest& request);
    int32_t GetDeviceChapterSeparationFinalize(CUserRequest& request);
    int32_t ReadMediaTypeInfo(CUserRequest& request);
    int32_t ReadMediaTypeInfoFinalize(CUserRequest& request);
    int32_t GetAttributeKeys(CUserRequest& request);
    int32_t GetColumns(CUserRequest& request);
    int32_t GetColumnsFinalize(CUserRequest& request);
    int32_t BuildDeviceDictionaryLUT(CUserRequest& request);
    int32_t BuildDeviceDictionaryLUTFinalize(CUserRequest& request);
    int32_t GetDeviceInstallableOptionsKeys(CUserRequest& request);
    int32_t GetDeviceInstallableOptionsKeysFinalize(CUserRequest& request);
    int32_t GetDeviceInstallableOptionsDefaultValues(CUserRequest& request);
    int32_t GetDeviceInstallableOptionsDefaultValuesFinalize(CUserRequest& request);
    int32_t GetDeviceInstallableOptionsDefaultValue(CUserRequest& request);
    int32_t GetDeviceInstallableOptionsDefaultValueFinalize(CUserRequest& request);
    // Asks each installable-option category in order for the current device's keys; whether a
    // category's call started (blocking: answered 0).
    static bool RequestInstallableKeys(ConcordSessionHandle* session,
                                       CDataActionConcordDevInfo& devices);

    // Event registration (CommConcordEvents.cpp): each starts one event stream of the data
    // source on a new callback ticket of its server ticket; 0, kApDataSourceNotFound or the
    // library's code.
    using Registration = int32_t (CComm_Concord::*)(const CStdStr<wchar_t>&);
    void ReleaseCallbackFunctors();
    int32_t RegisterForServerEvents(const CStdStr<wchar_t>& dataSource);
    int32_t RegisterForDeviceEvents(const CStdStr<wchar_t>& dataSource);
    int32_t RegisterForJobStatusEvents(const CStdStr<wchar_t>& dataSource);
    int32_t RegisterForJobEvents(const CStdStr<wchar_t>& dataSource);
    int32_t RegisterForScanEvent(const CStdStr<wchar_t>& dataSource);
    int32_t RegisterForAttrEvents(const CStdStr<wchar_t>& dataSource);
    int32_t RegisterForJobLogEvents(const CStdStr<wchar_t>& dataSource);
    int32_t RegisterMonitorServer(const CStdStr<wchar_t>& dataSource);
    // A caller's own server-event stream on the data source's connection.
    int32_t BlockRegisterForServerEvents(const CStdStr<wchar_t>& dataSource,
                                         ConcordServerEventCallback callback, void* userData);
    // A caller's own stream of Looseleaf master-job events on the data source's JOBM session;
    // the filter of a previous one is released. kApOutOfMemory without a filter list.
    int32_t BlockStartLooseleafEvent(const CStdStr<wchar_t>& dataSource,
                                     ConcordJobEventCallback callback, void* userData);
    // Whether the data source's main connection answers as ready.
    bool IsConnected(const CStdStr<wchar_t>& dataSource) const;

    // A connected server's jobs and devices on the caller's thread, with blocking calls
    // (CommConcord_JobAttributes.cpp, CommConcord_Previews.cpp): kApDataSourceNotFound when the
    // ticket lacks the handle or session a call needs, else the failing call's code. Job ids,
    // keys and values travel as UTF-8; the job-list and job-attribute reads append to the
    // caller's vector. BlockGetDeviceMMSupportLevel writes the level's bits whatever it returns
    // (the last key lookup's code). BlockRemoveMixedMediaAttributes sets the job's mixed-media
    // attributes to empty values (0 when it has none). The preview calls raise the handle's
    // time-out for their length (90 s to look a page up, 30 s to download it), which every
    // other call on the handle meanwhile sees; the download keeps the FT session it opens in
    // the ticket. BlockGetPreviewPagesCountEx counts the pages up to the first without preview;
    // a lookup that fails with -9 or -102 ends it with that code.
    int32_t BlockGetDeviceCount(const CStdStr<wchar_t>& dataSource, int& count);
    int32_t BlockGetDeviceMMSupportLevel(const CStdStr<wchar_t>& dataSource, unsigned device,
                                         long& level);
    int32_t BlockGetServerMessages(const CStdStr<wchar_t>& dataSource, unsigned device,
                                   CStdStr<wchar_t>& first, CStdStr<wchar_t>& second);
    int32_t BlockGetJobList(const CStdStr<wchar_t>& dataSource,
                            std::vector<CStdStr<wchar_t>>& jobIds);
    int32_t BlockGetJobAttributes(const CStdStr<wchar_t>& dataSource,
                                  const CStdStr<wchar_t>& jobId, std::vector<KeyValue>& attributes);
    int32_t BlockGetJobAttribute(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                                 const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value);
    int32_t BlockSetJobAttributes(const CStdStr<wchar_t>& dataSource, const CStdStr<wchar_t>& jobId,
                                  const std::vector<KeyValue>& attributes);
    int32_t BlockRemoveMixedMediaAttributes(const CStdStr<wchar_t>& dataSource,
                                            const CStdStr<wchar_t>& jobId);
    int32_t BlockUnarchiveJob(const CStdStr<wchar_t>& dataSource,
                              const CStdStr<wchar_t>& archivedId, CStdStr<wchar_t>& newJobId);
    int32_t BlockDoesPreviewPageThumbnailPNGExist(const CStdStr<wchar_t>& dataSource,
                                                  const CStdStr<wchar_t>& jobId, long page);
    int32_t BlockGetPreviewPageThumbnailPNG(const CStdStr<wchar_t>& dataSource,
                                            const CStdStr<wchar_t>& jobId, long page,
                                            CStdStr<wchar_t>& localPath, int& rotation);
    int32_t BlockGetPreviewPagesCount(const CStdStr<wchar_t>& dataSource,
                                      const CStdStr<wchar_t>& jobId, long& count);
    int32_t BlockGetPreviewPagesCountEx(const CStdStr<wchar_t>& dataSource,
                                        const CStdStr<wchar_t>& jobId, long& count);
    // Starts the job action of the action data on its ticket: JOBM_performAction's result;
    // kApNullParameter without action data.
    int32_t PerformJobAction(CDataActionConcordJob* action);
    // Releases a block of the framework's allocator; null is ignored.
    static void FreeMemBuffer(void* block);
    // The issuing step of "SetJobProperties": the record's pairs, an empty value sent as null.
    int32_t SetJobProperties(CUserRequest& request);

    // A device's option keys and defaults on the caller's thread (CommConcord_DeviceKeys.cpp,
    // CommConcord_KeyDefaults.cpp). Choices are (value, display name); a value without
    // translation shows as "+++value+++". kApDataSourceNotFound without the session or handle a
    // read needs, kApNullParameter without the caller's record.
    // The keys of the record's group with their choices; with `restricted`, only keys the
    // record lists. Without the device's localization session the record stays as it was (0).
    int32_t BlockGetKeysOptionsOutsidePPD(const CStdStr<wchar_t>& dataSource,
                                          CDataDeviceKeys* keys, bool restricted);
    // The copier's dynamic options of each "*"-prefixed key the record lists, in a CTP session
    // of the call's own: the open's failure, else the close's code.
    int32_t BlockGetKeysOptionsDynamic(const CStdStr<wchar_t>& dataSource, CDataDeviceKeys* keys,
                                       std::vector<CStdStr<wchar_t>> starredKeys);
    // The listed keys' attribute defaults (one read per key from a server that answers -100 to
    // the joint read; any other failure reads none), their colour defaults (a colour key's name
    // without its first character) and the control-bar and trapping switches: 0;
    // kApSessionWithoutServer for an attribute session without server handle.
    int32_t BlockGetKeysDefaultValues(const CStdStr<wchar_t>& dataSource,
                                      CDataDeviceKeysDefaultValues* defaults);
    // The device's Tintwell colour keys from the colour-defaults walk (needs the device's
    // localization session and a version answer): each key, a leading "*" dropped, added to
    // `keys` with its values as choices, whose display names take the key as the library gave
    // it as context. With `defaults`, each key's default and "USEMIXEDMEDIA"'s are added unless
    // listed, then the control-bar and trapping switches are read. A device name that cannot be
    // read or is longer than 255 bytes leaves both records as they were. 0 whatever the colour
    // and setup reads answer; kApNullParameter without `keys`.
    int32_t BlockGetTintwellKeys(const CStdStr<wchar_t>& dataSource, CDataDeviceKeys* keys,
                                 CDataDeviceKeysDefaultValues* defaults);
    // The group "dynamic" read unrestricted, the copier's options of every key then listed, and
    // the Tintwell keys: the first read's failure, else the Tintwell read's code.
    int32_t BlockGetDynamicKeysOptions(const CStdStr<wchar_t>& dataSource, CDataDeviceKeys* keys,
                                       CDataDeviceKeysDefaultValues* defaults);
    // "QnControlBar" and "QnTrapping" as "True" (the class's first value exactly "YES") or
    // "False", overwriting: the KT open's failure, else the trapping read's code.
    int32_t GetSetControlBarAndTrapping(const CStdStr<wchar_t>& dataSource,
                                        CDataDeviceKeysDefaultValues* defaults);
    // Each entry's default in key order; -102 or -9 ends the loop, other failures leave the
    // entry. The last read's code (0 for an empty map).
    int32_t BlockUpdateDefaultOptions(const CStdStr<wchar_t>& dataSource, int device,
                                      std::map<std::string, std::string>& options);
    // An attribute key's values (the vector emptied first, only on success); the Ex form also
    // appends each value's flag word to `flags`.
    int32_t BlockGetAttributeValues(const CStdStr<wchar_t>& dataSource, unsigned device,
                                    const CStdStr<wchar_t>& key,
                                    std::vector<CStdStr<wchar_t>>& values);
    int32_t BlockGetAttributeValuesEx(const CStdStr<wchar_t>& dataSource, unsigned device,
                                      const CStdStr<wchar_t>& key,
                                      std::vector<CStdStr<wchar_t>>& values,
                                      std::vector<int>* flags);
    // The steps of "GetKeysOptionsOutsidePPD", "GetKeysDefaultValues" and "GetDeviceKeys";
    // the last fails with kApRequestDataNull, as nothing prepares its action data.
    int32_t GetDeviceKeysOptions(CUserRequest& request);
    int32_t GetDeviceKeysOptionsFinalize(CUserRequest& request);
    int32_t GetDeviceKeysDefaultValues(CUserRequest& request);
    int32_t GetDeviceKeys(CUserRequest& request);
    // The paper catalog on the caller's thread (CommConcord_PaperCatalog.cpp); each gives
    // kApDataSourceNotFound without the server handle. BlockGetPCData makes a record per medium
    // (an id already in `media` keeps its record and gets the entries) and appends the visible
    // columns; 0 or the first failing list read's code. BlockGetFullPCData adds each medium's
    // row to its record and its tray flag; the last row read's code, or the column read's when
    // `media` is empty.
    int32_t BlockGetPCChecksum(const CStdStr<wchar_t>& dataSource, int32_t& checksum);
    int32_t BlockGetPCVersion(const CStdStr<wchar_t>& dataSource, CStdStr<wchar_t>& version);
    int32_t BlockGetPCData(const CStdStr<wchar_t>& dataSource, PaperCatalogMedia& media,
                           std::vector<KeyValue>& columns);
    int32_t BlockGetFullPCData(const CStdStr<wchar_t>& dataSource, PaperCatalogMedia& media,
                               std::vector<KeyValue>& columns);
    // The display name of the device-link profile joining two profile descriptions (key: the
    // context, value: the description), in the device's colour session, which the ticket keeps
    // open (CommConcord_ColorProfiles.cpp). 0 with `result` untouched when the server has no
    // such profile; a refused session or a failed lookup gives ConvertFromICCMerror's code.
    int32_t BlockGetDeviceLinkProfile(const CStdStr<wchar_t>& dataSource,
                                      const CStdStr<wchar_t>& device,
                                      const CStdStr<wchar_t>& locale, const KeyValue& source,
                                      const KeyValue& destination, CStdStr<wchar_t>& result);
    // The colour sessions' password (never logged); "GUEST" until set.
    void SetColorPassword(const std::string& password) { m_strColorPassword = password; }
    // The server's Looseleaf master jobs, read 100 jobs a page on the JOBM session
    // (CommConcord_Looseleaf.cpp); an id already in `masters` keeps its entry. 0, or the
    // failing page's code (masters found before it stay); kApDataSourceNotFound without session.
    int32_t BlockGetLooseleafNames(const CStdStr<wchar_t>& dataSource, LooseleafMasters& masters);

    // The steps of the font requests, each within a FONT session of its own
    // (CommConcord_Fonts.cpp).
    int32_t OpenSessionFONT(CUserRequest& request);
    int32_t OpenSessionFONTFinalize(CUserRequest& request);
    int32_t GetFontList(CUserRequest& request);
    int32_t GetFontListFinalize(CUserRequest& request);
    int32_t ManageFont(CUserRequest& request);
    int32_t ManageFontFinalize(CUserRequest& request);
    int32_t BackupFonts(CUserRequest& request);
    int32_t BackupFontsFinalize(CUserRequest& request);
    int32_t RestoreFonts(CUserRequest& request);
    int32_t RestoreFontsFinalize(CUserRequest& request);
    int32_t CloseSessionFONT(CUserRequest& request);
    int32_t CloseSessionFONTFinalize(CUserRequest& request);
    // The download of font files alone, bound to no request name: its payload (CDataTransFonts)
    // must name at least one file to add and ask nothing else (kApNullParameter, nothing asked).
    // One FONT_downloadEx a file, last first; a failed download ends the request with its code
    // and leaves the session open, as the other font requests do.
    int32_t DownloadFontsTransaction(CUserRequest& request);
    int32_t OpenSessionFONTForDownloads(CUserRequest& request);
    int32_t DownloadFont(CUserRequest& request);
    int32_t DownloadFontFinalize(CUserRequest& request);

    // The steps of the global-resources request, within a global-objects session of its own
    // (CommConcord_GlobalObjects.cpp).
    int32_t OpenSessionGLOB(CUserRequest& request);
    int32_t OpenSessionGLOBFinalize(CUserRequest& request);
    int32_t GetListGlobalResources(CUserRequest& request);
    int32_t GetListGlobalResourcesFinalize(CUserRequest& request);
    int32_t GetDataGlobalResources(CUserRequest& request);
    int32_t GetDataGlobalResourcesFinalize(CUserRequest& request);
    int32_t CloseSessionGLOB(CUserRequest& request);
    int32_t CloseSessionGLOBFinalize(CUserRequest& request);
    // The archive and restore transactions, bound to no request name: open, the step that takes
    // the path of the list's current object (no server call), close. They read no list, so the
    // step finds no object: the session is closed and the request ends with kApIndexOutOfBounds,
    // or with the close's code when the close fails.
    int32_t ArchiveGlobObjTransaction(CUserRequest& request);
    int32_t RestoreGlobObjTransaction(CUserRequest& request);
    int32_t ArchiveGlobObj(CUserRequest& request);
    int32_t RestoreGlobObj(CUserRequest& request);

    // The steps of the tab-template requests, within a TAB session of their own
    // (CommConcord_TabTemplates.cpp). Modify and delete answer kApNotImplemented.
    int32_t OpenSessionTAB(CUserRequest& request);
    int32_t OpenSessionTABFinalize(CUserRequest& request);
    int32_t GetDataTabTemplates(CUserRequest& request);
    int32_t GetDataTabTemplatesFinalize(CUserRequest& request);
    int32_t AddTabTemplate(CUserRequest& request);
    int32_t AddTabTemplateFinalize(CUserRequest& request);
    int32_t ModifyTabTemplate(CUserRequest& request);
    int32_t DeleteTabTemplate(CUserRequest& request);
    int32_t CloseSessionTAB(CUserRequest& request);
    int32_t CloseSessionTABFinalize(CUserRequest& request);

    // The steps of the tray-alignment requests (CommConcord_TrayAlignment.cpp): the trays and
    // default page size of each device, and one alignment call with its collecting step.
    int32_t PrepareGetDataTrayAlignment(CUserRequest& request);
    int32_t GetDataTrayAlignment(CUserRequest& request);
    int32_t GetDataTrayAlignmentFinalize(CUserRequest& request);
    int32_t GetDefaultPageSize(CUserRequest& request);
    int32_t GetDefaultPageSizeFinalize(CUserRequest& request);
    int32_t SetAlignmentValues(CUserRequest& request);
    int32_t SetAlignmentValuesDuplex(CUserRequest& request);
    int32_t PrintAlignmentPage(CUserRequest& request);
    int32_t PrintAlignmentConfirmPage(CUserRequest& request);
    int32_t AlignmentCallFinalize(CUserRequest& request);

    // The steps of the server-page requests (CommConcord_PrintPages.cpp).
    int32_t GetPrintPages(CUserRequest& request);
    int32_t GetPrintPagesFinalize(CUserRequest& request);
    int32_t GetPrintPageName(CUserRequest& request);
    int32_t GetPrintPageNameFinalize(CUserRequest& request);
    int32_t PreparePrintPages(CUserRequest& request);
    int32_t PrintPage(CUserRequest& request);
    int32_t PrintPageFinalize(CUserRequest& request);
    // The steps of the discovery requests (CommConcord_Discovery.cpp). The lookups resolve the
    // data source's name to its address first: a name that is no address is kApNotImplemented,
    // and nothing is asked.
    int32_t DiscoverCalders(CUserRequest& request);
    int32_t DiscoverCaldersFinalize(CUserRequest& request);
    int32_t VerifyDataSrcLookup(CUserRequest& request);
    int32_t VerifyDataSrcFinalize(CUserRequest& request);
    int32_t AddDataSrcLookup(CUserRequest& request);
    int32_t AddDataSrcFinalize(CUserRequest& request);

#define AP_REQUEST_NAME(constant, text, transaction) int32_t transaction(CUserRequest& request);
#include "gateway/RequestNames.def"
#undef AP_REQUEST_NAME

    // A step's progress from its ticket: 99 while the call runs (-101), else the percentage
    // (at most 100), at least 1.
    static int32_t StepProgress(int32_t status, float percentage);
    // The step after `step`: one more, except from the error step (-1), which stays.
    static int32_t NextStep(int32_t step)
    {
        return step + 1 > 0 ? step + 1 : -1;
    }

private:
    friend struct CComm_ConcordTestAccess;

    using Step = int32_t (CComm_Concord::*)(CUserRequest&);

    // Runs the step of the request's number (-1: the error step); a step past the list completes
    // the request. A failed step marks the request failed.
    int32_t RunStep(CUserRequest& request, int32_t stepCount, std::initializer_list<Step> steps);
    // The same over an array whose null slots complete the request like a step past the list.
    int32_t RunStep(CUserRequest& request, int32_t stepCount, const Step* steps, std::size_t count);
    // Runs the step of an add, delete or modify request: the shared session steps around its
    // own pair, which starts at `issueStep`.
    int32_t RunVirtualPrinterChange(CUserRequest& request, int32_t issueStep, Step issue,
                                    Step finalize);
    int32_t NotImplemented(CUserRequest& request);
    // An issuing step on the main server handle: `call` (handle, ticket) starts the call on new
    // action data; kApDataSourceNotFound without a handle.
    template <typename Call> int32_t IssueOnServer(CUserRequest& request, Call call);
    // The device call of suspending or resuming printing: `call` (handle, device, ticket).
    template <typename Call> int32_t IssueOnDevice(CUserRequest& request, Call call);
    // The copy of "GetServerFile" and "SetServerFile" within the request's scoped session.
    int32_t TransferServerFile(CUserRequest& request,
                               int32_t (CComm_Concord::*transfer)(CDataActionConcordFTInfo*));
    // Closes an import's open download session at once after a failed step, then drops the
    // action data.
    void CloseFailedImport(CUserRequest& request);
    // The archive or restore transaction around its `element` step.
    int32_t RunGlobObjElementStep(CUserRequest& request, Step element);
    // Takes the path of the list's current object into the action data, or keeps
    // kApIndexOutOfBounds for after the close when there is none; no call.
    int32_t TakeCurrentGlobObj(CUserRequest& request);
    // The close's collecting step, the action data deleted; the close's failure, else the
    // element step's kept answer.
    int32_t CloseSessionGLOBAfterElement(CUserRequest& request);
    // A tab-template transaction: open, `operation` and its collecting step, close.
    int32_t RunTabTemplateStep(CUserRequest& request, Step operation, Step operationFinalize);
    // Starts one alignment call with the request's record on a plain action data's ticket.
    using AlignmentCall = int32_t (*)(ConcordServerHandle* handle,
                                      const CDataTrayAlignment& record, ConcordNBTicket* ticket);
    int32_t StartAlignmentCall(CUserRequest& request, AlignmentCall call);
    // Hands a cancelled step's action data, ticket and all, to a release worker.
    void ReleaseOnThread(std::unique_ptr<CDataAction> action);
    // A build step: the request's action data of type Action (non-blocking), step done.
    template <typename Action>
    int32_t BuildScanAction(CUserRequest& request, const CStdStr<wchar_t>& dataSource);
    // The data source's open scan session with the request marked as issuing, or null.
    ConcordSessionHandle* IssueOnScanSession(CUserRequest& request);
    // A mailbox build step: `build` makes the action data from the record; its answer, or
    // kApNullParameter without record.
    template <typename Record, typename Build>
    int32_t BuildMailboxAction(CUserRequest& request, Build build);
    // A mailbox issuing step: `call` starts the call on the open scan session.
    template <typename Action, typename Call>
    int32_t IssueMailboxCall(CUserRequest& request, Call call);
    // The range lookup at the data source's address, with the verification's discovery methods
    // or the addition's.
    int32_t StartRangeLookup(CUserRequest& request, bool verifying);

    // The step of the connect's number, skips applied; one call.
    int32_t RunConnectStep(CUserRequest& request);
    // Ends a failed connect: the request fails, the data source loses its ticket and goes back
    // to state 0, so that a later connect of the same name starts afresh.
    void FailConnect(CUserRequest& request);
    int32_t ConnectTimeOut() const;
    // Makes the data source's ticket for a connect that started; a ticket an earlier
    // connection left goes first, closing what it still holds.
    void AddConnectTicket(const CStdStr<wchar_t>& dataSource, const CDataTransConnect& payload,
                          const CDataActionConcordConnect& connect);

    // The job-properties connects (CommConcordJobPropertiesConnect.cpp).
    // The application settings' time-out in seconds (30 without a gateway).
    int32_t SettingsTimeOut() const;
    // The blocking connect with `connectTimeOut`; on success the ticket holds the handle, set to
    // `handleTimeOut`; on failure the request fails and the data source goes to state 0.
    int32_t BlockConnectServer(CUserRequest& request, int32_t connectTimeOut,
                               int32_t handleTimeOut);
    // The server's default encoding, when it names one, becomes the ticket's.
    void ReadServerEncoding(const CStdStr<wchar_t>& dataSource);
    // Opens the ATTR session; kApDataSourceNotFound when none is open afterwards.
    int32_t BlockOpenATTR(CUserRequest& request);
    // Device count, each device's LOCL session, information and installable options, then the
    // device records.
    int32_t BlockReadDevices(CUserRequest& request, int32_t& deviceCount);
    int32_t BlockReadDevice(CUserRequest& request, CDataActionConcordDevInfo& devices,
                            int32_t device);
    void BlockReadInstallableOptions(CUserRequest& request, CDataActionConcordDevInfo& devices);
    // The device loop's action data of the request, or null.
    static CDataActionConcordDevInfo* DevInfoOf(CUserRequest& request);
    static CDataTransConnect* ConnectPayloadOf(CUserRequest& request);
    // Opens a session of the ticket's own records (ATTR, JOBM, SCAN, ACCT).
    template <class Open>
    int32_t OpenTicketSession(CUserRequest& request, bool blocking, bool advanceAlways,
                              std::unique_ptr<ConcordSessionHandle> CServerTicket::*record,
                              Open open);
    // The attribute steps of the device loop: issue `key` and advance.
    int32_t IssueAttributeStep(const char* key, CUserRequest& request);
    // Their collecting step: on success the device's flags get `bit`; always advances.
    int32_t FinalizeAttributeFlag(CUserRequest& request, int32_t bit);
    int32_t IssueLOCL(CUserRequest& request, CDataActionConcordDevInfo& action);
    void StoreDeviceRecords(CUserRequest& request, CDataActionConcordDevInfo& action);
    int32_t IssueDeviceMessages(CUserRequest& request, CDataActionConcordDevInfo& action);
    void BuildRegistrations();
    // The choices of the read keys into the record (BlockGetKeysOptionsOutsidePPD).
    void StoreKeyChoices(const CStdStr<wchar_t>& dataSource,
                         const CDataActionConcordDeviceKeys& read, CDataDeviceKeys& keys,
                         bool restricted);
    // The listed keys' attribute defaults, converted with the server's encoding.
    void ReadAttributeDefaults(const CStdStr<wchar_t>& dataSource, ConcordSessionHandle* attr,
                               CDataDeviceKeysDefaultValues& defaults);
    // Puts the job's preparsed "*PageSize" into `attributes` as "document size", replacing a
    // pair of that key; a failed read changes nothing.
    void StorePreparsedPageSize(const CStdStr<wchar_t>& dataSource, const std::string& jobId,
                                std::vector<KeyValue>& attributes);
    // The ticket's colour session of the device, opened on first use; 0 or the open's status
    // converted. The caller holds the ticket's colour-session lock.
    int32_t OpenColorSession(CServerTicket& ticket, const CStdStr<wchar_t>& device,
                             const CStdStr<wchar_t>& locale, ConcordSessionHandle*& session);

    CApplicationProcessor* m_pGateway;
    uint64_t m_nFlags = 1;
    std::unique_ptr<CancelFunctor> m_pCancelConnect; // shared by every connect request
    std::vector<Registration> m_vRegistrations; // in calling order
    Registration m_pJobLogRegistration = nullptr;
    std::unique_ptr<CLooseleafEventData> m_pLooseleafEventData; // the latest stream's filter
    CServerTickets m_Tickets;  // guarded by m_mutexTickets
    // Tickets of cancelled connects: a release worker may still end a call on their connection,
    // so they go with this object, after the gateway has waited for its workers.
    std::vector<std::unique_ptr<CServerTicket>> m_vRetiredTickets; // guarded by m_mutexTickets
    mutable std::mutex m_mutexTickets;
    CStdStr<wchar_t> m_strAppEncoding;
    std::string m_strColorPassword = "GUEST";
};

} // namespace quarn_ap_internal_framework
