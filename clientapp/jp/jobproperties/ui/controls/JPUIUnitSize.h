#pragma once

#include "JPUIFloatSpin.h"

#include <cstdint>
#include <vector>

// The option control of a length: a float spin whose option value is held in the setting unit
// while the user sees and types it in the display unit ("Point", "MM" or "Inch"; 72 points and
// 25.4 millimetres to the inch). Every value between the model and the field is converted and
// kept within the stored range; the field's range is that range in the display unit. A typed
// value is rounded to the fixed-point step of the display unit, then converted and rounded to
// that of the setting unit. GUI thread only.
class JPUIUnitSize : public JPUIFloatSpin
{
public:
    JPUIUnitSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                 const CStdStr<wchar_t>& name, int style, int orient,
                 const CStdStr<wchar_t>& settingUnit, const CStdStr<wchar_t>& displayUnit);
    JPUIUnitSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style, int orient,
                 const CStdStr<wchar_t>& settingUnit, const CStdStr<wchar_t>& displayUnit);

    using JPUIFloatSpin::SetRange;
    // The field's range: the stored range converted into the display unit.
    void SetRange();
    // The value within the stored range (`useStoredRange`), else within the model's range.
    int32_t GetValidValue(int32_t value, bool useStoredRange) const;
    bool IsUnitDefined(const CStdStr<wchar_t>& unit) const;
    // A unit of the list becomes the display unit; the range is set again in any case. The
    // value on screen is not converted: the owner shows the model's value again.
    void UpdateUnits(const CStdStr<wchar_t>& unit);
    const CStdStr<wchar_t>& GetDisplayUnit() const { return m_displayUnit; }

    // --- JPUIBase ---

    int GetUIType() const override;
    bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& key) const override;
    bool OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                  CStdStr<wchar_t>& text) const override;

    int32_t m_settingMin = 0; // the range in the setting unit; a creator may overwrite it
    int32_t m_settingMax = 0; // and then call SetRange
    CStdStr<wchar_t> m_settingUnit;
    CStdStr<wchar_t> m_displayUnit;
    std::vector<CStdStr<wchar_t>> m_units; // the units UpdateUnits accepts

private:
    void InitSetting(const CStdStr<wchar_t>& settingUnit, const CStdStr<wchar_t>& displayUnit);
};
