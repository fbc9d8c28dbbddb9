#pragma once

#include "QnSettingControl.h"

// A numeric setting within a range: integer and decimal ranges of the description file, sizes and
// offsets, and ranges the model makes itself. Values are whole 32-bit numbers scaled by the
// precision factor (10 to the precision: with precision 2, 12.34 is held as 1234); a value with a
// unit is held in points. minimum - 1 marks "not set".
//
// The stored form of a value is the whole-number text of the scaled number; the outside form (the
// description file's and the host's) is a decimal number in the control's unit.
class QnValueControl : public QnSettingControl
{
public:
    QnValueControl(QnControlInfo* owner, const CStdStr<wchar_t>& groupKeyword,
                   const KeyValue& keywordAndName, CTRL_UITYPE uiType,
                   const CStdStr<wchar_t>& flags);

    // Current and default value back to "not set", then QnSettingControl::Reset.
    void Reset() override;
    int32_t GetSettingType() const override;
    int32_t GetDefaultSetting(CStdStr<wchar_t>& setting) const override;
    int32_t SetDefaultSetting(const CStdStr<wchar_t>& setting) override;
    int32_t GetOptionName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) const override;
    int32_t GetOptionKey(const CStdStr<wchar_t>& name, CStdStr<wchar_t>& key) const override;
    int32_t SetCurrentOption(const CStdStr<wchar_t>& setting) override;
    int32_t GetCurrentOption(CStdStr<wchar_t>& setting) const override;
    bool IsSameSetting(const CStdStr<wchar_t>& first,
                       const CStdStr<wchar_t>& second) const override;
    // Values are compared as numbers, and a text that is none is no value.
    bool IsSameSettingSameText() const override { return false; }
    const CStdStr<wchar_t>* ValidSetting(const CStdStr<wchar_t>& setting,
                                         CStdStr<wchar_t>& scratch) const override;
    int32_t IsValidValue(const CStdStr<wchar_t>& setting) const override;
    int32_t ConvertFromUI(CStdStr<wchar_t>& setting) const override;
    int32_t ConvertToUI(CStdStr<wchar_t>& setting) const override;
    bool IsConvertedToUI() const override { return true; }

    // 10 to the precision (1 for precision 0).
    int32_t GetPrecisionFactor() const;
    int32_t GetPrecision() const { return m_precision; }
    // Precision 0 to 9. When a precision other than 0 was held, the floating limits and default
    // are first recomputed from the whole-number ones.
    void SetPrecision(int32_t precision);

    int32_t GetMinimum() const { return m_minimum; }
    int32_t GetMaximum() const { return m_maximum; }
    // Each sets the whole-number limit and its floating twin to the same number.
    void SetMinimum(int32_t minimum);
    void SetMaximum(int32_t maximum);
    int32_t SetMaxValueString(const CStdStr<wchar_t>& text);
    int32_t SetMinValueString(const CStdStr<wchar_t>& text);
    CStdStr<wchar_t> GetMaxValueString() const;
    CStdStr<wchar_t> GetMinValueString() const;
    int32_t GetStep() const { return m_step; }
    void SetStep(int32_t step) { m_step = step; }
    const CStdStr<wchar_t>& GetUnit() const { return m_unit; }

    int32_t GetCurrentValue() const { return m_currentValue; }
    int32_t GetDefaultValue() const { return m_defaultValue; }
    // Store the value when it lies within the limits, else the "not set" marker.
    int32_t SetCurrentValue(int32_t value);
    int32_t SetDefaultValue(int32_t value);
    // kUnknownSetting clears the current value; a readable value within the limits sets it.
    int32_t SetCurrentValueString(const CStdStr<wchar_t>& text);

    // An optional '-' followed by decimal digits only.
    static bool IsInteger(const std::wstring& text);
    // Reads a whole number (blanks around it allowed) or the printer-default option name; leaves
    // `value` alone for kUnknownSetting and gives true. Decimal texts do not read.
    bool GetValue(const std::wstring& text, int32_t& value) const;

    // Makes `fromUnit` the control's unit and converts the limits and the default, scaled, from
    // it into `toUnit` (the description file's numbers stay in the floating twins). A default or
    // current value that is not set stays not set.
    void ConvertUnits(const CStdStr<wchar_t>& fromUnit, const std::wstring& toUnit);
    // A (possibly scaled) value text from one unit into a whole number of the other.
    int32_t ConvertValue(CStdStr<wchar_t>& text, const std::wstring& fromUnit,
                         const std::wstring& toUnit) const;
    // The display text of a stored value: 492 with precision 3 gives 0.492.
    CStdStr<wchar_t> GetSettingValue(const CStdStr<wchar_t>& text) const;

private:
    int32_t SetLimitFromText(const CStdStr<wchar_t>& text,
                             void (QnValueControl::*setLimit)(int32_t));
    int32_t NotSetMarker() const;
    bool IsWithinLimits(int32_t value) const;
    void StoreDefault(int32_t value);
    int32_t ScaleAndConvert(float value, const std::wstring& fromUnit,
                            const std::wstring& toUnit) const;

    int32_t m_currentValue = -1;
    int32_t m_defaultValue = -1;
    // The description file's numbers before scaling and unit conversion. The floating default
    // follows every default that is set, so ConvertUnits never reads an unset value.
    float m_floatDefault = 0;
    float m_floatMaximum = 0;
    float m_floatMinimum = 0;
    int32_t m_maximum = 0;
    int32_t m_minimum = 0;
    int32_t m_step = 1; // handed out with the limits; the control itself does not use it
    int32_t m_precision = 0;
    CStdStr<wchar_t> m_unit;
};
