/*
 * Inserts new tabs into a job's mixed media or edits the selected ones, using a table with one row
 * per tab for page, text and text attributes. SetUISettings copies the model into the controls;
 * rows come from LoadEditedTabs in edit mode and from InsertTabText in insert mode.
 * ValidateSetting checks controls, rows and ranges, and SaveSettings writes the cut count, the
 * tab-set properties and the rows in that order. UpdateUI links controls through rules attached at
 * creation. The cut count and the properties exist only when a presets file is given, so code that
 * uses m_nCutCountId tests it for -1.
 */
#include "JPDlgMMTab.h"

#include "JPTabTextContainer.h"
#include "JPUITabText.h"
#include "TabTextGeometry.h"

#include "JPTabPresets.h"
#include "JPUICheckBox.h"
#include "JPUIConfig.h"
#include "JPUIMixedMedia.h"
#include "JPUISpinCtrl.h"
#include "MessageBox.h"

#include "JPResourceManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMMSetting.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "StrUtl.h"
#include "UILanguageManager.h"

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

const wchar_t* const CutCountKey = L"TotalCuts";
const wchar_t* const InsertCountKey = L"TabNumInsert";
const wchar_t* const TotalKey = L"TabNum";
const wchar_t* const SameKey = L"TabTextAttrSame";
const wchar_t* const TextKey = L"*Text";
constexpr int BorderPx = 10;
constexpr int RowStyle = JPStyleNameBeside | JPStyleNameTopGap;
constexpr int SpinStyle = 0x1008; // arrow keys, vertical
constexpr int CheckBoxStyle = 2;
constexpr int TotalGapPx = 4;

} // namespace

JPDlgMMTab::JPDlgMMTab(long session, wxWindow* parent, JPUIMixedMedia* owner,
                       const CStdStr<wchar_t>& presetsFile)
    : JPDlgMixedMedia(session, parent, owner, Title(owner), StoredPlace(session)),
      m_strPresetsFile(presetsFile)
{
    // Comes before InitUI because CreateTabTextUI copies the owner's font names and sizes into the
    // table.
    if (owner != nullptr)
        owner->InitTabFonts();
    // CreateUI tests m_strPresetsFile, so that member has to be set before this call. The presets
    // are loaded afterwards because their row is made in CreateUI.
    InitUI(session);
    LoadTabPresets();
}

JPDlgMMTab::~JPDlgMMTab()
{
    if (GetOwner() != nullptr && GetOwner()->GetMixedMediaInfo() != nullptr)
        (void)GetOwner()->GetMixedMediaInfo()->RestoreInserionType();
    // The flag limits this to a dialog that did set the template info aside; otherwise the model
    // is left as it is.
    if (m_bTemplatesSetAside && Model() != nullptr)
        (void)Model()->RestoreTemplateInfo();
}

wxPoint JPDlgMMTab::StoredPlace(long session)
{
    const JPUIConfig* config = GetJPUIConfig(session);
    // A position counts as missing only when both values are -1, so (-1, 40) is still used.
    if (config == nullptr || (config->m_nMMTabDlgX == -1 && config->m_nMMTabDlgY == -1))
        return wxDefaultPosition;
    return wxPoint(config->m_nMMTabDlgX, config->m_nMMTabDlgY);
}

CStdStr<wchar_t> JPDlgMMTab::Title(JPUIMixedMedia* owner)
{
    // Asks the owner directly because the title is an argument of the base constructor, when
    // IsEditMode cannot be called on the object yet.
    const bool editing = owner != nullptr && owner->IsEditing();
    return (editing ? Tr("Edit Tab") : Tr("Insert Tab")).ToStdWstring();
}

void JPDlgMMTab::SaveLocation(const wxPoint& pos)
{
    if (JPUIConfig* config = GetJPUIConfig(m_nSession)) {
        config->m_nMMTabDlgX = pos.x;
        config->m_nMMTabDlgY = pos.y;
    }
}

bool JPDlgMMTab::IsEditMode() const
{
    return GetOwner() != nullptr && GetOwner()->IsEditing();
}

// Counts the tabs already in the model. Table rows that are not saved yet are not included, so
// InsertTabText adds them itself.
int JPDlgMMTab::GetTabCount() const
{
    const MMSettingData* current =
        GetOwner() != nullptr ? GetOwner()->GetMixedMediaInfo()->GetSettings().GetSettingData(-1)
                              : nullptr;
    return current != nullptr ? current->GetTypeSettingCount(MMSettingTab) : 0;
}

// --- Window ---

void JPDlgMMTab::CreateUI(long session)
{
    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    if (!m_strPresetsFile.empty()) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, Tr("Presets") + ":"), 0,
                 wxALIGN_CENTER_VERTICAL);
        row->AddSpacer(2);
        m_pPresets = std::make_unique<JPTabPresets>(session, wxString(m_strPresetsFile.c_str()));
        // Leaves room for about 26 characters: at 7 pixels each, 26 * 7 + 30 gives 212.
        const int width = 26 * UIBase::GetUICharWidth(this) + 30;
        row->Add(m_pPresets->CreateUI(this, wxID_ANY, wxDefaultPosition, wxSize(width, -1)));
        main->Add(row, 0, wxALIGN_RIGHT | wxALL, BorderPx);
        CreateSettingsUI(session);
        main->AddSpacer(BorderPx);
    }

    // This control supplies only the label; DrawTotalTab paints the number to its right, so the
    // number has no control that could be read or set.
    auto* total = new JPUIBase(session, this, TotalKey, Tr("Total number of tabs").ToStdWstring(),
                               RowStyle);
    AddUIBase(total);
    // Without the presets row the count is the dialog's first row: it keeps off the top edge.
    const int firstRowEdges = wxLEFT | wxRIGHT | (m_strPresetsFile.empty() ? wxTOP : 0);
    // Edit mode works on a fixed set of tabs and gets no insert row, so a lookup of InsertCountKey
    // can return null and its callers test for that.
    if (IsEditMode()) {
        main->Add(total, 0, firstRowEdges, BorderPx);
    } else {
        auto* count = new JPUISpinCtrl(session, this, InsertCountKey,
                                       Tr("Number of tabs to insert").ToStdWstring(), 1,
                                       TabTextGeometry::MaxTabs - GetTabCount(), RowStyle,
                                       SpinStyle);
        count->SetUISelection(1L);
        AddUIBase(count);
        // The two widths line up the right ends of the labels. With a total label of 100 and a
        // count label of 130, the total row is indented by 10 + 30 and the count row by 10, so
        // both labels end at 140.
        const int totalWidth = UIBase::GetStringSize(total->UIBase::GetUIName(), this).x;
        const int countWidth = UIBase::GetStringSize(count->UIBase::GetUIName(), this).x;
        m_nInsertId = Session().GetResources().GetNewId();
        // The rule lets UpdateUI disable the Insert button while the count is empty, invalid or 0,
        // which is why the button's id is fetched before the button exists.
        count->AddUpdateUIInfo(RuleInsertCount, m_nInsertId);
        auto* insert = new JPUIBase(session, this, m_nInsertId, Tr("Insert"));
        AddUIBase(insert);
        main->Add(total, 0, firstRowEdges, BorderPx + std::max(0, countWidth - totalWidth));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(count, 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
                 std::max(0, totalWidth - countWidth));
        row->Add(insert, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, BorderPx);
        main->Add(row, 0, wxLEFT | wxRIGHT | wxTOP, BorderPx);
    }
    // CreateTabTextListCtrl adds its controls to the dialog's sizer itself, so the place of this
    // call decides their place in the window.
    CreateTabTextListCtrl(session);
    main->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxLEFT | wxRIGHT, BorderPx);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    CreateOKCancelUIs(buttons, wxLEFT, BorderPx);
    main->Add(buttons, 0, wxALIGN_RIGHT | wxALL, BorderPx);
    main->Fit(this);
}

void JPDlgMMTab::CreateSettingsUI(long session)
{
    auto* box = new wxStaticBox(this, Session().GetResources().GetNewId(),
                                Tr("Tab Properties"));
    auto* boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* cuts = new JPUISpinCtrl(session, this, CutCountKey,
                                  Tr("Number of tabs in a set").ToStdWstring(), TabTextGeometry::MinCuts,
                                  TabTextGeometry::MaxCuts, RowStyle, SpinStyle);
    AddUIBase(cuts);
    // FirstPropertyId derives the property ids from this one, so CreatePropertiesUI has to follow
    // the spin control with no other id taken in between.
    m_nCutCountId = cuts->GetUIId();
    // Makes OK depend on the cut count: UpdateUI disables it while the count is not usable.
    cuts->AddUpdateUIInfo(RuleCutCount, wxID_OK);
    row->Add(cuts, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxStaticText(this, wxID_ANY,
                              wxString::Format(Tr("(cuts, %d-%d)"),
                                               TabTextGeometry::MinCuts, TabTextGeometry::MaxCuts)),
             0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    boxSizer->Add(row, 0, wxALL, 6);
    if (wxSizer* properties = CreatePropertiesUI(MMSettingTabSet))
        boxSizer->Add(properties, 0, wxLEFT | wxRIGHT | wxBOTTOM, BorderPx);
    GetSizer()->Add(boxSizer, 0, wxEXPAND | wxLEFT | wxRIGHT, BorderPx);
}

void JPDlgMMTab::CreateTabTextListCtrl(long session)
{
    auto* same = new JPUICheckBox(session, this, SameKey,
                                  Tr("Apply the same text attributes for all tabs").ToStdWstring(),
                                  CheckBoxStyle);
    AddUIBase(same);
    m_nSameId = same->GetUIId();
    // The -1 names no target control, since this rule acts on the table and UpdateUI leaves it
    // before looking at target ids.
    same->AddUpdateUIInfo(RuleSameAttributes, -1);
    GetSizer()->Add(same, 0, wxALL, BorderPx);
    GetSizer()->Add(CreateTabTextUI(session), 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
                    BorderPx);
}

JPTabTextContainer* JPDlgMMTab::CreateTabTextUI(long session)
{
    // OnDialogClose stores the column widths only when there are exactly three, so a change in the
    // number of titles has to be made there as well.
    wxArrayString titles;
    titles.Add(IsSheetMode() ? Tr("Sheet") : Tr("Page"));
    titles.Add(Tr("Tab Text"));
    titles.Add(Tr("Text Attributes"));
    auto* container = new JPTabTextContainer(session, this, titles);
    // OnPaint, ValidateSetting and OnDialogClose test m_pTabText for null because this assignment
    // is what gives it a value.
    m_pTabText = container->GetTable();
    if (GetOwner() != nullptr) {
        for (const CStdStr<wchar_t>& name : GetOwner()->GetTabFontNames())
            m_pTabText->m_fontNames.Add(wxString(name.c_str()));
        for (const CStdStr<wchar_t>& size : GetOwner()->GetTabFontSizes())
            m_pTabText->m_fontSizes.Add(wxString(size.c_str()));
    }
    return container;
}

int JPDlgMMTab::FirstPropertyId()
{
    UIBase* cuts = m_nCutCountId != -1 ? GetUIBaseFromUIId(m_nCutCountId) : nullptr;
    // A spin control may occupy several ids, so its id count is skipped: first id 200 with two ids
    // gives 202 for the first property control.
    return cuts != nullptr ? cuts->GetUIId() + cuts->GetUIIdCount() : -1;
}

// --- Model to window ---

void JPDlgMMTab::SetUISettings()
{
    QnMixedMediaInfo& feature = *GetOwner()->GetMixedMediaInfo();
    const int cuts = feature.GetSettings().GetTabNumCuts(-1);
    if (m_nCutCountId != -1) {
        std::vector<KeyValue> tabSet;
        (void)feature.GetTabSetting(tabSet, -1);
        SetUIPropertiesSettings(tabSet, FirstPropertyId());
        SetNumCuts(cuts);
    }
    // Without a cut-count control the rows are numbered by the model's cut count all the same.
    m_pTabText->SetNumCuts(cuts);
    bool same = feature.GetTabTextAttributeSame();
    if (IsEditMode()) {
        LoadEditedTabs(same);
        // The box is ticked only if the model's flag is set and the loaded rows really agree, so
        // this needs the rows from LoadEditedTabs. Rows that differ clear the box instead of being
        // shown as shared.
        if (same)
            same = m_pTabText->HaveSameTextAttr();
        m_pTabText->InitSize();
        m_pTabText->SetUIStart(0);
    }
    SetTextAttrSame(same);
    // Has an effect in insert mode only, where it also sets the limits of the insert count.
    SetTotalTab(GetTabCount());
}

void JPDlgMMTab::LoadEditedTabs(bool same)
{
    QnMixedMediaInfo& feature = *GetOwner()->GetMixedMediaInfo();
    bool first = true;
    for (int index : GetOwner()->GetEditIndexes()) {
        enumMMSettingType kind = MMSettingNone;
        std::vector<KeyValue> properties;
        CStdStr<wchar_t> range;
        if (feature.GetSetting(index, kind, properties, range, -1) == 0 || kind != MMSettingTab)
            continue;
        // The model numbers tabs from 1 and the table from 0, so tab 3 becomes index 2.
        const int tabIndex = feature.GetSettings().GetTabNum(index) - 1;
        const CStdStr<wchar_t> text = StrUtl::GetValue(properties, TextKey);
        bool before = true;
        // The stored range holds both the page and the side of it on which the tab goes; this
        // splits them into the page text and the before flag.
        const CStdStr<wchar_t> page = QnMMSetting::RevertInsertRange(range, before);
        // With shared attributes just the first row shows its own; otherwise each row does. The
        // first flag is cleared after a row is made, so an index without a row does not use it up.
        m_pTabText->CreateTabText(tabIndex, TabTextGeometry::PageNumber(page), text, properties,
                                  first || !same, before);
        first = false;
    }
}

// --- Controls ---

int JPDlgMMTab::GetNumCuts()
{
    UIBase* cuts = m_nCutCountId != -1 ? GetUIBaseFromUIId(m_nCutCountId) : nullptr;
    return cuts != nullptr ? static_cast<int>(cuts->GetUISelection()) : 0;
}

void JPDlgMMTab::SetNumCuts(int cuts)
{
    if (UIBase* control = m_nCutCountId != -1 ? GetUIBaseFromUIId(m_nCutCountId) : nullptr)
        control->SetUISelection(static_cast<long>(cuts));
}

bool JPDlgMMTab::GetTextAttrSame()
{
    UIBase* box = m_nSameId != -1 ? GetUIBaseFromUIId(m_nSameId) : nullptr;
    return box != nullptr && box->GetUISelection() != 0;
}

void JPDlgMMTab::SetTextAttrSame(bool same)
{
    if (UIBase* box = m_nSameId != -1 ? GetUIBaseFromUIId(m_nSameId) : nullptr)
        box->SetUISelection(same ? 1L : 0L);
}

void JPDlgMMTab::SetNumberTabToInsert(int tabs)
{
    UIBase* count = GetUIBaseFromKeyword(InsertCountKey, 0);
    if (count == nullptr)
        return;
    // The limits and the proposed value both follow from the number of tabs there are. The range
    // is set before the value, so that the value is judged by the new limits and not by the old
    // ones.
    const TabTextGeometry::InsertLimit limit = TabTextGeometry::TabsToInsert(tabs);
    count->SetRange(limit.min, limit.max);
    count->SetUISelection(limit.value);
}

void JPDlgMMTab::SetTotalTab(int tabs)
{
    // No tabs can be added while editing, so there is no count to adjust.
    if (IsEditMode())
        return;
    SetNumberTabToInsert(tabs);
    // The total is painted and not held by a control, so a repaint is needed to bring it up to
    // date.
    Refresh();
}

// --- Update rules ---

void JPDlgMMTab::UpdateUI(UIBase* ui, bool userChange)
{
    auto* item = dynamic_cast<JPUIBase*>(ui);
    if (item == nullptr)
        return;
    // A control may carry several rules. The shared-attributes rule acts on the table, while the
    // two count rules switch the button whose id comes first in the rule.
    for (const UIUpdateInfo& rule : item->GetUpdateInfoSet()) {
        if (rule.m_nType == RuleSameAttributes) {
            m_pTabText->SetSameTextAttribute(item->GetUISelection() != 0);
            ResetPreset();
            continue;
        }
        if (rule.m_nType != RuleInsertCount && rule.m_nType != RuleCutCount)
            continue;
        if (rule.m_nType == RuleCutCount)
            ResetPreset();
        wxString text;
        item->GetUISelection(text);
        long value = 0;
        // Zero is refused even if the control itself accepts it, because neither a set without
        // cuts nor an insertion of no tabs is usable.
        const bool valid = !text.empty() && item->IsValidSetting(text, value) && value != 0;
        UIBase* target = rule.m_arrIds.empty() ? nullptr : GetUIBaseFromUIId(rule.m_arrIds[0]);
        if (target != nullptr)
            target->EnableUI(valid);
        // An unusable cut count does not reach the table, which keeps numbering by the last good
        // one. If the field is emptied, OK is disabled and CutCountKey is recorded as the cause.
        if (rule.m_nType == RuleCutCount && valid)
            m_pTabText->SetNumCuts(static_cast<int>(value));
        else if (rule.m_nType == RuleCutCount && target != nullptr)
            target->AddDisabledKey(CutCountKey);
    }
    // Property controls give up the selected preset only after a real change by the user, so
    // filling them from the model or from a preset does not clear the choice here.
    if (userChange && IsPropertyUI(item) && IsUISelectionChanged(item))
        ResetPreset();
    JPDlgMixedMedia::UpdateUI(item, userChange);
}

void JPDlgMMTab::EnableButtons(UIBase* changed)
{
    if (!IsPropertyUI(changed))
        return;
    UIBase* ok = GetUIBaseFromUIId(wxID_OK);
    if (ok == nullptr)
        return;
    // OK follows the state of the property controls, and the keys that block it are registered
    // only when it is disabled.
    const bool enabled = IsPropertiesEnabled(false);
    ok->EnableUI(enabled);
    if (!enabled)
        SetDisabledPropertiesdKeys(ok, false);
}

// --- Events ---

bool JPDlgMMTab::OnUIEvents(int id)
{
    // The second test matters in edit mode, where no Insert button is created and an event with id
    // -1 must not insert rows.
    if (id == m_nInsertId && m_nInsertId != -1) {
        InsertTabText();
        UIBase* count = GetUIBaseFromKeyword(InsertCountKey, 0);
        // The event is passed on under the count control's id, as if the user had changed that
        // control, because the insertion has given it a new range and value.
        return count == nullptr || JPDlgMixedMedia::OnUIEvents(count->GetUIId());
    }
    return JPDlgMixedMedia::OnUIEvents(id);
}

void JPDlgMMTab::OnCommandEvent(wxCommandEvent& event)
{
    // The presets choice is not registered through AddUIBase, so its event is recognised by the
    // object that sent it and handled before the general dispatch.
    if (m_pPresets != nullptr && m_pPresets->m_choice != nullptr &&
        event.GetEventObject() == m_pPresets->m_choice) {
        OnPresetsSel(event.GetSelection());
        return;
    }
    JPDlgContainer::OnCommandEvent(event);
}

void JPDlgMMTab::OnPaint(wxPaintEvent&)
{
    // wxWidgets requires a wxPaintDC in each paint handler, even if nothing is drawn, so it is
    // created before the test for the table.
    wxPaintDC dc(this);
    if (m_pTabText != nullptr)
        DrawTotalTab(dc, m_pTabText->GetCount());
}

void JPDlgMMTab::DrawTotalTab(wxDC& dc, int tabs)
{
    dc.SetFont(GetFont());
    UIBase* label = GetUIBaseFromKeyword(TotalKey, 0);
    if (label == nullptr)
        return;
    const wxRect area = label->GetRect();
    m_paintedTotal = TabTextGeometry::TotalTabText(tabs);
    // Places the number 4 pixels right of the label and level with its lower edge: for a label at
    // (10, 20) of size 120 x 18 and a character height of 15, the text starts at (134, 23).
    m_paintedTotalPlace =
        wxPoint(area.GetLeft() + area.GetWidth() + TotalGapPx,
                area.GetTop() + area.GetHeight() - dc.GetCharHeight());
    dc.DrawText(m_paintedTotal, m_paintedTotalPlace);
}

// --- Rows ---

void JPDlgMMTab::InsertTabText()
{
    UIBase* control = GetUIBaseFromKeyword(InsertCountKey, 0);
    const int count = control != nullptr ? static_cast<int>(control->GetUISelection()) : 0;
    if (count <= 0)
        return;
    const int rows = m_pTabText->GetCount();
    // New rows continue after the model's tabs and the rows already in the table. With 3 tabs, 2
    // rows and 4 to insert, first is 5, the rows get indexes 5 to 8 and pages 6 to 9, and the
    // total passed on is 9.
    const int first = GetTabCount() + rows;
    std::vector<KeyValue> properties;
    GetOwner()->GetMixedMediaInfo()->GetSettings().GetTabPageSetting(properties);
    const bool same = GetTextAttrSame();
    {
        // The busy cursor lasts until the end of this block, and the table stays hidden meanwhile
        // so that it is not redrawn for each row.
        wxBusyCursor busy;
        m_pTabText->Hide();
        for (int k = 0; k < count; ++k) {
            // With shared attributes only the very first row of an empty table shows its own;
            // later insertions show none.
            const bool show = !same || (rows == 0 && k == 0);
            m_pTabText->CreateTabText(first + k, first + k + 1, L"", properties, show, true);
        }
        // The new rows take the first row's attributes, so that they are saved as shared.
        if (same)
            m_pTabText->SetSameTextAttribute(true);
        m_pTabText->Show();
        m_pTabText->InitSize();
        // Scrolls to the first of the new rows, whose position equals the old row count.
        m_pTabText->SetUIStart(rows);
    }
    SetTotalTab(count + first);
}

// --- OK ---

bool JPDlgMMTab::ValidateItems()
{
    for (int i = 0; i < GetUISize(); ++i) {
        UIBase* ui = GetUI(i);
        // The number of tabs to insert is not saved by OK, so an unfinished entry there must not
        // keep the dialog open.
        if (ui == nullptr || ui->GetKey() == InsertCountKey)
            continue;
        wxControl* failing = nullptr;
        // A control can fail without naming a field; the result is still false, only the focus
        // stays where it was.
        if (!ui->ValidateSetting(&failing)) {
            if (failing != nullptr)
                failing->SetFocus();
            return false;
        }
    }
    return true;
}

bool JPDlgMMTab::ValidateSetting()
{
    // The checks go from the single controls to the row fields and then to the ranges, so ranges
    // are compared with the job only once the fields they are built from are valid.
    if (!ValidateItems())
        return false;
    if (m_pTabText == nullptr)
        return true;
    wxControl* bad = nullptr;
    if (!m_pTabText->ValidateSetting(&bad)) {
        if (bad != nullptr) {
            bad->SetFocus();
            // Selecting the whole text lets the next keystroke replace the refused entry.
            if (auto* text = dynamic_cast<wxTextCtrl*>(bad))
                text->SelectAll();
        }
        return false;
    }
    return ValidateRanges();
}

bool JPDlgMMTab::ValidateRanges()
{
    QnMixedMediaSettings& settings = GetOwner()->GetMixedMediaInfo()->GetSettings();
    const std::vector<int>& edited = GetOwner()->GetEditIndexes();
    for (int i = 0; i < m_pTabText->GetCount(); ++i) {
        std::vector<KeyValue> row;
        CStdStr<wchar_t> range;
        bool before = true;
        m_pTabText->GetSetting(i, row, range, before);
        // A new row is checked with -1, an edited row with the index of the setting it will
        // overwrite.
        const int index =
            IsEditMode() && i < static_cast<int>(edited.size()) ? edited[static_cast<std::size_t>(i)]
                                                                  : -1;
        if (!settings.IsValidJobsPageRange(range, index)) {
            ShowRangeError(i);
            return false;
        }
    }
    return true;
}

void JPDlgMMTab::ShowRangeError(int record)
{
    // The message depends on the range code the settings hold at this moment, so no other range
    // check may come between the refusal and this call.
    const MMSettingData* current =
        GetOwner()->GetMixedMediaInfo()->GetSettings().GetSettingData(-1);
    wxString message;
    GetOwner()->GetPageRangeErrorMessage(current != nullptr ? current->GetRangeCode() : RangeValid,
                                         message);
    (void)ShowMessageBox(message, Tr("Error"), wxOK | wxICON_ERROR, this);
    FocusRow(record);
}

void JPDlgMMTab::FocusRow(int record)
{
    // The row is brought into view before its field gets the focus, so that the user sees which
    // entry was refused.
    m_pTabText->MakeVisible(record);
    if (auto* field = dynamic_cast<wxTextCtrl*>(m_pTabText->GetPageField(record))) {
        field->SetFocus();
        field->SelectAll();
    }
}

bool JPDlgMMTab::SaveSettings()
{
    QnMixedMediaInfo& feature = *GetOwner()->GetMixedMediaInfo();
    // Without the control the model keeps its cut count; it would turn 0 into its default.
    if (m_nCutCountId != -1)
        feature.SetTabNumCuts(GetNumCuts());
    const bool changed = SaveProperties(m_nSession);
    // SaveTabText has already shown the message and moved the focus when it fails, so this only
    // stops before the owner's list is updated.
    if (!SaveTabText(m_nSession))
        return false;
    GetOwner()->UpdateTabs(m_pTabText->GetCount(), changed);
    return true;
}

bool JPDlgMMTab::SaveProperties(long)
{
    std::vector<KeyValue> properties;
    // Without the cut-count control there are no property controls either; the list stays empty
    // and the model's tab set is left alone.
    if (m_nCutCountId != -1)
        GetUIPropertiesSettings(properties, FirstPropertyId());
    if (properties.empty())
        return false;
    QnMixedMediaInfo& feature = *GetOwner()->GetMixedMediaInfo();
    std::vector<KeyValue> old;
    (void)feature.GetTabSetting(old, -1);
    bool changed = false;
    // Values are compared by position, so both lists need the same order. An entry beyond the old
    // list counts as a change: with three new and two old values that match, i = 2 reports one.
    for (std::size_t i = 0; i < properties.size() && !changed; ++i)
        changed = i >= old.size() || properties[i].value != old[i].value;
    if (changed)
        (void)feature.SetTabSetting(properties, -1);
    return changed;
}

bool JPDlgMMTab::SaveTabText(long)
{
    QnMixedMediaInfo& feature = *GetOwner()->GetMixedMediaInfo();
    // The shared flag is written before the rows, so it is already in the model when they are
    // added or updated.
    feature.SetTabTextAttributeSame(GetTextAttrSame());
    const std::vector<int>& edited = GetOwner()->GetEditIndexes();
    for (int i = 0; i < m_pTabText->GetCount(); ++i) {
        std::vector<KeyValue> settings;
        CStdStr<wchar_t> range;
        bool before = true;
        m_pTabText->GetSetting(i, settings, range, before);
        // In edit mode row i is written to the i-th edit index, and a row without an index counts
        // as failed instead of being added as a new tab. The first negative result stops the loop
        // and puts the focus on that row.
        const int32_t result =
            IsEditMode() ? (i < static_cast<int>(edited.size())
                                ? feature.UpdateSetting(edited[static_cast<std::size_t>(i)],
                                                        settings, range, before)
                                : kModelResultFailed)
                         : feature.AddPageSetting(MMSettingTab, settings, range, before);
        if (result < 0) {
            ShowRangeError(i);
            return false;
        }
    }
    return true;
}

bool JPDlgMMTab::OnDialogClose(int id)
{
    // The widths are read before the base class closes the dialog and are stored for any id, so
    // Cancel keeps them too.
    if (m_pTabText != nullptr) {
        wxArrayInt widths;
        m_pTabText->GetColumnWidth(widths);
        JPUIConfig* config = GetJPUIConfig(m_nSession);
        if (config != nullptr && widths.size() == 3) {
            config->m_nMMTabPageWidth = widths[0];
            config->m_nMMTabTextWidth = widths[1];
            config->m_nMMTabTextAttrWidth = widths[2];
        }
    }
    return JPDlgMixedMedia::OnDialogClose(id);
}
