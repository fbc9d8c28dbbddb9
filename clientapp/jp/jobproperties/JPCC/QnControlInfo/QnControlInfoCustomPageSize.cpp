// The model's side of its custom page size: creating the feature object and the facade
// operations that consult it.

#include "QnControlInfo.h"

#include "QnCustomPageSizeInfo.h"
#include "QnSettingControl.h"
#include "StrUtl.h"

namespace {

const wchar_t* const PageSizeKeyword = L"*PageSize";
const wchar_t* const PrintSizeKeyword = L"*QnPrintSize";
const wchar_t* const CustomPrintSizeKeyword = L"*CustomPrintSize";
const wchar_t* const CustomPrintSizeOptionKey = L"CustomPrintSize";
const wchar_t* const PointUnit = L"Point";

} // namespace

int32_t QnControlInfo::InitCustomPageSizeInfo()
{
    if (m_customPageSizeInfo == nullptr)
        m_customPageSizeInfo = std::make_unique<QnCustomPageSizeInfo>(this);
    return kModelResultOk;
}

bool QnControlInfo::IsCustomPageSizeSetting(const KeyValue& keywordAndKey) const
{
    if (keywordAndKey.key == PageSizeKeyword)
        return keywordAndKey.value == GetCustomPageSizeOptionKey();
    if (m_scope != ScopeDriver || keywordAndKey.key != PrintSizeKeyword)
        return false;
    return keywordAndKey.value == GetCustomPageSizeOptionKey() ||
           keywordAndKey.value == CustomPrintSizeOptionKey;
}

bool QnControlInfo::IsValidCustomSizeSetting(const CStdStr<wchar_t>& sizeString) const
{
    return m_customPageSizeInfo != nullptr && m_customPageSizeInfo->IsValidSetting(sizeString);
}

void QnControlInfo::AddPaperDimension(const KeyValue& paperKeyAndDimension)
{
    m_paperDimensions.push_back(paperKeyAndDimension);
}

int32_t QnControlInfo::GetPaperSizeDimension(const std::wstring& paperKey, int32_t& width,
                                             int32_t& height, const std::wstring& unit) const
{
    if (m_customPageSizeInfo == nullptr)
        return kModelResultFailed;
    CStdStr<wchar_t> dimension;
    CStdStr<wchar_t> fromUnit = PointUnit;
    if (paperKey == GetCustomPageSizeOptionKey() || paperKey == CustomPrintSizeOptionKey) {
        dimension = m_customPageSizeInfo->GetSizeString(L" ", L"", -1);
        fromUnit = m_customPageSizeInfo->GetCurrentUnit(-1);
    } else {
        const int entry = StrUtl::FindKey(m_paperDimensions, paperKey.c_str(), /*byValue=*/false);
        dimension = entry >= 0 ? m_paperDimensions[entry].value : CStdStr<wchar_t>(paperKey);
    }
    if (!QnCustomPageSizeInfo::SetSetting(dimension, width, height, fromUnit, unit, L" "))
        return kModelResultFailed;
    return kModelResultOk;
}

int32_t QnControlInfo::GetControlOptionKeyFromName(const std::wstring& keyword,
                                                   const CStdStr<wchar_t>& name,
                                                   CStdStr<wchar_t>& key, int32_t) const
{
    if (m_customPageSizeInfo != nullptr &&
        (keyword == GetCustomPageSizeKey() || keyword == CustomPrintSizeKeyword))
        return m_customPageSizeInfo->GetControlOptionKeyFromName(name, key);
    const QnSettingControl* control = FindSettingControl(keyword);
    if (control == nullptr)
        return kModelResultFailed;
    return control->GetOptionKey(name, key);
}

int32_t QnControlInfo::GetControlOptionNameFromKey(const std::wstring& keyword,
                                                   const CStdStr<wchar_t>& key,
                                                   CStdStr<wchar_t>& name, int32_t) const
{
    name.clear();
    if (m_customPageSizeInfo != nullptr && keyword == GetCustomPageSizeKey())
        return m_customPageSizeInfo->GetControlOptionNameFromKey(key, name);
    const QnSettingControl* control = FindSettingControl(keyword);
    if (control == nullptr)
        return kModelResultFailed;
    return control->GetOptionName(key, name);
}
