#pragma once

#include "JPUIBaseControl.h"

class wxCheckBox;

// The control of an option with a "checked" and an "unchecked" value, shown as a check box that
// carries the item's name. The two value keys are settled at construction: ON/OFF, else
// True/False in the model's letter case, else Yes/No, whether or not the model has them. Only
// a model value that converts back to exactly the "checked" key checks the box; the model always
// receives one of the two keys. GUI thread only.
class JPUICheckBox : public JPUIBaseControl
{
public:
    JPUICheckBox(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);
    // Labelled `label` instead of the option's display name.
    JPUICheckBox(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                 const CStdStr<wchar_t>& label, int style);

    // Any index but 0 checks the box.
    void SetUISelection(long index) override;
    void SetUISelection(const wxString& text) override;
    // 1 when checked, else 0.
    long GetUISelection() const override;
    // The display name of the key of the check state.
    void GetUISelection(wxString& text) const override;
    // The key of the check state, through its display name when the model names it; a key the
    // model lacks goes to the model as it is.
    bool GetUISetting(wxString& text) const override;
    int GetUIType() const override;

    const wxString& GetOnKey() const { return m_strOnKey; }
    const wxString& GetOffKey() const { return m_strOffKey; }

protected:
    wxString m_strOnKey;  // the value key of "checked"
    wxString m_strOffKey; // the value key of "unchecked"

private:
    void Build(long session, int style);
    wxCheckBox* CheckBox() const;
    const wxString& CheckedKey() const;
};
