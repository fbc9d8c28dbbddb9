/*
 * Edits the front and back cover as two parallel sets of controls, matched by their distance from
 * their static boxes. UpdateUI is the centre: it lets the base class react to a change, applies
 * the rules attached to the three check boxes, and then has CheckSame copy a changed front control
 * to the back while "Same" is ticked. SetUISettings loads both sets from the model, and
 * SaveSettings writes them back. Paper catalog entries are spread over the controls of one cover
 * by key. All of this relies on both sets being created in the same order with the same number of
 * ids.
 */
#include "JPDlgMMCover.h"

#include "JPUICheckBox.h"
#include "JPUIConfig.h"
#include "JPUIMixedMedia.h"
#include "JPUIPageSize.h"

#include "JPRuntimeTypes.h"
#include "JPUIControlType.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "UILanguageManager.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>

#include <algorithm>

namespace {

const wchar_t* const SameKey = L"Same";
const wchar_t* const FrontKey = L"Front";
const wchar_t* const BackKey = L"Back";
const wchar_t* const PageSizeKey = L"*PageSize";
const wchar_t* const PrintSizeKey = L"*QnPrintSize";
const wchar_t* const CustomPrintSizeKey = L"*CustomPrintSize";
const wchar_t* const CustomPrintSizeOptionKey = L"CustomPrintSize";
constexpr int BorderPx = 10;
constexpr int CheckStyle = 2;
constexpr int ButtonRowFlag = 32;
constexpr int ButtonRowBorderPx = 4;

} // namespace

JPDlgMMCover::JPDlgMMCover(long session, wxWindow* parent, JPUIMixedMedia* owner)
    : JPDlgMixedMedia(session, parent, owner, Tr("Cover Media").ToStdWstring(),
                      StoredPlace(session))
{
    // Must run in this body: during base construction virtual calls would not reach the overrides
    // here, and the member initializers of this class, which set its ids to -1, run only after the
    // base constructor.
    InitUI(session);
    UpdatePropertiesUI(true);
    CreateDummyTextCtrl();
}

wxPoint JPDlgMMCover::StoredPlace(long session)
{
    const JPUIConfig* config = GetJPUIConfig(session);
    if (config == nullptr || (config->m_nMMCoverDlgX == -1 && config->m_nMMCoverDlgY == -1))
        return wxDefaultPosition;
    return wxPoint(config->m_nMMCoverDlgX, config->m_nMMCoverDlgY);
}

void JPDlgMMCover::SaveLocation(const wxPoint& pos)
{
    if (JPUIConfig* config = GetJPUIConfig(m_nSession)) {
        config->m_nMMCoverDlgX = pos.x;
        config->m_nMMCoverDlgY = pos.y;
    }
}

void JPDlgMMCover::SetUISelection(const CStdStr<wchar_t>& key, long n)
{
    if (UIBase* ui = GetUIBaseFromKeyword(key, 0))
        ui->SetUISelection(n);
}

long JPDlgMMCover::GetUISelection(const CStdStr<wchar_t>& key)
{
    UIBase* ui = GetUIBaseFromKeyword(key, 0);
    return ui != nullptr ? ui->GetUISelection() : 0;
}

// The back box is the dividing line, as back controls are created after it and have higher ids.
// The box itself and a null control give 0.
int JPDlgMMCover::GetUIGroupNum(JPUIBase* ui)
{
    return ui != nullptr && ui->GetUIId() > m_nBackBoxId ? 1 : 0;
}

// With the front box at 101 and the back box at 110, front id 104 gives 110 + (104 - 101) = 113.
UIBase* JPDlgMMCover::BackCounterpart(int frontId)
{
    return GetUIBaseFromUIId(m_nBackBoxId + (frontId - GetBoxId(false)));
}

// --- Window ---

void JPDlgMMCover::CreateUI(long session)
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    auto* same = new JPUICheckBox(
        session, this, SameKey,
        Tr("Apply the same settings for both front and back cover").ToStdWstring(),
        CheckStyle);
    m_nSameId = same->GetUIId();
    AddUIBase(same);
    // The rule is stored with the control; UpdateUI reads it to decide what a change of this check
    // box sets off.
    AddUpdateUIInfo(m_nSameId, RuleSame, -1);
    main->Add(same, 0, wxLEFT | wxRIGHT | wxTOP, BorderPx);
    // The front must be created before the back, because CheckSame and GetUIGroupNum tell the
    // covers apart by comparing ids with the back box.
    main->Add(CreateCoverUI(session, false), 0, wxEXPAND | wxLEFT | wxRIGHT, BorderPx);
    main->Add(CreateCoverUI(session, true), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, BorderPx);
    main->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, BorderPx);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    CreateOKCancelUIs(buttons, ButtonRowFlag, ButtonRowBorderPx);
    main->Add(buttons, 0, wxALIGN_RIGHT | wxTOP | wxRIGHT | wxBOTTOM, BorderPx);
    main->Fit(this);
}

wxSizer* JPDlgMMCover::CreateCoverUI(long session, bool back)
{
    // Box, check box and properties are created in this order so that they get the ids box, box +
    // 1 and box + 2 onwards, from which the loading, copying and saving code counts.
    wxSizer* boxSizer = CreateBoxSizer(CreateStaticBox(back));
    auto* check = new JPUICheckBox(
        session, this, back ? BackKey : FrontKey,
        (back ? Tr("Back Cover") : Tr("Front Cover")).ToStdWstring(), CheckStyle);
    AddUIBase(check);
    AddUpdateUIInfo(check->GetUIId(), back ? RuleBack : RuleFront, -1);
    boxSizer->Add(check, 0, wxLEFT, BorderPx);
    if (wxSizer* properties =
            CreatePropertiesUI(back ? MMSettingBackCover : MMSettingFrontCover))
        boxSizer->Add(properties, 0, wxLEFT | wxRIGHT | wxBOTTOM, BorderPx);
    return boxSizer;
}

void JPDlgMMCover::SetUISettings()
{
    QnMixedMediaInfo& feature = *GetOwner()->GetMixedMediaInfo();
    SetUISelection(SameKey, feature.GetCoverSettingSame() ? 1 : 0);
    SetUISelection(FrontKey, feature.GetFrontCoverEnabled(-1) ? 1 : 0);
    SetUISelection(BackKey, feature.GetBackCoverEnabled(-1) ? 1 : 0);

    std::vector<KeyValue> properties;
    CStdStr<wchar_t> range;
    enumMMSettingType first = MMSettingNone;
    feature.GetSetting(0, first, properties, range, -1);
    // If the first setting in the list is not a front cover, the front cover is off; its
    // separately kept properties are then shown instead.
    if (first != MMSettingFrontCover)
        (void)feature.GetFrontCoverSetting(properties, -1);
    // The offset 2 skips the static box and its check box.
    SetUIPropertiesSettings(properties, GetBoxId(false) + 2);

    properties.clear();
    enumMMSettingType second = MMSettingNone;
    // A front cover takes index 0 and moves the back cover to 1; without one, the back cover can
    // only be at 0.
    feature.GetSetting(first == MMSettingFrontCover ? 1 : 0, second, properties, range, -1);
    if (second != MMSettingBackCover)
        (void)feature.GetBackCoverSetting(properties, -1);
    SetUIPropertiesSettings(properties, m_nBackBoxId + 2);
}

// --- Front and back ---

void JPDlgMMCover::MakeFrontBackSame(bool same, bool userChange)
{
    // Ticking "Same" by hand also turns the front cover on. While settings are merely being
    // loaded, the stored state of "Front" is left alone.
    if (same && userChange) {
        SetUISelection(FrontKey, 1);
        EnableProperties(true, false);
    }
    int frontId = GetBoxId(false) + 1;
    int backId = m_nBackBoxId + 1;
    // The loop starts at the check boxes and includes the upper bound, so five properties give six
    // passes: the "Front" and "Back" pair and then the five property pairs.
    for (int n = 0; n <= GetPropertyCount(); ++n) {
        UIBase* front = GetUIBaseFromUIId(frontId);
        UIBase* back = GetUIBaseFromUIId(backId);
        if (front == nullptr || back == nullptr)
            break;
        if (same)
            MakeSameSetting(front, back);
        // Under "Same" the back controls only mirror the front and cannot be operated; otherwise
        // they take over the enabled state of their front counterparts.
        back->EnableUI(!same && front->IsEnabled());
        // A control may occupy several ids, so each side advances by its own control's count.
        frontId += front->GetUIIdCount();
        backId += back->GetUIIdCount();
    }
}

void JPDlgMMCover::MakeSameSetting(UIBase* front, UIBase* back)
{
    if (front == nullptr || back == nullptr)
        return;
    back->SetUISelection(front->GetUISelection());
    // For a custom size the selection alone does not carry the dimensions, so they are copied
    // separately. For controls of other types the casts give null and this step is skipped.
    auto* frontSize = dynamic_cast<JPUIPageSize*>(front);
    auto* backSize = dynamic_cast<JPUIPageSize*>(back);
    if (frontSize != nullptr && backSize != nullptr && frontSize->IsCustomPageSizeSelected())
        backSize->SetSameCustomPageSize(frontSize);
    // This does not loop: CheckSame returns at once for ids from the back box upwards.
    UpdateUI(back, true);
}

void JPDlgMMCover::CheckSame(int id)
{
    // Passes only ids between the two boxes: with boxes at 101 and 110 these are 102 to 109. That
    // includes the "Front" check box, so "Back" follows its tick as well.
    if (GetUISelection(SameKey) == 0 || id < GetBoxId(false) + 1 || id >= m_nBackBoxId)
        return;
    MakeSameSetting(GetUIBaseFromUIId(id), BackCounterpart(id));
    UpdatePropertiesUI(true);
}

void JPDlgMMCover::EnableProperties(bool enable, bool back)
{
    // While "Same" is ticked the back properties stay disabled, even if "Back" is on.
    const bool on = back ? enable && GetUISelection(SameKey) == 0 : enable;
    const int first = GetUIIndex(back);
    for (int i = first; first >= 0 && i < first + GetPropertyCount(); ++i) {
        UIBase* ui = GetUI(i);
        if (ui == nullptr)
            continue;
        ui->EnableUI(on);
        // The base version is named explicitly so that enabling a control runs neither this
        // dialog's check box rules nor the copying to the back.
        if (on)
            JPDlgMixedMedia::UpdateUI(ui, false);
    }
}

void JPDlgMMCover::UpdateUI(UIBase* ui, bool userChange)
{
    if (ui == nullptr)
        return;
    JPDlgMixedMedia::UpdateUI(ui, userChange);
    const std::vector<UIUpdateInfo> rules = ui->GetUpdateInfoSet();
    for (const UIUpdateInfo& rule : rules) {
        if (rule.m_nType == RuleSame)
            MakeFrontBackSame(ui->GetUISelection() != 0, userChange);
        else if (rule.m_nType == RuleFront || rule.m_nType == RuleBack)
            EnableProperties(ui->GetUISelection() != 0, rule.m_nType == RuleBack);
    }
    // Copying comes after the base update and the rules, so the back receives the front control's
    // settled value.
    CheckSame(ui->GetUIId());
    if (userChange && ui->GetUIId() > m_nBackBoxId)
        UpdatePropertiesOptions(ui->GetUIId(), true);
}

// --- OK ---

void JPDlgMMCover::EnableButtons(UIBase* changed)
{
    UIBase* ok = GetUIBaseFromUIId(wxID_OK);
    if (ok == nullptr || changed == nullptr)
        return;
    const wxString& key = changed->GetKey();
    // Other controls cannot change whether the covers are complete, so they leave the OK button as
    // it is.
    if (!IsPropertyUI(changed) && key != SameKey && key != FrontKey && key != BackKey)
        return;
    bool enable = true;
    // A cover that is switched off cannot block OK. The back is examined only if the front raises
    // no objection, so the disabled keys come from one cover at a time.
    if (GetUISelection(FrontKey) != 0 && !IsPropertiesEnabled(false)) {
        enable = false;
        SetDisabledPropertiesdKeys(ok, false);
    } else if (GetUISelection(BackKey) != 0 && !IsPropertiesEnabled(true)) {
        enable = false;
        SetDisabledPropertiesdKeys(ok, true);
    }
    if (ok->IsEnabled() != enable)
        ok->EnableUI(enable);
}

bool JPDlgMMCover::SaveSettings()
{
    JPUIMixedMedia& owner = *GetOwner();
    QnMixedMediaInfo& feature = *owner.GetMixedMediaInfo();
    owner.DeleteListCoverSettings();
    feature.SetCoverSettingSame(GetUISelection(SameKey) != 0);
    std::vector<KeyValue> front;
    GetUIPropertiesSettings(front, GetBoxId(false) + 2);
    // The properties are stored even for a cover that is off, which lets SetUISettings show them
    // the next time the dialog opens.
    feature.SetFrontCoverSetting(front);
    std::vector<KeyValue> back;
    GetUIPropertiesSettings(back, m_nBackBoxId + 2);
    feature.SetBackCoverSetting(back);

    const bool frontOn = GetUISelection(FrontKey) != 0;
    const bool backOn = GetUISelection(BackKey) != 0;
    // Turning both covers off needs no constraint check.
    if ((frontOn || backOn) && !owner.CheckConstraint(MMSettingNone))
        return false;
    feature.GetSettings().UpdateFrontCoverSetting(frontOn, -1);
    feature.GetSettings().UpdateBackCoverSetting(backOn, -1);
    owner.AddListCoverSettings();
    return true;
}

// --- Paper catalog ---

void JPDlgMMCover::PopulatePaperCatalog(long session, const CStdStr<wchar_t>& mediaId,
                                        JPUIBase* ui)
{
    QnControlInfo& model = ModelRef();
    std::vector<KeyValue> entry;
    model.GetPaperCatalogItemPPDvalues(mediaId, entry);
    // For this UI type the catalog's page size keys are translated into print size keys, so that
    // the lookups by key below find the controls.
    if (Session().GetUIType() == JPUITypeDriver) {
        const bool hasCustomSize = std::any_of(entry.begin(), entry.end(), [](const KeyValue& p) {
            return p.key == QnControlInfo::GetCustomPageSizeKey();
        });
        for (KeyValue& pair : entry) {
            if (pair.key != PageSizeKey)
                continue;
            // Must be tested before the key is replaced, since the check receives the whole pair.
            // A custom size becomes *QnPrintSize with the value CustomPrintSize; any other size
            // keeps its value.
            if (model.IsCustomPageSizeSetting(pair))
                pair.value = CustomPrintSizeOptionKey;
            pair.key = PrintSizeKey;
        }
        for (KeyValue& pair : entry) {
            if (hasCustomSize && pair.key == QnControlInfo::GetCustomPageSizeKey())
                pair.key = CustomPrintSizeKey;
        }
    }
    if (ui != nullptr && ui->GetUIId() < m_nBackBoxId) {
        JPDlgContainer::PopulatePaperCatalog(session, mediaId, ui);
        // The base class has filled the front controls; each one named in the entry is now offered
        // to CheckSame, which copies it only while "Same" is ticked.
        for (const KeyValue& pair : entry) {
            if (UIBase* front = GetUIBaseFromKeyword(pair.key, 0))
                CheckSame(front->GetUIId());
        }
        return;
    }
    for (const KeyValue& pair : entry) {
        // The lookup by key yields the front control, from whose id the back counterpart is worked
        // out. Keys without a control in the dialog are skipped.
        UIBase* front = GetUIBaseFromKeyword(pair.key, 0);
        if (front != nullptr)
            SetUIFromSettings(entry, dynamic_cast<JPUIBase*>(BackCounterpart(front->GetUIId())));
    }
}
