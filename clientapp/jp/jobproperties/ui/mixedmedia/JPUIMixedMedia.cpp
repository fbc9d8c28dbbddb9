// Building the mixed-media control, its events, update rules and enabling.
#include "JPUIMixedMedia.h"

#include "CNTextCtrl.h"
#include "JPDlgMMBlank.h"
#include "JPDlgMMCover.h"
#include "JPDlgMMPageRange.h"
#include "JPDlgMMTab.h"
#include "JPFrameServices.h"
#include "JPGroupControls.h"
#include "JPPanelHeader.h"
#include "JPUICheckBox.h"
#include "JPUIConfig.h"
#include "JPUIEditText.h"
#include "JPMMListCtrl.h"
#include "JPUIMixedMediaListCtl.h"
#include "JPUIPopup.h"
#include "MessageBox.h"
#include "MixedMediaRows.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "QnModelResult.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

// The keys down to ShowTab name child controls of this window and are looked up with
// GetUIBaseFromKeyword. The insertion type is different: it is a keyword of the model, which
// SetPreType sets.
const wchar_t* const ChaptersKey = L"Chapters";
const wchar_t* const SubsetKey = L"SubsetFinishing";
const wchar_t* const ShowAllKey = L"ShowAll";
const wchar_t* const ShowCoverKey = L"ShowCover";
const wchar_t* const ShowRangeKey = L"ShowRange";
const wchar_t* const ShowBlankKey = L"ShowBlank";
const wchar_t* const ShowTabKey = L"ShowTab";
const wchar_t* const InsertionTypeKey = L"*QnMMInsType";
constexpr int HeaderBitmap = 30;
constexpr int HeaderFontPt = 13;
constexpr int LockStyle = 0x100;
constexpr int ChapterStyle = 4;
constexpr int CheckStyle = 2;
constexpr int ListWidthPx = 580;
constexpr int SubsetIndentPx = 20;
constexpr int RowGapPx = 6;
constexpr int BookletMaker3 = 29; // booklet-maker versions above it are 3.0 or later
constexpr int LockEditingUIType = 2;
constexpr int HeaderLockBorderPx = 10;

} // namespace

// The mixed-media info is fetched first because building the controls already asks it which
// features the device has. Only the simple UI is enabled and filled here; otherwise the values
// arrive with a later SetUISettings, for example through UpdateUIFromControl.
JPUIMixedMedia::JPUIMixedMedia(long session, wxWindow* parent, const CStdStr<wchar_t>& key,
                               bool standalone)
    : JPUIContainer(session, parent, key), m_bStandalone(standalone)
{
    m_pMixedMedia = Model().GetMixedMediaInfo();
    Bind(wxEVT_TIMER, &JPUIMixedMedia::OnTimer, this);
    InitUI();
    CreateUI();
    if (IsSimpleUI()) {
        EnableUIs(true);
        SetUISettings();
    }
}

JPUIMixedMedia::~JPUIMixedMedia()
{
    // A tick reads the list and the button panel, so none may arrive once the window is being
    // taken down. A timer that was never started is fine.
    StopTimer();
}

// --- Building ---

void JPUIMixedMedia::CreateUI()
{
    // The order of the calls is the order from top to bottom in the window. FitInside comes last
    // because it computes the scrollable area from the finished sizer.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    if (IsSimpleUI() || m_bStandalone)
        CreateHeader(sizer);
    if (m_pMixedMedia->IsChapterEnabled())
        CreateChapterUI(sizer);
    if (!IsSimpleUI())
        CreateShowCheckBoxes(sizer);
    CreateMixedMediaUI(sizer);
    CreateButtons(sizer);
    FitInside();
}

void JPUIMixedMedia::CreateHeader(wxSizer* sizer)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, GetGlobalData()->GetCommonBundle(HeaderBitmap)),
             wxSizerFlags().CentreVertical());
    auto* title = new wxStaticText(this, wxID_ANY, Tr("Mixed Media"));
    title->SetFont(wxFont(HeaderFontPt, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
                          /*underlined=*/false, UIResourceManager::GetUIFontName(),
                          UIResourceManager::GetUIFontEncoding()));
    row->Add(title, wxSizerFlags().CentreVertical().Border(wxLEFT, RowGapPx));
    // The spacer pushes the lock icon to the right edge. The lock state is read at once, so
    // RestoreSettings has a value to put back even if BackupSettings has not run.
    if (GetControlData(static_cast<int32_t>(m_nSession))->GetUIType() == LockEditingUIType) {
        row->AddStretchSpacer();
        row->Add(CreateLockUI(this), wxSizerFlags().CentreVertical());
        (void)Model().GetControlLocked(Model().GetMixedMediaKey(), m_bSavedLock);
    }
    sizer->Add(row, wxSizerFlags().Expand().Border(wxBOTTOM, RowGapPx));
}

// Builds the chapter field and, where the device supports it, the finishing-subset box below it.
// The box is created only here, so a device without chapters gets none. In sheet mode both are
// shown but disabled.
void JPUIMixedMedia::CreateChapterUI(wxSizer* sizer)
{
    const bool sheets = IsSheetMode();
    const wxString label =
        sheets ? Tr("Chapter Start Sheet(s)") : Tr("Chapter Start Page(s)");
    auto* field = new JPUIEditText(m_nSession, this, ChaptersKey, label.ToStdWstring(),
                                   ChapterStyle);
    AddUIBase(field, false);
    // Kept so that OnUIEvents can recognise edits of the field; there an id of -1 means that no
    // chapter field exists.
    m_nChapterId = field->GetUIId();
    if (sheets) {
        field->EnableUI(false);
    } else {
        wxArrayString extra;
        extra.Add(",");
        // The comma is passed as an extra character so that a list such as 1,5,9 can be typed.
        CNTextCtrl::SetNumValidator(field->GetTextCtrl(), extra);
    }
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(field, wxSizerFlags().CentreVertical());
    const wxString hint =
        sheets ? Tr("(separate sheet by comma)") : Tr("(separate page by comma)");
    row->Add(UIBase::CreateStaticUI(this, hint, /*useUIFace=*/true),
             wxSizerFlags().CentreVertical().Border(wxLEFT, RowGapPx));
    sizer->Add(row, wxSizerFlags().Border(wxBOTTOM, RowGapPx));
    if (!m_pMixedMedia->IsFinishingSubsetEnabled())
        return;
    auto* subset = new JPUICheckBox(
        m_nSession, this, SubsetKey,
        Tr("Define Each Chapter As A Separate Finishing Set").ToStdWstring(), CheckStyle);
    AddUIBase(subset, false);
    if (sheets)
        subset->EnableUI(false);
    // Attached only when the subset box exists, since the rule does nothing but keep that box in
    // step with the text. It finds the box by its key, so it needs no target id.
    field->AddUpdateUIInfo(RuleChapters, -1);
    // Moves the box to the right of the field's label: a label 120 pixels wide gives an indent of
    // 140.
    const int indent = UIBase::GetStringSize(label, field).GetWidth() + SubsetIndentPx;
    sizer->Add(subset, wxSizerFlags().Border(wxLEFT, indent));
    sizer->AddSpacer(RowGapPx);
}

// Builds the filter boxes from the stored choices. The boxes refer to each other: each filter's
// rule carries the id of "All", and the rule of "All" carries the ids of the filters. So "All" is
// created first and gets its rule last, when the other ids are known.
void JPUIMixedMedia::CreateShowCheckBoxes(wxSizer* sizer)
{
    const JPUIConfig* config = GetJPUIConfig(m_nSession);
    const bool sheets = IsSheetMode();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, Tr("Show") + ":"),
             wxSizerFlags().CentreVertical().Border(wxRIGHT, RowGapPx));
    const auto addBox = [&](const wchar_t* key, const wxString& label, bool stored) {
        auto* box = new JPUICheckBox(m_nSession, this, key, label.ToStdWstring(), CheckStyle);
        // Set before the box is added and before it has any rule, so the stored state does not
        // count as a change by the user.
        box->SetUISelection(stored ? 1L : 0L);
        AddUIBase(box, false);
        row->Add(box, wxSizerFlags().CentreVertical().Border(wxRIGHT, RowGapPx));
        return box;
    };
    // Without a config "All" starts checked and the filters unchecked; the rule of "All" then
    // checks them when it is applied.
    JPUICheckBox* all = addBox(ShowAllKey, Tr("All"), config == nullptr || config->m_bMMShowAll);
    wxArrayInt others;
    const auto addFiltered = [&](const wchar_t* key, const wxString& label, bool stored, int rule) {
        JPUICheckBox* box = addBox(key, label, stored);
        box->AddUpdateUIInfo(rule, all->GetUIId());
        others.Add(box->GetUIId());
    };
    if (m_pMixedMedia->IsCoverPagesEnabled())
        addFiltered(ShowCoverKey, Tr("Covers"), config && config->m_bMMShowCovers,
                    RuleShowCovers);
    addFiltered(ShowRangeKey, sheets ? Tr("Sheet Ranges") : Tr("Page Ranges"),
                config && config->m_bMMShowPageRanges, RuleShowRanges);
    if (m_pMixedMedia->IsInsertionEnabled())
        addFiltered(ShowBlankKey, sheets ? Tr("Blank Sheets") : Tr("Blank Pages"),
                    config && config->m_bMMShowBlankPages, RuleShowBlanks);
    if (m_pMixedMedia->IsTabsEnabled())
        addFiltered(ShowTabKey, Tr("Tabs"), config && config->m_bMMShowTabs, RuleShowTabs);
    all->AddUpdateUIInfo(RuleShowAll, others);
    sizer->Add(row, wxSizerFlags().Border(wxBOTTOM, RowGapPx));
}

void JPUIMixedMedia::CreateMixedMediaUI(wxSizer* sizer)
{
    const JPUIConfig* config = GetJPUIConfig(m_nSession);
    int width = config != nullptr ? config->m_nMMListWidth : -1;
    // A width of -1 means that none is stored. With a 17-pixel scroll bar the default is 580 - 17
    // = 563.
    if (width == -1)
        width = ListWidthPx - wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    const long style = wxLC_REPORT | wxLC_ALIGN_LEFT | wxLC_NO_SORT_HEADER;
    m_pList = new JPUIMixedMediaListCtl(m_nSession, this, GetControlData(static_cast<int32_t>(m_nSession))->GetResources().GetNewId(),
                                        GetListCtrlHeaders(MixedMediaRows::ShowAll, true),
                                        GetInitListCtrlInfo(), width, static_cast<int>(style));
    AddUIBase(m_pList, false);
    // One selection event drives both rules: the first starts the timer that later settles the
    // Edit button, the second updates the Delete button straight away.
    m_pList->AddUpdateUIInfo(RuleListSelection, -1);
    m_pList->AddUpdateUIInfo(RuleListDelete, -1);
    // In the simple UI the list keeps its own size; otherwise it takes all spare height and width.
    if (IsSimpleUI())
        sizer->Add(m_pList);
    else
        sizer->Add(m_pList, wxSizerFlags(1).Expand());
}

// Adds one button to the row and returns the id under which EnableButton, IsButton and
// GetSettingType find it again. The id comes from the session's resources, so callers must store
// it.
int JPUIMixedMedia::AddButton(wxSizer* row, const wxString& label, bool enabled)
{
    const int id = GetControlData(static_cast<int32_t>(m_nSession))->GetResources().GetNewId();
    auto* item = new JPUIBase(m_nSession, m_pButtonPanel, id, label);
    row->Add(item, wxSizerFlags().Border(wxRIGHT, RowGapPx));
    // The buttons alone are enabled and disabled, never the items that hold them.
    EnableButton(id, enabled);
    return id;
}

void JPUIMixedMedia::CreateButtons(wxSizer* sizer)
{
    const bool sheets = IsSheetMode();
    m_pButtonPanel = new wxPanel(this);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_pButtonPanel->SetSizer(row);
    // Buttons for features the device lacks are not created. In sheet mode only the range button
    // starts enabled, the same rule that EnableBooklet applies later.
    if (m_pMixedMedia->IsCoverPagesEnabled())
        m_nCoverId = AddButton(row, Tr("Define Cover") + "...", !sheets);
    m_nRangeId = AddButton(
        row, (sheets ? Tr("New Sheet Range") : Tr("New Page Range")) + "...", true);
    if (m_pMixedMedia->IsInsertionEnabled())
        m_nInsertId = AddButton(row, Tr("New Insert") + "...", !sheets);
    if (m_pMixedMedia->IsTabsEnabled())
        m_nTabId = AddButton(row, Tr("New Tab") + "...", !sheets);
    // Both start disabled because they need a selected row; EnableEditButtons and the list's rules
    // switch them on.
    m_nEditId = AddButton(row, Tr("&Edit") + "...", false);
    m_nDeleteId = AddButton(row, Tr("&Delete"), false);
    sizer->Add(m_pButtonPanel, wxSizerFlags().Border(wxTOP, RowGapPx));
}

// Creates the lock icon in whichever window shows the title: this control's own header, or the
// header of the panel around it. The stored pointer also turns on the lock handling in backup,
// restore and refresh, which is skipped while it is null.
JPUIBaseControl* JPUIMixedMedia::CreateLockUI(wxWindow* parent)
{
    m_pLockControl = new JPUIBaseControl(m_nSession, parent, Model().GetMixedMediaKey(),
                                         CStdStr<wchar_t>(), LockStyle);
    return m_pLockControl;
}

// Maps a setting kind to its button, with -1 for Delete and MMSettingNone for Edit. Both covers
// share one button. Kinds without a button give -1, which EnableButton ignores.
int JPUIMixedMedia::GetButtonId(int kind) const
{
    switch (kind) {
    case -1:
        return m_nDeleteId;
    case MMSettingNone:
        return m_nEditId;
    case MMSettingFrontCover:
    case MMSettingBackCover:
        return m_nCoverId;
    case MMSettingPageRange:
        return m_nRangeId;
    case MMSettingBlankInsert:
        return m_nInsertId;
    case MMSettingTab:
        return m_nTabId;
    default:
        return -1;
    }
}

// --- Container overrides ---

wxWindow* JPUIMixedMedia::GetControlContainer()
{
    return GetParent();
}

void JPUIMixedMedia::UpdateUIFromControl(const CStdStr<wchar_t>& key, wxWindow*)
{
    if (key == Model().GetMixedMediaKey())
        SetUISettings();
}

// Leaves the vector as it is, so this control adds no keys.
void JPUIMixedMedia::GetUIControlKeys(std::vector<CStdStr<wchar_t>>&, bool) {}

KeyValue JPUIMixedMedia::GetGroup()
{
    return KeyValue(L"FPMixedMedia", Tr("Mixed Media").ToStdWstring());
}

// Reloads the whole control from the model. The field and the box are filled before the rules run,
// because the chapter rule reads the field's text to decide about the box. The rules run with
// `changed` false, so they adjust the controls without storing anything.
void JPUIMixedMedia::SetUISettings()
{
    if (m_pMixedMedia->IsChapterEnabled()) {
        if (JPUIBase* field = GetUIBaseFromKeyword(ChaptersKey)) {
            CStdStr<wchar_t> chapters;
            (void)m_pMixedMedia->GetChapterSetting(chapters);
            // Setting the value can raise a UI event; while the flag is set, OnUIEvents does not
            // save the value back to the model.
            m_bUpdating = true;
            field->SetUISelection(wxString(chapters));
            m_bUpdating = false;
        }
    }
    if (m_pMixedMedia->IsFinishingSubsetEnabled()) {
        if (JPUIBase* subset = GetUIBaseFromKeyword(SubsetKey)) {
            bool on = false;
            (void)m_pMixedMedia->GetFinishingSubset(on);
            m_bUpdating = true;
            subset->SetUISelection(on ? 1L : 0L);
            m_bUpdating = false;
        }
    }
    CreateListCtrlSettings();
    for (int index = 0; index < GetUICount(); ++index)
        UpdateUI(GetUI(index, /*enabledOnly=*/false), false);
    if (m_pLockControl != nullptr)
        m_pLockControl->DisplayLockedIcon();
    UpdateSettingChange(false);
}

void JPUIMixedMedia::UpdateUIs()
{
    JPUIContainer::UpdateUIs();
    UpdateDrawText();
    if (m_pLockControl != nullptr)
        m_pLockControl->DisplayLockedIcon();
}

// Pairs with RestoreSettings: the settings are backed up by the model's own store, the lock state
// in a member, and only where a lock icon exists.
void JPUIMixedMedia::BackupSettings()
{
    m_pMixedMedia->GetSettings().BackupSettings();
    if (m_pLockControl != nullptr)
        (void)Model().GetControlLocked(Model().GetMixedMediaKey(), m_bSavedLock);
}

void JPUIMixedMedia::RestoreSettings()
{
    m_pMixedMedia->GetSettings().RestoreSettings(-1);
    // The restored settings may use mixed media where the discarded ones did not, or the other way
    // round, so the model brings its in-use state up to date.
    Model().UpdateMixedMediaInUse();
    if (m_pLockControl == nullptr)
        return;
    (void)Model().SetControlLocked(Model().GetMixedMediaKey(), m_bSavedLock);
    // The lock belongs to the whole mixed-media key, so the frame is told as well and can refresh
    // what else depends on it.
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->UpdateUIFromControl(Model().GetMixedMediaKey(), nullptr);
}

// --- Events ---

bool JPUIMixedMedia::OnUIEvents(int id)
{
    // Delete acts at once, other buttons open a dialog, and everything else goes through the
    // update rules. The test for -1 matters because a button that was not created can have that id
    // too.
    if (id != -1 && id == m_nDeleteId) {
        DeleteSelectedSettings();
        return true;
    }
    if (IsButton(id))
        return OnButtonEvent(id);
    // Values set by the program itself run the rules as a refresh, not as a change, so nothing is
    // stored.
    UpdateUI(GetUIBaseFromUIId(id), !m_bUpdating);
    if (m_nChapterId == -1 || m_bUpdating)
        return true;
    JPUIBase* subset = GetUIBaseFromKeyword(SubsetKey);
    // Only edits of the chapter field or the subset box reach SettingChanged below; filter boxes
    // and list selections return before it because they change no job setting.
    if (id == m_nChapterId) {
        SaveChapter();
    } else if (subset != nullptr && subset->HasID(id)) {
        SaveFinishingSet();
    } else {
        return true;
    }
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->SettingChanged();
    return true;
}

// Searches the button panel, so an id from elsewhere in the window, such as a filter box, does not
// count as a button.
bool JPUIMixedMedia::IsButton(int id) const
{
    return id != -1 && m_pButtonPanel != nullptr && m_pButtonPanel->FindWindow(id) != nullptr;
}

// The reverse of GetButtonId for the buttons that create a setting. The cover button gives the
// front cover for either cover, and an unknown id gives MMSettingNone.
enumMMSettingType JPUIMixedMedia::GetSettingType(int buttonId) const
{
    if (buttonId == m_nCoverId)
        return MMSettingFrontCover;
    if (buttonId == m_nRangeId)
        return MMSettingPageRange;
    if (buttonId == m_nInsertId)
        return MMSettingBlankInsert;
    if (buttonId == m_nTabId)
        return MMSettingTab;
    return MMSettingNone;
}

// Edit takes the kind of the first setting being edited, while the other buttons create a setting
// of their own kind. The edit flag is set only while the dialog runs and is cleared however it
// ends.
bool JPUIMixedMedia::OnButtonEvent(int id)
{
    enumMMSettingType kind = MMSettingNone;
    if (id == m_nEditId) {
        SetEditIndex(-1);
        m_bEditing = true;
        kind = KindAt(m_editIndexes.empty() ? -1 : m_editIndexes.front());
    } else {
        kind = GetSettingType(id);
        const MMSettingData* settings = CurrentSettings();
        // Only new tabs are limited, so a full list can still be edited. A count equal to MaxTabs
        // is refused; one less passes and fills the last place.
        if (kind == MMSettingTab && settings != nullptr &&
            settings->GetTypeSettingCount(MMSettingTab) > MaxTabs - 1) {
            m_bDialogOn = true;
            (void)ShowMessageBox(
                wxString::Format(Tr("Maximum number of tabs has been reached at %d."), MaxTabs),
                Tr("Error"), wxOK | wxICON_ERROR, this);
            m_bDialogOn = false;
            return false;
        }
    }
    (void)HandleButtons(kind, nullptr);
    m_bEditing = false;
    return true;
}

// Edits one given setting whatever is selected in the list. The result tells whether a dialog was
// opened, not whether the user accepted it.
bool JPUIMixedMedia::EditSetting(int settingIndex, wxWindow* parent)
{
    m_bEditing = true;
    m_editIndexes.assign(1, settingIndex);
    const bool opened = HandleButtons(KindAt(settingIndex), parent);
    m_bEditing = false;
    return opened;
}

// Runs the dialog for a kind from snapshot to clean-up. Returns false only when there was no
// dialog to show, either because the kind has none or because a constraint was refused.
bool JPUIMixedMedia::HandleButtons(enumMMSettingType kind, wxWindow* parent)
{
    // Must come before GetDlgPtr: the constraint check there may have to go back to this state,
    // and so may a check made while the dialog is open.
    m_beforeChange = TakeSnapshot();
    std::unique_ptr<wxDialog> dialog = GetDlgPtr(kind, parent != nullptr ? parent : this);
    if (dialog == nullptr) {
        m_beforeChange.reset();
        return false;
    }
    m_bDialogOn = true;
    // After OK the rows are rebuilt from the stored settings. After a cancel the rows still fit,
    // and only the model's in-use state is brought up to date.
    if (dialog->ShowModal() == wxID_OK)
        CreateListCtrlSettings();
    else
        Model().UpdateMixedMediaInUse();
    // The dialog is destroyed before the snapshot is dropped and the insertion type is put back,
    // so its destructor still runs in the state the dialog worked in.
    dialog.reset();
    m_bDialogOn = false;
    m_beforeChange.reset();
    // SetPreType may have set the insertion type to Blank or Tab for these two kinds; it must not
    // stay in the job's settings after the dialog.
    if (kind == MMSettingBlankInsert || kind == MMSettingTab)
        RestorePPDDefaults({InsertionTypeKey});
    // Runs the list's rules again, since the dialog may have changed the rows: Delete is updated
    // now, and Edit after the timer ticks.
    UpdateUI(m_pList, true);
    return true;
}

std::unique_ptr<wxDialog> JPUIMixedMedia::GetDlgPtr(enumMMSettingType kind, wxWindow* parent)
{
    switch (kind) {
    case MMSettingFrontCover:
    case MMSettingBackCover:
        return std::make_unique<JPDlgMMCover>(m_nSession, parent, this);
    case MMSettingPageRange:
        return std::make_unique<JPDlgMMPageRange>(m_nSession, parent, this, /*jobWide=*/false);
    case MMSettingBlankInsert:
        return std::make_unique<JPDlgMMBlank>(m_nSession, parent, this);
    case MMSettingTab:
        // Checked before the dialog is built, so a refused constraint gives null and HandleButtons
        // stops without showing anything.
        if (!CheckConstraint(kind))
            return nullptr;
        return std::make_unique<JPDlgMMTab>(m_nSession, parent, this,
                                            GetControlData(static_cast<int32_t>(m_nSession))
                                                ->GetResources()
                                                .GetTabPresetsFileName());
    case MMSettingTabSet:
        return std::make_unique<JPDlgMMTab>(m_nSession, parent, this, CStdStr<wchar_t>());
    default:
        return nullptr;
    }
}

// Returns true when the change may go on: the settings meet no conflict or the user accepts its
// resolution, and the insertion type could then be set. A negative result of SetPreType counts as
// a refusal.
bool JPUIMixedMedia::CheckConstraint(const enumMMSettingType& kind)
{
    // Inside HandleButtons this is the state from before the dialog; called on its own, the method
    // falls back to the present state.
    const Snapshot before = m_beforeChange ? *m_beforeChange : TakeSnapshot();
    if (m_pMixedMedia->CheckConstraint() && !OpenConstraintDialog()) {
        // What the refused change had stored goes; what was defined before it stays.
        RestoreSnapshot(before);
        SetUISettings();
        return false;
    }
    return SetPreType(kind) >= 0;
}

bool JPUIMixedMedia::OpenConstraintDialog()
{
    m_bDialogOn = true;
    const bool accepted = OpenConstraintDlg(m_nSession, this, /*attach=*/false);
    m_bDialogOn = false;
    return accepted;
}

// Sets the model's insertion type to match a blank insert or a tab; other kinds need none and
// succeed at once. A conflict is put to the user, and accepting it turns the result into success.
int JPUIMixedMedia::SetPreType(enumMMSettingType kind)
{
    if (kind != MMSettingBlankInsert && kind != MMSettingTab)
        return kModelResultOk;
    const CStdStr<wchar_t> value = kind == MMSettingBlankInsert ? L"Blank" : L"Tab";
    std::vector<CStdStr<wchar_t>> keys;
    (void)GetProperties(kind == MMSettingBlankInsert ? MMSettingBlankInsert : MMSettingTabSet,
                        keys);
    std::vector<bool> states;
    // The constraints of the kind's own properties are switched off while the insertion type
    // changes, and their earlier states are kept in `states`. Every path after this must reach the
    // restore below, so do not return in between.
    Model().SetControlsConstraintEnabled(keys, states, false);
    int result = Model().SetControlSetting(InsertionTypeKey, value);
    if (result == kModelResultConstrained || result == kModelResultBlocked)
        result = OpenConstraintDialog() ? kModelResultOk : kModelResultFailed;
    Model().RestoreControlsConstraintEnabled(keys, states);
    return result;
}

// --- Update rules ---

void JPUIMixedMedia::UpdateUI(UIBase* item, bool changed)
{
    // OnUIEvents passes on the result of a lookup, which is null for an id that belongs to no
    // control here.
    if (item == nullptr)
        return;
    for (const UIUpdateInfo& rule : item->GetUpdateInfoSet()) {
        switch (rule.m_nType) {
        case RuleChapters: {
            JPUIBase* subset = GetUIBaseFromKeyword(SubsetKey);
            if (subset == nullptr)
                break;
            wxString chapters;
            item->GetUISelection(chapters);
            if (!chapters.empty()) {
                // A disabled field (sheet mode, booklet) leaves the box disabled too.
                subset->EnableUI(item->IsEnabled());
                break;
            }
            // Without chapters there is nothing to divide into finishing sets, so the box is
            // cleared and disabled. The cleared value is stored only after a real change, not on a
            // refresh.
            subset->SetUISelection(0L);
            if (changed)
                SaveFinishingSet();
            subset->AddDisabledKey(ChaptersKey);
            subset->EnableUI(false);
            break;
        }
        case RuleListSelection:
            // The Edit button is not updated here; the timer waits until the selection has stopped
            // changing.
            if (changed)
                StartTimer();
            break;
        case RuleListDelete:
            if (m_pButtonPanel != nullptr && m_pButtonPanel->IsEnabled())
                EnableButton(m_nDeleteId, !SelectedRows().empty());
            break;
        case RuleShowAll:
        case RuleShowCovers:
        case RuleShowRanges:
        case RuleShowBlanks:
        case RuleShowTabs:
            ApplyShowRule(item, rule, changed);
            break;
        default:
            break;
        }
    }
}

// Applies one filter box. Checking "All" checks every other filter; unchecking a filter also
// unchecks "All". Unchecking "All" leaves the filters as they are, and checking the last missing
// filter does not check "All".
void JPUIMixedMedia::ApplyShowRule(UIBase* item, const UIUpdateInfo& rule, bool changed)
{
    const bool checked = item->GetUISelection() != 0;
    if (rule.m_nType == RuleShowAll && checked)
        ShowAll(rule.m_arrIds);
    if (changed) {
        SetConfig(rule.m_nType, checked);
        if (rule.m_nType != RuleShowAll && !checked && !rule.m_arrIds.empty()) {
            if (UIBase* all = GetUIBaseFromUIId(rule.m_arrIds[0]))
                all->SetUISelection(0L);
        }
    }
    SetListCtrlShows();
    EnableEditButtons();
}

void JPUIMixedMedia::ShowAll(const wxArrayInt& ids)
{
    for (int id : ids) {
        if (UIBase* box = GetUIBaseFromUIId(id))
            box->SetUISelection(1L);
    }
}

void JPUIMixedMedia::SetListCtrlShows()
{
    // A box that was not created counts as unchecked, so a device without tabs never adds the tab
    // bit.
    const auto isChecked = [this](const wchar_t* key) {
        const JPUIBase* box = GetUIBaseFromKeyword(key);
        return box != nullptr && box->GetUISelection() != 0;
    };
    // "All" overrides the single boxes. With "All" off and only covers and tabs checked, the bits
    // are ShowCovers | ShowTabs.
    int bits = 0;
    if (isChecked(ShowAllKey)) {
        bits = MixedMediaRows::ShowAll;
    } else {
        bits |= isChecked(ShowCoverKey) ? MixedMediaRows::ShowCovers : 0;
        bits |= isChecked(ShowRangeKey) ? MixedMediaRows::ShowRanges : 0;
        bits |= isChecked(ShowBlankKey) ? MixedMediaRows::ShowBlanks : 0;
        bits |= isChecked(ShowTabKey) ? MixedMediaRows::ShowTabs : 0;
    }
    // A refresh gets here once for each filter box; the list is rebuilt only when the combination
    // has really changed.
    if (bits == m_nShowBits)
        return;
    // Stored before the list is rebuilt, because the conversion between rows and setting indexes
    // uses these bits.
    m_nShowBits = bits;
    UpdateMainUI();
    CreateListCtrlSettings();
}

// Keeps the choice in the session's config, from which CreateShowCheckBoxes sets the boxes of the
// next control.
void JPUIMixedMedia::SetConfig(int rule, bool checked)
{
    JPUIConfig* config = GetJPUIConfig(m_nSession);
    if (config == nullptr)
        return;
    switch (rule) {
    case RuleShowAll:
        config->m_bMMShowAll = checked;
        break;
    case RuleShowCovers:
        config->m_bMMShowCovers = checked;
        break;
    case RuleShowRanges:
        config->m_bMMShowPageRanges = checked;
        break;
    case RuleShowBlanks:
        config->m_bMMShowBlankPages = checked;
        break;
    case RuleShowTabs:
        config->m_bMMShowTabs = checked;
        break;
    default:
        break;
    }
}

// --- Enabling ---

void JPUIMixedMedia::EnableButton(int id, bool enable)
{
    // Ids of buttons that do not exist are ignored, so callers need not ask which features the
    // device has.
    if (id == -1 || m_pButtonPanel == nullptr)
        return;
    if (auto* button = dynamic_cast<wxButton*>(m_pButtonPanel->FindWindow(id)))
        button->Enable(enable);
}

void JPUIMixedMedia::EnableEditButtons()
{
    EnableButton(m_nEditId, IsEditable());
    EnableButton(m_nDeleteId, !SelectedRows().empty());
}

// The model has the last word: a request to enable is overruled when it reports the control as
// disabled. If the query fails, the requested state is put back, since the call may have written
// to the variable.
void JPUIMixedMedia::EnableUIs(bool enable)
{
    if (GetUICount() == 0)
        return;
    bool enabled = enable;
    if (Model().GetControlEnabled(Model().GetMixedMediaKey(), enabled) != kModelResultOk)
        enabled = enable;
    EnableMMUIs(enabled);
}

void JPUIMixedMedia::EnableMMUIs(bool enable)
{
    // Must come first: IsEditable returns false while the panel is disabled, so Edit would
    // otherwise stay off after enabling.
    m_pButtonPanel->Enable(enable);
    if (!enable) {
        for (int kind : {1, 3, 4, 6, 0, -1})
            EnableButton(GetButtonId(kind), false);
        EnableChapters(false);
        return;
    }
    // Enabling the panel does not enable every button; each one is decided by booklet state, sheet
    // mode and selection.
    EnableBooklet(IsBookletLocked());
    EnableEditButtons();
}

// The field needs page mode, and the box also needs chapter text. With `enable` true, page mode
// and an empty field, the field is enabled and the box is not.
void JPUIMixedMedia::EnableChapters(bool enable)
{
    const bool chapters = enable && !IsSheetMode();
    JPUIBase* field = GetUIBaseFromKeyword(ChaptersKey);
    if (field != nullptr)
        field->EnableUI(chapters);
    JPUIBase* subset = GetUIBaseFromKeyword(SubsetKey);
    if (subset == nullptr)
        return;
    wxString text;
    if (field != nullptr)
        field->GetUISelection(text);
    subset->EnableUI(chapters && (field == nullptr || !text.empty()));
}

void JPUIMixedMedia::EnableBooklet(bool booklet)
{
    const bool sheets = IsSheetMode();
    // A booklet disables all four kinds, sheet mode leaves only the range button, and otherwise
    // all are enabled. Edit and Delete are left alone here, as they depend on the selection.
    for (int kind : {MMSettingFrontCover, MMSettingPageRange, MMSettingTab, MMSettingBlankInsert})
        EnableButton(GetButtonId(kind), !booklet && (kind == MMSettingPageRange || !sheets));
    EnableChapters(!booklet);
    UpdateDrawText();
}

// Chooses the text for an empty list; the first matching case wins. The booklet text comes before
// any settings, and existing settings clear the text even when the filters hide all their rows.
void JPUIMixedMedia::UpdateDrawText()
{
    if (m_pList == nullptr)
        return;
    wxString text;
    const MMSettingData* settings = CurrentSettings();
    std::vector<int32_t> jobs;
    Model().GetJobSelected(jobs);
    if (IsBookletLocked())
        text = Tr("Booklet Maker");
    else if (settings != nullptr && !settings->GetSettingList().empty())
        text.clear();
    else if (jobs.size() > 1 && !IsSimpleUI())
        text = Tr("multiple jobs selected");
    else
        text = Tr("none defined");
    JPMMListCtrl* list = m_pList->GetListCtrl();
    // Repaints only when the text differs, as this runs on every refresh.
    if (list->m_emptyText == text.ToStdWstring())
        return;
    list->m_emptyText = text.ToStdWstring();
    list->Refresh();
}

// --- Selection timer ---

void JPUIMixedMedia::StartTimer()
{
    // Created on first use. Starting a running timer begins the interval anew, so quick selection
    // changes keep pushing the next tick back.
    if (m_pTimer == nullptr)
        m_pTimer = std::make_unique<wxTimer>(this, wxID_ANY);
    m_pTimer->Start(SelectionSettleMs, wxTIMER_CONTINUOUS);
}

void JPUIMixedMedia::StopTimer()
{
    if (m_pTimer != nullptr)
        m_pTimer->Stop();
}

void JPUIMixedMedia::OnTimer(wxTimerEvent&)
{
    // A changed selection updates Edit, and IsEditable records it. The timer then runs on and
    // stops at the first tick that finds the same selection as before.
    if (SelChanged())
        EnableButton(m_nEditId, IsEditable());
    else
        StopTimer();
}

bool JPUIMixedMedia::SelChanged() const
{
    return SelectedRows() != m_lastSelection;
}

// Not a plain query: it also records the selection that SelChanged compares with, which is what
// lets the timer stop.
bool JPUIMixedMedia::IsEditable()
{
    if (m_pButtonPanel == nullptr || !m_pButtonPanel->IsEnabled())
        return false;
    m_lastSelection = SelectedRows();
    std::vector<enumMMSettingType> kinds;
    for (int row : m_lastSelection)
        kinds.push_back(KindAt(ConvertUIIndex(row)));
    return MixedMediaRows::IsEditableSelection(kinds);
}

// --- Session ---

bool JPUIMixedMedia::IsSimpleUI() const
{
    // Without a config the full UI is used.
    const JPUIConfig* config = GetJPUIConfig(m_nSession);
    return config != nullptr && config->m_bSimpleUI;
}

bool JPUIMixedMedia::IsSheetMode() const
{
    return GetControlData(static_cast<int32_t>(m_nSession))->GetUIManager().IsImpose();
}

bool JPUIMixedMedia::IsBookletLocked() const
{
    // With the limit at 29, version 30 locks a booklet job and version 29 does not.
    return Model().GetBookletVersion() > BookletMaker3 && Model().IsBookletJob(-1);
}

// Needs a session with control data and control info; JPMixedMediaJob checks both before it
// creates this control.
QnControlInfo& JPUIMixedMedia::Model() const
{
    return *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
}

// Can be null, so callers test the result before they read from it.
MMSettingData* JPUIMixedMedia::CurrentSettings() const
{
    return m_pMixedMedia->GetSettings().GetSettingData(-1);
}

enumMMSettingType JPUIMixedMedia::KindAt(int settingIndex) const
{
    const MMSettingData* settings = CurrentSettings();
    return settings != nullptr ? settings->GetSettingType(settingIndex) : MMSettingNone;
}

std::vector<int> JPUIMixedMedia::SelectedRows() const
{
    std::vector<int> rows;
    if (m_pList != nullptr)
        m_pList->GetSelectedItems(rows);
    return rows;
}

int JPUIMixedMedia::ConvertSettingIndex(int settingIndex) const
{
    return MixedMediaRows(CurrentSettings(), m_nShowBits).ConvertSettingIndex(settingIndex);
}

// The mapping is built anew for each call, so it follows the present settings and filters. An
// index must not be kept across a change of either.
int JPUIMixedMedia::ConvertUIIndex(int row) const
{
    return MixedMediaRows(CurrentSettings(), m_nShowBits).ConvertUIIndex(row);
}

// --- The feature panels' mixed-media sub-group ---

void RegisterMixedMediaSubGroup()
{
    // Hands the popup and group classes the functions that build this control, so they need not
    // know its type. This must run before either of them is asked for a mixed-media editor.
    JPUIPopup::SetMixedMediaEditorMaker([](long session, wxWindow* parent) -> JPPopupEditor* {
        return new JPUIMixedMedia(session, parent, CStdStr<wchar_t>(), /*standalone=*/false);
    });
    JPGroupControls::SetMixedMediaMaker(
        [](JPGroupControls& owner, const wxString& title) -> JPUIContainer* {
            auto* control = new JPUIMixedMedia(owner.GetSession(), &owner, title.ToStdWstring(),
                                               /*standalone=*/false);
            owner.GetLayoutSizer()->Add(control, wxSizerFlags().Expand());
            return control;
        });
    JPGroupControls::SetSubGroupBuilder(
        JPGroupControls::MixedMediaKind,
        [](JPGroupControls& owner, const CStdStr<wchar_t>&, const KeyValue&, const wxString& title,
           JPPanelHeader* header) -> JPUIContainer* {
            // The cast relies on the maker registered above, which creates a JPUIMixedMedia.
            auto* control = static_cast<JPUIMixedMedia*>(owner.AddMixedMediaUI(title));
            const long session = owner.GetSession();
            // A control that is not standalone has no header of its own outside the simple UI, so
            // the lock icon goes into the header of the panel.
            if (GetControlData(static_cast<int32_t>(session))->GetUIType() == LockEditingUIType) {
                JPUIBaseControl* lock = control->CreateLockUI(header);
                if (wxSizer* row = header->GetSizer()) {
                    row->AddStretchSpacer();
                    row->Add(lock,
                             wxSizerFlags().CentreVertical().Border(wxRIGHT, HeaderLockBorderPx));
                    // The header already exists when the icon is added, so it has to be laid out
                    // again to give the icon its place.
                    header->Layout();
                }
            }
            owner.SetMixedMediaUI(control);
            return control;
        });
}
