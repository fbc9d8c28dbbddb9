#pragma once

#include "PPDXControl.h"

#include <optional>
#include <string>

// Items of real ranges in the settings store.
constexpr uint32_t tagFloatRangeControl = FourCharTag("FrgC");
constexpr uint32_t tagFloatRangeValue = FourCharTag("FCVl");
constexpr uint32_t tagFloatRangeMinimum = FourCharTag("FCMn");
constexpr uint32_t tagFloatRangeMaximum = FourCharTag("FCMx");
constexpr uint32_t tagFloatRangeIncrement = FourCharTag("FCIn");
constexpr uint32_t tagFloatRangeDefault = FourCharTag("FCDf");

// A real-valued option within limits. Its value goes into its PPD code by injection ("%9.4f");
// the injected code is kept until the value changes.
class PPDXFloatRangeControl : public PPDXControl
{
public:
    // Takes the flags and the code; the value starts at the default.
    PPDXFloatRangeControl(const char* keyword, const CFString& displayName, ControlFlags flags,
                          PostScriptCode code, float minimum, float maximum, float increment,
                          float defaultValue, bool visible);
    PPDXFloatRangeControl(Settings& store, int32_t id);

    float MinVal() const { return m_minimum; }
    float MaxVal() const { return m_maximum; }
    float Increment() const { return m_increment; }
    float DefaultValue() const { return m_default; }
    float GetValue() const { return m_value; }

    // Clamps to the limits; values are not snapped to the increment.
    void SetValue(float value);
    void ResetToDefaultValue() override { SetValue(m_default); }
    // "%f", for example 1.500000.
    CFString CopyCurrentControlValueString() const override;
    void SetCurrentControlWithCFString(const CFString& value) override;
    std::size_t PostScript(char* buffer) override;

    int32_t Save(Settings& store, int32_t id) const override;
    int32_t Restore(Settings& store, int32_t id) override;

private:
    float m_value = 0;
    float m_minimum = 0;
    float m_maximum = 0;
    float m_increment = 0;
    float m_default = 0;
    std::optional<std::string> m_injected; // dropped by every change of the value
};
