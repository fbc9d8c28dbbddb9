#pragma once

#include "JPGroupControls.h"

// The control container of the colour panel. It leaves out the options of the expert colour
// dialog (control flag "TntwelExp") and the options without a control, puts the colour mode
// first (the colour-mode control above everything else, with the button that opens the expert
// dialog), and still lists every expert colour key among its control keys, so that the window
// backs up, locks and prints them with the panel. GUI thread only.
class JPTintwellControls : public JPGroupControls
{
public:
    JPTintwellControls(long session, wxWindow* parent, const KeyValue& group);
    ~JPTintwellControls() override;

    // The base's keys, then the model's whole expert colour key list, whatever `withSubHeaders`.
    void GetUIControlKeys(std::vector<CStdStr<wchar_t>>& keys, bool withSubHeaders) override;
    void AddGroupControls() override;

private:
    // The group's keys without those of the expert dialog and those without a control.
    std::vector<CStdStr<wchar_t>> PanelKeys() const;
    // Places a colour-mode control above the others, else moves the key to the front; the key
    // then leaves `keys` when its control was made here.
    void PlaceColorMode(std::vector<CStdStr<wchar_t>>& keys);
};
