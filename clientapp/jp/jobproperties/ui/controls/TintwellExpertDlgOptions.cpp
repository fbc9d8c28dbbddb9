// The expert colour dialog's option logic: update rules, constrained items, device links,
// server defaults, refreshed server options and the state tests of the colour pipeline.
#include "TintwellExpertDlg.h"

#include "JPTinwellDlgContainer.h"
#include "JPUIBase.h"
#include "TintwellExpertKeys.h"

#include "JPCtrlData.h"
#include "JPServer.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnTintwellExpertInfo.h"
#include "QnUnknownSetting.h"

#include <wx/stattext.h>

#include <initializer_list>

namespace Keys = TintwellExpertKeys;

namespace {

CStdStr<wchar_t> KeyOf(const UIBase& item)
{
    return item.GetKey().ToStdWstring();
}

// The model's value for the item, as opposed to GetUISetting, which reads what the item shows. The
// call's result is dropped, so a read that writes nothing yields an empty string.
CStdStr<wchar_t> ModelSetting(const JPUIBase& item)
{
    CStdStr<wchar_t> value;
    (void)item.GetControlSetting(value);
    return value;
}

bool IsOneOf(const CStdStr<wchar_t>& value, std::initializer_list<const wchar_t*> options)
{
    for (const wchar_t* option : options) {
        if (value == option)
            return true;
    }
    return false;
}

} // namespace

// --- Update rules ---

void TintwellExpertDlg::UpdateUI(UIBase* changed, bool show)
{
    // Runs the changed item's rules in their stored order. Rules that concern drawing or device
    // links wait for the arrow map; the selectable-options rule below works with or without it.
    if (changed == nullptr)
        return;
    // A rule may change the item's own rules' targets; the copy keeps the walk stable.
    const std::vector<UIUpdateInfo> rules = changed->GetUpdateInfoSet();
    for (const UIUpdateInfo& rule : rules) {
        // Before the first paint there is nothing to redraw, and PrepareArrowMap looks up both
        // device links itself, so these rules can be skipped until then.
        if (m_arrowMapCreated) {
            switch (rule.m_nType) {
            case RgbSourceRule:
            case RgbSeparationRule:
            case SpotColorsRule:
            case PureBlackRule:
            case BlackOverprintRule:
                Refresh(/*eraseBackground=*/true);
                break;
            case RgbLinkRule:
                UpdateDeviceLink(/*rgb=*/true, show);
                Refresh(/*eraseBackground=*/true);
                break;
            case CmykLinkRule:
                UpdateDeviceLink(/*rgb=*/false, show);
                Refresh(/*eraseBackground=*/true);
                break;
            // The output profile is half of the lookup pair for RGB as well as CMYK, so a change
            // to it can make either link appear or vanish.
            case OutputProfileRule:
                UpdateDeviceLink(/*rgb=*/true, show);
                UpdateDeviceLink(/*rgb=*/false, show);
                Refresh(/*eraseBackground=*/true);
                break;
            default:
                break;
            }
        }
        if (rule.m_nType != SelectableOptionsRule || rule.m_arrIds.empty())
            continue;
        // Just the first id of the rule is used. The target may be null: HandleConstrainedUIs
        // returns early for it, and the check after the call covers it again.
        UIBase* target = GetUIBaseFromUIId(rule.m_arrIds[0]);
        HandleConstrainedUIs(target);
        // Tested after HandleConstrainedUIs, which has just settled the enabled state. A target
        // that ends up disabled is given the key of the item whose change led here.
        if (target != nullptr && !target->IsEnabled())
            target->AddDisabledKey(changed->GetKey());
    }
}

void TintwellExpertDlg::SetUISettings()
{
    // The container goes first because the link lookups below read the settings shown by the
    // items.
    Container()->SetUISettings();
    if (!m_arrowMapCreated)
        return;
    UpdateDeviceLink(/*rgb=*/true, /*show=*/true);
    UpdateDeviceLink(/*rgb=*/false, /*show=*/true);
    Refresh(/*eraseBackground=*/true);
}

void TintwellExpertDlg::SetUIFromControl(UIBase* item)
{
    if (auto* option = dynamic_cast<JPUIBase*>(item))
        option->SetUIFromControl();
}

CStdStr<wchar_t> TintwellExpertDlg::GetUISetting(UIBase* item) const
{
    if (item == nullptr)
        return GetUnknownSetting();
    wxString text;
    item->GetUISetting(text);
    return text.ToStdWstring();
}

void TintwellExpertDlg::ShowUIs(const std::vector<CStdStr<wchar_t>>& keys, bool show)
{
    for (const CStdStr<wchar_t>& key : keys) {
        if (UIBase* item = GetUIBaseFromKeyword(key, 0))
            item->Show(show);
    }
}

bool TintwellExpertDlg::ControlsHaveUI(const std::vector<KeyValue>& pairs)
{
    return Container()->ControlsHaveUI(pairs);
}

void TintwellExpertDlg::HandleConstrainedUIs(UIBase* item)
{
    // Counts the options that no item of this dialog blocks, then disables, forces or enables
    // accordingly. With options A, B and C where A and C are blocked from within the dialog,
    // selectable is 1 and first is 1, so B is set in the model and shown.
    auto* option = dynamic_cast<JPUIBase*>(item);
    if (option == nullptr)
        return;
    QnControlInfo& model = *Model();
    const CStdStr<wchar_t> key = KeyOf(*option);
    std::vector<CStdStr<wchar_t>> options;
    (void)model.GetControlOptionKeys(key, options);
    int selectable = 0;
    int first = -1;
    for (std::size_t i = 0; i < options.size(); ++i) {
        bool constrained = false;
        std::vector<KeyValue> constraining;
        (void)model.GetControlOptionConstrainingInfo(KeyValue(key, options[i]), constraining,
                                                     constrained);
        // A constraint from a key outside the dialog can still be resolved in the conflict
        // dialog, so such an option counts as selectable.
        if (constrained && ControlsHaveUI(constraining))
            continue;
        ++selectable;
        if (first == -1)
            first = static_cast<int>(i);
    }
    // Also reached when the model lists no options for the key. The setting in the model is left
    // as it is.
    if (selectable == 0) {
        option->EnableUI(false);
        return;
    }
    if (selectable == 1) {
        (void)option->SetControlSetting(options[static_cast<std::size_t>(first)]);
        option->SetUIFromControl();
    }
    // With at least one selectable option the model has the last word, so an item can still end up
    // disabled here. If the call writes nothing, enabled stays false.
    bool enabled = false;
    (void)model.GetControlEnabled(key, enabled);
    option->EnableUI(enabled);
}

// --- Device links ---

void TintwellExpertDlg::UpdateDeviceLink(bool rgb, bool show)
{
    if (!m_deviceLinkSupported)
        return;
    // The lookup needs a source and an output profile. When either item is absent, the stored
    // profile and the visibility of the items stay unchanged.
    JPUIBase* output = Item(Keys::OutProfile);
    JPUIBase* source = Item(rgb ? Keys::RGBOverride : Keys::Simulation);
    if (output == nullptr || source == nullptr)
        return;
    // A reference to the member, cleared before the lookup: a failed lookup then leaves it empty,
    // which means no device link, instead of keeping the profile of the previous settings.
    CStdStr<wchar_t>& profile = rgb ? m_rgbLinkProfile : m_cmykLinkProfile;
    profile.clear();
    const JPUISession& session = *GetControlData(static_cast<int32_t>(m_nSession));
    CStdStr<wchar_t> found;
    if (session.GetServer()->GetDeviceLinkProfile(
            0, KeyValue(KeyOf(*source), GetUISetting(source)),
            KeyValue(Keys::OutProfile, GetUISetting(output)), found) == 0)
        profile = found;
    // Without show the profile is still refreshed, but no item changes its visibility.
    if (!show)
        return;
    if (rgb) {
        ShowDeviceLinkRGBUI();
        return;
    }
    // The order matters: the first call shows the speed and paper items whenever there is no link,
    // and the second hides them again if the simulation method has no use for them. Reversed, they
    // would reappear for "MATCHCOPY".
    ShowDeviceLinkCMYKUI();
    UpdateCMYKSimulationMethod();
}

void TintwellExpertDlg::ShowDeviceLinkRGBUI()
{
    if (m_deviceLinkSupported)
        ShowUIs({Keys::ColorRendDict, Keys::RGBSep, Keys::KOnlyGrayRGB}, m_rgbLinkProfile.empty());
}

void TintwellExpertDlg::ShowDeviceLinkCMYKUI()
{
    // The visibility of the gray item depends on the link alone; UpdateCMYKSimulationMethod
    // narrows the other two further.
    if (m_deviceLinkSupported)
        ShowUIs({Keys::SimSpeed, Keys::PaperSim, Keys::KOnlyGrayCMYK}, m_cmykLinkProfile.empty());
}

void TintwellExpertDlg::UpdateCMYKSimulationMethod()
{
    JPUIBase* simulation = Item(Keys::Simulation);
    JPUIBase* speed = Item(Keys::SimSpeed);
    if (simulation == nullptr || speed == nullptr)
        return;
    const CStdStr<wchar_t> method = ModelSetting(*simulation);
    // All three conditions must hold. With "MATCHCOPY", or "None" in any letter case, the items
    // are hidden even without a link; with any other method a CMYK link still hides them.
    const bool show = method != L"MATCHCOPY" && method.CompareNoCase(L"None") != 0 &&
                      m_cmykLinkProfile.empty();
    speed->Show(show);
    // Shown exactly when the speed item is hidden, so one of the two is visible at a time.
    if (m_simulationPlaceHolder != nullptr)
        m_simulationPlaceHolder->Show(!show);
    if (JPUIBase* paper = Item(Keys::PaperSim))
        paper->Show(show);
}

// --- Server defaults and options ---

void TintwellExpertDlg::SetDefaultSetting(UIBase* item)
{
    auto* option = dynamic_cast<JPUIBase*>(item);
    if (option == nullptr)
        return;
    (void)option->SetControlSetting(m_pExpertInfo->GetServerDefault(KeyOf(*option)));
    option->SetUIFromControl();
}

void TintwellExpertDlg::SetServerDefaultSettings()
{
    for (int i = 0; i < GetUISize(); ++i) {
        auto* item = dynamic_cast<JPUIBase*>(GetUI(i));
        if (item == nullptr || item->GetUIType() == 0)
            continue;
        // Each default is followed by the item's update rules before the next item is handled. A
        // value that a rule forces on a later item is therefore replaced by that item's own
        // default, while one forced on an earlier item remains.
        SetDefaultSetting(item);
        UpdateUI(item, /*show=*/true);
    }
}

void TintwellExpertDlg::UpdateDynamicOptions()
{
    for (const wchar_t* key :
         {Keys::RGBOverride, Keys::Simulation, Keys::ColorRendDict, Keys::OutProfile}) {
        JPUIBase* item = Item(key);
        if (item == nullptr)
            continue;
        // The names are read from the model at each call, so the model must already hold the fresh
        // options when this runs.
        std::vector<CStdStr<wchar_t>> names;
        (void)Model()->GetControlOptionNames(key, names);
        item->SetOptions(names);
    }
}

// --- State tests ---

bool TintwellExpertDlg::IsBlackOverprintOn()
{
    UIBase* item = GetUIBaseFromKeyword(m_pExpertInfo->GetBlackOverprintKeyword(), 0);
    if (item == nullptr)
        return false;
    const CStdStr<wchar_t> shown = GetUISetting(item);
    // An unknown or empty setting counts as off, as do the three listed values; anything else
    // counts as on.
    return !IsUnknownSetting(shown) && !shown.empty() && !IsOneOf(shown, {L"OFF", L"False", L"None"});
}

bool TintwellExpertDlg::IsPureBlackTextGraphicsOn()
{
    UIBase* item = GetUIBaseFromKeyword(Keys::PureBlack, 0);
    if (item == nullptr)
        return false;
    const CStdStr<wchar_t> shown = GetUISetting(item);
    return !IsUnknownSetting(shown) && !IsOneOf(shown, {L"None", L"OFF", L"False"});
}

bool TintwellExpertDlg::IsSpotColorMatchingChecked()
{
    UIBase* item = GetUIBaseFromKeyword(Keys::SpotColors, 0);
    if (item == nullptr)
        return false;
    wxString shown;
    item->GetUISetting(shown);
    return shown != "OFF" && shown != "False";
}

bool TintwellExpertDlg::IsRGBResourceNone()
{
    UIBase* item = GetUIBaseFromKeyword(Keys::RGBOverride, 0);
    return item != nullptr && GetUISetting(item).CompareNoCase(L"None") == 0;
}

int TintwellExpertDlg::GetRGBSeparationValue()
{
    JPUIBase* item = Item(Keys::RGBSep);
    if (item == nullptr)
        return 1;
    // Reads the model's setting, whereas the other state tests go by what the item shows.
    return ModelSetting(*item) == L"SEPSIM" ? 0 : 1;
}
