#pragma once

#include "JPUIBaseControl.h"

#include <wx/bitmap.h>

#include <vector>

class wxRadioButton;

// The control of an option shown as a group of radio buttons, one per display name of the
// option's values or per given text. The button at position i has the window id first id + i.
// Labels show every "&" literally; comparisons with a label take its mnemonic marks out first.
// Owners that want picture buttons assign m_bitmaps: picture i is painted beside button i.
// Base of the colour-mode control. GUI thread only.
class JPUIRadioButton : public JPUIBaseControl
{
public:
    // One button per display name of the option's values (without the unknown value).
    JPUIRadioButton(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style,
                    int spacing);
    // One button per text.
    JPUIRadioButton(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                    const std::vector<CStdStr<wchar_t>>& texts, int style, int spacing);
    // The same, the item named `label`.
    JPUIRadioButton(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                    const CStdStr<wchar_t>& label, const std::vector<CStdStr<wchar_t>>& texts,
                    int style, int spacing);
    // The row only: a derived control builds the buttons.
    JPUIRadioButton(wxWindow* parent, const CStdStr<wchar_t>& key, int style, long session);

    // The position of the first checked radio button among the windows of ids firstId to
    // firstId + count - 1 under `parent`; -1 when none is checked or count is below 1.
    static long GetRadioSelection(wxWindow* parent, int firstId, int count);
    // The first radio button of those ids whose label, mnemonic marks taken out, is the text.
    static wxRadioButton* GetRadioButton(wxWindow* parent, int firstId, int count,
                                         const wxString& text);

    long GetUISelection() const override;
    // Nothing is checked for a position outside the run.
    void SetUISelection(long index) override;
    // A text that matches neither a label nor a display name of the option leaves every button
    // unchecked.
    void SetUISelection(const wxString& text) override;
    // The checked button's label; where that is no display name of the option, the display name
    // at the checked position. Empty when nothing is checked.
    void GetUISelection(wxString& text) const override;
    int GetUIType() const override;

    void DeselectRadioButtons();
    void SelectRadioButton(int index);
    // By label, else by the option's display names (true also when the name's position has no
    // button); false, nothing changed, when neither holds the text.
    bool SelectRadioButton(const wxString& text);
    // Draws picture i beside button i; buttons lower than their pictures are first made as
    // high, so that no picture reaches past the item.
    virtual void OnPaint(wxPaintEvent& event);

    std::vector<wxBitmap> m_bitmaps; // picture i beside button i

private:
    void Init();
    wxRadioButton* Button(int index) const;
    std::vector<CStdStr<wchar_t>> OptionNames() const;
    // Whether a button had to be made higher (the item is then laid out again).
    bool FitButtonsToPictures();

    // GTK keeps one button of a group checked: checking this hidden member of the group is how
    // the group shows none. Made when first needed; outside the item's run.
    wxRadioButton* m_pNoneButton = nullptr;
};
