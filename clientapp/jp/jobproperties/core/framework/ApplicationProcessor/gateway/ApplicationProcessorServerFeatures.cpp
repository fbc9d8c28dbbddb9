// The gateway's questions over a connected data source's server features.
#include "gateway/CApplicationProcessor.h"

#include "gateway/ApResultCodes.h"
#include "data/CDataMgr.h"
#include "data/CServerFeatures.h"
#include "gateway/SingletonHolderMod.h"

#include <sstream>

namespace quarn_ap_internal_framework {

namespace {

// The feature's value in a copy of the connected data source's record.
bool FindFeature(const CApplicationProcessor& gateway, const CStdStr<wchar_t>& dataSource,
                 const CStdStr<wchar_t>& feature, CStdStr<wchar_t>& value)
{
    // Tested first, so a record kept for a source that is not connected is not used as an answer.
    if (!gateway.IsDataSurceConnected(dataSource))
        return false;
    CDataSourceUserInfo record;
    if (SingletonHolderMod<CDataMgr>::GetInstance()->GetDataSourceInfo(dataSource, record) !=
        kApOk)
        return false;
    auto found = record.m_mapFeatures.find(feature);
    if (found == record.m_mapFeatures.end())
        return false;
    // Written only on success; on the other paths the caller's text stays as it was.
    value = found->second;
    return true;
}

} // namespace

int32_t CApplicationProcessor::GetServerFeatureValue(const CStdStr<wchar_t>& dataSource,
                                                     const CStdStr<wchar_t>& feature,
                                                     CStdStr<wchar_t>& value) const
{
    // Cleared up front because FindFeature leaves it alone on failure. The result is 1 for found
    // and 0 for not found, not one of the kAp codes.
    value.clear();
    return FindFeature(*this, dataSource, feature, value) ? 1 : 0;
}

bool CApplicationProcessor::IsServerFeatureSupported(const CStdStr<wchar_t>& dataSource,
                                                     const CStdStr<wchar_t>& feature) const
{
    CStdStr<wchar_t> value;
    return FindFeature(*this, dataSource, feature, value) && IsFeatureValueSupported(value);
}

// Accepts what CServerFeatures counts as enabled, and otherwise text that begins with a positive
// number: "3 trays" gives true. Failing that first test, "0", "-1", text without a leading number
// and a number too large for int32_t give false.
bool CApplicationProcessor::IsFeatureValueSupported(const CStdStr<wchar_t>& value)
{
    if (CServerFeatures::IsEnabledValue(value))
        return true;
    std::wistringstream stream(value);
    int32_t number = 0;
    if (!(stream >> number))
        return false;
    return number > 0;
}

} // namespace quarn_ap_internal_framework
