#pragma once

#include "JPUIBaseControl.h"

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

#include <vector>

class CNBitmapButton;

// The values of an option as a row of picture buttons of which one or none is down, like radio
// buttons drawn as pictures (the page order of the pages-per-sheet control). The owner creates
// the buttons after the control, then sets their tooltips and enables single buttons. The
// buttons' ids lie outside the item's run: a click reaches the container as an event of the
// item, sent by OnButton. The selection is the first button that is down. GUI thread only.
class JPUIBitmapButtons : public JPUIBaseControl
{
public:
    JPUIBitmapButtons(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);
    JPUIBitmapButtons(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                      const CStdStr<wchar_t>& label, int style);

    // One button per key with the picture of the same position (`pictures` covers `keys`),
    // framed for each state and composed at the display's scale.
    void CreateBundleButtons(const std::vector<CStdStr<wchar_t>>& keys,
                             const std::vector<wxBitmapBundle>& pictures);
    // The same from 1x bitmaps.
    void CreateButtons(const std::vector<CStdStr<wchar_t>>& keys,
                       const std::vector<wxBitmap>& pictures);
    CNBitmapButton* CreateButton(int id, const wxSize& size, const CStdStr<wchar_t>& key,
                                 const wxBitmap& picture);
    bool CheckButton(int index) const;
    // Nothing for a position outside the row.
    void EnableButton(int index, bool enable);
    void SetButtonToolTip(int index, const CStdStr<wchar_t>& text);
    // Text i goes to button i; surplus texts are ignored, buttons beyond the texts keep theirs.
    void SetButtonsToolTip(const std::vector<CStdStr<wchar_t>>& texts);
    // The option's display name and ":".
    CStdStr<wchar_t> GetUINameFromKey(const CStdStr<wchar_t>& key) const;

    // Puts the button at the position down and releases the others; a position outside the
    // row releases all.
    void SetUISelection(long index) override;
    void SetUISelection(const wxString& text) override;
    long GetUISelection() const override;
    void GetUISelection(wxString& text) const override;
    void EnableUI(bool enable) override;
    void OnButton(wxCommandEvent& event) override;
    int GetUIType() const override;

    const std::vector<CNBitmapButton*>& GetButtons() const { return m_buttons; }

private:
    static void ShowDown(CNBitmapButton* button, bool down);

    std::vector<CStdStr<wchar_t>> m_optionKeys; // the value key of each button
    std::vector<CNBitmapButton*> m_buttons;     // child windows, in the same order
};
