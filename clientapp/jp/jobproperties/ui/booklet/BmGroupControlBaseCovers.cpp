// The cover side of the booklet page base: the cover controls, the cover content, and the cover
// keys kept consistent as the type, the tray, the input type or the spine change.
#include "BmGroupControlBase.h"

#include "BmUpdateType.h"
#include "JPUIBMCoverMedia.h"
#include "JPUIBMCoverSize.h"
#include "JPUIBMMaker.h"
#include "JPUIBMPaperSource.h"

#include "JPUIComboBox.h"
#include "JPUIMargin.h"
#include "JPUIRadioButton.h"

#include "JPCtrlData.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <algorithm>

namespace {

const wchar_t* const InTypeKey = L"*QnBookCoverInType";
const wchar_t* const TrayKey = L"*QnBookCoverTray";
const wchar_t* const CoverSizeKey = L"*QnBookCoverSize";
const wchar_t* const CoverMediaKey = L"*QnCoverSizePCMID";
const wchar_t* const AutoSpineKey = L"*QnBookAutoSpine";
const wchar_t* const SpineContentKey = L"*QnBookSpineContentType";
const wchar_t* const CoverEnabledKey = L"*QnBookCoverEnabled";
const wchar_t* const OutputBinKey = L"*QnOutputBin";
const wchar_t* const CatalogKey = L"*QnPCMID";
// Settings of InTypeKey. MultiPageNoSpine is the one that leaves the automatic spine choice open
// in UpdateSpineWidth. The two spreads match the "Content for" choices: outside only, or both
// sides.
const wchar_t* const MultiPageNoSpine = L"MultiPageNoSpine";
const wchar_t* const SinglePageSpread = L"SinglePageSpread";
const wchar_t* const TwoPageSpread = L"TwoPageSpread";
constexpr int StyleVerticalRadio = 32;
constexpr int StyleNameBeside = 4;
constexpr int StyleLabelled = 20;
constexpr int StyleSpineWidth = 18;
constexpr int StyleCoverSize = 12288;
constexpr int StyleCoverMedia = 4096;
constexpr int StyleBareControl = 257;

} // namespace

// --- Building ---

void BmGroupControlBase::CreateCoverUIs(long session, wxWindow* parent, bool wizard)
{
    // Makes one control per cover key the model supports: radio buttons in the wizard, drop-downs
    // elsewhere.
    std::vector<CStdStr<wchar_t>> keys;
    Model().GetBookletCoverKeys(keys);
    std::vector<JPUIBase*> combos;
    std::vector<wxString> names;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const CStdStr<wchar_t>& key = keys[i];
        if (Model().FindQnControlFromKeyword(key) == nullptr)
            continue;
        CStdStr<wchar_t> name;
        GetControlData(static_cast<int32_t>(session))->KeyToDisplayString(key, name);
        std::vector<CStdStr<wchar_t>> choices;
        Model().GetControlOptionNames(key, choices);
        CStdStr<wchar_t> noneName;
        // "None" is not offered as a choice. A cover whose stored setting is "None" is shown as a
        // side by UpdateCovers instead.
        if (Model().GetControlOptionNameFromKey(key, L"None", noneName, -1) >= 0)
            choices.erase(std::remove(choices.begin(), choices.end(), noneName), choices.end());
        JPUIBase* control = nullptr;
        if (wizard) {
            control =
                new JPUIRadioButton(session, parent, key, name, choices, StyleVerticalRadio, 0);
            // The index counts skipped keys too, so the back cover keeps its own update type even
            // when the front cover control is missing.
            control->AddUpdateUIInfo(i == 0 ? BmUpdateType::FrontCover : BmUpdateType::BackCover,
                                     wxID_ANY);
        } else {
            control = new JPUIComboBox(session, parent, key, name, choices, StyleLabelled);
            combos.push_back(control);
            names.emplace_back(name);
        }
        BmAddUIBase(control);
    }
    // Aligning needs exactly two drop-downs. The wizard collects none, and a single cover has
    // nothing to line up with.
    if (combos.size() != 2)
        return;
    // The two names end at one edge: the shorter gets a spacer after its first item.
    const int front = TextWidth(names[0], combos[0]);
    const int back = TextWidth(names[1], combos[1]);
    // With a front name 60 wide and a back name 45 wide, the back row gets a spacer of 15. Equal
    // widths put a spacer of 0 in the front row, which changes nothing. The position is capped by
    // the item count, so an empty sizer is no problem.
    JPUIBase* shorter = front > back ? combos[1] : combos[0];
    if (wxSizer* sizer = shorter->GetSizer())
        sizer->Insert(std::min<size_t>(1, sizer->GetItemCount()), std::abs(front - back), 0);
}

// Adds the controls of a perfect-bound cover in display order: spine, cover size, media, tray and,
// outside the wizard, the cover content. Each part appears only if the model has its control.
void BmGroupControlBase::CreatePerfectCoverUIs(long session, wxWindow* parent, bool wizard)
{
    QnControlInfo& model = Model();
    // The automatic choice and the width field are made as a pair or not at all, as the second
    // button has no text and relies on the field after it.
    const CStdStr<wchar_t> spineKey = model.GetBookSpineKey();
    if (!spineKey.empty() && model.FindQnControlFromKeyword(spineKey) != nullptr &&
        model.FindQnControlFromKeyword(AutoSpineKey) != nullptr) {
        std::vector<CStdStr<wchar_t>> choices;
        model.GetControlOptionNames(AutoSpineKey, choices);
        // The second button stands without text before the spine width.
        if (choices.size() > 1)
            choices[1].clear();
        CStdStr<wchar_t> spineName;
        GetControlData(static_cast<int32_t>(session))->KeyToDisplayString(spineKey, spineName);
        auto* autoSpine = new JPUIRadioButton(session, parent, AutoSpineKey, spineName, choices,
                                              wizard ? StyleNameBeside : 0, 0);
        autoSpine->AddUpdateUIInfo(BmUpdateType::AutoSpine, wxID_ANY);
        auto* spineWidth =
            new JPUIMargin(session, parent, spineKey, StyleSpineWidth, /*showRange=*/false);
        spineWidth->AddUpdateUIInfo(BmUpdateType::SpineWidth, wxID_ANY);
        BmAddUIBase(autoSpine);
        BmAddUIBase(spineWidth);
    }
    if (model.FindQnControlFromKeyword(CoverSizeKey) != nullptr)
        BmAddUIBase(new JPUIBMCoverSize(session, parent, CoverSizeKey, StyleCoverSize));
    if (model.FindQnControlFromKeyword(CatalogKey) != nullptr) {
        auto* media = new JPUIBMCoverMedia(
            session, this, UILanguageManager::Localize1("Cover Media").ToStdWstring(),
            StyleCoverMedia);
        BmAddUIBase(media);
        media->SetInDialog(true); // refused changes reach HandleSpecialConstraint
        // The wizard still creates the media control, only hidden, so that it can be found and
        // shown later.
        media->Show(!wizard);
    }
    if (model.FindQnControlFromKeyword(TrayKey) != nullptr) {
        auto* tray = new JPUIBMPaperSource(session, parent, TrayKey, 0);
        tray->AddUpdateUIInfo(BmUpdateType::CoverTray, wxID_ANY);
        BmAddUIBase(tray);
        // As with the media control, refused changes go to HandleSpecialConstraint, whose first
        // branch deals with the tray key.
        tray->SetInDialog(true);
    }
    // A wizard page has to call CreateCoverContentUIs itself when it wants these controls.
    if (!wizard && IsCoverContentAvailable())
        CreateCoverContentUIs(session, parent, /*wizard=*/false);
}

void BmGroupControlBase::CreateSpineContentTypeUI(long session, wxWindow* parent)
{
    if (Model().FindQnControlFromKeyword(SpineContentKey) == nullptr || !IsAdvancedUI())
        return;
    CStdStr<wchar_t> name;
    GetControlData(static_cast<int32_t>(session))->KeyToDisplayString(SpineContentKey, name);
    std::vector<CStdStr<wchar_t>> choices;
    Model().GetControlOptionNames(SpineContentKey, choices);
    auto* buttons =
        new JPUIRadioButton(session, parent, SpineContentKey, name, choices, StyleNameBeside, 0);
    BmAddUIBase(buttons);
    buttons->AddUpdateUIInfo(BmUpdateType::SpineContentType, wxID_ANY);
}

void BmGroupControlBase::CreateCoverContentUIs(long session, wxWindow* parent, bool wizard)
{
    SetCoverContentKeyValues();
    std::vector<CStdStr<wchar_t>> names;
    GetCoverContentNames(names);
    auto* input =
        new JPUIComboBox(session, parent, BookletCoverRules::CoverInputKey,
                         UILanguageManager::Localize1("Content input").ToStdWstring(), names, 0);
    // Empty at first. UpdateBaseCoverContent chooses the picture once a selection is shown.
    auto* picture = new wxStaticBitmap(input, wxID_ANY, wxNullBitmap);
    SetIconRight(input, picture, wxTOP, UIBase::GetUICharHeight(this) + 2);
    BmAddUIBase(input);
    input->AddUpdateUIInfo(BmUpdateType::CoverInput, wxID_ANY);

    // The order matters: index 0 is written as SinglePageSpread and index 1 as TwoPageSpread in
    // UpdateCoverSettings, and SetCoverContentSetting selects by the same indexes.
    const std::vector<CStdStr<wchar_t>> choices = {
        UILanguageManager::Localize1("Outside of the cover").ToStdWstring(),
        UILanguageManager::Localize1("Both sides of the cover").ToStdWstring()};
    const CStdStr<wchar_t> label = UILanguageManager::Localize1("Content for").ToStdWstring();
    JPUIBase* coverFor = nullptr;
    if (wizard)
        coverFor = new JPUIRadioButton(session, parent, BookletCoverRules::CoverForKey, label,
                                       choices, StyleVerticalRadio, 0);
    else
        coverFor = new JPUIComboBox(session, parent, BookletCoverRules::CoverForKey, label, choices,
                                    StyleLabelled);
    BmAddUIBase(coverFor);
    coverFor->AddUpdateUIInfo(BmUpdateType::CoverFor, wxID_ANY);
}

// --- Cover content ---

bool BmGroupControlBase::IsCoverContentAvailable() const
{
    // The cover rules object may be absent. This method and the forwarding ones below then answer
    // false or empty, or do nothing, so callers need no test of their own.
    return m_coverRules != nullptr && m_coverRules->IsCoverContentAvailable();
}

void BmGroupControlBase::SetCoverContentKeyValues()
{
    if (m_coverRules != nullptr)
        m_coverRules->SetCoverContentKeyValues();
}

void BmGroupControlBase::GetCoverContentNames(std::vector<CStdStr<wchar_t>>& names) const
{
    if (m_coverRules != nullptr)
        m_coverRules->GetCoverContentNames(names);
}

const std::vector<KeyValue>& BmGroupControlBase::GetCoverContentItems() const
{
    // Static because the method returns a reference, which must stay valid after the call when
    // there are no rules.
    static const std::vector<KeyValue> none;
    return m_coverRules != nullptr ? m_coverRules->GetCoverContentItems() : none;
}

CStdStr<wchar_t>
BmGroupControlBase::GetCoverContentSettingFromUISetting(const CStdStr<wchar_t>& name) const
{
    return m_coverRules != nullptr ? m_coverRules->GetCoverContentSettingFromUISetting(name)
                                   : CStdStr<wchar_t>();
}

void BmGroupControlBase::SetCoverContentUISettings()
{
    if (m_coverRules != nullptr)
        m_coverRules->SetCoverContentUISettings();
}

// The control serves only as a condition: with null nothing happens, and otherwise the rules
// object works without it.
void BmGroupControlBase::SetCoverContentItemFreeConstraints(JPUIBase* control)
{
    if (control != nullptr && m_coverRules != nullptr)
        m_coverRules->SetCoverContentItemFreeConstraints();
}

void BmGroupControlBase::UpdateCoverContent(UIBase* item)
{
    UpdateBaseCoverContent(item);
}

// Picks the picture beside the content drop-down from the selected text and from whether the spine
// takes a document page. The latter counts only while a perfect cover type is current and the
// spine content control exists.
void BmGroupControlBase::UpdateBaseCoverContent(UIBase* item)
{
    if (item == nullptr || m_coverRules == nullptr)
        return;
    wxString shown;
    item->GetUISelection(shown);
    const JPUIBase* spineContent = GetUIBaseFromKeyword(SpineContentKey);
    const bool docPageSpine =
        m_typeControl != nullptr && m_typeControl->IsCurrentPerfectCoverType() &&
        spineContent != nullptr && ShownSetting(spineContent) == SpineContentDocPage;
    const int picture = m_coverRules->GetCoverContentPicture(shown.ToStdWstring(), docPageSpine);
    // A negative number means there is no picture for this content, and an empty bundle clears the
    // old one.
    UpdateIcon(item, picture < 0 ? wxBitmapBundle() : GetGlobalData()->GetBookletBundle(picture));
    // The icon may have changed size, so the control is fitted around it again.
    if (wxSizer* sizer = item->GetSizer())
        sizer->Fit(item);
}

// Switches the cover input type together with the keys that depend on it. The tray is settled
// first. If that fails, the input type is not written, the content controls are set again through
// SetCoverContentUISettings, and the caller gets false. Without cover rules it fails in the same
// way.
bool BmGroupControlBase::SetCoverContentSetting(const CStdStr<wchar_t>& inType)
{
    const KeyValue given(InTypeKey, inType);
    KeyValue tray(TrayKey);
    if (!SetConstraintFree(tray, given)) {
        SetCoverContentUISettings();
        return false;
    }
    // Every input type other than SinglePageSpread, MultiPageNoSpine included, shows as "Both
    // sides of the cover".
    if (JPUIBase* coverFor = GetUIBaseFromKeyword(BookletCoverRules::CoverForKey))
        coverFor->SetUISelection(inType != SinglePageSpread ? 1L : 0L);
    // Constraints on the input type are off only while the dependent keys are updated, because the
    // model still holds the old type then. The saved states are put back before the new type is
    // written.
    const std::vector<CStdStr<wchar_t>> switched = {InTypeKey};
    std::vector<bool> saved;
    Model().SetControlsConstraintEnabled(switched, saved, false);
    UpdateCoverKeys(given);
    Model().RestoreControlsConstraintEnabled(switched, saved);
    Model().SetControlSetting(InTypeKey, inType);
    // Has to follow the write above, since it reads the input type back from the model.
    UpdateSpineWidth();
    return true;
}

// --- Dependent keys ---

bool BmGroupControlBase::SetConstraintFree(KeyValue& target, const KeyValue& given)
{
    return m_coverRules != nullptr && m_coverRules->SetConstraintFree(target, given);
}

void BmGroupControlBase::UpdateCoverKeys(const KeyValue& option)
{
    if (m_coverRules != nullptr)
        m_coverRules->UpdateCoverKeys(option);
}

// Same update, with the option made from the control's key and the setting it shows now, which
// need not be the stored one.
void BmGroupControlBase::UpdateCoverKeys(UIBase* control)
{
    if (control != nullptr)
        UpdateCoverKeys(KeyValue(control->GetKey().ToStdWstring(), ShownSetting(control)));
}

void BmGroupControlBase::UpdateCoverInType(const CStdStr<wchar_t>& inType)
{
    // Looks at the input type in the model, not at the argument, so the new type should be stored
    // before this method is called.
    UpdateSpineWidth();
    KeyValue tray(TrayKey);
    // The result is ignored on purpose of order: the other cover keys are updated whether or not a
    // tray was settled.
    SetConstraintFree(tray, KeyValue(InTypeKey, inType));
    UpdateCoverKeys(KeyValue(InTypeKey, inType));
}

void BmGroupControlBase::UpdateCoverInType(UIBase* control)
{
    if (control != nullptr)
        UpdateCoverInType(ShownSetting(control));
}

void BmGroupControlBase::UpdateCoverTray(JPUIBase* control)
{
    // The shown tray is kept in a local, because it is applied again at the end, after the
    // dependent keys have been updated. The control must not be null.
    const CStdStr<wchar_t> tray = ShownSetting(control);
    const KeyValue option(TrayKey, tray);
    UpdateCoverKeys(option);
    KeyValue inType(InTypeKey);
    // If no input type can be settled for this tray, the method stops here and does not write the
    // tray.
    if (!SetConstraintFree(inType, option))
        return;
    UpdateSpineWidth();
    control->SetUISetting(tray);
    control->SetControlFromUI();
}

// Sends the output to a fixed bin when the cover comes from "PBTray"; other trays leave the bin
// alone. The backup has to come first, or the bin setting to return to would already be
// overwritten.
void BmGroupControlBase::SetPBTray(UIBase* control)
{
    if (control == nullptr || ShownSetting(control) != L"PBTray")
        return;
    BackupSetting(CStdStr<wchar_t>(OutputBinKey));
    Model().SetControlSetting(OutputBinKey, L"Outbin12");
}

// Refreshes the cover controls after a change of the booklet type; items other than the type
// control are ignored. The flag is not used.
void BmGroupControlBase::UpdateCovers(UIBase* item, bool)
{
    auto* typeControl = dynamic_cast<JPUIBase*>(item);
    if (typeControl == nullptr || typeControl->GetUIType() != JPUIControlType::BMMaker)
        return;
    std::vector<CStdStr<wchar_t>> coverKeys;
    Model().GetBookletCoverKeys(coverKeys);
    const CStdStr<wchar_t> keys[] = {L"*QnBookFrCover",
                                     L"*QnBookBkCover",
                                     TrayKey,
                                     CoverSizeKey,
                                     AutoSpineKey,
                                     CoverMediaKey,
                                     BookletCoverRules::CoverInputKey};
    for (const CStdStr<wchar_t>& key : keys) {
        JPUIBase* control = GetUIBaseFromKeyword(key);
        if (control == nullptr)
            continue;
        const auto cover = std::find(coverKeys.begin(), coverKeys.end(), key);
        CStdStr<wchar_t> setting;
        control->GetControlSetting(setting);
        // The control list has no "None", so a side is put on display: "Side1" for the first cover
        // key and "Side2" for the other. Only the UI changes here, not the stored setting.
        if (cover != coverKeys.end() && setting == L"None") {
            control->SetUISetting(cover == coverKeys.begin() ? L"Side1" : L"Side2");
            continue;
        }
        control->SetUIFromControl();
        // Passing false marks this as a refresh, so UpdateCoverSettings doesn't recalculate the
        // cover size or change the output bin.
        UpdateUI(control, false);
    }
    UpdateBitmaps(m_typeControl);
}

// --- Spine and cover size ---

void BmGroupControlBase::UpdateSpineWidth()
{
    // Only MultiPageNoSpine lets the user choose between automatic and manual spine width. With
    // any other input type the choice is greyed and forced to "True", and the update then passes
    // this on to the controls that depend on it.
    JPUIBase* autoSpine = GetUIBaseFromKeyword(AutoSpineKey);
    if (autoSpine == nullptr)
        return;
    CStdStr<wchar_t> inType;
    Model().GetControlCurrentSetting(InTypeKey, inType);
    const bool separatePages = inType == MultiPageNoSpine;
    autoSpine->EnableUI(separatePages);
    if (separatePages)
        return;
    autoSpine->SetControlSetting(L"True");
    autoSpine->SetUIFromControl();
    UpdateUI(autoSpine, false);
}

// Shows the spine content choice only for separate cover pages of a perfect type in the advanced
// UI. The caller passes true when that choice itself has changed, so its visibility is left alone
// and just the picture is renewed.
void BmGroupControlBase::UpdateSpineContent(bool skipSpine)
{
    if (!skipSpine) {
        CStdStr<wchar_t> inType;
        Model().GetControlCurrentSetting(InTypeKey, inType);
        const bool show = inType == MultiPageNoSpine && m_typeControl != nullptr &&
                          m_typeControl->IsCurrentPerfectCoverType() && IsAdvancedUI();
        if (JPUIBase* spineContent = GetUIBaseFromKeyword(SpineContentKey)) {
            spineContent->EnableUI(show);
            spineContent->Show(show);
        }
    }
    UpdateBaseCoverContent(GetUIBaseFromKeyword(BookletCoverRules::CoverInputKey));
    // Showing or hiding a control doesn't move its neighbours, so the page is laid out again.
    GetSizer()->Layout();
}

void BmGroupControlBase::UpdateCoverCalSize()
{
    JPUIBase* control = GetUIBaseFromKeyword(CoverSizeKey);
    if (control == nullptr) {
        // Written as a control writes it, so that the change takes the same path.
        auto* writer = new JPUIBaseControl(m_session, this, CoverSizeKey, StyleBareControl);
        writer->SetControlSetting(
            GetControlData(static_cast<int32_t>(m_session))->GetBookletSizeDefaultSetting(true));
        // The writer is a window made for this one write, so it goes through Destroy, as wxWidgets
        // windows should.
        writer->Destroy();
        return;
    }
    if (auto* coverSize = dynamic_cast<JPUIBMCoverSize*>(control))
        coverSize->SetCalculatedValue();
}

// --- Reactions ---

bool BmGroupControlBase::UpdateCoverSettings(int type, UIBase* control, bool userChange)
{
    // Cover part of the page's reactions. With userChange false the controls are only being
    // refreshed, so calculated sizes, the output bin and the input type are not written. The
    // return value is userChange itself, whichever case ran.
    switch (type) {
    case BmUpdateType::PaperSize:
        if (userChange)
            UpdateCoverCalSize();
        break;
    case BmUpdateType::AutoSpine: {
        const CStdStr<wchar_t> spineKey = Model().GetBookSpineKey();
        JPUIBase* spineWidth = GetUIBaseFromKeyword(spineKey);
        if (spineWidth == nullptr)
            break;
        // Button 0 is automatic. The field is then disabled and its key goes back to the default
        // before being shown, so an earlier manual width doesn't linger. Button 1, the one without
        // text, opens the field.
        const bool automatic = control->GetUISelection() == 0;
        spineWidth->EnableUI(!automatic);
        if (automatic) {
            RestorePPDDefaults({spineKey});
            spineWidth->SetUIFromControl();
        }
        // The cover size is calculated again because it has to follow the spine.
        if (userChange)
            UpdateCoverCalSize();
        break;
    }
    case BmUpdateType::SpineWidth:
        UpdateSpineWidth();
        if (userChange)
            UpdateCoverCalSize();
        break;
    case BmUpdateType::CoverTray:
        if (userChange)
            SetPBTray(control);
        // Runs for refreshes as well, so the dependent keys match the tray shown even when no user
        // changed it.
        UpdateCoverKeys(control);
        break;
    case BmUpdateType::CoverInput:
        UpdateCoverContent(control);
        UpdateSpineContent(false);
        break;
    case BmUpdateType::CoverFor:
        if (userChange)
            SetCoverContentSetting(control->GetUISelection() != 0 ? TwoPageSpread
                                                                  : SinglePageSpread);
        break;
    case BmUpdateType::SpineContentType:
        // True, because the spine content control is the one that just changed.
        UpdateSpineContent(true);
        break;
    default:
        break;
    }
    return userChange;
}

// Tries to make a refused change possible by adjusting the settings around it. It returns true
// when the shown setting ends up free of constraints, and false when the refusal stands. The item
// must not be null.
bool BmGroupControlBase::HandleSpecialConstraint(JPUIBase* item)
{
    bool constrained = false;
    if (item->HasKey(TrayKey)) {
        UpdateCoverTray(item);
        UpdateCoverContent(GetUIBaseFromKeyword(BookletCoverRules::CoverInputKey));
        UpdateSpineContent(false);
        // Checked after the updates, since these may have removed the conflict.
        Model().IsControlOptionConstrained(
            KeyValue(item->GetKey().ToStdWstring(), ShownSetting(item)), constrained);
        return !constrained;
    }
    const bool ticked = m_typeControl != nullptr && m_typeControl->GetCoverBox()->GetValue();
    Model().IsControlOptionConstrained(KeyValue(CoverEnabledKey, ticked ? L"True" : L"False"),
                                       constrained);
    // Past the tray, only the booklet type control in the advanced UI gets a second try, and only
    // if the state of its cover box is itself allowed.
    if (constrained || item->GetUIType() != JPUIControlType::BMMaker || !IsAdvancedUI())
        return false;
    // Read before the reset, so the wanted type is what gets checked and written even if the reset
    // alters what is shown.
    const CStdStr<wchar_t> setting = ShownSetting(item);
    ResetCoverContentItems();
    Model().IsControlOptionConstrained(KeyValue(item->GetKey().ToStdWstring(), setting),
                                       constrained);
    if (constrained)
        return false;
    item->SetControlSetting(setting);
    return true;
}

// --- Type control forwarding ---

void BmGroupControlBase::SetCoverSettings(bool on)
{
    if (m_typeControl != nullptr)
        m_typeControl->SetCoverSettings(on);
}

// Writes "None" unconditionally, but any other value only where the setting is "None" now. A cover
// on "Side2" asked for "Side1" stays on "Side2", while one on "None" becomes "Side1". This keeps a
// side the user has already chosen.
void BmGroupControlBase::SetCoverSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value)
{
    JPUIBase* control = GetUIBaseFromKeyword(key);
    if (control == nullptr)
        return;
    if (value == L"None") {
        control->SetControlSetting(value);
        // Only the pictures follow here. The control isn't refreshed, as "None" is not among its
        // choices.
        UpdateBitmaps(control);
        return;
    }
    CStdStr<wchar_t> current;
    control->GetControlSetting(current);
    if (current != L"None")
        return;
    control->SetControlSetting(value);
    control->SetUIFromControl();
    UpdateBitmaps(control);
}
