// The connection operations: data sources put on the list, connected and disconnected through
// requests, discovered and verified, and the job-properties connects on the caller's thread.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "data/CDataMgr.h"
#include "comm/CDataTransConnect.h"
#include "gateway/RequestNames.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include "c10.h"

#include <new>

namespace quarn_ap_internal_framework {

namespace {

// What a discovery's blocking wait watches: no data source has this name, so only the request's
// own progress ends the wait.
const CStdStr<wchar_t> DiscoveryWaitSource = L"Discover";
constexpr int32_t TakenUpProgress = 1;

// Fetched anew on each use and not kept: the gateway's destructor ends the data manager, and a
// reference stored beyond that would dangle.
CDataMgr& DataMgr()
{
    return *SingletonHolderMod<CDataMgr>::GetInstance();
}

std::string Utf8(const CStdStr<wchar_t>& text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// The payload moves into the request, which then owns it. The request is shared because a caller
// may still need it after queueing, as Disconnect does.
CUserRequestPtr RequestWith(std::unique_ptr<CDataTransaction> payload)
{
    auto request = std::make_shared<CUserRequest>();
    request->m_pTransData = std::move(payload);
    return request;
}

// The source name is stored twice, wide and in UTF-8. Both come from the same argument and must be
// changed together, or the two fields would name different servers.
std::unique_ptr<CDataTransConnect> ConnectPayload(const CStdStr<wchar_t>& dataSource,
                                                  const CStdStr<wchar_t>& user,
                                                  const CStdStr<wchar_t>& password)
{
    auto payload = std::make_unique<CDataTransConnect>();
    payload->m_strDataSrc = dataSource;
    payload->SetUserPswd(user, password);
    payload->m_sDataSrc = Utf8(dataSource);
    return payload;
}

// The user name qualified by a directory; the name as it is for an empty directory text or when
// the framework gives no qualified name.
CStdStr<wchar_t> DirectoryUserName(const CStdStr<wchar_t>& user, const CStdStr<wchar_t>& directory)
{
    if (directory.empty())
        return user;
    const std::string userBytes = Utf8(user);
    const std::string directoryBytes = Utf8(directory);
    char* qualified = nullptr;
    // The framework allocates the qualified name and returns it through the pointer, so it has to
    // be given back with concord_free and not with delete.
    const int32_t result =
        AUTH_setLdapNameEx(userBytes.c_str(), directoryBytes.c_str(), &qualified);
    CStdStr<wchar_t> name = user;
    if (result == 0 && qualified != nullptr)
        name = StrFmt::string2String(qualified);
    // Only now is the block released, since name already holds its own copy; freeing it earlier
    // would make the conversion read freed memory. The call also runs when the framework reported
    // a failure.
    concord_free(qualified);
    return name;
}

} // namespace

// Gives back the request's ID, which is 1 or more, or a code below that when nothing was queued.
// Connect and Disconnect rely on this split.
int32_t CApplicationProcessor::Enqueue(const char* name, const CStdStr<wchar_t>& dataSource,
                                       const CUserRequestPtr& request, bool callerWaits)
{
    return AddRequest(CStdStr<wchar_t>(name), request, dataSource, callerWaits);
}

int32_t CApplicationProcessor::AddDataSrc(const CStdStr<wchar_t>& dataSource, bool asRequest,
                                          bool block)
{
    // Without a request the source is added on the caller's thread, and block has no effect.
    if (!asRequest)
        return DataMgr().AddDataSrc(dataSource);
    try {
        auto payload = std::make_unique<CDataTransAddDataSrc>();
        payload->m_strDataSrc = dataSource;
        const int32_t id =
            Enqueue(FUNC_NAME_AddDataSrc, dataSource, RequestWith(std::move(payload)));
        return GetResult(id, block, dataSource);
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

// The empty directory makes DirectoryUserName return the user name unchanged, so this is a plain
// login without a directory.
int32_t CApplicationProcessor::Connect(const CStdStr<wchar_t>& dataSource,
                                       const CStdStr<wchar_t>& user,
                                       const CStdStr<wchar_t>& password, bool block)
{
    return Connect(dataSource, user, password, CStdStr<wchar_t>(), block);
}

int32_t CApplicationProcessor::Connect(const CStdStr<wchar_t>& dataSource,
                                       const CStdStr<wchar_t>& user,
                                       const CStdStr<wchar_t>& password,
                                       const CStdStr<wchar_t>& directory, bool block)
{
    CDataMgr& dataMgr = DataMgr();
    // The state is read before anything else, so that a request that cannot be queued leaves the
    // source as it was before the call.
    enumDataSourceConnectionState before = kDataSourceNotConnected;
    dataMgr.GetDataSurceConnectionState(dataSource, before);
    const int32_t checked = dataMgr.VerifyDataSourceNotInDB(dataSource, user, password);
    if (checked != kApOk)
        return checked;
    // Starting from an error code makes running out of memory take the same way out as a refused
    // request: -3019 is below 1, so the old state is restored below.
    int32_t id = kApOutOfMemory;
    try {
        id = Enqueue(
            FUNC_NAME_Connect, dataSource,
            RequestWith(ConnectPayload(dataSource, DirectoryUserName(user, directory), password)),
            block);
    } catch (const std::bad_alloc&) {
        id = kApOutOfMemory;
    }
    // With no request in the queue, nothing would move the connection state on later, so it has to
    // be put back here.
    if (id < 1) {
        dataMgr.SetDataSurceConnectionState(dataSource, before);
        return id;
    }
    return GetResult(id, block, dataSource);
}

int32_t CApplicationProcessor::Disconnect(const CStdStr<wchar_t>& dataSource, bool block)
{
    try {
        auto payload = std::make_unique<CDataTransaction>();
        payload->m_strDataSrc = dataSource;
        payload->m_sDataSrc = Utf8(dataSource);
        // The pointer is kept after queueing because the progress is changed below, when a worker
        // may already be running the request. The shared ownership keeps it alive even if the
        // queue has let go of it, and the atomic exchange keeps the worker's progress from being
        // overwritten.
        CUserRequestPtr request = RequestWith(std::move(payload));
        const int32_t id = Enqueue(FUNC_NAME_Disconnect, dataSource, request);
        // A request not taken up yet counts as running, so a blocking wait lasts until its end.
        // Only a progress still at 0 is raised: a request that ended already keeps its 100.
        int32_t untouched = 0;
        if (id >= 1)
            request->m_nProgress.compare_exchange_strong(untouched, TakenUpProgress);
        return GetResult(id, block, dataSource);
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

int32_t CApplicationProcessor::DiscoverDataSources(int32_t method, const CStdStr<wchar_t>& first,
                                                   const CStdStr<wchar_t>& second,
                                                   const DiscoveryCallback* callback, bool block)
{
    try {
        auto payload = std::make_unique<CDataTransDiscover>();
        payload->m_nDiscoverMethods = method;
        payload->m_sAddressFrom = Utf8(first);
        payload->m_sAddressTo = Utf8(second);
        // The payload keeps the address and not a copy, so the callback must live until the
        // request has ended, which with block false is after this call returns. The cast only fits
        // the field's type.
        payload->m_pData = const_cast<DiscoveryCallback*>(callback);
        // The request is filed under DATA_SRC_ALL because a discovery belongs to no single source.
        const int32_t id =
            Enqueue(FUNC_NAME_DiscoverDataSources, DATA_SRC_ALL, RequestWith(std::move(payload)));
        return GetResult(id, block, DiscoveryWaitSource);
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

int32_t CApplicationProcessor::VerifyDataSrc(const CStdStr<wchar_t>& dataSource,
                                             CDiscoveredDataSrcInfo* info, bool block)
{
    try {
        auto payload = std::make_unique<CDataTransVerifyDataSrc>();
        payload->m_strDataSrc = dataSource;
        // The result is written through the caller's pointer. Without blocking, the object must
        // outlive this call and should not be read before the request has ended.
        payload->m_pDiscovered = info;
        const int32_t id =
            Enqueue(FUNC_NAME_VerifyDataSrc, dataSource, RequestWith(std::move(payload)));
        return GetResult(id, block, dataSource);
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

// Decides whether a connect can be answered without the server. No value means a new connection is
// needed; kApOk means one with the same credentials exists. For a source connected as user a,
// asking as user b or with another password gives kApDataSourceConnected.
std::optional<int32_t>
CApplicationProcessor::ExistingConnection(const CStdStr<wchar_t>& dataSource,
                                          const CStdStr<wchar_t>& user,
                                          const CStdStr<wchar_t>& password) const
{
    CDataMgr& dataMgr = DataMgr();
    // The record found below belongs to the data manager, so the lock must be held from the lookup
    // until the credentials have been compared.
    auto lock = dataMgr.GetLock();
    CDataSourceUserInfo* record = nullptr;
    // The order matters: record is still null when the lookup fails, and the short circuit keeps
    // it from being read.
    if (dataMgr.GetDataSourceUserInfo(dataSource, record) != kApOk ||
        record->GetState() != kDataSourceConnected)
        return std::nullopt;
    const bool sameCredentials = record->GetUser() == user && record->GetPassword() == password;
    return sameCredentials ? kApOk : kApDataSourceConnected;
}

int32_t CApplicationProcessor::BlockConnectJPLight(const CStdStr<wchar_t>& dataSource,
                                                   const CStdStr<wchar_t>& user,
                                                   const CStdStr<wchar_t>& password, long timeOut)
{
    // The result is dropped, so a source that is already on the list does not stop the connect.
    DataMgr().AddDataSrc(dataSource);
    if (const std::optional<int32_t> existing = ExistingConnection(dataSource, user, password))
        return *existing;
    // This comes after the check for an existing connection, so a source already connected with
    // the same credentials gives kApOk even without a communication object.
    if (m_pComm == nullptr)
        return kApNotInitialized;
    try {
        // This request lives on the stack and does not enter the queue. It ends with this block,
        // so the communication object must be done with it when the call returns.
        CUserRequest request;
        request.m_strDataSrcName = dataSource;
        request.m_pTransData = ConnectPayload(dataSource, user, password);
        return m_pComm->BlockConnectJPLight(request, static_cast<int32_t>(timeOut));
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

int32_t CApplicationProcessor::BlockConnectJP(const CStdStr<wchar_t>& dataSource,
                                              const CStdStr<wchar_t>& user,
                                              const CStdStr<wchar_t>& password,
                                              CStdStr<wchar_t>& serverName, int32_t& deviceCount,
                                              const CStdStr<wchar_t>& locale)
{
    CDataMgr& dataMgr = DataMgr();
    dataMgr.AddDataSrc(dataSource);
    // A reused connection is not set up again: the device count comes from the data manager,
    // serverName stays as passed and locale is unused. One connection is still counted, just as
    // after a fresh connect.
    if (const std::optional<int32_t> existing = ExistingConnection(dataSource, user, password)) {
        if (*existing != kApOk)
            return *existing;
        dataMgr.GetDeviceCount(dataSource, deviceCount);
        if (m_pComm != nullptr)
            m_pComm->AddConnectionCount(dataSource);
        return kApOk;
    }
    if (m_pComm == nullptr)
        return kApNotInitialized;
    try {
        CUserRequest request;
        request.m_strDataSrcName = dataSource;
        auto payload = ConnectPayload(dataSource, user, password);
        // The reference stays valid after the move below, because moving a unique_ptr hands over
        // ownership without moving the object. It is needed to read the server's name afterwards.
        const CDataTransConnect& connect = *payload;
        request.m_pTransData = std::move(payload);
        // Preset so that the caller sees 1 when the connect ends without writing a count.
        deviceCount = 1;
        const int32_t result = m_pComm->BlockConnectJP(request, deviceCount, locale);
        // Read after the connect whatever its result, so serverName is overwritten on failure as
        // well.
        serverName = StrFmt::string2String(connect.m_pServerInfo->GetName());
        // Only a successful connect is counted, so a failed one leaves no count to take back.
        if (result == kApOk)
            m_pComm->AddConnectionCount(dataSource);
        return result;
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

} // namespace quarn_ap_internal_framework
