/*
 * Holds a whole-number option and hands it out as text, PostScript or settings records. SetValue
 * fits a new value to the increment and the limits, while the constructors and Restore take the
 * value as given. The text from ValueText feeds both the value string and the PostScript. Code
 * that assigns m_value after construction must also reset m_injected, or PostScript would work
 * with the form of the old value.
 */
#include "PPDXRangeControl.h"

#include "MacStatus.h"
#include "Settings.h"

#include <cstdio>

PPDXRangeControl::PPDXRangeControl(const char* keyword, const CFString& displayName,
                                   ControlFlags flags, PostScriptCode code, int64_t minimum,
                                   int64_t maximum, int64_t increment, int64_t defaultValue,
                                   bool visible)
    : PPDXControl(keyword, displayName, std::move(flags), std::move(code), visible, nullptr),
      m_value(defaultValue), m_minimum(minimum), m_maximum(maximum), m_increment(increment),
      m_default(defaultValue)
{
    SetType(kCntlRange);
}

PPDXRangeControl::PPDXRangeControl(Settings& store, int32_t id) : PPDXControl(store, id, nullptr)
{
    SetType(kCntlRange);
    GetSettingsNumber(store, tagRangeValue, id, m_value);
    GetSettingsNumber(store, tagRangeMinimum, id, m_minimum);
    GetSettingsNumber(store, tagRangeMaximum, id, m_maximum);
    GetSettingsNumber(store, tagRangeIncrement, id, m_increment);
    GetSettingsNumber(store, tagRangeDefault, id, m_default);
}

// With increment 5 and limits 3 and 12, 14 becomes 10, while 2 becomes 0 and then 3. Clamping
// comes last, so a limit that is not a multiple of the increment can be the result.
void PPDXRangeControl::SetValue(int64_t value)
{
    // Every value is a multiple of -1, and INT64_MIN % -1 would overflow.
    if (m_increment != 0 && m_increment != -1 && value % m_increment != 0)
        value = m_increment * (value / m_increment);
    if (value < m_minimum)
        value = m_minimum;
    if (value > m_maximum)
        value = m_maximum;
    m_value = value;
    m_injected.reset();
}

std::string PPDXRangeControl::ValueText() const
{
    // The longest 32-bit value, -2147483648, takes 11 characters and a terminator, which fits in
    // 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(m_value));
    return text;
}

CFString PPDXRangeControl::CopyCurrentControlValueString() const
{
    return CFString::FromBytes(ValueText(), TextEncodings::System);
}

void PPDXRangeControl::SetCurrentControlWithCFString(const CFString& value)
{
    SetValue(value.IntValue());
}

std::size_t PPDXRangeControl::PostScript(char* buffer)
{
    return ValuePostScript(buffer, ValueText(), m_injected);
}

int32_t PPDXRangeControl::Save(Settings& store, int32_t id) const
{
    int32_t status = PPDXControl::Save(store, id);
    if (status == MacStatus::NoErr)
        status = AddSettingsMarker(store, tagRangeControl, id);
    if (status == MacStatus::NoErr)
        status = AddSettingsNumbers<int64_t>(store, id,
                                             {{tagRangeValue, m_value},
                                              {tagRangeMinimum, m_minimum},
                                              {tagRangeMaximum, m_maximum},
                                              {tagRangeIncrement, m_increment},
                                              {tagRangeDefault, m_default}});
    return status;
}

// Only the value is read back; the limits, the increment and the default stay those this control
// already has.
int32_t PPDXRangeControl::Restore(Settings& store, int32_t id)
{
    const int32_t status = ReadSettingsNumber(store, tagRangeValue, id, m_value);
    if (status == MacStatus::NoErr)
        m_injected.reset();
    return status;
}
