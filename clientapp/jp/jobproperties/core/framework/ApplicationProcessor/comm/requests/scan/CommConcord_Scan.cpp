// Scan requests: start a scan, copy a scanned job's image into a local file, list the scan jobs
// (only the user's when the server works with mailboxes), read the scan server's attributes.
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/scan/CDataActionScan.h"
#include "comm/requests/scan/ScanJobs.h"
#include "comm/requests/scan/ScanTexts.h"
#include "StrFmt.h"
#include "processing/TransactionRecords.h"

#include <cstring>
#include <memory>

namespace quarn_ap_internal_framework {

namespace {

// Answered for an empty local file name, and for a file that cannot be opened, written or closed.
constexpr int32_t LocalFileError = -11;
// Zero-based place of GetScanData in the step list of ScanRetrievalTransaction: 0 and 1 prepare, 2
// and 3 read the attributes, 4 asks for a chunk, 5 writes it. GetScanDataFinalize sets the request
// back to it, so it has to change when a step is added or removed before GetScanData.
constexpr int32_t NextChunkStep = 4;

// The comparison is case-sensitive: "YES" counts, while "yes" and a null value do not.
bool IsYes(const char* value)
{
    return value != nullptr && std::strcmp(value, MB_VALUE_YES) == 0;
}

// Reads from a mailbox only when the server supports mailbox passwords and has them enabled.
bool ReadsFromMailbox(const ScanAttributes* list)
{
    if (list == nullptr || list->count <= 0 || list->keys == nullptr || list->values == nullptr)
        return false;
    int32_t supported = -1;
    // Stops at the first support key, because supported is then 0 or more; a later duplicate is
    // not looked at.
    for (int32_t i = 0; i < list->count && supported < 0; ++i)
        if (list->keys[i] != nullptr && std::strcmp(list->keys[i], SUPPORT_MB_PASSWORD_KEY) == 0)
            supported = i;
    if (supported < 0 || !IsYes(list->values[supported]))
        return false;
    bool enabled = false;
    // Runs to the end of the list, so among duplicate enabled keys the last one decides: YES
    // followed by NO gives false, and so does a list without the key.
    for (int32_t i = 0; i < list->count; ++i)
        if (list->keys[i] != nullptr && std::strcmp(list->keys[i], ENABLED_MB_PASSWORD_KEY) == 0)
            enabled = IsYes(list->values[i]);
    return enabled;
}

// Each row of the table pairs a key with the record member it sets, so another flag needs just
// another row. A flag whose key is absent keeps its value, a reported value other than YES clears
// it, and with duplicate keys the last one wins.
void SetMailboxFlags(const ScanAttributes* list, CDataScanJobList& record)
{
    const struct
    {
        const char* key;
        bool CDataScanJobList::*flag;
    } flags[] = {{SUPPORT_MB_NAMES_KEY, &CDataScanJobList::m_bMailboxNamesSupported},
                 {SUPPORT_MB_PASSWORD_KEY, &CDataScanJobList::m_bMailboxPasswordsSupported},
                 {ENABLED_MB_NAMES_KEY, &CDataScanJobList::m_bMailboxNamesEnabled},
                 {ENABLED_MB_PASSWORD_KEY, &CDataScanJobList::m_bMailboxPasswordsEnabled}};
    for (int32_t i = 0; list != nullptr && list->keys != nullptr && i < list->count; ++i)
        for (const auto& entry : flags)
            if (list->keys[i] != nullptr && std::strcmp(list->keys[i], entry.key) == 0)
                record.*entry.flag = list->values != nullptr && IsYes(list->values[i]);
}

// Used both to choose the list call in GetMailBoxJobList and to accept its jobs in IsJobSelected,
// so that the two decisions agree.
bool AllMailboxFlags(const CDataScanJobList& record)
{
    return record.m_bMailboxNamesSupported && record.m_bMailboxPasswordsSupported &&
           record.m_bMailboxNamesEnabled && record.m_bMailboxPasswordsEnabled;
}

bool IsJobSelected(const CDataScanJobList& record, const char* user, const ScanJob& job)
{
    if (!record.m_bMailboxNamesSupported)
        return false;
    // Without password support GetMailBoxJobList has asked for the plain list, so the user's jobs
    // are picked out here by their mailbox attribute.
    if (record.m_bMailboxNamesEnabled && !record.m_bMailboxPasswordsSupported)
        return IsJobValidForUser(user, job.attributes);
    // With all four flags set the list came from the mailbox call, made with the user's name and
    // password, so its jobs are taken without a further check.
    return AllMailboxFlags(record);
}

} // namespace

// Second step of the four scan transactions here. The initialize step before it issues no call, so
// there is nothing to collect and the common FinalizeStep is enough.
int32_t CComm_Concord::PlainFinalize(CUserRequest& request)
{
    return FinalizeStep("CComm_Concord::PlainFinalize", request, false);
}

// The Action type has to fit what the transaction's later steps ask ActionOf for. No call goes out
// here, so the step marks itself done and moves the request on. The request owns the action data,
// which keeps it alive from step to step.
template <typename Action>
int32_t CComm_Concord::BuildScanAction(CUserRequest& request, const CStdStr<wchar_t>& dataSource)
{
    request.m_pActionData = std::make_unique<Action>(dataSource, false);
    request.m_bStepDone = true;
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

// Gives the open scan session of the request's data source, or null when there is none; the
// callers then answer kApDataSourceNotFound without moving to the next step. It also marks the
// request as having a call issued, so callers use it after their other checks, right before the
// call.
ConcordSessionHandle* CComm_Concord::IssueOnScanSession(CUserRequest& request)
{
    ConcordSessionHandle* session = GetSCANSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return nullptr;
    request.m_nState = kRequestStateCallIssued;
    return session;
}

// The empty data source means that the action data carries no user name or password. The settings
// are copied second, because the action data to hold them exists only after BuildScanAction.
int32_t CComm_Concord::InitializeScanInitiationTransaction(CUserRequest& request)
{
    const int32_t result = BuildScanAction<CDataActionScanInitiation>(request, {});
    ActionOf<CDataActionScanInitiation>(request)->CopyAttributes(
        RecordOf<CDataScanInitiation>(request));
    return result;
}

int32_t CComm_Concord::InitiateScan(CUserRequest& request)
{
    auto* action = ActionOf<CDataActionScanInitiation>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    ConcordSessionHandle* session = IssueOnScanSession(request);
    if (session == nullptr)
        return kApDataSourceNotFound;
    // The result and the ticket belong to the action data, which the request owns, so they outlive
    // this method; InitiateScanFinalize picks the result up from there.
    const int32_t result =
        SCAN_initiateScan(session, action->Attributes(), &action->m_nScanResult, action->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::InitiateScanFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionScanInitiation>(request);
    auto* record = RecordOf<CDataScanInitiation>(request);
    if (action == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    // Copied whatever the outcome of the call: when the server delivered nothing, the record
    // receives the -1 that m_nScanResult starts with.
    record->m_nResult = action->m_nScanResult;
    return FinalizeStep("CComm_Concord::InitiateScanFinalize", request, false);
}

// The action data goes to the request only once the local file is open. On an earlier failure it
// is discarded, and the request's action data and step stay as they were.
int32_t CComm_Concord::InitializeScanRetrievalTransaction(CUserRequest& request)
{
    const auto* record = RecordOf<CDataScanRetrieval>(request);
    if (record == nullptr)
        return kApNullParameter;
    if (record->m_strLocalFile.empty())
        return LocalFileError;
    auto action = std::make_unique<CDataActionScanRetrieval>(request.m_strDataSrcName, false);
    action->CopyAttributes(record);
    // Mode "wb" empties an existing file at once, before the server has been asked for anything,
    // and writes the image bytes without newline translation.
    action->m_pFile =
        std::fopen(StrFmt::String2string(record->m_strLocalFile, false).c_str(), "wb");
    if (action->m_pFile == nullptr)
        return LocalFileError;
    request.m_pActionData = std::move(action);
    request.m_bStepDone = true;
    request.m_nStep = NextStep(request.m_nStep);
    return kApOk;
}

// Shared by the retrieval, job list and server attribute transactions, so it asks for their common
// base, CDataActionScan. The finalize step listed after it decides what the attributes are used
// for.
int32_t CComm_Concord::GetServerAttributesscoped(CUserRequest& request)
{
    auto* action = ActionOf<CDataActionScan>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    ConcordSessionHandle* session = IssueOnScanSession(request);
    if (session == nullptr)
        return kApDataSourceNotFound;
    // The call stores a new pointer in m_pServerAttributes, so a list left there from before is
    // released first; otherwise it would leak.
    FreeScanAttributes(action->m_pServerAttributes);
    const int32_t result =
        SCAN_serverAttributes(session, &action->m_pServerAttributes, action->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetServerAttributesFinalizescoped(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionScanRetrieval>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    // Decided once, before the first chunk, so that every chunk of the image is read with the same
    // call.
    action->m_bMailbox = ReadsFromMailbox(action->m_pServerAttributes);
    return FinalizeStep("CComm_Concord::GetServerAttributesFinalizescoped", request, false);
}

int32_t CComm_Concord::GetScanData(CUserRequest& request)
{
    auto* action = ActionOf<CDataActionScanRetrieval>(request);
    const auto* record = RecordOf<CDataScanRetrieval>(request);
    if (action == nullptr || record == nullptr)
        return kApRequestDataNull;
    ConcordSessionHandle* session = IssueOnScanSession(request);
    if (session == nullptr)
        return kApDataSourceNotFound;
    // Moves past the bytes of the last chunk before the count is reset to the room in the buffer;
    // both members start at 0. If an image of 100000 bytes arrives as 65536 and 34464 bytes, the
    // calls use the offsets 0, 65536 and 100000, and the third brings no bytes, which ends the
    // retrieval.
    action->m_nOffset += action->m_nByteCount;
    action->m_nByteCount = CDataActionScanRetrieval::ChunkBytes;
    // The byte count goes in as the buffer size and comes back as the number of bytes delivered.
    // The mailbox call gets a list of its own because its reply may alter it; the plain call sends
    // the list built from the record's settings.
    const int32_t result =
        action->m_bMailbox
            ? SCAN_getDataInMailbox(session, MAILBOX_NAME, MAILBOX_PASSWORD, record->m_nJobNumber,
                                    action->MailboxSettings(), action->m_nOffset,
                                    action->m_Buffer.data(), &action->m_nByteCount,
                                    action->Ticket())
            : SCAN_getData(session, record->m_nJobNumber, action->Attributes(), action->m_nOffset,
                           action->m_Buffer.data(), &action->m_nByteCount, action->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetScanDataFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionScanRetrieval>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    action->ReleaseMailboxSettings();
    // A failed call ends here before the buffer is used, since it may still hold the previous
    // chunk. The ticket and the mailbox settings are released above this check so that the failure
    // path drops them too.
    if (action->m_nActionResult != kApOk)
        return action->m_nActionResult;
    // A chunk without bytes marks the end of the image. The file is closed before the result is
    // reported, because buffered bytes may fail to reach the disk only then; a failed close
    // replaces the result with LocalFileError.
    if (action->m_pFile == nullptr || action->m_nByteCount <= 0) {
        const bool closed = action->CloseFile();
        const int32_t result = FinalizeStep("CComm_Concord::GetScanDataFinalize", request, false);
        return closed ? result : LocalFileError;
    }
    const std::size_t wanted = static_cast<std::size_t>(action->m_nByteCount);
    const bool written = std::fwrite(action->m_Buffer.data(), 1, wanted, action->m_pFile) == wanted;
    FinalizeStep("CComm_Concord::GetScanDataFinalize", request, false);
    // Set after FinalizeStep, so that this value decides which step comes next: GetScanData again,
    // for the following chunk.
    request.m_nStep = NextChunkStep;
    return written ? kApOk : LocalFileError;
}

// The data source name is passed on so that the action data holds the user's name and password,
// which the mailbox call and the job filter need.
int32_t CComm_Concord::InitializeJobListTransaction(CUserRequest& request)
{
    return BuildScanAction<CDataActionScanJobList>(request, request.m_strDataSrcName);
}

int32_t CComm_Concord::GetServerAttributesFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionScanJobList>(request);
    auto* record = RecordOf<CDataScanJobList>(request);
    if (action == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    // The flags have to be in the record before the next step, GetMailBoxJobList, which chooses
    // its call by them.
    SetMailboxFlags(action->m_pServerAttributes, *record);
    return FinalizeStep("CComm_Concord::GetServerAttributesFinalize", request, false);
}

int32_t CComm_Concord::GetMailBoxJobList(CUserRequest& request)
{
    auto* action = ActionOf<CDataActionScanJobList>(request);
    const auto* record = RecordOf<CDataScanJobList>(request);
    if (action == nullptr || record == nullptr)
        return kApRequestDataNull;
    ConcordSessionHandle* session = IssueOnScanSession(request);
    if (session == nullptr)
        return kApDataSourceNotFound;
    // The mailbox call needs all four flags. With one of them missing the plain list is requested,
    // and GetMailBoxJobListFinalize sorts out its jobs with the same flags.
    const int32_t result =
        AllMailboxFlags(*record)
            ? SCAN_getJobListInMailbox(session, action->User(), action->Password(),
                                       &action->m_pJobList, action->Ticket())
            : SCAN_getJobList(session, &action->m_pJobList, action->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::GetMailBoxJobListFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionScanJobList>(request);
    auto* record = RecordOf<CDataScanJobList>(request);
    if (action == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    const ScanJobList* list = action->m_pJobList;
    // The jobs are copied out now because the next step gives the list back to the service. A null
    // list or a null job array adds nothing and is not an error.
    for (int32_t i = 0; list != nullptr && list->jobs != nullptr && i < list->count; ++i) {
        if (!IsJobSelected(*record, action->User(), list->jobs[i]))
            continue;
        record->m_vJobs.emplace_back();
        CopyJob(record->m_vJobs.back(), list->jobs[i]);
    }
    return FinalizeStep("CComm_Concord::GetMailBoxJobListFinalize", request, false);
}

int32_t CComm_Concord::FreeScanJobList(CUserRequest& request)
{
    auto* action = ActionOf<CDataActionScanJobList>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    ConcordSessionHandle* session = IssueOnScanSession(request);
    if (session == nullptr)
        return kApDataSourceNotFound;
    const int32_t result = SCAN_freeScanList(session, action->m_pJobList, action->Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

int32_t CComm_Concord::FreeScanJobListFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionScanJobList>(request);
    if (action == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    // Forgotten only when the free call succeeded, so that the list is not released twice; after a
    // failure the action data still holds it.
    if (action->m_nActionResult == kApOk)
        action->m_pJobList = nullptr;
    return FinalizeStep("CComm_Concord::FreeScanJobListFinalize", request, false);
}

// No credentials are loaded, as the data source passed is empty. The session is still looked up by
// the request's own data source name.
int32_t CComm_Concord::InitializeScanServerAttributesTransaction(CUserRequest& request)
{
    return BuildScanAction<CDataActionScanServerAttributes>(request, {});
}

int32_t CComm_Concord::GetScanServerAttributesFinalize(CUserRequest& request)
{
    request.m_bStepDone = true;
    auto* action = ActionOf<CDataActionScanServerAttributes>(request);
    auto* record = RecordOf<CDataScanServerAttributes>(request);
    if (action == nullptr || record == nullptr)
        return kApRequestDataNull;
    ReleaseConcordTicket(action->m_pTicket, false);
    AppendScanAttributes(action->m_pServerAttributes, record->m_vAttributes);
    return FinalizeStep("CComm_Concord::GetScanServerAttributesFinalize", request, false);
}

// The state is set before RunStep because an issuing step changes it to call issued, which must
// not be overwritten afterwards. The number is one more than the steps listed: 5 for four steps.
int32_t CComm_Concord::InitiateScanTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    return RunStep(request, 5,
                   {&CComm_Concord::InitializeScanInitiationTransaction,
                    &CComm_Concord::PlainFinalize, &CComm_Concord::InitiateScan,
                    &CComm_Concord::InitiateScanFinalize});
}

// The last two steps repeat once per chunk, in the order 4, 5, 4, 5, until GetScanDataFinalize no
// longer sets the step back.
int32_t CComm_Concord::ScanRetrievalTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    return RunStep(request, 7,
                   {&CComm_Concord::InitializeScanRetrievalTransaction,
                    &CComm_Concord::PlainFinalize, &CComm_Concord::GetServerAttributesscoped,
                    &CComm_Concord::GetServerAttributesFinalizescoped, &CComm_Concord::GetScanData,
                    &CComm_Concord::GetScanDataFinalize});
}

// The order matters: the attributes come first because their flags choose the list call, and the
// list is freed only after its jobs have been copied.
int32_t CComm_Concord::GetMailBoxJobListTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    return RunStep(request, 9,
                   {&CComm_Concord::InitializeJobListTransaction, &CComm_Concord::PlainFinalize,
                    &CComm_Concord::GetServerAttributesscoped,
                    &CComm_Concord::GetServerAttributesFinalize, &CComm_Concord::GetMailBoxJobList,
                    &CComm_Concord::GetMailBoxJobListFinalize, &CComm_Concord::FreeScanJobList,
                    &CComm_Concord::FreeScanJobListFinalize});
}

// Issues the same attribute call as the retrieval and the job list, but ends by handing all the
// pairs to the caller's record.
int32_t CComm_Concord::GetScanServerAttributesTransaction(CUserRequest& request)
{
    request.m_nState = kRequestStateInTransaction;
    return RunStep(request, 5,
                   {&CComm_Concord::InitializeScanServerAttributesTransaction,
                    &CComm_Concord::PlainFinalize, &CComm_Concord::GetServerAttributesscoped,
                    &CComm_Concord::GetScanServerAttributesFinalize});
}

} // namespace quarn_ap_internal_framework
