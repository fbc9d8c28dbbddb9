// The model's side of its custom page size: creating the feature object and the facade
// operations that consult it.

#include "QnControlInfo.h"

#include "QnCustomPageSizeInfo.h"
#include "QnMMRange.h"
#include "QnSettingControl.h"
#include "QnUnknownSetting.h"
#include "QnValueControl.h"
#include "QnWatermarkInfo.h"
#include "StrUtl.h"

namespace {

const wchar_t* const PageSizeKeyword = L"*PageSize";
const wchar_t* const PrintSizeKeyword = L"*QnPrintSize";
// With the asterisk this is a keyword; the next constant, without it, is the option key. They are
// compared with different things and can't replace each other.
const wchar_t* const CustomPrintSizeKeyword = L"*CustomPrintSize";
const wchar_t* const CustomPrintSizeOptionKey = L"CustomPrintSize";
const wchar_t* const PointUnit = L"Point";
const wchar_t* const InchUnit = L"Inch";
// Watermark positions are held in hundredths of an inch.
constexpr int32_t InchWatermarkFactor = 100;

// Exchanges a value control's limits with the range; a missing control keeps the range.
void SwapLimits(QnControlInfo& model, const std::wstring& keyword, QUARNRANGE& range)
{
    QnSettingControl* control = keyword.empty() ? nullptr : model.FindSettingControl(keyword);
    // The type test must come before the static_cast below, which does no check of its own.
    if (control == nullptr || control->GetSettingType() != kSettingTypeValue)
        return;
    auto* value = static_cast<QnValueControl*>(control);
    // The old limits are saved before the setters overwrite them. A negative limit becomes a large
    // unsigned number in the range and turns back into the same value when it is swapped in again.
    const QUARNRANGE limits{static_cast<uint32_t>(value->GetMinimum()),
                            static_cast<uint32_t>(value->GetMaximum())};
    value->SetMinimum(static_cast<int32_t>(range.lower));
    value->SetMaximum(static_cast<int32_t>(range.upper));
    range = limits;
}

} // namespace

int32_t QnControlInfo::InitCustomPageSizeInfo()
{
    // Calling again keeps the existing object and the settings it holds. Most operations below do
    // without the object by returning a failure, an empty string or leaving their arguments alone.
    if (m_customPageSizeInfo == nullptr)
        m_customPageSizeInfo = std::make_unique<QnCustomPageSizeInfo>(this);
    return kModelResultOk;
}

// The page size keyword accepts one custom key in any scope. The print size keyword counts only in
// driver scope, but there it accepts two keys, the page size one and CustomPrintSize.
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

// Entries are appended without a look for duplicates. GetPaperSizeDimension reads the values as
// sizes in points, with a space between the two numbers.
void QnControlInfo::AddPaperDimension(const KeyValue& paperKeyAndDimension)
{
    m_paperDimensions.push_back(paperKeyAndDimension);
}

// The size comes from one of three places: the current custom setting for the custom keys, the
// dimension table for a listed paper, or else the key itself read as a size. An unlisted key "612
// 792" is thus parsed as two numbers in points, while an ordinary name fails in the parser.
int32_t QnControlInfo::GetPaperSizeDimension(const std::wstring& paperKey, int32_t& width,
                                             int32_t& height, const std::wstring& unit) const
{
    if (m_customPageSizeInfo == nullptr)
        return kModelResultFailed;
    CStdStr<wchar_t> dimension;
    CStdStr<wchar_t> fromUnit = PointUnit;
    if (paperKey == GetCustomPageSizeOptionKey() || paperKey == CustomPrintSizeOptionKey) {
        // The custom size is fetched without naming a unit, so its current unit has to be fetched
        // too. Leaving the source unit at points would convert a size held in inches wrongly.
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
    // Custom sizes are handled by the feature object, other keywords by their setting control. The
    // print size keyword is accepted in this direction only; GetControlOptionNameFromKey sends it
    // to the setting control. The unnamed last parameter has no effect.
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
    // Cleared first so that an unknown keyword doesn't leave an old name behind. For that reason
    // key and name must not be the same string object, or the key would be lost before the lookup.
    name.clear();
    if (m_customPageSizeInfo != nullptr && keyword == GetCustomPageSizeKey())
        return m_customPageSizeInfo->GetControlOptionNameFromKey(key, name);
    const QnSettingControl* control = FindSettingControl(keyword);
    if (control == nullptr)
        return kModelResultFailed;
    return control->GetOptionName(key, name);
}

CStdStr<wchar_t> QnControlInfo::GetCustomPageSizeDefaultUnit() const
{
    return m_customPageSizeInfo != nullptr ? m_customPageSizeInfo->GetDefaultUnit()
                                           : CStdStr<wchar_t>();
}

// Each part is updated only if it exists, independently of the other. The watermark factor follows
// the unit: Inch gives 100, so 1.5 inches correspond to 150, and every other unit gives 1.
void QnControlInfo::SetDefaultUnit(const CStdStr<wchar_t>& unit)
{
    if (m_customPageSizeInfo != nullptr)
        m_customPageSizeInfo->SetDefaultUnit(unit);
    if (m_watermarkInfo != nullptr)
        m_watermarkInfo->SetFactor(unit == InchUnit ? InchWatermarkFactor : 1);
}

// The empty key returned without custom page sizes is what SwapLimits takes as "no control", so
// SetCustomCoverSizeRange then leaves the ranges as they are.
CStdStr<wchar_t> QnControlInfo::GetCustomPageSizeWidthKey() const
{
    return m_customPageSizeInfo != nullptr ? L"*QnCustomPageSizeWidth" : L"";
}

CStdStr<wchar_t> QnControlInfo::GetCustomPageSizeHeightKey() const
{
    return m_customPageSizeInfo != nullptr ? L"*QnCustomPageSizeHeight" : L"";
}

CStdStr<wchar_t> QnControlInfo::GetDefaultUnit() const
{
    if (m_customPageSizeInfo == nullptr)
        return CStdStr<wchar_t>();
    const CStdStr<wchar_t>& unit = m_customPageSizeInfo->GetDefaultUnit();
    // Points are reported as inches, and other units pass unchanged. GetCustomPageSizeDefaultUnit
    // returns the unit without this replacement, so the two can differ for the same model.
    return unit == PointUnit ? CStdStr<wchar_t>(InchUnit) : unit;
}

CStdStr<wchar_t> QnControlInfo::GetCustomPageSizeUnitKey() const
{
    return m_customPageSizeInfo != nullptr ? L"*QnCustomPageSizeUnits" : L"";
}

bool QnControlInfo::IsCustomPrintSizeOptionKey(const std::wstring& optionKey)
{
    return optionKey == CustomPrintSizeOptionKey;
}

// Driver scope alone isn't enough: the print size control must exist in this model, otherwise the
// page size keyword is used.
CStdStr<wchar_t> QnControlInfo::GetBookletMakerPaperSizeKey() const
{
    if (m_scope == ScopeDriver && FindQnControlFromKeyword(PrintSizeKeyword) != nullptr)
        return PrintSizeKeyword;
    return PageSizeKeyword;
}

void QnControlInfo::InitCustomPageSizeSetting(const CStdStr<wchar_t>& sizeString)
{
    if (m_customPageSizeInfo != nullptr)
        m_customPageSizeInfo->InitSettings(sizeString);
}

// The string is taken as points, whatever the default unit is, and stored with -1 in place of a
// job number.
void QnControlInfo::SetCustomPageSizeSetting(const CStdStr<wchar_t>& sizeString)
{
    if (m_customPageSizeInfo != nullptr)
        m_customPageSizeInfo->SetSizeString(sizeString, PointUnit, -1);
}

// Gives the size in points with a space between the numbers, the form SetCustomPageSizeSetting
// takes. Without the feature object the result is the unknown setting, not an empty string.
CStdStr<wchar_t> QnControlInfo::GetCustomPageSizeSetting(int32_t job) const
{
    if (m_customPageSizeInfo == nullptr)
        return GetUnknownSetting();
    return m_customPageSizeInfo->GetSizeString(L" ", PointUnit, job);
}

// Without the feature object the arguments aren't written, so callers should give them values
// beforehand. The same holds for the height.
void QnControlInfo::GetPaperWidthRange(int32_t& minimum, int32_t& maximum) const
{
    if (m_customPageSizeInfo != nullptr)
        m_customPageSizeInfo->GetPaperWidthRange(minimum, maximum);
}

void QnControlInfo::GetPaperHeightRange(int32_t& minimum, int32_t& maximum) const
{
    if (m_customPageSizeInfo != nullptr)
        m_customPageSizeInfo->GetPaperHeightRange(minimum, maximum);
}

// The object alone is not enough; both ranges must be available as well. Only the result codes
// matter here, and the limits are thrown away.
bool QnControlInfo::HasCustomPageSize() const
{
    int32_t minimum = 0;
    int32_t maximum = 0;
    return m_customPageSizeInfo != nullptr &&
           m_customPageSizeInfo->GetWidthRange(minimum, maximum) == kModelResultOk &&
           m_customPageSizeInfo->GetHeightRange(minimum, maximum) == kModelResultOk;
}

bool QnControlInfo::GetCustomPageSizeDisplayString(const KeyValue& keywordAndKey,
                                                   CStdStr<wchar_t>& name,
                                                   const CStdStr<wchar_t>& sizeString,
                                                   int32_t job) const
{
    if (!IsCustomPageSizeSetting(keywordAndKey))
        return false;
    // "*" is the document default of mixed media: the job's own custom size.
    const CStdStr<wchar_t> size = sizeString == L"*" ? GetCustomPageSizeSetting(job) : sizeString;
    return GetControlOptionNameFromKey(GetCustomPageSizeKey(), size, name, job) >= 0;
}

// On return the ranges hold the previous limits. Keep them and call again with the same variables
// to restore the controls. Width and height are swapped separately, so one missing control doesn't
// stop the other.
void QnControlInfo::SetCustomCoverSizeRange(QUARNRANGE& widthRange, QUARNRANGE& heightRange)
{
    SwapLimits(*this, GetCustomPageSizeWidthKey(), widthRange);
    SwapLimits(*this, GetCustomPageSizeHeightKey(), heightRange);
}
