// The mixed-media control's list rows, display texts, deleting, chapters, the view state it
// shares in simple-UI mode and the restore point of a refused change.
#include "JPUIMixedMedia.h"

#include "JPFrameServices.h"
#include "JPMMListCtrl.h"
#include "JPUIConfig.h"
#include "JPUIMixedMediaListCtl.h"
#include "MixedMediaRows.h"
#include "MixedMediaTexts.h"

#include "JPCtrlData.h"
#include "JPServer.h"
#include "JPUIManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "QnModelResult.h"
#include "UILanguageManager.h"

#include <algorithm>

namespace {

const wchar_t* const ChaptersKey = L"Chapters";
const wchar_t* const SubsetKey = L"SubsetFinishing";

bool IsCover(enumMMSettingType kind)
{
    return kind == MMSettingFrontCover || kind == MMSettingBackCover;
}

} // namespace

// --- Display texts ---

CStdStr<wchar_t> JPUIMixedMedia::GetDescription(enumMMSettingType kind,
                                                const CStdStr<wchar_t>& range) const
{
    // The text helper is made for each call, so it works with the sheet mode in force at that
    // moment.
    return MixedMediaTexts(&Model(), IsSheetMode()).Description(kind, range);
}

int32_t JPUIMixedMedia::GetMixedMediaValueName(long, const CStdStr<wchar_t>& key,
                                               const CStdStr<wchar_t>& value,
                                               CStdStr<wchar_t>& text) const
{
    text = MixedMediaTexts(&Model(), IsSheetMode()).ValueName(key, value);
    return kModelResultOk;
}

int32_t JPUIMixedMedia::GetMixedMediaUIName(const CStdStr<wchar_t>& key,
                                            CStdStr<wchar_t>& text) const
{
    return MixedMediaTexts(&Model(), IsSheetMode()).UIName(key, text) ? kModelResultOk
                                                                       : kModelResultFailed;
}

void JPUIMixedMedia::GetPageRangeErrorMessage(const ERR_RANGECODE& code, wxString& text) const
{
    text = MixedMediaTexts(&Model(), IsSheetMode()).PageRangeErrorMessage(code);
}

wxArrayString JPUIMixedMedia::GetListCtrlHeaders(int, bool display) const
{
    std::vector<CStdStr<wchar_t>> headers;
    // The filter argument is ignored and the headers of all kinds are requested, so the columns
    // stay the same whichever rows are shown. Cells are matched to columns by position, so the
    // keys and the display titles must come in the same order.
    m_pMixedMedia->GetHeaders(headers, MixedMediaRows::ShowAll, display);
    wxArrayString titles;
    titles.Add(display ? UILanguageManager::Localize1("Description") : wxString("Description"));
    for (const CStdStr<wchar_t>& header : headers)
        titles.Add(wxString(header));
    return titles;
}

bool JPUIMixedMedia::GetListCtrlSetting(int row, const wxArrayString& keys,
                                        wxArrayString& cells) const
{
    // The row counts shown definitions only. The -1 for a row past the last one is also what ends
    // the loop in CreateListCtrlSettings.
    const int settingIndex = ConvertUIIndex(row);
    if (settingIndex == -1)
        return false;
    enumMMSettingType kind = MMSettingNone;
    std::vector<KeyValue> properties;
    CStdStr<wchar_t> range;
    if (m_pMixedMedia->GetSetting(settingIndex, kind, properties, range, -1) == 0)
        return false;
    if (kind == MMSettingTab)
        (void)m_pMixedMedia->GetTabSetting(properties, -1);
    MakeListCtrlSetting(keys, properties, cells);
    // The description belongs to no property, so it replaces whatever MakeListCtrlSetting put
    // under the first key.
    if (!cells.empty())
        cells[0] = wxString(GetDescription(kind, range));
    return true;
}

void JPUIMixedMedia::MakeListCtrlSetting(const wxArrayString& keys,
                                         const std::vector<KeyValue>& properties,
                                         wxArrayString& cells) const
{
    const MixedMediaTexts texts(&Model(), IsSheetMode());
    for (const wxString& key : keys) {
        // The columns cover every kind, so a definition usually lacks some of the keys; those
        // cells keep this text.
        wxString cell = UILanguageManager::Localize1("n/a");
        const auto found =
            std::find_if(properties.begin(), properties.end(),
                         [&key](const KeyValue& property) { return key == property.key; });
        if (found != properties.end()) {
            CStdStr<wchar_t> text;
            const auto next = found + 1;
            // The model keeps a custom size's value in the entry behind its page-size entry.
            const bool customSize = Model().IsCustomPageSizeSetting(*found) &&
                                    next != properties.end() &&
                                    Model().GetCustomPageSizeDisplayString(*found, text,
                                                                           next->value, -1);
            // Also reached when the model has no display string for a custom size, or when the
            // page-size entry is the last one and has no value behind it.
            if (!customSize)
                text = texts.ValueName(found->key, found->value);
            cell = wxString(text);
        }
        // Exactly one cell is appended per key, found or not, which keeps the cells aligned with
        // the columns. The caller must pass an empty array.
        cells.Add(cell);
    }
}

// --- Rows ---

void JPUIMixedMedia::CreateListCtrlSettings()
{
    JPMMListCtrl* list = m_pList->GetListCtrl();
    // Holds back repainting while the rows are rebuilt. Every path from here must reach Thaw, or
    // the list stays frozen.
    list->Freeze();
    list->DeleteAllItems();
    const wxArrayString keys = GetListCtrlHeaders(MixedMediaRows::ShowAll, false);
    wxArrayString cells;
    for (int row = 0; GetListCtrlSetting(row, keys, cells); ++row) {
        m_pList->InsertSetting(cells, -1);
        // MakeListCtrlSetting appends, so with ten columns an uncleared second row would have
        // twenty cells and show the first row's values under its own description.
        cells.clear();
    }
    list->Thaw();
}

void JPUIMixedMedia::InsertListSetting(int settingIndex, int row)
{
    // The definition must already be in the model, since its cells are read from there. One hidden
    // by the show filter has no row (-1) and is not inserted. The row argument only says where the
    // new row goes in the list.
    const int shownRow = ConvertSettingIndex(settingIndex);
    wxArrayString cells;
    if (shownRow == -1 ||
        !GetListCtrlSetting(shownRow, GetListCtrlHeaders(MixedMediaRows::ShowAll, false), cells))
        return;
    m_pList->InsertSetting(cells, row);
}

void JPUIMixedMedia::UpdateListSetting(int settingIndex)
{
    const int row = ConvertSettingIndex(settingIndex);
    wxArrayString cells;
    if (row == -1 ||
        !GetListCtrlSetting(row, GetListCtrlHeaders(MixedMediaRows::ShowAll, false), cells))
        return;
    m_pList->UpdateSetting(row, cells);
}

void JPUIMixedMedia::SetSelections(const std::vector<int>& rows, bool ensureVisible)
{
    m_pList->SelectItems(rows);
    // Only the first of the given rows is scrolled into view, while all of them are selected.
    if (ensureVisible && !rows.empty())
        m_pList->GetListCtrl()->EnsureVisible(rows.front());
}

void JPUIMixedMedia::EnsureVisible(int settingIndex)
{
    const int row = ConvertSettingIndex(settingIndex);
    if (row != -1)
        SetSelections({row}, true);
}

void JPUIMixedMedia::DeleteListCoverSettings()
{
    JPMMListCtrl* list = m_pList->GetListCtrl();
    // Row 1 goes first, so that deleting it cannot move row 0. The kinds are read from the model
    // and not from the list, so this must run while the model still holds the covers.
    for (int row : {1, 0}) {
        if (row < list->GetItemCount() && IsCover(KindAt(ConvertUIIndex(row))))
            list->DeleteItem(row);
    }
}

void JPUIMixedMedia::AddListCoverSettings()
{
    std::vector<int> rows;
    // The counterpart of DeleteListCoverSettings, to be run once the model holds the covers. Going
    // upwards puts each cover at the row the model gives it. With a single cover at row 0, row 1
    // is another kind and is skipped.
    for (int row : {0, 1}) {
        const int settingIndex = ConvertUIIndex(row);
        if (!IsCover(KindAt(settingIndex)))
            continue;
        InsertListSetting(settingIndex, row);
        rows.push_back(row);
    }
    UpdateSettingChange(true);
    SetSelections(rows, false);
}

void JPUIMixedMedia::UpdateTabs(int newCount, bool refreshAll)
{
    // Taken before anything is appended, because the new tabs are found by this count further
    // down.
    const int rows = m_pList->GetListCtrl()->GetItemCount();
    if (refreshAll) {
        for (int row = 0; row < rows; ++row) {
            const int settingIndex = ConvertUIIndex(row);
            if (KindAt(settingIndex) == MMSettingTab)
                UpdateListSetting(settingIndex);
        }
    }
    if (!m_bEditing) {
        // The list does not show the new tabs yet, so the first row number past its end leads to
        // the first of them. With 5 rows and 3 new tabs, row 5 is converted to a setting index,
        // and that setting and the next two are appended. The new tabs must therefore follow one
        // another in the model; -1 means that none is shown.
        const int first = ConvertUIIndex(rows);
        for (int k = 0; first != -1 && k < newCount; ++k)
            InsertListSetting(first + k, -1);
    } else if (!refreshAll) {
        // When editing, no rows are added; only the edited ones are rewritten, unless the full
        // refresh has already done it.
        for (int settingIndex : m_editIndexes)
            UpdateListSetting(settingIndex);
    }
    UpdateSettingChange(true);
}

void JPUIMixedMedia::UpdateSettingChange(bool modelChanged)
{
    UpdateDrawText();
    // Sorting comes before the notifications, so that the frame and the panels read the settings
    // in their final order.
    m_pMixedMedia->GetSettings().SortSettingsByPageOrder();
    JPFrameServices* services = GetFrameServices(m_nSession);
    // Without a model change the in-use state and the frame's change notice are left out, but the
    // sorting and the view updates still happen.
    if (modelChanged) {
        Model().UpdateMixedMediaInUse();
        if (services != nullptr)
            services->SettingChanged();
    }
    if (!IsSimpleUI() && services != nullptr)
        services->UpdateDetailsPanel(Model().GetMixedMediaKey());
    if (JPFrameServices* frame = GetFrameServices(m_nSession))
        frame->UpdateJobViewMixedMediaView();
}

void JPUIMixedMedia::SetEditIndex(int settingIndex)
{
    m_editIndexes.clear();
    if (settingIndex != -1) {
        m_editIndexes.push_back(settingIndex);
        return;
    }
    // With -1 the remembered selection is edited. Its rows are turned into setting indexes now,
    // while they still match the model.
    for (int row : m_lastSelection)
        m_editIndexes.push_back(ConvertUIIndex(row));
}

// --- Deleting ---

void JPUIMixedMedia::DeleteSelectedSettings()
{
    const std::vector<int> rows = SelectedRows();
    JPMMListCtrl* list = m_pList->GetListCtrl();
    // Deleting from the bottom keeps the remaining numbers valid: for rows 1 and 3, removing 1
    // first would turn 3 into 2. The row conversion below does not depend on the list's rows, so
    // the list can be emptied before the model.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        list->DeleteItem(*row);
    // From the last row up, so the rows above keep their setting indexes.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_pMixedMedia->DeleteSetting(ConvertUIIndex(*row));
    if (rows.empty())
        return;
    SetSelections(rows, false);
    UpdateSettingChange(true);
}

JPUIMixedMedia::Snapshot JPUIMixedMedia::TakeSnapshot() const
{
    Snapshot snapshot;
    QnMixedMediaSettings& settings = m_pMixedMedia->GetSettings();
    std::vector<int32_t> jobs;
    Model().GetJobSelected(jobs);
    // The entry -1 stands for the current settings, which are saved along with those of the
    // selected jobs.
    jobs.push_back(-1);
    for (int32_t job : jobs) {
        if (const MMSettingData* data = settings.GetSettingData(job))
            snapshot.emplace_back(job, *data);
    }
    return snapshot;
}

void JPUIMixedMedia::RestoreSnapshot(const Snapshot& snapshot)
{
    QnMixedMediaSettings& settings = m_pMixedMedia->GetSettings();
    for (const auto& [job, data] : snapshot) {
        // Settings are looked up again by job number instead of through kept pointers; a job that
        // no longer has any is skipped.
        if (MMSettingData* target = settings.GetSettingData(job))
            target->Copy(data);
    }
}

// --- Chapters ---

void JPUIMixedMedia::SaveChapter()
{
    JPUIBase* field = GetUIBaseFromKeyword(ChaptersKey);
    if (field == nullptr)
        return;
    wxString text;
    field->GetUISelection(text);
    const CStdStr<wchar_t> chapters = text.ToStdWstring();
    // Tells the control's event handling that changes to the chapter field come from the program
    // until this is cleared.
    m_bUpdating = true;
    if (!chapters.empty()) {
        CStdStr<wchar_t> old;
        (void)m_pMixedMedia->GetChapterSetting(old);
        // The new chapters are tried out as the current setting first. The snapshot has to be
        // taken before that, so that it holds the state from before the change, and it is dropped
        // right after the check so that no later check finds an outdated one.
        m_beforeChange = TakeSnapshot();
        m_pMixedMedia->SetCurrentChapterSetting(chapters);
        const bool accepted = CheckConstraint(MMSettingNone);
        m_beforeChange.reset();
        if (!accepted) {
            // On refusal both the model and the field go back to the old text, and the final store
            // below is not reached.
            m_pMixedMedia->SetCurrentChapterSetting(old);
            m_bUpdating = true;
            field->SetUISelection(wxString(old));
            m_bUpdating = false;
            return;
        }
    }
    // Empty text comes straight here without a constraint check, so clearing the chapters cannot
    // be refused.
    m_pMixedMedia->SetChapterSetting(chapters, -1);
    Model().UpdateMixedMediaInUse();
    m_bUpdating = false;
}

void JPUIMixedMedia::SaveFinishingSet()
{
    if (const JPUIBase* subset = GetUIBaseFromKeyword(SubsetKey))
        m_pMixedMedia->SetFinishingSubset(subset->GetUISelection() != 0, -1);
}

// --- View state ---

JPUIMixedMedia* JPUIMixedMedia::MainControl() const
{
    // Gives null without a frame or when its container is of another type. The result can also be
    // this very control, which callers that copy between the two have to rule out.
    const JPFrameServices* frame = GetFrameServices(m_nSession);
    return frame != nullptr ? dynamic_cast<JPUIMixedMedia*>(frame->GetMixedMediaContainer())
                            : nullptr;
}

void JPUIMixedMedia::InitUI()
{
    m_nShowBits = MixedMediaRows::ShowAll;
    if (!IsSimpleUI())
        return;
    const JPUIMixedMedia* main = MainControl();
    if (main == nullptr)
        return;
    m_nShowBits = main->m_nShowBits;
    // Names and sizes are taken over as a pair. While the main control has none, both stay empty
    // here and InitTabFonts can still read them from the server.
    if (!main->m_tabFontNames.empty()) {
        m_tabFontNames = main->m_tabFontNames;
        m_tabFontSizes = main->m_tabFontSizes;
    }
}

wxArrayInt JPUIMixedMedia::GetInitListCtrlInfo()
{
    if (!IsSimpleUI())
        return GetDefaultListCtrlHeaderWidths();
    const JPUIMixedMedia* main = MainControl();
    // The main control may exist without its list. The empty array returned then holds no widths,
    // so SetColumnWidths would change nothing with it.
    if (main == nullptr || main == this || main->m_pList == nullptr)
        return wxArrayInt();
    m_nShowBits = main->m_nShowBits;
    if (!main->m_tabFontNames.empty()) {
        m_tabFontNames = main->m_tabFontNames;
        m_tabFontSizes = main->m_tabFontSizes;
    }
    return main->m_pList->GetColumnWidths();
}

wxArrayInt JPUIMixedMedia::GetDefaultListCtrlHeaderWidths() const
{
    const JPUIConfig* config = GetJPUIConfig(m_nSession);
    // Saved widths take precedence over the defaults, even if their number differs from the
    // columns.
    if (config != nullptr && !config->m_arrMMHeaderWidths.empty())
        return config->m_arrMMHeaderWidths;
    wxArrayInt widths;
    const std::size_t columns = GetListCtrlHeaders(MixedMediaRows::ShowAll, true).size();
    // The value comes first and the number of copies second: ten columns give ten entries of 80.
    widths.Add(JPUIMixedMediaListCtl::DefaultColumnWidth, columns);
    return widths;
}

void JPUIMixedMedia::SaveListCtrlHeaderWidths()
{
    JPUIConfig* config = GetJPUIConfig(m_nSession);
    // The drop-down editor does not write to the configuration; its widths go to the main control
    // through UpdateMainUI.
    if (config == nullptr || IsSimpleUI())
        return;
    config->m_arrMMHeaderWidths = m_pList->GetColumnWidths();
}

void JPUIMixedMedia::UpdateMainUI()
{
    JPUIMixedMedia* main = MainControl();
    if (main == nullptr || main == this)
        return;
    // The way back from what InitUI and GetInitListCtrlInfo copied, except for the show filter,
    // which is not handed back.
    main->m_pList->SetColumnWidths(m_pList->GetColumnWidths());
    main->m_tabFontNames = m_tabFontNames;
    main->m_tabFontSizes = m_tabFontSizes;
}

void JPUIMixedMedia::InitTabFonts()
{
    // Fonts that are already there, whether loaded earlier or copied from the main control, are
    // kept, so the server's list is read at most once per filled control.
    if (!m_tabFontNames.empty())
        return;
    const JPServer* server = GetControlData(static_cast<int32_t>(m_nSession))->GetServer();
    if (server == nullptr)
        return;
    std::size_t most = 0;
    for (const auto& font : server->GetTabFonts()) {
        m_tabFontNames.push_back(font.first);
        // One size list serves all fonts: the longest. The strict comparison keeps the first on a
        // tie, so fonts with 3, 5 and 5 sizes yield the second font's list.
        if (font.second.size() > most) {
            most = font.second.size();
            m_tabFontSizes = font.second;
        }
    }
}

// --- The model's answers for the edit dialogs ---

bool JPUIMixedMedia::GetProperties(enumMMSettingType kind,
                                   std::vector<CStdStr<wchar_t>>& keys) const
{
    // Only the explicit failure code counts as no properties; any other result is passed on as
    // success.
    return m_pMixedMedia->GetProperties(kind, keys) != kModelResultFailed;
}

int32_t JPUIMixedMedia::GetConstraintFreeOptionNames(enumMMSettingType kind,
                                                     const CStdStr<wchar_t>& key,
                                                     std::vector<CStdStr<wchar_t>>& names) const
{
    // Both covers share one query. A kind without a case, MMSettingTab included, gives the failure
    // code and leaves the names as they were passed in.
    switch (kind) {
    case MMSettingFrontCover:
    case MMSettingBackCover:
        return m_pMixedMedia->GetCoverConstraintFreeControlOptionNames(key, names);
    case MMSettingPageRange:
        return m_pMixedMedia->GetPageRangeConstraintFreeControlOptionNames(key, names);
    case MMSettingBlankInsert:
        return m_pMixedMedia->GetBlankPageConstraintFreeControlOptionNames(key, names);
    case MMSettingTabSet:
        return m_pMixedMedia->GetTabConstraintFreeControlOptionNames(key, names);
    default:
        return kModelResultFailed;
    }
}
