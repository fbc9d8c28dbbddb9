/*
 * Answers questions about a server from the text values in the record's feature map, looking them
 * up again on each call. GetFeatureValue supplies the text, which is then read as a yes/no answer
 * or as a number, and GetSupportedPDLTypes combines both readings into one bit mask. An absent key
 * gives the empty text, which counts as not enabled and as 0.
 */
#include "data/CServerFeatures.h"

#include "data/CDataSourceUserInfo.h"
#include "jobs/JobValueNumbers.h"

#include <cwctype>

namespace quarn_ap_internal_framework {

namespace {

// Together 0x1E01.
constexpr int32_t VariableDataTypes =
    kPDLTypeAlways | kPDLTypePPML | kPDLTypeVPS | kPDLTypeVIPP | kPDLTypeVPC;

struct FeatureBit
{
    const wchar_t* key;
    int32_t bit;
};

constexpr FeatureBit FeatureBits[] = {
    {L"ppml support", kPDLTypePPML},      {L"vps support", kPDLTypeVPS},
    {L"vpc support", kPDLTypeVPC},        {L"vipp support", kPDLTypeVIPP},
    {L"postcript support", kPDLTypePostScript}, {L"pdf support", kPDLTypePDF},
    {L"pcl support", kPDLTypePCL},        {L"tiff support", kPDLTypeTIFF},
};

bool IsYes(const std::wstring& value)
{
    static const std::wstring Yes = L"yes";
    // With equal lengths, the loop can index both texts by the same position; "yes " with a
    // trailing space is refused here.
    if (value.size() != Yes.size())
        return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (static_cast<wchar_t>(std::towlower(static_cast<wint_t>(value[i]))) != Yes[i])
            return false;
    }
    return true;
}

} // namespace

bool CServerFeatures::HasFeatureKey(const CStdStr<wchar_t>& key) const
{
    return m_pRecord->m_mapFeatures.count(key) != 0;
}

CStdStr<wchar_t> CServerFeatures::GetFeatureValue(const CStdStr<wchar_t>& key) const
{
    const auto found = m_pRecord->m_mapFeatures.find(key);
    return found != m_pRecord->m_mapFeatures.end() ? found->second : CStdStr<wchar_t>();
}

bool CServerFeatures::IsEnabled(const CStdStr<wchar_t>& key) const
{
    return IsEnabledValue(GetFeatureValue(key));
}

bool CServerFeatures::IsEnabledValue(const CStdStr<wchar_t>& value)
{
    return IsYes(value) || value == L"1";
}

int32_t CServerFeatures::GetFeatureValueInt(const CStdStr<wchar_t>& key) const
{
    return ReadLeadingInt32(GetFeatureValue(key)).value_or(0);
}

int32_t CServerFeatures::GetSupportedPDLTypes() const
{
    int32_t mask = GetFeatureValueInt(L"VDPImpose") >= 1 ? VariableDataTypes : kPDLTypeAlways;
    // Bits are only added, so a feature that is not enabled takes nothing away from the starting
    // mask. With "VDPImpose" at 1 and "pdf support" at "Yes" the result is 0x1E01 | 0x0020 =
    // 0x1E21.
    for (const FeatureBit& feature : FeatureBits) {
        if (IsEnabled(feature.key))
            mask |= feature.bit;
    }
    return mask;
}

} // namespace quarn_ap_internal_framework
