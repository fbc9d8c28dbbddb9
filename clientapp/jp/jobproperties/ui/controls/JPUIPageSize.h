#pragma once

#include "DialogItemRoles.h"
#include "JPUIComboBox.h"

// The combo-box control of a paper-size option ("*PageSize", or "*QnPrintSize" where the device
// has one). Besides the model's named sizes it carries one custom-size item, whose text names the
// size the user entered, and, where the printer has a custom page size
// (QnControlInfo::HasCustomPageSize), a "Custom..." button that opens the custom page size
// dialog. It keeps that item, the model's name of the custom option and the model's custom size
// in step.
// Inside a job dialog the control gives the custom option back the name it had when the control
// was built. GUI thread only.
class JPUIPageSize : public JPUIComboBox, public CustomPageSizeRole
{
public:
    // The control's size used while it has no custom item: 8.5 by 11 inches.
    static constexpr const wchar_t* DefaultCustomSize = L"612 792";

    // Listing `names`, as the mixed-media dialogs build it.
    JPUIPageSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                 const CStdStr<wchar_t>& label, const std::vector<CStdStr<wchar_t>>& names,
                 int style);
    // Listing the option's display names.
    JPUIPageSize(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);
    ~JPUIPageSize() override;

    // Finds the custom item among the combo box's items and adds the custom-size button when the
    // printer has a custom page size.
    void InitUI(int style);
    void ShowButton(bool show);
    bool IsCustomPageSizeSelected() const;
    // The option value standing for a custom size, and the key of the custom size setting.
    CStdStr<wchar_t> GetCustomSizeOptionKey() const;
    CStdStr<wchar_t> GetCustomSizeKey() const;
    // "width height" in points of the custom item; DefaultCustomSize without one.
    CStdStr<wchar_t> GetCustomPageSizeSetting() const override;
    // The custom item shows the name (appended before "Preserve Document Setting" when there is
    // none yet) and is selected; a new name sets the changed flag and renames the model's custom
    // option.
    void UpdateCustomPageSize(const CStdStr<wchar_t>& name);
    // Takes over the other control's custom size; nothing for null.
    void SetSameCustomPageSize(const JPUIPageSize* other);
    int GetCustomItemIndex() const { return m_nCustomIndex; }

    // --- JPUIBase ---

    // The custom-size button opens the dialog; other buttons go to the base.
    void OnButton(wxCommandEvent& event) override;
    int GetUIType() const override;
    // A custom size chosen also stores the selected item's size as the model's custom size.
    void UpdateControlSetting() override;
    bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& key) const override;
    // The custom option key shows the size in `text` (else the model's current custom size)
    // and makes it the custom item.
    bool OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                  CStdStr<wchar_t>& text) const override;
    // True once after a new custom size, so that it is written although the option value stays.
    bool IsSettingChanged(const CStdStr<wchar_t>& value) const override;

private:
    // The custom item's text; empty without one.
    wxString CustomItemText() const;
    // Whether the last item is "Preserve Document Setting".
    bool EndsWithUnknownSetting() const;

    mutable bool m_bCustomSizeChanged = false; // cleared by IsSettingChanged
    int m_nCustomIndex = -1;                   // the custom item's position; -1 while none
    CStdStr<wchar_t> m_strInitialCustomName;   // the custom item's text when built
    int m_nCustomButtonId = -1;                // -1: no custom-size button
};
