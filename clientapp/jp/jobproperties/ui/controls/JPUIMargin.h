#pragma once

#include "JPUIUnitSize.h"

// The option control of a margin-like length held in points and edited in inches or
// millimetres: a length control with two radio buttons, millimetres then inches, that switch the
// display unit. The unit is a display choice only; switching it never writes the model. The
// control's ids are the field's, then the millimetre and the inch button's. GUI thread only.
class JPUIMargin : public JPUIUnitSize
{
public:
    JPUIMargin(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
               const CStdStr<wchar_t>& name, int style, bool showRange);
    JPUIMargin(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style,
               bool showRange);

    // Style bit 8 puts the unit buttons below the row, under the field.
    void CreateUI(bool showRange, int style, const CStdStr<wchar_t>& unit);
    // Inches in "%.03f".
    void SetInch();
    // Millimetres in "%.01f".
    void SetMM();
    bool IsMMSelected() const;
    // The setting in the selected unit with the unit's translated name, for the details panel;
    // not clamped.
    CStdStr<wchar_t> GetDisplayString(const CStdStr<wchar_t>& setting) const;

    // --- UIBase ---

    void OnRadioButton(wxCommandEvent& event) override;

    // --- JPUIBase ---

    int GetUIType() const override;
    // "Inch" shows inches; any other unit millimetres.
    void SetUIUnit(const CStdStr<wchar_t>& unit) override;
};
