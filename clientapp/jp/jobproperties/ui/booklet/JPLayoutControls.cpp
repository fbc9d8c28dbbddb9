/*
 * Builds the layout page as three radio-headed boxes and keeps their enabled state, locks and
 * summary texts in step with the booklet option. A click on a radio button goes through OnUIEvents
 * to m_choice, which reaches the window again through the private BookletChoiceWindow overrides. A
 * refresh of the booklet key arrives in UpdateUIFromControl, which brings the choice up to date
 * before EnableUIs reads it from the radio buttons. The output bin is shared with the rest of the
 * window, so its enabled flag is saved when jobs load and given back when nothing blocks it.
 */
#include "JPLayoutControls.h"

#include "BmDlgBookletMaker.h"
#include "BmDlgGangupPrint.h"
#include "JPFrameServices.h"
#include "JPUIBase.h"
#include "JPUIBaseControl.h"
#include "JPUIRadioButton.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUIConfig.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include "QnControlInfo.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

const wchar_t BookletKey[] = L"*QnRIPBooklet";
const wchar_t OutputBinKey[] = L"*QnOutputBin";
const wchar_t ScaleKey[] = L"*QnScale";
constexpr int LockEditingUIType = 2;
constexpr int LockStyle = 0x100;
constexpr int BoxGapPx = 14;
constexpr int EndGapPx = 10;
constexpr int IconShade = 10;
constexpr int DialogOK = 5100;
constexpr int DialogCancel = 5101;

// The session must be live and have its control info, since the result is dereferenced at once.
QnControlInfo& ModelOf(long session)
{
    return *GetControlData(static_cast<int32_t>(session))->GetControlInfo();
}

// A framed box headed by its radio button, the box's first row. GTK cannot uncheck a radio
// button alone in its group, so each one is grouped with a hidden partner that takes the check
// when it is unchecked. The two stand on a panel of their own: scrolling moves each child of
// the scrolled container, and GTK refuses to move a hidden one (with a critical warning).
wxStaticBoxSizer* NewRadioBox(wxWindow* parent, int radioId, const wxString& label,
                              wxRadioButton*& partner)
{
    auto* sizer = new wxStaticBoxSizer(new wxStaticBox(parent, wxID_ANY, wxString()), wxVERTICAL);
    auto* pair = new wxPanel(parent);
    auto* radio =
        new wxRadioButton(pair, radioId, label, wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    partner = new wxRadioButton(pair, wxID_ANY, wxString());
    partner->Hide();
    // Checking the partner makes the visible button start unchecked; otherwise the first button of
    // the group would be the checked one.
    partner->SetValue(true);
    auto* row = new wxBoxSizer(wxVERTICAL);
    row->Add(radio);
    pair->SetSizer(row);
    sizer->Add(pair, 0, wxLEFT | wxBOTTOM, 10);
    return sizer;
}

} // namespace

JPLayoutControls::JPLayoutControls(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupControls(session, parent, group, 0), m_choice(session, *this)
{
    CreateUIs();
}

JPLayoutControls::~JPLayoutControls() = default;

// --- Building ---

void JPLayoutControls::CreateUIs()
{
    wxSizer* main = GetSizer();
    main->Add(0, BoxGapPx);
    JPUISession& session = *GetControlData(static_cast<int32_t>(m_nSession));
    if (session.GetUIType() == LockEditingUIType) {
        m_pLockUI = new JPUIBaseControl(m_nSession, this, BookletKey, CStdStr<wchar_t>(), LockStyle);
        main->Add(m_pLockUI, 0, wxLEFT | wxBOTTOM, 10);
    }
    JPResourceManager& resources = session.GetResources();
    // Three ids are taken, one for each radio button, but only the first is stored. The others are
    // reached as m_RadioUIId + 1 and + 2, so the three must be consecutive.
    m_RadioUIId = resources.GetNewId();
    (void)resources.GetNewId();
    (void)resources.GetNewId();
    m_pLayoutSizer = NewRadioBox(this, m_RadioUIId, Tr("Normal"), m_unchecked[0]);
    main->Add(m_pLayoutSizer, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
}

void JPLayoutControls::AddGroupControls()
{
    // The base call creates the controls that LowerIconBackgrounds walks through, so it comes
    // first. The gap then closes the "Normal" box before the two booklet boxes are added below it.
    JPGroupControls::AddGroupControls();
    m_pLayoutSizer->Add(0, EndGapPx);
    CreateBookletMakerUI();
    LowerIconBackgrounds();
}

void JPLayoutControls::CreateBookletMakerUI()
{
    JPResourceManager& resources = GetControlData(static_cast<int32_t>(m_nSession))->GetResources();
    // Reserves four ids in a row, two for each box: the summary of box 0 is m_SettingUIId and its
    // button + 1, the summary of box 1 is + 2 and its button + 3.
    m_SettingUIId = resources.GetNewId();
    for (int id = 1; id < 4; ++id)
        (void)resources.GetNewId();
    AddBookletBox(0);
    GetSizer()->Add(0, BoxGapPx);
    AddBookletBox(1);
    GetSizer()->Add(0, EndGapPx);
}

void JPLayoutControls::AddBookletBox(int box)
{
    // Choice 0 belongs to the "Normal" box, so box 0 takes radio button and partner 1, and box 1
    // takes 2.
    wxStaticBoxSizer* sizer = NewRadioBox(this, m_RadioUIId + box + 1,
                                          box == 0 ? Tr("Booklet") : Tr("Gang-up Print"),
                                          m_unchecked[box + 1]);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* summary = new wxStaticText(this, GetSettingUIId(box), wxString());
    auto* button = new wxButton(this, GetButtonUIId(box), Tr("Settings") + wxS("..."));
    row->Add(summary, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
    row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    sizer->Add(row, 0, wxEXPAND | wxTOP | wxBOTTOM, 4);
    GetSizer()->Add(sizer, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
}

wxColour JPLayoutControls::LowerIconBackground(const wxColour& colour)
{
    // A channel of 4 gives max(0, 4 - 10) = 0; without the floor the cast would wrap -6 round to
    // 250, a nearly full channel.
    auto lower = [](unsigned char channel) {
        return static_cast<unsigned char>(std::max(0, channel - IconShade));
    };
    return wxColour(lower(colour.Red()), lower(colour.Green()), lower(colour.Blue()));
}

void JPLayoutControls::LowerIconBackgrounds()
{
    const wxColour shade = LowerIconBackground(m_pLayoutSizer->GetStaticBox()->GetBackgroundColour());
    for (JPUIBase* item : Items()) {
        // An option without pictures keeps the page's ground: a shaded square would stand empty.
        if (item->GetIconId() == -1 || !item->HasIcon())
            continue;
        if (wxWindow* icon = item->GetUIHandle(item->GetIconId()))
            icon->SetBackgroundColour(shade);
    }
}

wxSizer* JPLayoutControls::GetLayoutSizer()
{
    return m_pLayoutSizer;
}

bool JPLayoutControls::CreateSubGroupUI(const CStdStr<wchar_t>& groupKey, const KeyValue& subGroup)
{
    if (subGroup.key == L"FPBookletMaker")
        return false;
    return JPGroupControls::CreateSubGroupUI(groupKey, subGroup);
}

void JPLayoutControls::GetUIControlKeys(std::vector<CStdStr<wchar_t>>& keys, bool withSubHeaders)
{
    JPGroupControls::GetUIControlKeys(keys, withSubHeaders);
    // Without the choice nothing is laid out as a booklet: the booklet keys stand for nothing
    // (the model makes "*QnBookCoverEnabled" for every booklet maker 3 all the same).
    if (ModelOf(m_nSession).FindQnControlFromKeyword(BookletKey) == nullptr)
        return;
    if (withSubHeaders)
        keys.push_back(L" " + Tr("Booklet").ToStdWstring());
    std::vector<CStdStr<wchar_t>> booklet;
    ModelOf(m_nSession).GetSubGroupControls(GetGroup().key, L"FPBookletMaker", booklet);
    keys.insert(keys.end(), booklet.begin(), booklet.end());
}

// --- Events and refreshes ---

bool JPLayoutControls::OnUIEvents(int id)
{
    // Returning true reports the event as handled, so a click that arrives meanwhile can neither
    // change the choice nor open a second dialog.
    if (m_choice.IsDialogOpen())
        return true;
    // The offset from the first radio id is the choice itself: 0 "Normal", 1 "Booklet", 2 "Gang-up
    // Print".
    if (IsRadioButton(id)) {
        (void)SelectBooklet(id - m_RadioUIId);
        return true;
    }
    if (id == GetButtonUIId(0) || id == GetButtonUIId(1)) {
        (void)OpenBookletUI(this, id == GetButtonUIId(0));
        return true;
    }
    return JPUIContainer::OnUIEvents(id);
}

void JPLayoutControls::UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow* source)
{
    if (key != BookletKey) {
        JPGroupControls::UpdateUIFromControl(key, source);
        return;
    }
    // While m_choice restores settings, refreshes of the booklet key are dropped here, so nothing
    // below reads the model halfway through.
    if (m_choice.IsRestoring())
        return;
    m_choice.UpdateBMSettings();
    // The radio button has to be set before EnableUIs runs, because EnableUIs takes the choice
    // from the checked button and not from the model.
    m_choice.SetRadioButton();
    m_choice.SetBookletSummary();
    EnableUIs(true);
    if (m_pLockUI != nullptr)
        m_pLockUI->DisplayLockedIcon();
    GetControlData(static_cast<int32_t>(m_nSession))->UpdatePageRange();
}

void JPLayoutControls::SetUISettings()
{
    JPGroupControls::SetUISettings();
    m_choice.UpdateBMSettings();
    m_choice.SetRadioButton();
    m_choice.SetBookletSummary();
    if (m_pLockUI != nullptr)
        m_pLockUI->DisplayIcons();
}

void JPLayoutControls::UpdateUIs()
{
    if (m_pLockUI != nullptr)
        m_pLockUI->DisplayIcons();
    JPGroupControls::UpdateUIs();
}

// Saves the output bin's enabled flag as the loaded jobs leave it. EnableOutputTray overwrites the
// flag in the model and needs this copy to give it back.
void JPLayoutControls::JobsLoaded()
{
    (void)ModelOf(m_nSession).GetControlEnabled(OutputBinKey, m_bOutputBinEnabled);
    m_choice.UpdateBMSettings();
}

// Uses the same path as a change of the booklet option, so that the radio buttons, summaries and
// enabled states are all worked out again once the memories are gone.
void JPLayoutControls::ForgetBookletSettings()
{
    m_choice.ForgetSettings();
    UpdateUIFromControl(BookletKey, nullptr);
}

// --- Enabling and locking ---

void JPLayoutControls::EnableWindow(int id, bool enable)
{
    // An id without a window is ignored.
    if (wxWindow* window = FindWindow(id))
        window->Enable(enable);
}

bool JPLayoutControls::IsControlEnabled(const CStdStr<wchar_t>& key) const
{
    // Starts from false, so an option for which the query writes nothing counts as disabled.
    bool enabled = false;
    (void)ModelOf(m_nSession).GetControlEnabled(key, enabled);
    return enabled;
}

// The argument reaches only the booklet boxes; the group's own controls follow the choice alone.
// With "Booklet" checked the choice is 1, so the base gets false even when `enable` is true.
// Locking comes last and only for a booklet choice, after the enabled states have been set.
void JPLayoutControls::EnableUIs(bool enable)
{
    const int choice = static_cast<int>(JPUIRadioButton::GetRadioSelection(this, m_RadioUIId, 3));
    JPGroupControls::EnableUIs(choice == 0);
    EnableBookletUIs(enable, choice);
    EnableOutputTray();
    if (m_pLockUI != nullptr && choice != 0 && m_pLockUI->GetControlLocked())
        LockBM3Controls();
}

void JPLayoutControls::EnableBookletUIs(bool enable, int choice)
{
    // Both radio buttons follow the booklet option, so the user can still switch between the
    // boxes, while the summary and button also need their own box to be chosen. For choice 2, box
    // 1 matches (1 + 1) and box 0 is greyed.
    const bool enabled = enable && IsControlEnabled(BookletKey);
    for (int box = 0; box < 2; ++box) {
        EnableWindow(m_RadioUIId + box + 1, enabled);
        EnableWindow(GetSettingUIId(box), enabled && choice == box + 1);
        EnableWindow(GetButtonUIId(box), enabled && choice == box + 1);
    }
}

void JPLayoutControls::EnableOutputTray()
{
    const bool blocked = BookletChoice::IsOutputTrayBlocked(m_nSession);
    (void)ModelOf(m_nSession).SetControlEnabled(OutputBinKey, blocked ? false : m_bOutputBinEnabled);
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->EnableUIs(OutputBinKey, !blocked);
}

void JPLayoutControls::LockBM3Controls()
{
    // A refreshed key enables the panel again, which locks again while the choice is locked:
    // such a call would lock nothing new and never end.
    if (m_bLockingBM3)
        return;
    m_bLockingBM3 = true;
    // Clears the flag on every way out, an exception from a refresh included; a flag left set
    // would turn all later calls into no-ops.
    struct Done
    {
        bool& locking;
        ~Done() { locking = false; }
    } done{m_bLockingBM3};
    std::vector<CStdStr<wchar_t>> keys;
    GetUIControlKeys(keys, /*withSubHeaders=*/false);
    keys.erase(std::remove(keys.begin(), keys.end(), CStdStr<wchar_t>(BookletKey)), keys.end());
    keys.push_back(OutputBinKey);
    QnControlInfo& model = ModelOf(m_nSession);
    // Each key is locked before it is refreshed, so the refresh finds the new state in the model.
    for (const CStdStr<wchar_t>& key : keys) {
        (void)model.SetControlLocked(key, true);
        RefreshEverywhere(key);
    }
}

void JPLayoutControls::SelectRadioButton(int choice)
{
    // A checked button is cleared by checking its hidden partner; buttons already unchecked are
    // left alone. For choice 1, button 1 is checked and the partners of 0 and 2 are used if
    // needed. With -1 no index matches, so whichever button was checked is cleared.
    for (int i = 0; i < 3; ++i) {
        auto* radio = dynamic_cast<wxRadioButton*>(FindWindow(m_RadioUIId + i));
        if (radio == nullptr)
            continue;
        if (i == choice)
            radio->SetValue(true);
        else if (radio->GetValue())
            m_unchecked[i]->SetValue(true);
    }
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->EnableMixedMediaUI();
}

// --- The booklet dialogs ---

int JPLayoutControls::BookletDlgs(wxWindow* parent, bool booklet)
{
    // Set before the dialog is constructed, so OnUIEvents swallows events from then until
    // ShowModal has returned.
    m_choice.SetDialogOpen(true);
    // The simple UI flag is off only while the dialog's constructor runs. Each branch puts the
    // former value back before ShowModal, so code that runs during the modal loop sees the user's
    // own setting again.
    JPUIConfig* config = GetJPUIConfig(m_nSession);
    const bool simpleUI = config != nullptr && config->m_bSimpleUI;
    if (config != nullptr)
        config->m_bSimpleUI = false;
    int code = DialogCancel;
    if (booklet) {
        BmDlgBookletMaker dialog(m_nSession, parent);
        if (config != nullptr)
            config->m_bSimpleUI = simpleUI;
        code = dialog.ShowModal();
    } else {
        BmDlgGangupPrint dialog(m_nSession, parent, Tr("Gang-up Print").ToStdWstring());
        if (config != nullptr)
            config->m_bSimpleUI = simpleUI;
        code = dialog.ShowModal();
    }
    m_choice.SetDialogOpen(false);
    return code;
}

int JPLayoutControls::OpenBookletUI(wxWindow* parent, bool booklet)
{
    const int code = BookletDlgs(parent, booklet);
    // With any other code the choice's memory and the summaries stay as they were before the
    // dialog.
    if (code == DialogOK) {
        m_choice.UpdateBMSettings();
        m_choice.SetBookletSummary();
    }
    return code;
}

// --- What the choice asks of the window ---

void JPLayoutControls::RefreshEverywhere(const CStdStr<wchar_t>& key)
{
    // With a frame the refresh is handed to it; without one the panel can refresh only itself.
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->UpdateUIFromControl(key, nullptr);
    else
        UpdateUIFromControl(key, nullptr);
}

void JPLayoutControls::SettingChanged()
{
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->SettingChanged();
}

bool JPLayoutControls::ResolveConflicts()
{
    return OpenConstraintDlg(m_nSession, this, /*attach=*/false);
}

bool JPLayoutControls::RestoreSettings(const JPSettingsBackup& memory)
{
    return RestoreControlsSettings(m_nSession, memory);
}

void JPLayoutControls::ResetScale()
{
    // A panel without a scale control leaves both options alone. Otherwise scale-to-fit and scale
    // return to their defaults together, and the control is read from the model afterwards, since
    // an earlier read would show the old value.
    JPUIBase* scale = GetUIBaseFromKeyword(ScaleKey);
    if (scale == nullptr)
        return;
    RestorePPDDefaults({ModelOf(m_nSession).GetScaleToFitKey(), ScaleKey});
    scale->SetUIFromControl();
}

void JPLayoutControls::ShowChoice(int choice)
{
    SelectRadioButton(choice);
}

void JPLayoutControls::ShowSummaries(const wxString& booklet, const wxString& gangup)
{
    // The order must match the box numbers: 0 is the booklet, 1 the gang-up print.
    const wxString texts[] = {booklet, gangup};
    for (int box = 0; box < 2; ++box) {
        if (auto* summary = dynamic_cast<wxStaticText*>(FindWindow(GetSettingUIId(box))))
            summary->SetLabel(texts[box]);
    }
}
