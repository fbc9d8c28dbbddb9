#pragma once

#include "JPUIRadioButton.h"

class wxBoxSizer;

// The colour mode of the expert colour feature ("*QnColorMode"): a titled box with a column of
// icons, a radio button beside each icon and an "Expert Settings" button that opens the expert
// colour dialog. While a mode is written the expert colour options' constraints are not
// enforced, and the printer-default mode ("QnColorModeDEF") resets every expert option to its
// PPD default. Icons exist for two values (CMYK, greyscale) and three (standard colour first);
// other counts show none, and one value shows no radio button. GUI thread only.
class JPUIColorMode : public JPUIRadioButton
{
public:
    JPUIColorMode(long session, wxWindow* parent, const CStdStr<wchar_t>& key);

    void CreateUI(long session);
    // One picture window per value; `firstHeight` becomes the first one's height (0 without
    // pictures).
    wxBoxSizer* AddIcons(long session, int& firstHeight);
    // One column with `gap` pixels between the buttons; null for fewer than two values.
    wxBoxSizer* AddRadioButtons(long session, int gap);

    // "Expert Settings": opens the expert dialog, then shows the model's mode again.
    void OnButton(wxCommandEvent& event) override;
    int GetUIType() const override;
    // The model's status; a constrained mode goes through the constraint dialog here: OK gives
    // 0, Cancel kModelResultFailed.
    long SetControlSetting(const CStdStr<wchar_t>& value) override;
    void UpdateControlSetting() override;

    // Opens the expert colour dialog; a mode that is no expert mode becomes "CMYK" first, and
    // stays so whatever the dialog's result. 5101 (cancelled) without expert colour settings.
    static int OpenClrExpertDialog(long session, wxWindow* parent);
    // Every control and job-overview row of the expert options (those not left unknown) and of
    // the colour mode show the model's values.
    static void SetColorMode(long session);

private:
    // The icon of each value, by the number of values; empty for counts without icons.
    static std::vector<wxBitmapBundle> ValueIcons(std::size_t count);
    // Puts the radio buttons `pitch` pixels apart, measured from the top of one to the next.
    static void SetRadioPitch(wxBoxSizer* radios, int pitch);
    // Whether the value is the printer-default mode: the key without "*", then "DEF".
    bool IsPrinterDefaultMode(const CStdStr<wchar_t>& value) const;
    void ResetExpertOptionsToPPDDefaults();
    // The constraint dialog for a refused mode; true when the user accepted a resolution.
    bool ResolveConstraint();
};
