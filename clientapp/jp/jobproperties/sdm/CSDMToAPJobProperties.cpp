// A job's settings read and written as key/value lists, the clearing of its mixed-media
// settings before a store, and the server's job list.
#include "CSDMToAP.h"

#include "SDMJobData.h"
#include "SDMKeyValueLists.h"
#include "SDMGateway.h"
#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "jobs/MixedMediaKeys.h"
#include "SDMHeap.h"
#include "SDMMutex.h"
#include "gateway/SingletonHolderMod.h"
#include "StrFmt.h"

#include <cstring>
#include <mutex>

using namespace quarn_ap_internal_framework;

namespace {

// Reads a job's attributes into a list for the caller, stores a caller's pairs as job properties
// and builds the server's job list. SDMGetJobProperties and the clearing step both read through
// ReadJobAttributes, which can connect for itself and read again. A store goes through
// SaveJobKeyValues, which first writes empty values over the job's mixed-media attributes and then
// sets the new pairs. That order matters: clearing afterwards would wipe mixed-media values just
// stored.
CStdStr<wchar_t> TextOf(const wchar_t* text)
{
    return text != nullptr ? CStdStr<wchar_t>(text) : CStdStr<wchar_t>();
}

// The caller's pairs in list order; a null text is the empty one.
std::vector<KeyValue> PairsOf(const SDMKeyValueList& list)
{
    std::vector<KeyValue> pairs;
    // A null array or a count of zero or less gives no pairs.
    for (int32_t i = 0; list.pKeyValues != nullptr && i < list.nCount; ++i)
        pairs.emplace_back(TextOf(list.pKeyValues[i].szKey), TextOf(list.pKeyValues[i].szValue));
    return pairs;
}

_SDMJobDataList* NewJobList(std::size_t count)
{
    auto* jobs = static_cast<_SDMJobDataList*>(SDMAlloc(sizeof(_SDMJobDataList), sdmMemJobList));
    if (jobs == nullptr)
        return nullptr;
    jobs->nCount = static_cast<int32_t>(count);
    jobs->pJobs = static_cast<_SDMJobData*>(SDMAlloc(count * sizeof(_SDMJobData), sdmMemPlain));
    if (jobs->pJobs == nullptr) {
        // Frees the outer block too, so a null result leaves nothing for the caller to release.
        SDMFree(jobs);
        return nullptr;
    }
    std::memset(static_cast<void*>(jobs->pJobs), 0, count * sizeof(_SDMJobData));
    return jobs;
}

} // namespace

// Returns gateway codes, which the callers convert. kApDataSourceNotFound always leads to a
// connect and a second read, kRpcConnectionFailed only with `retryLostConnection`; any other code,
// success included, is returned from the first read.
int32_t CSDMToAP::ReadJobAttributes(const CStdStr<wchar_t>& jobId,
                                    std::vector<KeyValue>& attributes, bool retryLostConnection)
{
    int32_t code = Gateway().BlockGetJobAttributes(m_strServer, jobId, attributes);
    if (code != kApDataSourceNotFound && !(retryLostConnection && code == kRpcConnectionFailed))
        return code;
    CStdStr<wchar_t> user;
    CStdStr<wchar_t> password;
    CopySetCredentials(user, password);
    // Waited for, so the read runs on a finished connection; a refused connect (the data source
    // is connected already, or being connected) leaves that connection alone.
    const int32_t connected = Gateway().Connect(m_strServer, user, password, /*block=*/true);
    if (connected != kApOk)
        return connected;
    // Drops whatever the first read may have left, so the result holds the second read alone.
    attributes.clear();
    code = Gateway().BlockGetJobAttributes(m_strServer, jobId, attributes);
    // Reached only when the Connect above succeeded, so it never ends a connection that was there
    // before.
    Gateway().Disconnect(m_strServer, /*block=*/true);
    return code;
}

int32_t CSDMToAP::SDMGetJobProperties(const char* jobId, SDMKeyValueList** properties)
{
    int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (jobId == nullptr)
        return kSDMNullParameter;
    if (!IsConnectFinished(code))
        return code;
    std::vector<KeyValue> attributes;
    code = ReadJobAttributes(StrFmt::string2String(jobId), attributes,
                             /*retryLostConnection=*/true);
    if (code != kApOk)
        return ConvertResult(code);
    return SDMAllocKeyValueListFromKeyValueSet(attributes, properties);
}

int32_t CSDMToAP::SDMSaveJobProperties(const wchar_t* jobId, const SDMKeyValueList* properties)
{
    const int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    if (jobId == nullptr || properties == nullptr)
        return kSDMNullParameter;
    return SaveJobKeyValues(jobId, PairsOf(*properties));
}

// If the job has the mixed-media keys A and B and the pairs bring only A, clearing empties both
// and the store then sets A, so B does not keep its old value.
int32_t CSDMToAP::SaveJobKeyValues(const CStdStr<wchar_t>& jobId,
                                   const std::vector<KeyValue>& pairs)
{
    const int32_t code = HandleConnecting();
    if (code != kSDMOk)
        return code;
    // The store goes ahead whatever the clearing gave.
    ResetCurrentMixedMediaAttributes(jobId);
    return ConvertResult(Gateway().SetJobProperties(m_strServer, jobId, pairs));
}

// Sends an empty value for each mixed-media key the job has now, and leaves its other attributes
// out of the request.
int32_t CSDMToAP::ResetCurrentMixedMediaAttributes(const CStdStr<wchar_t>& jobId)
{
    int32_t code = kSDMOk;
    if (!IsConnectFinished(code))
        return code;
    std::vector<KeyValue> attributes;
    code = ReadJobAttributes(jobId, attributes, /*retryLostConnection=*/false);
    if (code != kApOk)
        return ConvertResult(code);
    std::vector<KeyValue> cleared;
    for (const KeyValue& attribute : attributes) {
        if (IsMixedMediaKey(attribute.key))
            cleared.emplace_back(attribute.key, CStdStr<wchar_t>());
    }
    // A job without mixed-media attributes needs no request and counts as success.
    if (cleared.empty())
        return kSDMOk;
    return ConvertResult(Gateway().SetJobProperties(m_strServer, jobId, cleared));
}

bool CSDMToAP::IsMixedMediaKey(const CStdStr<wchar_t>& key)
{
    // The qualified name is needed: inside the class the bare name finds this member first, and
    // the call would recurse without end.
    return quarn_ap_internal_framework::IsMixedMediaKey(key);
}

// The caller's pointer is set only once the records have been filled, so a failure leaves *list
// untouched.
int32_t CSDMToAP::SDMGetServerJobList(_SDMJobDataList** list, const _JPWTicket* /*ticket*/)
{
    if (list == nullptr)
        return kSDMNullParameter;
    std::vector<CStdStr<wchar_t>> jobIds;
    const int32_t code = Gateway().BlockGetJobList(m_strServer, jobIds);
    if (code != kApOk)
        return ConvertResult(code);
    _SDMJobDataList* jobs = NewJobList(jobIds.size());
    if (jobs == nullptr)
        return kSDMOutOfMemory;
    for (std::size_t i = 0; i < jobIds.size(); ++i) {
        std::vector<KeyValue> attributes;
        // A job whose attributes cannot be read does not fail the list. Its record stays zeroed
        // and still counts, so record i belongs to jobIds[i].
        if (Gateway().BlockGetJobAttributes(m_strServer, jobIds[i], attributes) == kApOk)
            SDM_FillOutConcordData(attributes, jobIds[i], &jobs->pJobs[i]);
    }
    *list = jobs;
    return kSDMOk;
}
