/*
 * Converts a length on its way between the model and the field. The limits are held in the setting
 * unit and serve both directions: OptionKeyToDisplayString clamps before it converts,
 * DisplayStringToOptionKey after, so the comparison is made in the setting unit both times. A
 * change of display unit goes through UpdateUnits, which only recalculates the field's range and
 * leaves the stored limits alone.
 */
#include "JPUIUnitSize.h"

#include "CUnitConvert.h"
#include "JPUIControlType.h"
#include "QnUnknownSetting.h"

#include <algorithm>
#include <climits>
#include <cwchar>

namespace {

// The decimal number a text starts with, 0 when none, within 32 bits.
int32_t ReadSetting(const std::wstring& text)
{
    // Parsing in 64 bits lets the clamp see an overflow: "3000000000" becomes 2147483647 instead
    // of wrapping to a negative number.
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

JPUIUnitSize::JPUIUnitSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                           const CStdStr<wchar_t>& name, int style, int orient,
                           const CStdStr<wchar_t>& settingUnit, const CStdStr<wchar_t>& displayUnit)
    : JPUIFloatSpin(session, parent, key, name, style, orient)
{
    InitSetting(settingUnit, displayUnit);
}

JPUIUnitSize::JPUIUnitSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style,
                           int orient, const CStdStr<wchar_t>& settingUnit,
                           const CStdStr<wchar_t>& displayUnit)
    : JPUIFloatSpin(session, parent, key, style, orient)
{
    InitSetting(settingUnit, displayUnit);
}

void JPUIUnitSize::InitSetting(const CStdStr<wchar_t>& settingUnit,
                               const CStdStr<wchar_t>& displayUnit)
{
    m_settingUnit = settingUnit;
    m_displayUnit = displayUnit;
    m_units = {L"Inch", L"MM", L"Point"};
    long min = 0;
    long max = 0;
    // The limits are captured before SetRange replaces the field's range with converted ones, and
    // both units must already be set because SetRange converts with them.
    GetRange(min, max);
    m_settingMin = static_cast<int32_t>(min);
    m_settingMax = static_cast<int32_t>(max);
    SetRange();
}

void JPUIUnitSize::SetRange()
{
    JPUIFloatSpin::SetRange(CUnitConvert::ConvertUnits(m_settingMin, m_settingUnit, m_displayUnit),
                            CUnitConvert::ConvertUnits(m_settingMax, m_settingUnit, m_displayUnit));
}

int32_t JPUIUnitSize::GetValidValue(int32_t value, bool useStoredRange) const
{
    // The stored limits also serve as starting values when the model is asked for its range.
    long min = m_settingMin;
    long max = m_settingMax;
    if (!useStoredRange)
        GetControlRange(min, max, nullptr);
    if (value < min)
        return static_cast<int32_t>(min);
    if (value > max)
        return static_cast<int32_t>(max);
    return value;
}

bool JPUIUnitSize::IsUnitDefined(const CStdStr<wchar_t>& unit) const
{
    return std::find(m_units.begin(), m_units.end(), unit) != m_units.end();
}

void JPUIUnitSize::UpdateUnits(const CStdStr<wchar_t>& unit)
{
    if (IsUnitDefined(unit))
        m_displayUnit = unit;
    SetRange();
}

int JPUIUnitSize::GetUIType() const
{
    return JPUIControlType::UnitSize;
}

bool JPUIUnitSize::OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                            CStdStr<wchar_t>& text) const
{
    // The unknown marker is not a length, so it bypasses the conversion and the float formatting
    // and goes straight to the base control.
    if (IsUnknownSetting(key))
        return JPUIBaseControl::OptionKeyToDisplayString(key, text);
    const int32_t setting = GetValidValue(ReadSetting(key), /*useStoredRange=*/true);
    text = GetDisplayValue(CUnitConvert::ConvertUnits(setting, m_settingUnit, m_displayUnit));
    return true;
}

bool JPUIUnitSize::DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                            CStdStr<wchar_t>& key) const
{
    // An empty, malformed or non-numeric text never reaches the conversion; the float spin handles
    // it.
    if (text.empty() || IsWrongFormat(text) || !IsNumber(wxString(text)))
        return JPUIFloatSpin::DisplayStringToOptionKey(text, key);
    double number = 0;
    GetFloatValue(text, number);
    AdjustDouble(number);
    // The number is turned into the display unit's integer form first, since ConvertUnits is given
    // integers on both sides; the cast drops any fraction still left.
    const auto shown = static_cast<int32_t>(GetSettingValue(number));
    const int32_t setting = CUnitConvert::ConvertUnits(shown, m_displayUnit, m_settingUnit);
    // Clamping comes last, so a rounding in the conversion cannot push a value typed at a limit
    // outside the stored range.
    key = std::to_wstring(GetValidValue(setting, /*useStoredRange=*/true));
    return true;
}
