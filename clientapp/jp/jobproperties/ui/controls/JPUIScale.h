#pragma once

#include "JPUISpinCtrl.h"

class CNBitmapButton;
class wxRadioButton;

// One row for two options: the scale percentage ("*QnScale") in a spin field behind the first
// radio button, and the scale-to-fit option on the second. Choosing fit writes a scale of 100
// and greys the field. The row answers for both keys; its current key (m_strKey), through which
// every inherited operation reaches the model, is the scale key at rest and the fit key while
// the fit option is read or written. GUI thread only.
class JPUIScale : public JPUISpinCtrl
{
public:
    JPUIScale(long session, wxWindow* parent, const CStdStr<wchar_t>& fitKey,
              const CStdStr<wchar_t>& scaleKey);

    void SetFitKey();
    void RestoreKey();
    bool IsFitKey(const wxString& key) const { return key == m_fitKey; }
    // Enables or greys the field as the radio buttons and the model say.
    void UpdateScale();
    // Position 0 is the scale button, 1 the fit button; null for any other.
    wxRadioButton* GetRadioButton(int position) const;
    // 0, 1, or -1 when neither button is checked.
    int GetRadioUISelection() const;
    // Checks the button at the position and unchecks the other; any other position unchecks both.
    void SetRadioUISelection(int position);
    CNBitmapButton* GetFitLockIcon() const { return m_fitLockIcon; }

    // --- UIBase ---

    void GetKeys(wxArrayString& keys) const override;
    bool HasKey(const wxString& key) const override;
    UIBase* GetUIBase(const wxString& key) override;
    using JPUISpinCtrl::GetUISelection;
    using JPUISpinCtrl::SetUISelection;
    void SetUISelection(const wxString& text) override;
    void GetUISelection(wxString& text) const override;
    bool ValidateSetting(wxControl** failing) override;
    void EnableUI(bool enable) override;
    void OnRadioButton(wxCommandEvent& event) override;

    // --- JPUIBase ---

    int GetUIType() const override;
    // The label for the scale key; empty for any other.
    wxString GetUIName(const wxString& key) const override;
    // Reads the fit option into the buttons, then the scale into the field.
    bool SetUIFromControl() override;
    // The fit option first; the scale only when that was not refused.
    long SetControlFromUI() override;
    bool IsSettingUnknown() const override;
    bool HasRadioControl() const override;
    // The fit lock icon makes the fit key current (for the caller's lock change).
    bool IsLockedUI(wxObject* object) const override;
    void DisplayLockedIcon() override;

private:
    void CreateUI(long session);
    void SetCurrentKey(const wxString& key) const;

    wxString m_fitOnKey;
    wxString m_fitOffKey;
    wxString m_fitKey;
    wxString m_scaleKey;
    CNBitmapButton* m_fitLockIcon = nullptr; // child window; null without a lock indicator
    int m_radioIdOffset = 0;                 // first radio button's id after the row's first id
    wxRadioButton* m_noneButton = nullptr;   // hidden child checked when neither button is
};
