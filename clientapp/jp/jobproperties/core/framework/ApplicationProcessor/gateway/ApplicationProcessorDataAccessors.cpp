// The data manager's records of a data source, as the server-data layer reads them.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "data/CDataMgr.h"
#include "gateway/CPPDFileSelectionRule.h"
#include "gateway/SingletonHolderMod.h"

namespace quarn_ap_internal_framework {

namespace {

// Passes questions and changes about data sources and their jobs to the one shared CDataMgr and
// returns the manager's result code unchanged. GetDataSourceInfo, GetFonts and RemoveDataSource
// first ask IsDataSurceConnected and answer kApDataSourceNotFound themselves when it says no. The
// other methods forward at once, so their answer for an unknown source is whatever the manager
// decides. Nothing is kept here between calls.
CDataMgr& DataMgr()
{
    return *SingletonHolderMod<CDataMgr>::GetInstance();
}

} // namespace

int32_t CApplicationProcessor::GetDataSourceInfo(const CStdStr<wchar_t>& dataSource,
                                                 CDataSourceUserInfo& record) const
{
    // A source that is not connected is answered here, before the manager is asked, and record is
    // left as the caller passed it.
    if (!IsDataSurceConnected(dataSource))
        return kApDataSourceNotFound;
    return DataMgr().GetDataSourceInfo(dataSource, record);
}

int32_t CApplicationProcessor::GetFonts(const CStdStr<wchar_t>& dataSource,
                                        std::vector<std::vector<stFontInfo>>& fonts) const
{
    // On this early return fonts is neither cleared nor filled, so the caller must look at the
    // code before using it.
    if (!IsDataSurceConnected(dataSource))
        return kApDataSourceNotFound;
    return DataMgr().GetFonts(dataSource, fonts);
}

// Only a source that passes the connection check reaches the manager's removal; for any other,
// nothing is changed.
int32_t CApplicationProcessor::RemoveDataSource(const CStdStr<wchar_t>& dataSource)
{
    if (!IsDataSurceConnected(dataSource))
        return kApDataSourceNotFound;
    return DataMgr().RemoveDataSource(dataSource);
}

// There is no connection check here, unlike in GetFonts, so a caller cannot count on
// kApDataSourceNotFound being the answer for a source that is not connected.
int32_t CApplicationProcessor::GetJobAttribute(const CStdStr<wchar_t>& dataSource,
                                               const CStdStr<wchar_t>& jobId,
                                               const CStdStr<wchar_t>& key,
                                               CStdStr<wchar_t>& value,
                                               CStdStr<wchar_t>& displayValue) const
{
    return DataMgr().GetJobAttribute(dataSource, jobId, key, value, displayValue);
}

int32_t CApplicationProcessor::GetJobProperties(const CStdStr<wchar_t>& dataSource,
                                                const CStdStr<wchar_t>& jobId,
                                                CStdStr<wchar_t>& ppdPath,
                                                std::vector<KeyValue>& properties,
                                                std::vector<CPPDFileSelectionRule>& ppdInfo)
{
    return DataMgr().GetJobProperties(dataSource, jobId, ppdPath, properties, ppdInfo);
}

int32_t CApplicationProcessor::GetJobProperties(const CStdStr<wchar_t>& dataSource,
                                                const CStdStr<wchar_t>& jobId,
                                                std::vector<KeyValue>& properties)
{
    return DataMgr().GetJobProperties(dataSource, jobId, properties);
}

int32_t CApplicationProcessor::UpdateDataSrcUserInfo(
    const std::vector<CDiscoveredDataSrcInfo>& discovered)
{
    return DataMgr().UpdateDataSrcUserInfo(discovered);
}

int32_t CApplicationProcessor::GetDisplayString(const CStdStr<wchar_t>& dataSource,
                                                const CStdStr<wchar_t>& context,
                                                const CStdStr<wchar_t>& word,
                                                CStdStr<wchar_t>& text)
{
    return DataMgr().GetDisplayString(dataSource, context, word, text);
}

int32_t CApplicationProcessor::GetDataSourcesInfo(std::vector<CDataSourceUserInfo>& records) const
{
    return DataMgr().GetDataSourcesInfo(records);
}

int32_t CApplicationProcessor::GetDataSurceDisplayName(const CStdStr<wchar_t>& dataSource,
                                                       CStdStr<wchar_t>& displayName) const
{
    return DataMgr().GetDataSurceDisplayName(dataSource, displayName);
}

// The view pointer is handed on as it came, null included, so its meaning is settled in the
// manager.
int32_t CApplicationProcessor::GetJobs(const CStdStr<wchar_t>& dataSource,
                                       const std::vector<CStdStr<wchar_t>>& columns,
                                       std::vector<std::vector<CStdStr<wchar_t>>>& rows,
                                       const CDataViewInfo* view)
{
    return DataMgr().GetJobs(dataSource, columns, rows, view);
}

// Removes no record: it asks the manager to set the state to kDataSourceNotConnected. The current
// state is not read first, so the same change is requested for a source that is not in the
// connecting state.
int32_t CApplicationProcessor::RemoveConnectingState(const CStdStr<wchar_t>& dataSource)
{
    return DataMgr().SetDataSurceConnectionState(dataSource, kDataSourceNotConnected);
}

} // namespace quarn_ap_internal_framework
