#pragma once

#include "JPUIBase.h"

#include <vector>

// The base of every option control: a job-option item bound to one option key (m_strKey, never
// empty). It writes the value the user chose into the model for the current job or all selected
// jobs, shows the model's value, carries the lock (UI type 2) or set (UI type 3) state, offers
// the unknown value " " under the name "Preserve Document Setting", converts between value keys
// and display names, shows the value's icon, and refreshes everything that depends on a changed
// option. Concrete controls add their widgets and the GetUISelection / SetUISelection pair.
// GUI thread only.
class JPUIBaseControl : public JPUIBase
{
public:
    JPUIBaseControl(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                    const CStdStr<wchar_t>& name, int style);
    // Named by the option's display name.
    JPUIBaseControl(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style);

    // --- JPUIBase ---

    // The model's value shown; false, the widget untouched, when the model has none.
    bool SetUIFromControl() override;
    // The shown value into the model; 0 while the item writes its own widgets. A shown text that
    // names no value is refused (kModelResultFailed, the model's value shown again) unless the
    // option may be left unknown.
    long SetControlFromUI() override;
    bool GetControlSetting(CStdStr<wchar_t>& value) const override;
    bool GetControlLocked() const override;
    // The model's status; dependants refresh only when an accepted value changed.
    long SetControlSetting(const CStdStr<wchar_t>& value) override;
    bool SetControlLocked(bool lock) override;
    void UpdateControlSetting() override;
    bool HasIcon() const override;
    bool DisplayStringToOptionKey(const CStdStr<wchar_t>& text,
                                  CStdStr<wchar_t>& key) const override;
    bool OptionKeyToDisplayString(const CStdStr<wchar_t>& key,
                                  CStdStr<wchar_t>& text) const override;
    wxBitmapBundle GetUIIconBitmap(wxStaticBitmap* iconWindow) const override;

    // --- Added operations ---

    // The display names of the option's values; with withUnknown, then "Preserve Document
    // Setting".
    virtual void GetControlOptionNames(const CStdStr<wchar_t>& key,
                                       std::vector<CStdStr<wchar_t>>& names, bool withUnknown);
    // [false: no value has a colour of its own]
    virtual bool GetOptionColor(const CStdStr<wchar_t>& optionKey, wxColour& colour) const;
    virtual bool IsSettingUnknown() const;
    virtual bool IsSettingChanged(const CStdStr<wchar_t>& value) const;

    bool IsUnknownSettingAllowed() const;
    static CStdStr<wchar_t> GetUnknownSettingName();
    // From now on the unknown value shows as its name; the name is appended to names.
    void SetUnknownSetting(std::vector<CStdStr<wchar_t>>& names);
    // The option's value keys for checked and unchecked: ON/OFF, else True/False in the model's
    // letter case, else Yes/No.
    void InitOnOffKeys(wxString& on, wxString& off) const;

protected:
    CStdStr<wchar_t> Key() const { return m_strKey.ToStdWstring(); }

    bool m_bUnknownSettingName = false;
    bool m_bHasIcon = false;

private:
    void Init();
};
