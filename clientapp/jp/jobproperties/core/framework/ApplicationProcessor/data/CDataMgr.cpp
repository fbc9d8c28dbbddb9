/*
 * Holds the data-source records in a map by name and answers queries on them under m_mutex, either
 * through WithRecord, which runs a lambda on the record found, or by locking and searching
 * directly. A record starts as not connected, in AddDataSrc or UpdateDataSrcUserInfo;
 * VerifyDataSourceNotInDB claims it for a connect, and the state setters move it on. Reaching the
 * disconnected state through SetDataSrcConnectionState also clears the name's jobs. Job queries
 * bypass the records and go to the job model or the job log, while interned strings live in a
 * separate pool with its own mutex.
 */
#include "data/CDataMgr.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"
#include "comm/requests/import/CDataImportJobFeature.h"
#include "jobs/CDataViewInfo.h"
#include "data/CServerFeatures.h"
#include "text/ServerText.h"
#include "gateway/SingletonHolderMod.h"

namespace quarn_ap_internal_framework {

namespace {

constexpr wchar_t JobLogViewType[] = L"ViewTypeJobLog";

// Turns the state of an already listed source into the answer of AddDataSrc. The return after the
// switch is reached only by a value outside the five states.
int32_t ListedStateCode(enumDataSourceConnectionState state)
{
    switch (state) {
    case kDataSourceNotConnected: return kApDataSourceListed;
    case kDataSourceConnecting: return kApDataSourceConnecting;
    case kDataSourceConnected: return kApDataSourceConnected;
    case kDataSourceDisconnecting: return kApDataSourceDisconnecting;
    case kDataSourceDisconnected: return kApDataSourceDisconnected;
    }
    return kApOk;
}

std::unique_ptr<CDataSourceUserInfo> NewRecord(const CStdStr<wchar_t>& name)
{
    auto record = std::make_unique<CDataSourceUserInfo>();
    record->m_strID = name;
    record->m_eState = kDataSourceNotConnected;
    return record;
}

} // namespace

CDataMgr::CDataMgr()
    : m_sink([](const CEvent& event) {
          // The gateway is looked up at each event and not while the data manager is being
          // constructed, so building this object does not itself require the gateway singleton.
          return SingletonHolderMod<CApplicationProcessor>::GetInstance()->AddUpdateEvent(event);
      })
{}

CDataMgr::~CDataMgr() = default;

CDataSourceUserInfo* CDataMgr::Find(const CStdStr<wchar_t>& name)
{
    const auto found = m_mapDataSources.find(name);
    return found != m_mapDataSources.end() ? found->second.get() : nullptr;
}

// Scans the records in map order and compares their stored ID, not the map key. The code here sets
// both to the same name, so it agrees with Find as long as nobody changes m_strID through a record
// pointer.
CDataSourceUserInfo* CDataMgr::FindByID(const CStdStr<wchar_t>& name)
{
    for (const auto& entry : m_mapDataSources) {
        if (entry.second->m_strID == name)
            return entry.second.get();
    }
    return nullptr;
}

int32_t CDataMgr::AddDataSrc(const CStdStr<wchar_t>& name)
{
    // One lock spans the search and the insertion, so of two threads adding the same name one
    // creates the record and the other gets its state code.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const CDataSourceUserInfo* record = Find(name))
        return ListedStateCode(record->m_eState);
    m_mapDataSources.emplace(name, NewRecord(name));
    return kApOk;
}

int32_t CDataMgr::RemoveDataSource(const CStdStr<wchar_t>& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Erasing destroys the record, so a pointer obtained earlier from GetDataSourceUserInfo
    // dangles afterwards. The job model is not touched here.
    return m_mapDataSources.erase(name) != 0 ? kApOk : kApDataSourceNotFound;
}

int32_t CDataMgr::VerifyDataSourceNotInDB(const CStdStr<wchar_t>& name,
                                          const CStdStr<wchar_t>& /*user*/,
                                          const CStdStr<wchar_t>& /*password*/)
{
    // Held across the state check and the change to connecting: of two threads that want to
    // connect the same source, the first gets kApOk and the second kApDataSourceConnecting.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const CDataSourceUserInfo* record = Find(name);
    if (record == nullptr)
        return kApDataSourceNotFound;
    switch (record->m_eState) {
    case kDataSourceConnected: return kApDataSourceConnected;
    case kDataSourceConnecting: return kApDataSourceConnecting;
    case kDataSourceDisconnecting: return kApDataSourceDisconnecting;
    // Covers not connected and disconnected. The call locks m_mutex again on the same thread,
    // which works only because the mutex is recursive.
    default: return SetDataSrcConnectionState(name, kDataSourceConnecting);
    }
}

int32_t CDataMgr::GetDataSourceUserInfo(const CStdStr<wchar_t>& name,
                                        CDataSourceUserInfo*& record)
{
    // WithRecord releases its lock on return, so a caller that takes GetLock() only after this
    // call leaves a gap in which the record can be removed.
    return WithRecord(name, [&](CDataSourceUserInfo& found) {
        record = &found;
        return kApOk;
    });
}

int32_t CDataMgr::GetDataSourceInfo(const CStdStr<wchar_t>& name, CDataSourceUserInfo& record)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const CDataSourceUserInfo* found = FindByID(name);
    if (found == nullptr)
        return kApDataSourceNotFound;
    record = *found;
    return kApOk;
}

int32_t CDataMgr::GetDataSourcesInfo(std::vector<CDataSourceUserInfo>& records)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& entry : m_mapDataSources)
        records.push_back(*entry.second);
    return kApOk;
}

int32_t CDataMgr::UpdateDataSrcUserInfo(const std::vector<CDiscoveredDataSrcInfo>& discovered)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const CDiscoveredDataSrcInfo& server : discovered) {
        const CStdStr<wchar_t> name = ServerTextToWide(server.m_sID);
        // For an unknown name operator[] inserts a null pointer, which must be filled at once
        // because the lookups and copies dereference every entry. A known record keeps its state,
        // devices and fonts, since only the three members below are overwritten. If a server is
        // listed twice, its later entry wins.
        std::unique_ptr<CDataSourceUserInfo>& record = m_mapDataSources[name];
        if (!record)
            record = NewRecord(name);
        record->m_Discovered = server;
        record->m_strID = name;
        record->m_strDisplayName = CStdStr<wchar_t>(server.m_sDisplayName.c_str());
    }
    return kApOk;
}

int32_t CDataMgr::GetDataSurceDisplayName(const CStdStr<wchar_t>& name,
                                          CStdStr<wchar_t>& displayName)
{
    return WithRecord(name, [&](const CDataSourceUserInfo& record) {
        displayName = record.m_strDisplayName;
        return kApOk;
    });
}

int32_t CDataMgr::GetDataSurceConnectionState(const CStdStr<wchar_t>& name,
                                              enumDataSourceConnectionState& state)
{
    return WithRecord(name, [&](const CDataSourceUserInfo& record) {
        state = record.m_eState;
        return kApOk;
    });
}

int32_t CDataMgr::SetDataSurceConnectionState(const CStdStr<wchar_t>& name,
                                              enumDataSourceConnectionState state)
{
    return WithRecord(name, [&](CDataSourceUserInfo& record) {
        record.m_eState = state;
        return kApOk;
    });
}

int32_t CDataMgr::SetDataSrcConnectionState(const CStdStr<wchar_t>& name,
                                            enumDataSourceConnectionState state)
{
    const int32_t result = SetDataSurceConnectionState(name, state);
    // Runs whatever the setter answered, so the jobs of a name without a record are removed too,
    // although the result is then kApDataSourceNotFound.
    if (state == kDataSourceDisconnected)
        m_jobs.RemoveJobs(name);
    return result;
}

// The type of `count` selects the overload: this one searches by stored ID, the unsigned one by
// map key. Both leave `count` untouched when there is no record.
int32_t CDataMgr::GetDeviceCount(const CStdStr<wchar_t>& name, int32_t& count)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const CDataSourceUserInfo* record = FindByID(name);
    if (record == nullptr)
        return kApDataSourceNotFound;
    count = static_cast<int32_t>(record->m_vDevices.size());
    return kApOk;
}

int32_t CDataMgr::GetDeviceCount(const CStdStr<wchar_t>& name, uint32_t& count)
{
    return WithRecord(name, [&](const CDataSourceUserInfo& record) {
        count = static_cast<uint32_t>(record.m_vDevices.size());
        return kApOk;
    });
}

int32_t CDataMgr::GetFonts(const CStdStr<wchar_t>& name,
                           std::vector<std::vector<stFontInfo>>& fonts)
{
    return WithRecord(name, [&](const CDataSourceUserInfo& record) {
        // A device without fonts still adds an empty list, so when `fonts` starts empty, fonts[i]
        // belongs to device i. Lists already in it are kept and shift that index.
        for (const stDevInfo& device : record.m_vDevices)
            fonts.push_back(device.m_vFonts);
        return kApOk;
    });
}

int32_t CDataMgr::UpdateDataFonts(const CStdStr<wchar_t>& name, const CDataTransFonts* payload)
{
    // UpdateFonts runs while m_mutex is held, so readers such as GetFonts never see a half-applied
    // payload.
    return WithRecord(name,
                      [&](CDataSourceUserInfo& record) { return record.UpdateFonts(payload); });
}

int32_t CDataMgr::UpdateLogoFile(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& path)
{
    return WithRecord(name, [&](CDataSourceUserInfo& record) {
        record.m_strLogoPath = path;
        return kApOk;
    });
}

int32_t CDataMgr::GetDataImportJobFeature(const CStdStr<wchar_t>& name,
                                          CDataImportJobFeature& feature)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const CDataSourceUserInfo* record = FindByID(name);
    if (record == nullptr)
        return kApDataSourceNotFound;
    feature.m_nSupportedPDLTypes = CServerFeatures(*record).GetSupportedPDLTypes();
    feature.m_vDrives.clear();
    // Each drive is copied into an object of its own, so the feature stays valid after the lock is
    // released and the record changes or goes away. The drive pointers in the record must not be
    // null.
    for (const auto& drive : record->m_vDrives)
        feature.m_vDrives.push_back(std::make_unique<CCalderDriveInfo>(*drive));
    return kApOk;
}

int32_t CDataMgr::GetIndexForDataSrcKey(const CStdStr<wchar_t>& /*name*/,
                                        const CStdStr<wchar_t>& /*key*/) const
{
    return -2;
}

int32_t CDataMgr::GetJobs(const CStdStr<wchar_t>& name,
                          const std::vector<CStdStr<wchar_t>>& columns, CDataJobs::Rows& rows,
                          const CDataViewInfo* view)
{
    // Must come before the store is chosen, because the choice reads the view's type.
    if (view == nullptr)
        return kApNullParameter;
    // The comparison is exact, so an empty or differently spelled type selects the job model.
    CDataJobs& store = view->m_strViewType == JobLogViewType ? m_jobLog : m_jobs;
    store.GetJobs(name, columns, rows, view);
    return kApOk;
}

int32_t CDataMgr::GetJobAttribute(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& jobId,
                                  const CStdStr<wchar_t>& key, CStdStr<wchar_t>& value,
                                  CStdStr<wchar_t>& displayValue)
{
    return m_jobs.GetJobAttribute(name, jobId, key, value, displayValue);
}

int32_t CDataMgr::GetJobProperties(const CStdStr<wchar_t>& name, const CStdStr<wchar_t>& jobId,
                                   std::vector<KeyValue>& properties)
{
    // Local arguments required by the job model's call; whatever they hold afterwards is dropped,
    // and the caller gets only the properties and the result code.
    int32_t number = -1;
    std::string pdl = "postscript";
    return m_jobs.GetJobProperties(name, jobId, properties, number, pdl);
}

int32_t CDataMgr::RefreshJobLogData(const CStdStr<wchar_t>& /*name*/)
{
    return kApOk;
}

int32_t CDataMgr::GetDisplayString(const CStdStr<wchar_t>& /*name*/,
                                   const CStdStr<wchar_t>& /*context*/,
                                   const CStdStr<wchar_t>& text, CStdStr<wchar_t>& displayText)
{
    // The text is handed back unchanged; neither the data source nor the context influences it.
    displayText = text;
    return kApOk;
}

int32_t CDataMgr::GetDisplayString(const CStdStr<wchar_t>& /*name*/, int32_t /*index*/,
                                   CStdStr<wchar_t>& /*displayText*/)
{
    return kApNotImplemented;
}

int32_t CDataMgr::GetDisplayStringFromDictionary(const CStdStr<wchar_t>& /*name*/,
                                                 const CStdStr<wchar_t>& /*key*/,
                                                 CStdStr<wchar_t>& /*displayText*/)
{
    return kApDictionaryWordNotFound;
}

// Interns a text so that holders can keep a bare pointer. Equal non-empty texts yield the same
// address: adding L"size" twice returns one pointer both times.
int32_t CDataMgr::AddStringToDictionary(const CStdStr<wchar_t>& text,
                                        const CStdStr<wchar_t>*& pooled)
{
    if (text.empty()) {
        pooled = nullptr;
        return kApOk;
    }
    std::lock_guard<std::mutex> lock(m_mutexStrings);
    // insert returns the position of the existing element when the text is already there. A
    // std::set never moves its elements, so earlier pointers survive later insertions; a container
    // that relocates elements, such as a vector, would break them. Nothing may be erased from the
    // set while column lists or other holders still point into it.
    pooled = &*m_setStrings.insert(text).first;
    return kApOk;
}

} // namespace quarn_ap_internal_framework
