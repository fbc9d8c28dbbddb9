/*
 * Lays out the colour mode box and keeps the mode, the expert options and the views that show them
 * in step. The user reaches the expert dialog through OnButton, which shows the model's state
 * again once the dialog closes. A new mode is written by SetControlSetting, which may ask the user
 * to resolve a constraint and may then reset the expert options. SetColorMode is the shared
 * refresh: it works from the session alone, so the static dialog entry can use it without a
 * control.
 */
#include "JPUIColorMode.h"

#include "EnforcementOff.h"
#include "JPFrameServices.h"
#include "JPUIContainer.h"
#include "TintwellExpertDlg.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUIControlType.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "JPUIWindow.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnUnknownSetting.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <algorithm>

namespace {

constexpr int StandardColorPicture = 3050; // the module's default icon
constexpr int CMYKPicture = 31;            // common bitmaps
constexpr int GreyscalePicture = 32;
constexpr int RadioTopPx = 10;
constexpr int RadioGapWithoutIconsPx = 4;
const wchar_t* const ExpertColorMode = L"CMYK";

// Null when the session has no data; both static methods rely on this check before they touch the
// model.
QnControlInfo* ModelOf(long session)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    return owner != nullptr ? owner->GetControlInfo() : nullptr;
}

std::vector<CStdStr<wchar_t>> ExpertKeys(const QnControlInfo& model)
{
    std::vector<CStdStr<wchar_t>> keys;
    model.GetTintwellExpertKeys(keys, /*dynamicOnly=*/false);
    return keys;
}

} // namespace

JPUIColorMode::JPUIColorMode(long session, wxWindow* parent, const CStdStr<wchar_t>& key)
    : JPUIRadioButton(parent, key, JPStyleNoName, session)
{
    CreateUI(session);
}

int JPUIColorMode::GetUIType() const
{
    return JPUIControlType::ColorMode;
}

// --- Building ---

std::vector<wxBitmapBundle> JPUIColorMode::ValueIcons(std::size_t count)
{
    JPCtrlData& control = *GetGlobalData();
    // The icons are chosen by the number of values, not by their keys, so the model must list its
    // values in this same order for each icon to stand beside its own radio button.
    switch (count) {
    case 3:
        return {JPCtrlData::LoadJPBundle(StandardColorPicture),
                control.GetCommonBundle(CMYKPicture), control.GetCommonBundle(GreyscalePicture)};
    case 2:
        return {control.GetCommonBundle(CMYKPicture), control.GetCommonBundle(GreyscalePicture)};
    default:
        return {};
    }
}

wxBoxSizer* JPUIColorMode::AddIcons(long, int& firstHeight)
{
    std::vector<CStdStr<wchar_t>> names;
    GetControlOptionNames(Key(), names, /*withUnknown=*/false);
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxSize size = GetControlIconSize();
    firstHeight = 0;
    for (const wxBitmapBundle& icon : ValueIcons(names.size())) {
        auto* picture =
            new wxStaticBitmap(this, wxID_ANY, wxBitmap(size.GetWidth() + 2, size.GetHeight() + 2),
                               wxDefaultPosition, wxDefaultSize, 0);
        picture->SetBitmap(icon);
        column->Add(picture, 0, 0, 0);
        // Read after the icon is set, so it is the height the window really has; CreateUI spaces
        // the radio buttons by it.
        if (firstHeight == 0)
            firstHeight = picture->GetSize().GetHeight();
    }
    return column;
}

wxBoxSizer* JPUIColorMode::AddRadioButtons(long, int gap)
{
    std::vector<CStdStr<wchar_t>> names;
    GetControlOptionNames(Key(), names, /*withUnknown=*/false);
    // A single value leaves nothing to choose; CreateUI takes the null as "no radio column".
    if (names.size() < 2)
        return nullptr;
    // With three values the first is shown as "Standard Color" instead of its display name from
    // the option, to match the first icon.
    if (names.size() == 3)
        names[0] = UILanguageManager::Localize1("Standard Color").ToStdWstring();
    return CreateRadioButtons(m_nUIId, names, JPStyleVerticalRadio, gap, /*group=*/true);
}

// Each button's border becomes the pitch less the height of the button before it: a pitch of 34
// and a height of 22 give 12. A button taller than the pitch gives 0, not a negative border. The
// first item is left as it is, since the column as a whole is moved down in CreateUI.
void JPUIColorMode::SetRadioPitch(wxBoxSizer* radios, int pitch)
{
    for (std::size_t i = 1; i < radios->GetItemCount(); ++i) {
        const wxWindow* above = radios->GetItem(i - 1)->GetWindow();
        radios->GetItem(i)->SetBorder(std::max(0, pitch - above->GetBestSize().GetHeight()));
    }
}

void JPUIColorMode::CreateUI(long session)
{
    wxStaticBoxSizer* box = CreateBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    int firstHeight = 0;
    // Has to come first, as it fills firstHeight, on which the gap and the button's position
    // depend.
    row->Add(AddIcons(session, firstHeight), 0, wxRIGHT, 6);

    const int charHeight = GetUICharHeight(this);
    // An icon 34 high and a character height of 16 give a gap of 34 - 18 = 16. Without icons the
    // fixed gap is used.
    const int gap = firstHeight > 0 ? firstHeight - (charHeight + 2) : RadioGapWithoutIconsPx;
    int buttonTop = RadioTopPx;
    int radioHeight = charHeight + 2;
    if (wxBoxSizer* radios = AddRadioButtons(session, gap)) {
        // GTK's radio buttons are taller than a text line: each is put level with its icon by
        // its own height.
        radioHeight = radios->GetItem(static_cast<std::size_t>(0))->GetWindow()->GetBestSize().y;
        if (firstHeight > 0)
            SetRadioPitch(radios, firstHeight);
        row->Add(radios, 0, wxTOP, RadioTopPx);
        // With three modes the button moves down by one icon height, level with the second radio
        // button; otherwise it stays level with the first.
        if (radios->GetItemCount() == 3)
            buttonTop = firstHeight + RadioTopPx;
    }
    row->AddSpacer(20);
    wxButton* button = AddButton(UILanguageManager::Localize1("Expert Settings").ToStdWstring(),
                                 /*inColumn=*/false);
    const int buttonHeight = button->GetBestSize().GetHeight();
    // Centres the button on its radio button: a top of 10, a button 30 high and a radio button 22
    // high give 10 - 4 = 6.
    row->Add(button, 0, wxTOP, std::max(0, buttonTop - (buttonHeight - radioHeight) / 2));
    row->AddSpacer(10);
    box->Add(row, 0, wxLEFT, 10 - GetUICharWidth(this) / 2);
    AddSizer(box, wxBOTTOM, 2);
}

// --- Expert dialog ---

void JPUIColorMode::OnButton(wxCommandEvent& event)
{
    if (IsLockedUI(event.GetEventObject())) {
        JPUIBase::OnButton(event);
        return;
    }
    Session().GetResources().SetIdSource(JPResourceManager::DialogIdSource, /*reset=*/true);
    SetDialogOn(true);
    OpenClrExpertDialog(m_nSession, this);
    SetDialogOn(false);
    // Runs whatever the dialog returned, because opening it may already have changed the mode in
    // the model.
    SetUIFromControl();
    DisplayIcons();
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->UpdateDetailsPanel(Key());
}

int JPUIColorMode::OpenClrExpertDialog(long session, wxWindow* parent)
{
    QnControlInfo* model = ModelOf(session);
    // Leaves before anything is changed, so the mode is not switched to CMYK when no dialog can be
    // shown.
    if (model == nullptr || model->GetTintwellExpertInfo() == nullptr)
        return wxID_CANCEL;
    const CStdStr<wchar_t> modeKey = model->GetColorModeKey();
    CStdStr<wchar_t> mode;
    model->GetControlCurrentSetting(modeKey, mode);
    if (!model->IsTintwellExpertColorMode(mode)) {
        // This writes to the model directly, past any control, so SetColorMode has to follow to
        // bring the controls and the job overview up to date before the dialog opens.
        model->SetControlSetting(modeKey, ExpertColorMode);
        SetColorMode(session);
    }
    TintwellExpertDlg dialog(session, parent, model->GetTintwellExpertInfo());
    return dialog.ShowModal();
}

void JPUIColorMode::SetColorMode(long session)
{
    QnControlInfo* model = ModelOf(session);
    if (model == nullptr)
        return;
    std::vector<CStdStr<wchar_t>> keys;
    for (const CStdStr<wchar_t>& key : ExpertKeys(*model)) {
        CStdStr<wchar_t> value;
        model->GetControlCurrentSetting(key, value);
        if (!IsUnknownSetting(value))
            keys.push_back(key);
    }
    keys.push_back(model->GetColorModeKey());

    JPFrameServices* frame = GetFrameServices(session);
    // The session's data is there, since ModelOf has just found the model through it. Frame and
    // window may each be null and are checked separately in the loop.
    JPUIWindow* window = GetControlData(static_cast<int32_t>(session))->GetUIManager().GetFrame();
    for (const CStdStr<wchar_t>& key : keys) {
        if (frame != nullptr)
            frame->UpdateUIFromControl(key, nullptr);
        CStdStr<wchar_t> value;
        if (!key.empty())
            model->GetControlCurrentSetting(key, value);
        if (window != nullptr)
            window->UpdateJobOverviewSetting(KeyValue(key, value));
    }
}

// --- Writing a mode ---

long JPUIColorMode::SetControlSetting(const CStdStr<wchar_t>& value)
{
    QnControlInfo& model = Model();
    // Lives to the end of the method, so it spans the write, the constraint dialog and the reset
    // of the expert options below.
    const EnforcementOff expertConstraintsOff(model, ExpertKeys(model));
    long status = JPUIBaseControl::SetControlSetting(value);
    // These two results are turned into a question to the user; any other failure goes back to the
    // caller as it is.
    if (status == kModelResultConstrained || status == kModelResultBlocked)
        status = ResolveConstraint() ? kModelResultOk : kModelResultFailed;
    // Also reached after an accepted resolution, because the status is kModelResultOk by then.
    if (status >= 0 && IsPrinterDefaultMode(value))
        ResetExpertOptionsToPPDDefaults();
    return status;
}

bool JPUIColorMode::ResolveConstraint()
{
    SetDialogOn(true);
    // A temporary host window for the constraint dialog. It is released with Destroy, as wxWidgets
    // windows should be, so every path out of this method has to reach that call.
    auto* dialogs = new JPUIContainer(m_nSession, this, CStdStr<wchar_t>(), wxDefaultPosition,
                                      wxDefaultSize, wxTAB_TRAVERSAL);
    const bool accepted = dialogs->OpenConstraintDlg(this, /*attach=*/false);
    if (accepted)
        UpdateControlSetting();
    dialogs->Destroy();
    SetDialogOn(false);
    return accepted;
}

bool JPUIColorMode::IsPrinterDefaultMode(const CStdStr<wchar_t>& value) const
{
    // For the key "*QnColorMode" the first character is dropped and "DEF" added, giving
    // "QnColorModeDEF".
    return value == Key().substr(1) + L"DEF";
}

void JPUIColorMode::ResetExpertOptionsToPPDDefaults()
{
    QnControlInfo& model = Model();
    for (const CStdStr<wchar_t>& key : ExpertKeys(model)) {
        CStdStr<wchar_t> ppdDefault;
        // An option for which the model gives no PPD default keeps its current value.
        if (model.GetControlPPDDefault(key, ppdDefault) >= 0)
            model.SetControlCurrentSetting(key, ppdDefault);
    }
}

void JPUIColorMode::UpdateControlSetting()
{
    JPUIBaseControl::UpdateControlSetting();
    CStdStr<wchar_t> value;
    // Read back from the model after the base class has done its part, then shown last, once
    // SetColorMode has refreshed the other views.
    GetControlSetting(value);
    SetColorMode(m_nSession);
    SetUISetting(value);
}
