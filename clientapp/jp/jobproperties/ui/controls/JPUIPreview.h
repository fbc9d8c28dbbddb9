#pragma once

#include "JPUIComboBox.h"

// The control of a master-chooser option: the combo box of the variable-data masters with a
// "Preview Master" button that opens the tab preview of the chosen master's job, and, in a
// job manager's window bound to a server, an "Update" button that fetches the current master
// list. Whenever its value changes it keeps the preview button's state, the jobs' variable-data
// state and the page-range controls in step. GUI thread only.
class JPUIPreview : public JPUIComboBox
{
public:
    // Items from this position on up to the one before the last cannot be chosen.
    static constexpr int FirstUnselectable = 100;

    JPUIPreview(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);

    // The last id of the run, or the one before it when the update button exists.
    int GetPreviewButtonId() const;

    void EnableUI(bool enable) override;
    void OnButton(wxCommandEvent& event) override;
    int GetUIType() const override;
    bool SetUIFromControl() override;
    void UpdateButton() override;

private:
    bool HasUpdateButton() const;
    // The option key of the selected item; empty without a selection.
    CStdStr<wchar_t> SelectedKey() const;
    void PreviewMaster();
    void UpdateMasters();
};
