// The gateway's requests that hand the server-communication object a record: the caller's own,
// or one the gateway builds and the request shares.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/import/CDataImportFiles.h"
#include "text/CDisplayStringQuery.h"
#include "comm/requests/import/CImportJobsData.h"
#include "comm/requests/jobattributes/CSetJobProperties.h"
#include "gateway/RequestNames.h"
#include "StrFmt.h"

#include <new>

namespace quarn_ap_internal_framework {

namespace {

// Wraps a record in a CDataTransGeneric payload, puts that into a CUserRequest, queues it under a
// FUNC_NAME_ constant and fetches the outcome through GetResult. Records come in two kinds: the
// caller's own, passed as a bare pointer through AddRequestWithData, and records built here, which
// the request co-owns. The public operations turn a failed allocation into kApOutOfMemory, while
// QueueGenericRequest lets the exception pass to them.
std::string Utf8(const CStdStr<wchar_t>& text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// A payload that keeps its record alive as long as the request lives, whoever else holds it.
template <typename Record>
std::unique_ptr<CDataTransGeneric> SharedRecordPayload(const std::shared_ptr<Record>& record)
{
    auto payload = std::make_unique<CDataTransGeneric>();
    // The bare pointer gives access to the record and the shared pointer on the next line keeps it
    // alive, so both must refer to the same object.
    payload->m_pData = record.get();
    payload->m_pSharedData = record;
    return payload;
}

// Takes no ownership: the caller must keep the record alive until the request is done with it.
// When block is false, that can be long after the call has returned.
std::unique_ptr<CDataTransGeneric> CallersRecordPayload(void* data)
{
    auto payload = std::make_unique<CDataTransGeneric>();
    payload->m_pData = data;
    return payload;
}

} // namespace

int32_t CApplicationProcessor::AddRequestWithData(const CStdStr<wchar_t>& dataSource,
                                                  const char* name, void* data, bool block)
{
    // Covers the payload as well as the request, since the payload is created inside this block
    // while the arguments are evaluated.
    try {
        return QueueGenericRequest(dataSource, name, CallersRecordPayload(data), block);
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

// Takes over the payload and moves it into the request before queuing, so the request is complete
// when it is handed to AddRequest. Callers have to catch std::bad_alloc.
int32_t CApplicationProcessor::QueueGenericRequest(const CStdStr<wchar_t>& dataSource,
                                                   const char* name,
                                                   std::unique_ptr<CDataTransGeneric> payload,
                                                   bool block)
{
    auto request = std::make_shared<CUserRequest>();
    request->m_pTransData = std::move(payload);
    // AddRequest takes the request mutex for the queuing only; the wait holds no lock.
    const int32_t id = AddRequest(CStdStr<wchar_t>(name), request, dataSource, block);
    // GetResult receives the block flag too, so it is what decides the return value of a call that
    // does not wait.
    return GetResult(id, block, dataSource);
}

// Each entry in GenericRequests.def expands to one member function, so a new operation of this
// shape needs an entry there and a matching FUNC_NAME_ constant. The record type is checked only
// at this signature: the pointer travels on as void*, so the code that handles the request name
// must expect the same type.
#define AP_GENERIC_REQUEST(operation, record, constant)                                            \
    int32_t CApplicationProcessor::operation(const CStdStr<wchar_t>& dataSource, record* data,     \
                                             bool block)                                           \
    {                                                                                              \
        return AddRequestWithData(dataSource, FUNC_NAME_##constant, data, block);                  \
    }
// The variant for operations without a record; their payload carries a null data pointer. Both
// macros must be defined before the include that expands them.
#define AP_GENERIC_REQUEST_NO_RECORD(operation, constant)                                          \
    int32_t CApplicationProcessor::operation(const CStdStr<wchar_t>& dataSource, bool block)       \
    {                                                                                              \
        return AddRequestWithData(dataSource, FUNC_NAME_##constant, nullptr, block);               \
    }
#include "gateway/GenericRequests.def"
#undef AP_GENERIC_REQUEST_NO_RECORD
#undef AP_GENERIC_REQUEST

int32_t CApplicationProcessor::GetArchivedFiles(const CStdStr<wchar_t>& dataSource,
                                                const CStdStr<wchar_t>& /*unused*/, int32_t local,
                                                CDataImportArchiveJob* data, bool block)
{
    // Only the exact value 1 selects the local request; 0, 2 or -1 all select the remote one.
    const char* name = local == 1 ? FUNC_NAME_GetArchivedFiles : FUNC_NAME_RemoteArchivedFiles;
    return AddRequestWithData(dataSource, name, data, block);
}

// The job id argument is ignored, so the record itself must already name its job in m_sJobId.
int32_t CApplicationProcessor::SetJobProperties(const CStdStr<wchar_t>& dataSource,
                                                const CStdStr<wchar_t>& /*jobId*/,
                                                CSetJobProperties* data, bool block)
{
    return AddRequestWithData(dataSource, FUNC_NAME_SetJobProperties, data, block);
}

// Builds the record from key and value pairs and always waits for the answer, unlike the overload
// that takes a finished record.
int32_t CApplicationProcessor::SetJobProperties(const CStdStr<wchar_t>& dataSource,
                                                const CStdStr<wchar_t>& jobId,
                                                const std::vector<KeyValue>& pairs)
{
    try {
        auto record = std::make_shared<CSetJobProperties>();
        record->m_sJobId = Utf8(jobId);
        // The setting must match this spelling exactly; "UTF-8" with a hyphen goes to
        // ConvertKeyValues instead.
        if (m_stSettings.m_strEncoding == L"UTF8") {
            // Keys and values are parallel lists, so one of each is added per pair: a=1 and b=2
            // become the keys a, b and the values 1, 2. Skipping an empty value would shift all
            // later ones.
            for (const KeyValue& pair : pairs) {
                record->m_vKeys.push_back(Utf8(pair.key));
                record->m_vValues.push_back(Utf8(pair.value));
            }
        } else {
            ConvertKeyValues(dataSource, m_stSettings.m_strEncoding, pairs, record->m_vKeys,
                             record->m_vValues);
        }
        return QueueGenericRequest(dataSource, FUNC_NAME_SetJobProperties,
                                   SharedRecordPayload(record), true);
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

int32_t CApplicationProcessor::ImportFiles(const CStdStr<wchar_t>& dataSource,
                                           const CDataImportFiles& files, bool block)
{
    try {
        // The record belongs to the request as well as to this call, so it stays valid after a
        // return with block set to false.
        auto record = std::make_shared<CImportJobsData>(files);
        return QueueGenericRequest(dataSource, FUNC_NAME_ImportJobs, SharedRecordPayload(record),
                                   block);
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

int32_t CApplicationProcessor::ReadDisplayStringFromDataSrc(const CStdStr<wchar_t>& dataSource,
                                                            const CStdStr<wchar_t>& key,
                                                            const CStdStr<wchar_t>& context,
                                                            CStdStr<wchar_t>& result)
{
    try {
        // Held here as well as by the request, because the answer is read from this object after
        // the wait.
        auto query = std::make_shared<CDisplayStringQuery>();
        query->m_sKey = Utf8(key);
        query->m_sContext = Utf8(context);
        auto request = std::make_shared<CUserRequest>();
        request->m_pTransData = SharedRecordPayload(query);
        const int32_t id = AddRequest(CStdStr<wchar_t>(FUNC_NAME_ReadDisplayStringFromDataSrc),
                                      request, dataSource);
        // Has to wait, since m_sResult is read straight afterwards.
        const int32_t answer = GetResult(id, true, dataSource);
        // On failure the code is passed on and the caller's result string stays untouched.
        if (answer != kApOk)
            return answer;
        result = StrFmt::string2String(query->m_sResult);
        return kApOk;
    } catch (const std::bad_alloc&) {
        return kApOutOfMemory;
    }
}

} // namespace quarn_ap_internal_framework
