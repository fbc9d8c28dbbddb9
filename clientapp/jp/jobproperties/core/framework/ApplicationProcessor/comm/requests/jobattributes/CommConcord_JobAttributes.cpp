// A connected server's jobs and devices on the caller's thread: the device count and messages,
// a device's mixed-media support level, job ids, a job's attributes (with the preparsed page
// size), setting and clearing attributes, unarchiving; and the request "SetJobProperties".
#include "comm/CComm_Concord.h"

#include "gateway/ApResultCodes.h"
#include "comm/requests/jobattributes/CDataActionConcordJobAttrs.h"
#include "comm/requests/jobattributes/CSetJobProperties.h"
#include "jobs/MixedMediaKeys.h"
#include "StrFmt.h"
#include "processing/TransactionRecords.h"

#include "cquarn.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t SetJobPropertiesStepCount = 4;
// Mixed-media support bits.
constexpr long OlderMixedMedia = 1;
// The bits combine by OR: an older device with chapter separation ends at 1 | 2 | 4 | 8 = 15.
constexpr long Chapters = 2;
constexpr long SubsetFinishing = 4;
constexpr long Insertion = 8;
constexpr long Version12 = 16;
constexpr long Version13 = 32;
constexpr long Tabs = 64;

// Dropping the byte order mark keeps it from becoming part of a job id, key or value sent to the
// server.
std::string Utf8(const CStdStr<wchar_t>& text)
{
    return StrFmt::String2string(text, /*keepByteOrderMark=*/false);
}

// A job id from its 64-byte buffer; the buffer may lack its terminator.
CStdStr<wchar_t> IdFromBuffer(const ConcordJobId& buffer)
{
    return StrFmt::string2String(std::string(buffer, strnlen(buffer, sizeof(buffer))).c_str());
}

// Whether a job attribute's value is a note kept as ISO 8859-1 on a "MacRoman" server.
bool IsLatin1Note(const CStdStr<wchar_t>& key)
{
    // The key must already be converted to wide text here, since the comparison is with wide
    // literals.
    return key == L"title" || key == L"Instruct" || key == L"Notes1" || key == L"Notes2" ||
           CComm_Concord::IsMMTabTextKey(key);
}

// Looks a key of the device up: the lookup's code, with `items` holding its (name, value)
// items on success.
int32_t LookUpKey(ConcordSessionHandle* session, unsigned device, const char* key,
                  std::vector<std::pair<std::string, std::string>>* items)
{
    // Both pointers start as null so that the cleanup below can tell what the call filled in,
    // whether it succeeded or not.
    ConcordAttributeKey* record = nullptr;
    char* block = nullptr;
    const int32_t result =
        ATTR_getAttributeKey(session, static_cast<int32_t>(device), key, &record, &block, nullptr);
    // Without an `items` vector the loop is skipped and the function is a plain presence test. A
    // null name or value becomes an empty string, so one pair is added for each item of the
    // record.
    for (int32_t i = 0; result == 0 && items != nullptr && record != nullptr &&
                        i < record->itemCount;
         ++i) {
        const char* name = record->itemNames != nullptr ? record->itemNames[i] : nullptr;
        const char* value = record->itemValues != nullptr ? record->itemValues[i] : nullptr;
        items->emplace_back(name != nullptr ? name : "", value != nullptr ? value : "");
    }
    // The record and the block are released by pointer, not by result, so a failing call that
    // filled one of them leaks nothing. The pairs hold their own copies by now.
    if (record != nullptr)
        ATTR_freeKey(session->server, record, nullptr);
    CComm_Concord::FreeMemBuffer(block);
    return result;
}

// The bits of an older or versioned mixed-media key's "version" item.
long VersionBits(const std::vector<std::pair<std::string, std::string>>& items)
{
    // The first "version" item decides and later ones are not read: "12" gives 16, "13" gives 32,
    // and any other text gives 1, the same as having no such item.
    for (const auto& [name, value] : items) {
        if (name != "version")
            continue;
        if (value == "12")
            return Version12;
        return value == "13" ? Version13 : OlderMixedMedia;
    }
    return OlderMixedMedia;
}

// Sets `bit` when the key is present; the lookup's code.
int32_t SetWhenPresent(ConcordSessionHandle* session, unsigned device, const char* key, long bit,
                       long& level)
{
    // No items are asked for because only the presence of the key matters; a failed lookup leaves
    // `level` as it was.
    const int32_t result = LookUpKey(session, device, key, nullptr);
    if (result == 0)
        level |= bit;
    return result;
}

} // namespace

// Accepts null, so callers can pass an output pointer that the call never filled without testing
// it first.
void CComm_Concord::FreeMemBuffer(void* block)
{
    if (block != nullptr)
        concord_free(block);
}

// The count is 0 after every failure: it is cleared first, and the library writes to a local that
// is copied out only on success.
int32_t CComm_Concord::BlockGetDeviceCount(const CStdStr<wchar_t>& dataSource, int& count)
{
    count = 0;
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    int32_t read = 0;
    const int32_t result = DEV_getNumDevices(handle, &read, nullptr);
    if (result == 0)
        count = read;
    return result;
}

// Both texts are cleared before anything can fail, so a caller never sees old messages. A message
// returned as null stays empty while the other one is still converted.
int32_t CComm_Concord::BlockGetServerMessages(const CStdStr<wchar_t>& dataSource, unsigned device,
                                              CStdStr<wchar_t>& first, CStdStr<wchar_t>& second)
{
    first.clear();
    second.clear();
    ConcordServerHandle* handle = GetSrvHandle(dataSource);
    if (handle == nullptr)
        return kApDataSourceNotFound;
    char* firstText = nullptr;
    char* secondText = nullptr;
    const int32_t result =
        DEV_getMessages(handle, static_cast<int32_t>(device), &firstText, &secondText, nullptr);
    if (result == 0) {
        if (firstText != nullptr)
            first = StrFmt::string2String(firstText);
        if (secondText != nullptr)
            second = StrFmt::string2String(secondText);
    }
    // Freed only after the conversions above have read them, and on the failure path as well.
    FreeMemBuffer(firstText);
    FreeMemBuffer(secondText);
    return result;
}

// Builds the level from one key lookup after another. The mixed-media key selects the branch, and
// the remaining keys add their bits. The code returned is that of the last lookup made, so it can
// be nonzero although `level` already holds usable bits from earlier lookups.
int32_t CComm_Concord::BlockGetDeviceMMSupportLevel(const CStdStr<wchar_t>& dataSource,
                                                    unsigned device, long& level)
{
    level = OlderMixedMedia;
    ConcordSessionHandle* session = GetATTRSessionHandle(dataSource);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    std::vector<std::pair<std::string, std::string>> items;
    // When this lookup fails the level stays 1, which leads to the older branch at the end.
    if (LookUpKey(session, device, "QnMixedMedia", &items) == 0)
        level = VersionBits(items);
    // Versioned devices announce each feature with its own key. For version "13" with chapters and
    // tabs but neither of the other two, the level becomes 32 | 2 | 64 = 98.
    if ((level & (Version12 | Version13)) != 0) {
        SetWhenPresent(session, device, "QnEnableChapter", Chapters, level);
        SetWhenPresent(session, device, "QnEnableSubsetFinishing", SubsetFinishing, level);
        // The code is kept because this is the last lookup for version 12; the tabs key is asked
        // for only on version 13.
        const int32_t insertion =
            SetWhenPresent(session, device, "QnEnableMixedMediaInsertion", Insertion, level);
        if ((level & Version12) != 0)
            return insertion;
        return SetWhenPresent(session, device, "QnEnableMixedMediaTabs", Tabs, level);
    }
    // An older device has one key for three features, so its level is either 1 or 1 | 2 | 4 | 8 =
    // 15.
    return SetWhenPresent(session, device, "QnChapterSep", Chapters | SubsetFinishing | Insertion,
                          level);
}

// Asks for the number of jobs first to size the buffers, then fetches the ids. The ids are
// appended, so entries already in `jobIds` stay, and on failure nothing is added.
int32_t CComm_Concord::BlockGetJobList(const CStdStr<wchar_t>& dataSource,
                                       std::vector<CStdStr<wchar_t>>& jobIds)
{
    ConcordSessionHandle* session = GetJOBMSessionHandle(dataSource);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    int32_t capacity = 0;
    int32_t result = JOBM_getNumJobs(session, &capacity, nullptr);
    if (result != 0)
        return result;
    // Each element has exactly the size of a job id, so the contiguous vector can be passed as an
    // array of ids. A negative count is treated as 0.
    std::vector<std::array<char, sizeof(ConcordJobId)>> buffers(
        static_cast<std::size_t>(std::max(capacity, 0)));
    // The same variable gives the call its limit and receives the number of ids returned.
    int32_t count = static_cast<int32_t>(buffers.size());
    auto* ids = reinterpret_cast<ConcordJobId*>(buffers.data());
    result = JOBM_getJobList(session, 0, count, ids, &count, nullptr);
    if (result != 0)
        return result;
    // The second test keeps the loop inside the buffers even if the returned count is larger than
    // the number asked for.
    for (int32_t i = 0; i < count && static_cast<std::size_t>(i) < buffers.size(); ++i)
        jobIds.push_back(IdFromBuffer(ids[i]));
    return 0;
}

// Appends the job's attributes in the server's order, then adds or replaces the preparsed page
// size. Entries without a name are skipped, and a missing value array is passed on as null values.
int32_t CComm_Concord::BlockGetJobAttributes(const CStdStr<wchar_t>& dataSource,
                                             const CStdStr<wchar_t>& jobId,
                                             std::vector<KeyValue>& attributes)
{
    ConcordSessionHandle* session = GetJOBMSessionHandle(dataSource);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    const std::string id = Utf8(jobId);
    const CStdStr<wchar_t> encoding = GetServerEncoding(dataSource);
    ConcordAttributes* list = nullptr;
    const int32_t result = JOBM_getJobAttributes(session, id.c_str(), &list, nullptr);
    if (result == 0 && list != nullptr) {
        for (int32_t i = 0; list->names != nullptr && i < list->count; ++i) {
            if (list->names[i] == nullptr)
                continue;
            KeyValue pair;
            ConvertConcordKeyToUnicode(list->names[i], pair.key, encoding);
            // The key is converted before its value because it decides the value's encoding: on a
            // "MacRoman" server "Notes1" is read as ISO8859_1, while other values, and all the
            // names, use the server's encoding.
            const bool latin1 = encoding == L"MacRoman" && IsLatin1Note(pair.key);
            ConvertConcordKeyToUnicode(list->values != nullptr ? list->values[i] : nullptr,
                                       pair.value, latin1 ? CStdStr<wchar_t>(L"ISO8859_1")
                                                          : encoding);
            attributes.push_back(pair);
        }
    }
    freeConcordAttributes(list);
    // This follows the loop so that the preparsed size can replace a "document size" the server
    // listed. It runs whatever the result was, and its own failure does not change the code
    // returned.
    StorePreparsedPageSize(dataSource, id, attributes);
    return result;
}

// Scans the preparsed names for "*PageSize" and stores its value under "document size". If the
// call fails or the name is absent, the attributes stay unchanged.
void CComm_Concord::StorePreparsedPageSize(const CStdStr<wchar_t>& dataSource,
                                           const std::string& jobId,
                                           std::vector<KeyValue>& attributes)
{
    char** names = nullptr;
    char** values = nullptr;
    int32_t count = 0;
    const int32_t result = QUARNM_getJobPreparse(GetSrvHandle(dataSource), jobId.c_str(), &names,
                                                 &values, &count, nullptr);
    // The result and both arrays are tested in the loop condition, so a failed call goes straight
    // to the release of the lists.
    for (int32_t i = 0; result == 0 && names != nullptr && values != nullptr && i < count; ++i) {
        if (names[i] == nullptr || std::strcmp(names[i], "*PageSize") != 0)
            continue;
        CStdStr<wchar_t> size;
        ConvertConcordKeyToUnicode(values[i], size, GetServerEncoding(dataSource));
        // An existing entry keeps its place and gets the new value, which avoids a second
        // "document size" in the list.
        auto existing = std::find_if(attributes.begin(), attributes.end(), [](const KeyValue& p) {
            return p.key == L"document size";
        });
        if (existing != attributes.end())
            existing->value = size;
        else
            attributes.emplace_back(L"document size", size);
        // Only the first "*PageSize" counts.
        break;
    }
    // Both lists are parallel and share one count; they are freed here on success and on failure.
    freeStringList(names, count);
    freeStringList(values, count);
}

// `value` is written only when the call succeeds with a text, so the caller's earlier content
// survives a failure or a null answer.
int32_t CComm_Concord::BlockGetJobAttribute(const CStdStr<wchar_t>& dataSource,
                                            const CStdStr<wchar_t>& jobId,
                                            const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value)
{
    ConcordSessionHandle* session = GetJOBMSessionHandle(dataSource);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    char* text = nullptr;
    const int32_t result =
        JOBM_getJobAttribute(session, Utf8(jobId).c_str(), Utf8(key).c_str(), &text, nullptr);
    if (result == 0 && text != nullptr)
        value = CStdStr<wchar_t>(text);
    FreeMemBuffer(text);
    return result;
}

// Every value is sent as a text, so an empty one travels as an empty string and not as null;
// SetJobProperties below sends null instead.
int32_t CComm_Concord::BlockSetJobAttributes(const CStdStr<wchar_t>& dataSource,
                                             const CStdStr<wchar_t>& jobId,
                                             const std::vector<KeyValue>& attributes)
{
    ConcordSessionHandle* session = GetJOBMSessionHandle(dataSource);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    std::vector<std::string> names;
    std::vector<std::optional<std::string>> values;
    for (const KeyValue& pair : attributes) {
        names.push_back(Utf8(pair.key));
        values.emplace_back(Utf8(pair.value));
    }
    // The list is a local that stays alive until the call returns; no ticket is passed, so nothing
    // refers to it afterwards.
    CDataActionConcordJobAttrs list(std::move(names), std::move(values), /*blocking=*/true);
    return JOBM_setJobAttributes(session, Utf8(jobId).c_str(), list.Attributes(), nullptr);
}

// Reads the job's attributes, then writes back just the mixed-media keys, each with an empty
// value. The keys therefore come from the job itself, and its other attributes are not part of the
// write.
int32_t CComm_Concord::BlockRemoveMixedMediaAttributes(const CStdStr<wchar_t>& dataSource,
                                                       const CStdStr<wchar_t>& jobId)
{
    std::vector<KeyValue> attributes;
    const int32_t result = BlockGetJobAttributes(dataSource, jobId, attributes);
    if (result != 0)
        return result;
    std::vector<KeyValue> cleared;
    for (const KeyValue& pair : attributes) {
        if (IsMixedMediaKey(pair.key))
            cleared.emplace_back(pair.key, CStdStr<wchar_t>());
    }
    // With no mixed-media key on the job there is nothing to clear, and the write is not issued.
    if (cleared.empty())
        return 0;
    return BlockSetJobAttributes(dataSource, jobId, cleared);
}

// `newJobId` changes only when the call succeeds and returns an id; the id's buffer is freed
// either way.
int32_t CComm_Concord::BlockUnarchiveJob(const CStdStr<wchar_t>& dataSource,
                                         const CStdStr<wchar_t>& archivedId,
                                         CStdStr<wchar_t>& newJobId)
{
    ConcordSessionHandle* session = GetJOBMSessionHandle(dataSource);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    char* id = nullptr;
    const int32_t result = JOBM_unarchiveJob(session, Utf8(archivedId).c_str(), &id, nullptr);
    if (result == 0 && id != nullptr)
        newJobId = CStdStr<wchar_t>(id);
    FreeMemBuffer(id);
    return result;
}

// Issues the write without waiting. The early returns leave the step number alone; once the call
// is issued the step advances whatever its result.
int32_t CComm_Concord::SetJobProperties(CUserRequest& request)
{
    request.m_nState = kRequestStateCallIssued;
    ConcordSessionHandle* session = GetJOBMSessionHandle(request.m_strDataSrcName);
    if (!IsSessionOpen(session))
        return kApDataSourceNotFound;
    const auto* record = RecordOf<CSetJobProperties>(request);
    if (record == nullptr)
        return kApNullParameter;
    std::vector<std::optional<std::string>> values;
    // Values are matched to keys by index, and a missing or empty one becomes null. Three keys
    // with the values "a" and "" are sent as "a", null, null, which gives the list one value per
    // name.
    for (std::size_t i = 0; i < record->m_vKeys.size(); ++i) {
        const bool hasValue = i < record->m_vValues.size() && !record->m_vValues[i].empty();
        values.push_back(hasValue ? std::optional<std::string>(record->m_vValues[i])
                                  : std::nullopt);
    }
    auto action = std::make_unique<CDataActionConcordJobAttrs>(record->m_vKeys, std::move(values),
                                                               /*blocking=*/false);
    // The reference is taken before ownership moves to the request; moving the pointer does not
    // move the object, so it stays valid.
    CDataActionConcordJobAttrs& list = *action;
    // The request must own the list before the call starts, because the call may still read it
    // after this function has returned.
    request.m_pActionData = std::move(action);
    const int32_t result = JOBM_setJobAttributes(session, record->m_sJobId.c_str(),
                                                 list.Attributes(), list.Ticket());
    request.m_nStep = NextStep(request.m_nStep);
    return result;
}

// The order of the handlers is the order of the steps: the write is issued first and finalized
// next.
int32_t CComm_Concord::SetJobPropertiesTransaction(CUserRequest& request)
{
    return RunStep(request, SetJobPropertiesStepCount,
                   {&CComm_Concord::SetJobProperties, &CComm_Concord::SetJobPropertiesFinalize});
}

} // namespace quarn_ap_internal_framework
