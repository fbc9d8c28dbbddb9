#pragma once

#include "JPUIBaseControl.h"

#include <vector>

class CNComboBox;

// Style bit of the combo-box control: the constructor makes no widget; a derived control makes
// it later with AddCNComboBox.
constexpr int JPStyleNoComboBox = 0x800;

// The control of an option with a list of values in the module's drop-down (CNComboBox). It
// marks the values a constraint forbids (ResetItems, ResetMMItems), rebuilds its list keeping
// the selected text (SetOptions), and opens the paper catalog and custom page size dialogs of
// media options. Base of the paper catalog, page size, pages-per-sheet and preview controls.
// The widget has the item's first id. GUI thread only.
class JPUIComboBox : public JPUIBaseControl
{
public:
    // The item named `label`, listing `texts`; the style always gains JPStyleNoSetIndicator.
    JPUIComboBox(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                 const CStdStr<wchar_t>& label, const std::vector<CStdStr<wchar_t>>& texts,
                 int style);
    // The option's display names, with "Preserve Document Setting" where the session allows the
    // unknown value.
    JPUIComboBox(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);

    void AddCNComboBox(const std::vector<CStdStr<wchar_t>>& texts);
    CNComboBox* GetComboBoxHandle() const;
    // The position of the text among the items, -1 when it is not there.
    int FindString(const wxString& text) const;

    // A position the combo box marks unselectable is refused.
    void SetUISelection(long index) override;
    // A text that is not there changes nothing.
    void SetUISelection(const wxString& text) override;
    long GetUISelection() const override;
    // Left as it was when nothing is selected.
    void GetUISelection(wxString& text) const override;
    int GetUIType() const override;
    // A text that several of the option's values are named with stands for the value at the
    // same place among them: the second item of that text is the second such value.
    bool GetUISetting(wxString& text) const override;
    bool SetUISetting(const CStdStr<wchar_t>& optionKey) override;
    void SetUIWidth(int width) override;
    // Marks each item (only the selected one with `currentOnly`) enabled unless a constraint
    // forbids its value now; items that name no value keep their marks.
    void ResetItems(bool currentOnly) override;
    // Replaces the items, all enabled; the selected text stays selected at its new place, else
    // the first item is selected (none when there was no selection or is no item).
    void SetOptions(const std::vector<CStdStr<wchar_t>>& texts) override;
    // Marks each item enabled unless one of the other settings of a mixed-media entry forbids
    // its value; the unknown value stands for the model's current value, of this option and of
    // the settings alike.
    void ResetMMItems(const std::vector<KeyValue>& settings) override;

    // The paper catalog dialog: true with the chosen entry's id in `mediaId` on OK.
    bool OpenPaperCatalogUI(long session, CStdStr<wchar_t>& mediaId, bool mixedMedia);
    // The custom page size dialog: true with the new setting on OK. In cover mode (the booklet
    // maker's cover size) the model's custom size and ranges are put back whatever the result.
    bool OpenCustomSizeUI(long session, CStdStr<wchar_t>& setting, bool coverMode);
    // "width height" becomes "height width"; each number is read to hundredths and written
    // without trailing zeros. A text without a blank stays as it is.
    static void SwapCustomSizeSetting(CStdStr<wchar_t>& setting);

    bool m_bMixedMedia = false; // the control serves in a mixed-media dialog

private:
    // The positions of the option's values named `name`, in the option's order.
    std::vector<std::size_t> ValuesNamed(const CStdStr<wchar_t>& name) const;
    // False for a text that names no value; else `constrained` tells whether a constraint
    // forbids the value now.
    bool IsItemConstrained(const wxString& text, bool& constrained) const;
    bool IsMMItemEnabled(const wxString& text, const std::vector<KeyValue>& settings) const;
};
