// The data manager's records of a data source, as the server-data layer reads them.
#include "CApplicationProcessor.h"

#include "ApResultCodes.h"
#include "CDataMgr.h"
#include "SingletonHolderMod.h"

namespace quarn_ap_internal_framework {

namespace {

// Looks the singleton up on every call instead of keeping a reference to it.
CDataMgr& DataMgr()
{
    return *SingletonHolderMod<CDataMgr>::GetInstance();
}

} // namespace

int32_t CApplicationProcessor::GetDataSourceInfo(const CStdStr<wchar_t>& dataSource,
                                                 CDataSourceUserInfo& record) const
{
    // A source that is not connected is answered here: the data manager is not asked and `record`
    // stays untouched.
    if (!IsDataSurceConnected(dataSource))
        return kApDataSourceNotFound;
    return DataMgr().GetDataSourceInfo(dataSource, record);
}

int32_t CApplicationProcessor::GetFonts(const CStdStr<wchar_t>& dataSource,
                                        std::vector<std::vector<stFontInfo>>& fonts) const
{
    // The same check as for the source's record; `fonts` keeps its content when the source is not
    // connected.
    if (!IsDataSurceConnected(dataSource))
        return kApDataSourceNotFound;
    return DataMgr().GetFonts(dataSource, fonts);
}

int32_t CApplicationProcessor::GetJobAttribute(const CStdStr<wchar_t>& dataSource,
                                               const CStdStr<wchar_t>& jobId,
                                               const CStdStr<wchar_t>& key,
                                               CStdStr<wchar_t>& value,
                                               CStdStr<wchar_t>& displayValue) const
{
    // Unlike the two operations above, this one does not check the connection first, so the result
    // code is always the data manager's own.
    return DataMgr().GetJobAttribute(dataSource, jobId, key, value, displayValue);
}

} // namespace quarn_ap_internal_framework
