/*
 * Keeps a real value within its limits, writes it into the control's PPD code and stores it with
 * its limits. Setting the value by number, by text or by reset goes through SetValue, which clamps
 * it and drops the code injected for the old value, so the next PostScript call works with the new
 * one.
 */
#include "PPDXFloatRangeControl.h"

#include "FixedNumberText.h"
#include "MacStatus.h"
#include "Settings.h"

#include <cmath>

// Value and default both start from defaultValue as given, without clamping.
PPDXFloatRangeControl::PPDXFloatRangeControl(const char* keyword, const CFString& displayName,
                                             ControlFlags flags, PostScriptCode code, float minimum,
                                             float maximum, float increment, float defaultValue,
                                             bool visible)
    : PPDXControl(keyword, displayName, std::move(flags), std::move(code), visible, nullptr),
      m_value(defaultValue), m_minimum(minimum), m_maximum(maximum), m_increment(increment),
      m_default(defaultValue)
{
    SetType(kCntlFloatRange);
}

PPDXFloatRangeControl::PPDXFloatRangeControl(Settings& store, int32_t id)
    : PPDXControl(store, id, nullptr)
{
    SetType(kCntlFloatRange);
    GetSettingsNumber(store, tagFloatRangeValue, id, m_value);
    GetSettingsNumber(store, tagFloatRangeMinimum, id, m_minimum);
    GetSettingsNumber(store, tagFloatRangeMaximum, id, m_maximum);
    GetSettingsNumber(store, tagFloatRangeIncrement, id, m_increment);
    GetSettingsNumber(store, tagFloatRangeDefault, id, m_default);
}

// With limits 0.5 and 2, a value of 3 becomes 2 and 0.1 becomes 0.5. The maximum is tested last,
// so it wins if the limits are crossed.
void PPDXFloatRangeControl::SetValue(float value)
{
    if (value < m_minimum)
        value = m_minimum;
    if (value > m_maximum)
        value = m_maximum;
    m_value = value;
    m_injected.reset();
}

CFString PPDXFloatRangeControl::CopyCurrentControlValueString() const
{
    return CFString::FromBytes(FixedNumberText(m_value, 6), TextEncodings::System);
}

void PPDXFloatRangeControl::SetCurrentControlWithCFString(const CFString& value)
{
    SetValue(static_cast<float>(value.DoubleValue()));
}

std::size_t PPDXFloatRangeControl::PostScript(char* buffer)
{
    // Four decimals padded to nine characters: 1.5 becomes "1.5000" with three blanks before it.
    return ValuePostScript(buffer, FixedNumberText(m_value, 4, 9), m_injected);
}

int32_t PPDXFloatRangeControl::Save(Settings& store, int32_t id) const
{
    int32_t status = PPDXControl::Save(store, id);
    if (status == MacStatus::NoErr)
        status = AddSettingsMarker(store, tagFloatRangeControl, id);
    if (status == MacStatus::NoErr)
        status = AddSettingsNumbers<float>(store, id,
                                           {{tagFloatRangeValue, m_value},
                                            {tagFloatRangeMinimum, m_minimum},
                                            {tagFloatRangeMaximum, m_maximum},
                                            {tagFloatRangeIncrement, m_increment},
                                            {tagFloatRangeDefault, m_default}});
    return status;
}

int32_t PPDXFloatRangeControl::Restore(Settings& store, int32_t id)
{
    // Reads straight into the value without SetValue, so no clamping takes place and the injected
    // code must be dropped here. Limits, increment and default stay as they are.
    const int32_t status = ReadSettingsNumber(store, tagFloatRangeValue, id, m_value);
    if (status == MacStatus::NoErr)
        m_injected.reset();
    return status;
}
