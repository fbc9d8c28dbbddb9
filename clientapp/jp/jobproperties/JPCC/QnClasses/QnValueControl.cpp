/*
 * Turns setting texts into whole 32-bit numbers, checks them against the limits and writes them
 * back as text. Most text input passes through GetValue, which decides what reads as a number, and
 * IsWithinLimits, which decides what may be kept. "Not set" has no flag of its own: it is a number
 * just below the minimum, so it fails the limit check and the getters answer with the
 * unknown-setting marker. The limits and precision therefore have to be in place before values are
 * stored. Unit conversion starts from floating copies of the limits and default, scaled by the
 * precision factor.
 */
#include "QnValueControl.h"

#include "CUnitConvert.h"
#include "QnControlInfo.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"
#include "StrUtl.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <sstream>

namespace {

constexpr int32_t MaxPrecision = 9; // 10^9 is the largest power of ten a 32-bit value holds
const wchar_t* const PointUnit = L"Point";

// 32-bit products wrap (computed unsigned, so defined) where a signed product would overflow.
int32_t WrappingProduct(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// The text's leading signed whole number as the C library reads it (0 when there is none),
// saturated to 32 bits as a 32-bit long was.
int32_t ReadWholeNumber(const std::wstring& text)
{
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    // wcstoll itself stops at the 64-bit limits, so an even longer row of digits still ends in the
    // right clamp.
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float ReadDecimal(const CStdStr<wchar_t>& text)
{
    // Preset to 0, so the result is defined even if GetNumber stores nothing.
    float number = 0;
    StrFmt::GetNumber(text, number);
    return number;
}

CStdStr<wchar_t> WholeNumberText(int32_t value)
{
    return CStdStr<wchar_t>(std::to_wstring(value));
}

} // namespace

QnValueControl::QnValueControl(QnControlInfo* owner, const CStdStr<wchar_t>& groupKeyword,
                               const KeyValue& keywordAndName, CTRL_UITYPE uiType,
                               const CStdStr<wchar_t>& flags)
    : QnSettingControl(owner, groupKeyword, keywordAndName, uiType, flags)
{}

void QnValueControl::Reset()
{
    m_currentValue = NotSetMarker();
    m_defaultValue = NotSetMarker();
    QnSettingControl::Reset();
}

int32_t QnValueControl::GetSettingType() const
{
    return kSettingTypeValue;
}

int32_t QnValueControl::GetDefaultSetting(CStdStr<wchar_t>& setting) const
{
    // An unset default is the marker below the minimum, so it fails the limit check and comes out
    // as the unknown setting.
    setting =
        IsWithinLimits(m_defaultValue) ? WholeNumberText(m_defaultValue) : GetUnknownSetting();
    return kModelResultOk;
}

int32_t QnValueControl::SetDefaultSetting(const CStdStr<wchar_t>& setting)
{
    int32_t value = 0;
    if (!GetValue(setting, value) || !IsWithinLimits(value))
        return kModelResultFailed;
    StoreDefault(value);
    return kModelResultOk;
}

int32_t QnValueControl::GetOptionName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) const
{
    name = key;
    // The stored number keeps its scale through the unit conversion; GetSettingValue then removes
    // it. Without a unit and with precision 2, key 1234 becomes 12.34.
    if (!m_unit.empty())
        (void)ConvertValue(name, m_unit, m_owner->GetDefaultUnit());
    name = GetSettingValue(name);
    return kModelResultOk;
}

int32_t QnValueControl::GetOptionKey(const CStdStr<wchar_t>& name, CStdStr<wchar_t>& key) const
{
    key = name;
    if (!m_unit.empty())
        (void)ConvertValue(key, m_owner->GetDefaultUnit(), m_unit);
    // The key has already been written when this check fails, so a caller must look at the result
    // before using it.
    if (IsValidValue(name) < 0)
        return kModelResultFailed;
    if (m_precision > 0)
        key = WholeNumberText(CUnitConvert::TruncateToInt32(
            static_cast<float>(GetPrecisionFactor()) * ReadDecimal(name)));
    return kModelResultOk;
}

int32_t QnValueControl::SetCurrentOption(const CStdStr<wchar_t>& setting)
{
    return SetCurrentValueString(setting);
}

int32_t QnValueControl::GetCurrentOption(CStdStr<wchar_t>& setting) const
{
    setting =
        IsWithinLimits(m_currentValue) ? WholeNumberText(m_currentValue) : GetUnknownSetting();
    return kModelResultOk;
}

bool QnValueControl::IsSameSetting(const CStdStr<wchar_t>& first,
                                   const CStdStr<wchar_t>& second) const
{
    // Both texts have to read as values, and spelling does not count: "007" and "7" are the same
    // setting.
    int32_t firstValue = 0;
    int32_t secondValue = 0;
    return GetValue(first, firstValue) && GetValue(second, secondValue) &&
           firstValue == secondValue;
}

const CStdStr<wchar_t>* QnValueControl::ValidSetting(const CStdStr<wchar_t>& setting,
                                                     CStdStr<wchar_t>& scratch) const
{
    int32_t value = 0;
    if (!GetValue(setting, value))
        return nullptr;
    // GetValue accepts the marker without giving a number, so the marker is handed back as it is.
    // Any other text is rewritten in its plain form, "007" as "7". The returned pointer refers to
    // one of the two arguments and lives no longer than they do.
    if (IsUnknownSetting(setting))
        return &setting;
    scratch = WholeNumberText(value);
    return &scratch;
}

int32_t QnValueControl::IsValidValue(const CStdStr<wchar_t>& setting) const
{
    // Must start at 0, because GetValue can succeed without writing a number.
    int32_t value = 0;
    if (!GetValue(setting, value) || !IsWithinLimits(value))
        return kModelResultFailed;
    return kModelResultOk;
}

int32_t QnValueControl::ConvertFromUI(CStdStr<wchar_t>& setting) const
{
    if (!m_unit.empty()) {
        const int32_t points = ReadWholeNumber(setting);
        const int32_t inUnit = CUnitConvert::ConvertUnits(points, PointUnit, m_unit);
        // Takes the scale off again after the conversion: with precision 2, a converted 850
        // becomes 8.5 and is written as "8.50".
        const float value = static_cast<float>(inUnit) / static_cast<float>(GetPrecisionFactor());
        const std::wstring format = L"%.0" + std::to_wstring(m_precision) + L"f";
        setting.Fmt(format.c_str(), static_cast<double>(value));
    }
    // The formatted text may carry the locale's decimal separator, while the outside form uses a
    // point. This step also runs for controls without a unit.
    const wchar_t separator = StrFmt::GetDecimalPoint();
    if (separator != L'.')
        std::replace(setting.begin(), setting.end(), separator, L'.');
    return kModelResultOk;
}

int32_t QnValueControl::ConvertToUI(CStdStr<wchar_t>& setting) const
{
    if (m_unit.empty())
        return kModelResultOk;
    // The reverse of ConvertFromUI: with precision 2, "8.50" is scaled to 850 before it is
    // converted to points. A result outside the limits is replaced by the default value.
    const int32_t points = ScaleAndConvert(ReadDecimal(setting), m_unit, PointUnit);
    setting = WholeNumberText(IsWithinLimits(points) ? points : m_defaultValue);
    return kModelResultOk;
}

int32_t QnValueControl::GetPrecisionFactor() const
{
    int32_t factor = 1;
    // Cannot overflow, since SetPrecision keeps the precision at 9 or below.
    for (int32_t i = 0; i < m_precision; ++i)
        factor *= 10;
    return factor;
}

void QnValueControl::SetPrecision(int32_t precision)
{
    // Has to run before m_precision changes, because the whole numbers are still scaled by the old
    // factor: a maximum of 1234 held with precision 2 gives 12.34. The whole numbers themselves
    // are not rescaled.
    if (m_precision != 0) {
        const float factor = static_cast<float>(GetPrecisionFactor());
        m_floatMaximum = static_cast<float>(m_maximum) / factor;
        m_floatMinimum = static_cast<float>(m_minimum) / factor;
        m_floatDefault = static_cast<float>(m_defaultValue) / factor;
    }
    m_precision = std::clamp(precision, 0, MaxPrecision);
}

void QnValueControl::SetMinimum(int32_t minimum)
{
    // The "not set" marker is derived from this field and moves with it, while the held values
    // stay as they are. Reset, called afterwards, writes the marker that belongs to the new
    // minimum.
    m_minimum = minimum;
    m_floatMinimum = static_cast<float>(minimum);
}

void QnValueControl::SetMaximum(int32_t maximum)
{
    m_maximum = maximum;
    m_floatMaximum = static_cast<float>(maximum);
}

int32_t QnValueControl::SetMaxValueString(const CStdStr<wchar_t>& text)
{
    return SetLimitFromText(text, &QnValueControl::SetMaximum);
}

int32_t QnValueControl::SetMinValueString(const CStdStr<wchar_t>& text)
{
    return SetLimitFromText(text, &QnValueControl::SetMinimum);
}

int32_t QnValueControl::SetLimitFromText(const CStdStr<wchar_t>& text,
                                         void (QnValueControl::*setLimit)(int32_t))
{
    // An unreadable text leaves the old limit in place.
    int32_t value = 0;
    if (!GetValue(text, value))
        return kModelResultFailed;
    (this->*setLimit)(value);
    return kModelResultOk;
}

CStdStr<wchar_t> QnValueControl::GetMaxValueString() const
{
    return WholeNumberText(m_maximum);
}

CStdStr<wchar_t> QnValueControl::GetMinValueString() const
{
    return WholeNumberText(m_minimum);
}

int32_t QnValueControl::SetCurrentValue(int32_t value)
{
    // A number outside the limits clears the current value and still reports success, whereas
    // SetCurrentValueString refuses it and keeps the old value.
    m_currentValue = IsWithinLimits(value) ? value : NotSetMarker();
    return kModelResultOk;
}

int32_t QnValueControl::SetDefaultValue(int32_t value)
{
    StoreDefault(IsWithinLimits(value) ? value : NotSetMarker());
    return kModelResultOk;
}

int32_t QnValueControl::SetCurrentValueString(const CStdStr<wchar_t>& text)
{
    // Has to come before GetValue, which accepts the marker but leaves the number alone; 0 could
    // then be stored instead of "not set".
    if (IsUnknownSetting(text)) {
        m_currentValue = NotSetMarker();
        return kModelResultOk;
    }
    int32_t value = 0;
    if (!GetValue(text, value) || !IsWithinLimits(value))
        return kModelResultFailed;
    m_currentValue = value;
    return kModelResultOk;
}

bool QnValueControl::IsInteger(const std::wstring& text)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone "-" passes this test too; GetValue handles that case itself.
        const bool isSign = i == 0 && text[i] == L'-';
        if (!isSign && (text[i] < L'0' || text[i] > L'9'))
            return false;
    }
    return true;
}

bool QnValueControl::GetValue(const std::wstring& text, int32_t& value) const
{
    // Tested on the untrimmed text, because the marker can itself be a blank.
    if (IsUnknownSetting(text))
        return true;
    if (text.empty())
        return false;
    const CStdStr<wchar_t> trimmed = StrUtl::RemoveSpace(CStdStr<wchar_t>(text));
    if (IsInteger(trimmed)) {
        // A lone "-" is accepted without a number, so the caller's value stays what it was.
        if (trimmed != L"-")
            value = ReadWholeNumber(trimmed);
        return true;
    }
    if (trimmed == m_owner->GetPrinterDefaultOption(GetKeyword())) {
        CStdStr<wchar_t> ppdDefault;
        (void)GetPPDDefaultKey(ppdDefault);
        // The default key is an unscaled number, so it is brought to the stored scale here: 12
        // with precision 2 gives 1200.
        value = WrappingProduct(ReadWholeNumber(ppdDefault), GetPrecisionFactor());
        return true;
    }
    return false;
}

void QnValueControl::ConvertUnits(const CStdStr<wchar_t>& fromUnit, const std::wstring& toUnit)
{
    m_unit = fromUnit;
    // "Not set" (minimum - 1) is no length: it stays minimum - 1 of the converted range.
    const int32_t oldMarker = NotSetMarker();
    const bool isDefaultSet = m_defaultValue != oldMarker;
    // Computed from the floating copies, which stay unchanged, so a repeated call does not add up
    // rounding from the earlier one.
    m_maximum = ScaleAndConvert(m_floatMaximum, fromUnit, toUnit);
    m_minimum = ScaleAndConvert(m_floatMinimum, fromUnit, toUnit);
    // The marker is taken from the minimum converted just above, so this must follow it. If the
    // minimum goes from 1 to 72, an unset default goes from 0 to 71.
    m_defaultValue =
        isDefaultSet ? ScaleAndConvert(m_floatDefault, fromUnit, toUnit) : NotSetMarker();
    if (m_currentValue == oldMarker)
        m_currentValue = NotSetMarker();
}

int32_t QnValueControl::ConvertValue(CStdStr<wchar_t>& text, const std::wstring& fromUnit,
                                     const std::wstring& toUnit) const
{
    const float factor = static_cast<float>(GetPrecisionFactor());
    const int32_t converted = ScaleAndConvert(ReadDecimal(text), fromUnit, toUnit);
    float whole = static_cast<float>(converted) / factor;
    // Truncation after adding half rounds to the nearest whole number, away from zero on a tie:
    // 12.67 becomes 13.17 and then 13, and -12.67 becomes -13.
    whole += whole > 0 ? 0.5f : -0.5f;
    text = WholeNumberText(CUnitConvert::TruncateToInt32(whole));
    return kModelResultOk;
}

CStdStr<wchar_t> QnValueControl::GetSettingValue(const CStdStr<wchar_t>& text) const
{
    if (m_precision == 0)
        return text;
    const float value = ReadDecimal(text) / static_cast<float>(GetPrecisionFactor());
    std::wostringstream stream;
    // The stream's default format drops trailing zeros and gives at most six significant digits:
    // 1230 with precision 2 reads 12.3.
    stream << static_cast<double>(value);
    return CStdStr<wchar_t>(stream.str());
}

int32_t QnValueControl::NotSetMarker() const
{
    // Unsigned arithmetic keeps the lowest possible minimum defined: it wraps to the highest
    // 32-bit number.
    return static_cast<int32_t>(static_cast<uint32_t>(m_minimum) - 1u);
}

bool QnValueControl::IsWithinLimits(int32_t value) const
{
    return value >= m_minimum && value <= m_maximum;
}

void QnValueControl::StoreDefault(int32_t value)
{
    m_defaultValue = value;
    // Keeps the unscaled copy in step with the whole number, since ConvertUnits computes the
    // default from it.
    m_floatDefault = static_cast<float>(value) / static_cast<float>(GetPrecisionFactor());
}

int32_t QnValueControl::ScaleAndConvert(float value, const std::wstring& fromUnit,
                                        const std::wstring& toUnit) const
{
    // Scaling comes first because the conversion works on whole numbers: 8.5 with precision 2 goes
    // in as 850 and keeps its fraction. Digits beyond the precision are cut off.
    const float scaled = static_cast<float>(GetPrecisionFactor()) * value;
    return CUnitConvert::ConvertUnits(CUnitConvert::TruncateToInt32(scaled), fromUnit, toUnit);
}
