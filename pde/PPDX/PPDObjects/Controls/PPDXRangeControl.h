#pragma once

#include "PPDXControl.h"

#include <cstdint>
#include <optional>
#include <string>

// Items of integer ranges in the settings store.
constexpr uint32_t tagRangeControl = FourCharTag("RngC");
constexpr uint32_t tagRangeValue = FourCharTag("RCVl");
constexpr uint32_t tagRangeMinimum = FourCharTag("RCMn");
constexpr uint32_t tagRangeMaximum = FourCharTag("RCMx");
constexpr uint32_t tagRangeIncrement = FourCharTag("RCIn");
constexpr uint32_t tagRangeDefault = FourCharTag("RCDf");

// An integer option within limits, with an increment and a default. Its value goes into its
// PPD code by injection; the injected code is kept until the value changes.
class PPDXRangeControl : public PPDXControl
{
public:
    // Takes the flags and the code; the value starts at the default, unrounded and unclamped.
    PPDXRangeControl(const char* keyword, const CFString& displayName, ControlFlags flags,
                     PostScriptCode code, int64_t minimum, int64_t maximum, int64_t increment,
                     int64_t defaultValue, bool visible);
    PPDXRangeControl(Settings& store, int32_t id);

    int64_t MinVal() const { return m_minimum; }
    int64_t MaxVal() const { return m_maximum; }
    int64_t Increment() const { return m_increment; }
    int64_t DefaultValue() const { return m_default; }
    int64_t GetValue() const { return m_value; }

    // Rounds toward zero to a multiple of the increment (none for an increment of 0), then
    // clamps to the limits.
    void SetValue(int64_t value);
    void ResetToDefaultValue() override { SetValue(m_default); }
    // "%d" of the value taken as a 32-bit number.
    CFString CopyCurrentControlValueString() const override;
    void SetCurrentControlWithCFString(const CFString& value) override;
    // The feature block with the value as option text and the injected code.
    std::size_t PostScript(char* buffer) override;

    int32_t Save(Settings& store, int32_t id) const override;
    int32_t Restore(Settings& store, int32_t id) override;

private:
    std::string ValueText() const;

    int64_t m_value = 0;
    int64_t m_minimum = 0;
    int64_t m_maximum = 0;
    int64_t m_increment = 0;
    int64_t m_default = 0;
    std::optional<std::string> m_injected; // dropped by every change of the value
};
