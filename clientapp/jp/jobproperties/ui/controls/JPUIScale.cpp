#include "JPUIScale.h"

#include "CNBitmapButton.h"
#include "CNSpinCtrl.h"
#include "JPUIConfig.h"

#include "JPUIControlType.h"
#include "LegacySpinStyle.h"
#include "JPUISession.h"

#include "QnControlInfo.h"
#include "QnUnknownSetting.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int PlainRowStyle = 257;
constexpr int WrappedRowStyle = 259;
constexpr int RadioStyle = 289; // vertical
constexpr int RadioGap = 2;
constexpr int ScaleSpinStyle = 4104;
const wchar_t* const FullScale = L"100";

bool IsWrappedLabel(const JPUIConfig* config)
{
    return config != nullptr && config->m_bNamesBeside;
}

} // namespace

JPUIScale::JPUIScale(long session, wxWindow* parent, const CStdStr<wchar_t>& fitKey,
                     const CStdStr<wchar_t>& scaleKey)
    : JPUISpinCtrl(parent, session, scaleKey,
                   IsWrappedLabel(GetJPUIConfig(session)) ? WrappedRowStyle : PlainRowStyle),
      m_fitKey(fitKey), m_scaleKey(scaleKey)
{
    CreateUI(session);
    SetRangeToolTip();
    SetFitKey();
    InitOnOffKeys(m_fitOnKey, m_fitOffKey);
    RestoreKey();
}

void JPUIScale::CreateUI(long session)
{
    CStdStr<wchar_t> fitName;
    CStdStr<wchar_t> scaleName;
    Session().KeyToDisplayString(m_fitKey.ToStdWstring(), fitName);
    Session().KeyToDisplayString(m_scaleKey.ToStdWstring(), scaleName);
    m_strUIName = wxString(scaleName);
    const std::vector<CStdStr<wchar_t>> labels = {
        IsWrappedLabel(Config()) ? scaleName : CStdStr<wchar_t>(), fitName};

    CreateSpinControlUI(session, ToolkitSpinStyle(ScaleSpinStyle));
    CNSpinCtrl* spin = GetSpin();
    const int firstId = m_nUIId;
    m_radioIdOffset = m_nUIIdCount;
    NewId(); // the scale button's; CreateRadioButtons takes the fit button's
    wxBoxSizer* radios =
        CreateRadioButtons(firstId + m_radioIdOffset, labels, RadioStyle, RadioGap, /*group=*/true);
    m_nUIId = firstId;
    m_nUIIdCount += 1;
    wxRadioButton* scaleButton = GetRadioButton(0);
    wxRadioButton* fitButton = GetRadioButton(1);
    radios->Detach(scaleButton);
    radios->Detach(fitButton);
    delete radios;
    // GTK keeps one button of a group checked: this hidden one, outside the id run, stands for
    // neither.
    m_noneButton = new wxRadioButton(this, wxID_ANY, wxEmptyString);
    m_noneButton->Hide();

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* scaleRow = new wxBoxSizer(wxHORIZONTAL);
    // GTK's radio buttons and spin fields differ in height: centred, they stay level.
    scaleRow->Add(scaleButton, 0, wxALIGN_CENTER_VERTICAL);
    scaleRow->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    scaleRow->Add(new wxStaticText(this, wxID_ANY, "%"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    column->Add(scaleRow);
    if (m_pLockButton != nullptr) {
        CNBitmapButton* rowLock = m_pLockButton;
        m_pLockButton = nullptr;
        m_fitLockIcon = CreateLockedUI(session);
        m_pLockButton = rowLock;
        auto* fitRow = new wxBoxSizer(wxHORIZONTAL);
        fitRow->Add(fitButton, 0, wxALIGN_CENTER_VERTICAL);
        fitRow->Add(m_fitLockIcon, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
        column->Add(fitRow, 0, wxTOP, 2);
    } else {
        column->Add(fitButton, 0, wxTOP, RadioGap);
    }
    AddSizer(column, wxBOTTOM, 2);
    GetSizer()->Fit(this);
}

// --- Keys ---

void JPUIScale::SetCurrentKey(const wxString& key) const
{
    // The current key is the row's state that every inherited operation reads.
    const_cast<JPUIScale*>(this)->m_strKey = key;
}

void JPUIScale::SetFitKey()
{
    SetCurrentKey(m_fitKey);
}

void JPUIScale::RestoreKey()
{
    SetCurrentKey(m_scaleKey);
}

void JPUIScale::GetKeys(wxArrayString& keys) const
{
    keys.Add(m_scaleKey);
    keys.Add(m_fitKey);
}

bool JPUIScale::HasKey(const wxString& key) const
{
    return key == m_scaleKey || key == m_fitKey;
}

UIBase* JPUIScale::GetUIBase(const wxString& key)
{
    return HasKey(key) ? this : nullptr;
}

wxString JPUIScale::GetUIName(const wxString& key) const
{
    return key == m_scaleKey ? m_strUIName : wxString();
}

int JPUIScale::GetUIType() const
{
    return JPUIControlType::Scale;
}

bool JPUIScale::HasRadioControl() const
{
    return true;
}

// --- Radio buttons ---

wxRadioButton* JPUIScale::GetRadioButton(int position) const
{
    if (position != 0 && position != 1)
        return nullptr;
    return dynamic_cast<wxRadioButton*>(FindWindow(m_nUIId + m_radioIdOffset + position));
}

int JPUIScale::GetRadioUISelection() const
{
    for (int position = 0; position < 2; ++position) {
        if (GetRadioButton(position)->GetValue())
            return position;
    }
    return -1;
}

void JPUIScale::SetRadioUISelection(int position)
{
    wxRadioButton* chosen = GetRadioButton(position);
    (chosen != nullptr ? chosen : m_noneButton)->SetValue(true);
}

// --- Showing and writing ---

void JPUIScale::SetUISelection(const wxString& text)
{
    if (m_strKey != m_fitKey) {
        JPUISpinCtrl::SetUISelection(text);
        return;
    }
    // The unknown value shows as the empty text, which names no option.
    CStdStr<wchar_t> key;
    const bool named = DisplayStringToOptionKey(text.ToStdWstring(), key);
    if (text.empty() || !named || IsUnknownSetting(key))
        SetRadioUISelection(-1);
    else
        SetRadioUISelection(wxString(key) == m_fitOnKey ? 1 : 0);
}

void JPUIScale::GetUISelection(wxString& text) const
{
    if (m_strKey != m_fitKey) {
        JPUISpinCtrl::GetUISelection(text);
        return;
    }
    CStdStr<wchar_t> key = GetUnknownSetting();
    const int selection = GetRadioUISelection();
    if (selection == 1)
        key = m_fitOnKey.ToStdWstring();
    else if (selection == 0)
        key = m_fitOffKey.ToStdWstring();
    CStdStr<wchar_t> name;
    OptionKeyToDisplayString(key, name);
    text = wxString(name);
}

bool JPUIScale::SetUIFromControl()
{
    SetFitKey();
    JPUISpinCtrl::SetUIFromControl();
    RestoreKey();
    JPUISpinCtrl::SetUIFromControl();
    UpdateScale();
    return true;
}

long JPUIScale::SetControlFromUI()
{
    if (m_bUpdating)
        return 0;
    SetFitKey();
    const long fitResult = JPUISpinCtrl::SetControlFromUI();
    RestoreKey();
    if (fitResult < 0)
        return fitResult;
    return JPUISpinCtrl::SetControlFromUI();
}

bool JPUIScale::ValidateSetting(wxControl** failing)
{
    if (GetRadioUISelection() != 0)
        return true;
    RestoreKey();
    return JPUISpinCtrl::ValidateSetting(failing);
}

bool JPUIScale::IsSettingUnknown() const
{
    SetCurrentKey(m_fitKey);
    const bool fitUnknown = JPUISpinCtrl::IsSettingUnknown();
    SetCurrentKey(m_scaleKey);
    return fitUnknown || JPUISpinCtrl::IsSettingUnknown();
}

void JPUIScale::UpdateScale()
{
    bool enabled = true;
    if (m_bUpdating || (Model().GetControlEnabled(Key(), enabled) >= 0 && !enabled))
        return;
    CNSpinCtrl* spin = GetSpin();
    switch (GetRadioUISelection()) {
    case 0:
        spin->Enable(IsEnabled());
        break;
    case 1:
        Model().SetControlSetting(m_scaleKey.ToStdWstring(), FullScale);
        JPUISpinCtrl::SetUIFromControl();
        spin->Disable();
        break;
    default:
        spin->Disable();
        break;
    }
}

void JPUIScale::EnableUI(bool enable)
{
    JPUISpinCtrl::EnableUI(enable);
    if (enable)
        UpdateScale();
}

void JPUIScale::OnRadioButton(wxCommandEvent& event)
{
    RestoreKey();
    UpdateScale();
    event.Skip();
    // The container writes the passed-on event with the fit key current; its write-back
    // restores the scale key.
    SetFitKey();
}

// --- Lock ---

bool JPUIScale::IsLockedUI(wxObject* object) const
{
    if (object != nullptr && object == m_fitLockIcon) {
        SetCurrentKey(m_fitKey);
        return true;
    }
    SetCurrentKey(m_scaleKey);
    return JPUISpinCtrl::IsLockedUI(object);
}

void JPUIScale::DisplayLockedIcon()
{
    RestoreKey();
    JPUISpinCtrl::DisplayLockedIcon();
    if (m_fitLockIcon == nullptr)
        return;
    CNBitmapButton* rowLock = m_pLockButton;
    m_pLockButton = m_fitLockIcon;
    SetFitKey();
    JPUISpinCtrl::DisplayLockedIcon();
    m_pLockButton = rowLock;
    RestoreKey();
}
