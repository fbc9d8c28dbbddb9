/*
 * Builds the watermark list, its buttons and flag boxes beside a preview, and keeps them in step
 * with the model's watermark definitions. A changed selection runs through UpdateUI to
 * UpdateWatermarkUIs, which enables the buttons, shows the watermark's flags and hands the
 * watermark to the preview. The add, edit and delete handlers change the model first and the list
 * entry afterwards, because an entry's index is also the watermark's index in the model. The
 * preview only borrows the selected watermark, so a changed selection has to reach it. Its size
 * follows the scrolled view around the controls.
 */
#include "JPStampingControls.h"

#include "CNComboBox.h"
#include "JPDlgWatermark.h"
#include "JPUIBase.h"
#include "JPUIBaseControl.h"
#include "JPUIConfig.h"
#include "JPWMPreview.h"
#include "MessageBox.h"

#include "JPCtrlData.h"
#include "JPResourceManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnModelResult.h"
#include "QnWatermark.h"
#include "UILanguageManager.h"

#include <wx/button.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>

#include <cwchar>
#include <memory>

namespace {

const wchar_t* const WatermarkKey = L"*Qn_WATERMARK";
const wchar_t* const FirstPageOnlyKey = L"*Qn_WATERMARK_FIRSTPAGEONLY";
const wchar_t* const TransparentKey = L"*Qn_WATERMARK_TRANSPARENT";
// Type of the update rule that AddeWatermarkControls puts on the list; UpdateUI answers it with
// UpdateWatermarkUIs.
constexpr int SelectionChanged = 0;
constexpr int ListWidthPx = 180;
constexpr int IconGapPx = 8;
constexpr int ButtonGapPx = 6;
constexpr int ControlGapPx = 6;
constexpr int BoxGapPx = 10;
constexpr int PreviewWidthPx = 256;
// Lower limit for the height asked of the preview, used even when the view leaves less room or
// none.
constexpr int SmallestPreviewPx = 120;
constexpr int PreviewBottomPx = 10; // kept free below the preview in the view
constexpr long FramelessStyle = wxNO_BORDER;

// Neither pointer is tested, so the session must exist and have its control info before the
// methods here use it.
QnControlInfo& ModelOf(long session)
{
    return *GetControlData(static_cast<int32_t>(session))->GetControlInfo();
}

// The decimal integer a text starts with; 0 when it does not read as one.
int ReadInteger(const CStdStr<wchar_t>& text)
{
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

} // namespace

JPStampingControls::JPStampingControls(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupControls(session, parent, group, 0)
{}

JPStampingControls::~JPStampingControls()
{
    // The handler sits on an ancestor, not on this window. m_view is still null when WatchView has
    // not run or found no scrolled ancestor.
    if (m_view != nullptr)
        m_view->Unbind(wxEVT_SIZE, &JPStampingControls::OnViewSize, this);
}

void JPStampingControls::AddControls(const std::vector<CStdStr<wchar_t>>& keys)
{
    AddeWatermarkControls(keys);
}

// --- Building ---

void JPStampingControls::AddeWatermarkControls(const std::vector<CStdStr<wchar_t>>& keys)
{
    // Without keys nothing is built: m_pPreview stays null and the button ids stay -1, which the
    // other methods have to cope with.
    if (keys.empty())
        return;
    auto* box = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, UILanguageManager::Localize1("Print Watermarks"),
                        wxDefaultPosition, wxDefaultSize, 0),
        wxVERTICAL);
    // Controls that were there before this call lie below this index and are left out of the
    // layout loop.
    const int first = GetUICount();
    JPUIConfig* config = GetJPUIConfig(m_nSession);
    const bool icons = config != nullptr && config->m_bOptionIcons;
    AddUI(keys.front());
    // The first key was built with the session's own icon setting. The remaining keys are built
    // with it off, and the saved value is put back after the loop because the config outlives this
    // call.
    if (config != nullptr)
        config->m_bOptionIcons = false;
    for (std::size_t i = 1; i < keys.size(); ++i)
        AddUI(keys[i]);
    if (config != nullptr)
        config->m_bOptionIcons = icons;

    std::vector<wxBoxSizer*> columns;
    CreateSizers(columns, 2);
    wxSizer* current = columns[0];
    bool boxPlaced = false;
    // The first control, the list, goes to the top of the left column with the buttons and the box
    // below it. From then on current is the box, so the later controls land inside it.
    for (int i = first; i < GetUICount(); ++i) {
        UIBase* control = GetUI(i, /*enabledOnly=*/false);
        current->Add(control, 0, wxALL, i == first ? 0 : ControlGapPx);
        if (i != first)
            continue;
        // Without this rule a new selection would not refresh the buttons, flags and preview.
        control->AddUpdateUIInfo(SelectionChanged, -1);
        if (auto* list = dynamic_cast<JPUIBase*>(control))
            list->SetUIWidth(ListWidthPx);
        // Buttons and box share one indent, the control bitmap's width plus the gap: a bitmap 48
        // pixels wide gives 48 + 8 = 56.
        const int indent = JPCtrlData::GetControlBitmapSize().x + IconGapPx;
        current->Add(CreateWatermarkButtons(this), 0, wxLEFT, indent);
        current->Add(0, BoxGapPx);
        current->Add(box, 0, wxLEFT, indent);
        current = box;
        boxPlaced = true;
    }
    // A placed box belongs to the column's sizer and must not be deleted here. In that case
    // current is the box, so the minimum width applies to it and not to the column.
    if (!boxPlaced)
        delete box; // no control was made: the box never reached the layout
    else
        current->SetMinSize(ListWidthPx, -1);

    QnControlInfo& model = ModelOf(m_nSession);
    // Kept as the upper limit that FitPreviewToView shrinks from and returns to.
    m_fullPreviewSize = PreviewSize();
    m_pPreview = new JPWMPreview(m_nSession, this, m_fullPreviewSize, /*centerPage=*/false,
                                 model.IsWatermarkColorSupported(),
                                 model.IsWatermarkPositionSupported(), FramelessStyle);
    columns[1]->Add(m_pPreview);
    // Needs the preview to exist at its full size, because the page is fitted into the window's
    // current size.
    RefreshPreviewPaper();
    // The unit decides the preview's coordinate divisor when the watermark has no factor of its
    // own.
    m_pPreview->m_strUnit = model.GetDefaultUnit();
    GetSizer()->SetSizeHints(this);
    // The panels around the controls are put in place after they are built.
    CallAfter(&JPStampingControls::WatchView);
}

void JPStampingControls::WatchView()
{
    // A second call must not bind the size handler again.
    if (m_view != nullptr)
        return;
    for (wxWindow* above = GetParent(); above != nullptr && !above->IsTopLevel();
         above = above->GetParent()) {
        // The loop goes on after a hit, so a scrolled window further up replaces one found
        // earlier.
        if (dynamic_cast<wxScrollHelperBase*>(above) != nullptr)
            m_view = above;
    }
    if (m_view == nullptr)
        return;
    m_view->Bind(wxEVT_SIZE, &JPStampingControls::OnViewSize, this);
    // The view may already have its final size, with no further size event to come, so the first
    // fit is made here.
    FitPreviewToView();
}

void JPStampingControls::OnViewSize(wxSizeEvent& event)
{
    // Skipping lets the view's own size handling run too.
    event.Skip();
    // After the view has laid out its windows at the new size.
    CallAfter(&JPStampingControls::FitPreviewToView);
}

void JPStampingControls::FitPreviewToView()
{
    // A hidden preview has no useful screen position, so it keeps its size until a size event
    // finds it shown.
    if (m_pPreview == nullptr || m_view == nullptr || !m_pPreview->IsShownOnScreen())
        return;
    const auto* scroller = dynamic_cast<wxScrollHelperBase*>(m_view);
    // The screen position is turned into view coordinates and then unscrolled, so the result does
    // not depend on how far the view is scrolled just now.
    const wxPoint top =
        scroller->CalcUnscrolledPosition(m_view->ScreenToClient(m_pPreview->GetScreenPosition()));
    // A view 400 pixels high with the preview's top at 90 leaves 400 - 90 - 10 = 300. A preview
    // box 331 high is then reduced to a height of 300; with a view 200 high the room is 100, and
    // 120 is asked for instead.
    const int room = m_view->GetClientSize().GetHeight() - top.y - PreviewBottomPx;
    wxSize size = m_fullPreviewSize;
    if (room < size.GetHeight())
        size = JPWMPreview::GetUISize(m_fullPreviewSize,
                                      wxSize(-1, std::max(room, SmallestPreviewPx)));
    // Size events that do not alter the fit end here, without a redraw or a new layout.
    if (size == m_pPreview->GetSize())
        return;
    // Layout works from the minimum size, so setting the size alone would be undone by the call
    // below.
    m_pPreview->SetMinSize(size);
    m_pPreview->SetSize(size);
    // The page's bitmap size depends on the window size, so it is worked out again before the
    // redraw.
    RefreshPreviewPaper();
    m_pPreview->UpdatePreview();
    Layout();
}

wxSize JPStampingControls::PreviewSize() const
{
    const QnControlInfo& model = ModelOf(m_nSession);
    KeyValue widthRange;
    KeyValue heightRange;
    int32_t step = 0;
    (void)model.GetControlRange(model.GetCustomPageSizeWidthKey(), widthRange, step);
    (void)model.GetControlRange(model.GetCustomPageSizeHeightKey(), heightRange, step);
    // The value part of each range is read as the largest side, and a text that is no number
    // counts as 0. Sides of 1300 and 1900 give a preview 256 wide and about 374 high.
    const wxSize largest(ReadInteger(widthRange.value), ReadInteger(heightRange.value));
    return JPWMPreview::GetUISize(largest, wxSize(PreviewWidthPx, -1));
}

wxBoxSizer* JPStampingControls::CreateWatermarkButtons(wxWindow* parent)
{
    JPResourceManager& resources = GetControlData(static_cast<int32_t>(m_nSession))->GetResources();
    // The ids are obtained at run time and kept, because OnUIEvents and UpdateWatermarkUIs
    // recognise the buttons by them.
    m_iEditId = resources.GetNewId();
    m_iNewId = resources.GetNewId();
    m_iDeleteId = resources.GetNewId();
    const std::pair<int, wxString> buttons[] = {
        {m_iEditId, UILanguageManager::Localize1("&Edit") + "..."},
        {m_iNewId, UILanguageManager::Localize1("&New") + "..."},
        {m_iDeleteId, UILanguageManager::Localize1("&Delete")}};
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& button : buttons)
        row->Add(new wxButton(parent, button.first, button.second), 0, wxRIGHT | wxTOP,
                 ButtonGapPx);
    return row;
}

void JPStampingControls::RefreshPreviewPaper()
{
    // UpdateUIs can arrive without a preview, for instance after AddControls was given no keys.
    if (m_pPreview == nullptr)
        return;
    const wxSize paper = JPDlgWatermark::GetPreviewPaperSize(m_nSession);
    m_pPreview->m_wxPaperSize = paper;
    // The paper has to be stored first, since SetBitmapSize reads it. Landscape paper is fitted by
    // width: 1100 by 850 passes true, while 850 by 1100 and square paper pass false.
    m_pPreview->SetBitmapSize(/*fitWidth=*/paper.x > paper.y);
}

// --- Selection ---

int JPStampingControls::GetWatermarkSelection()
{
    JPUIBase* list = GetUIBaseFromKeyword(WatermarkKey);
    return list != nullptr ? static_cast<int>(list->GetUISelection()) : -1;
}

void JPStampingControls::WriteToJobs(JPUIBase* item)
{
    const long result = item->SetControlFromUI();
    // After any other result the control keeps the value it shows.
    if (result == kModelResultConstrained || result == kModelResultBlocked)
        item->SetUIFromControl();
}

void JPStampingControls::ShowFlag(const wchar_t* key, const QnWatermark* watermark, bool flag)
{
    JPUIBase* box = GetUIBaseFromKeyword(key);
    if (box == nullptr)
        return;
    // With "None" selected the box is disabled but keeps its tick, which AddWatermark reads as the
    // start value of a new watermark.
    box->EnableUI(watermark != nullptr);
    if (watermark == nullptr)
        return;
    box->SetUISelection(flag ? 1L : 0L);
    WriteToJobs(box);
}

void JPStampingControls::UpdateWatermarkUIs()
{
    // A missing list gives -1, which is treated like "None".
    const int selection = std::max(0, GetWatermarkSelection());
    for (const int id : {m_iDeleteId, m_iEditId}) {
        if (wxWindow* button = FindWindow(id))
            button->Enable(selection != 0);
    }
    // Entry 0 is "None", so entry 3 is watermark 3 and no index has to be shifted.
    QnWatermark* watermark = selection != 0 ? ModelOf(m_nSession).GetWatermark(selection) : nullptr;
    ShowFlag(FirstPageOnlyKey, watermark, watermark != nullptr && watermark->IsFirstPageOnly());
    ShowFlag(TransparentKey, watermark, watermark != nullptr && watermark->IsTransparent());
    if (m_pPreview == nullptr)
        return;
    // Set before UpdatePreview, which draws from this pointer; null gives an empty page.
    m_pPreview->m_pWatermark = watermark;
    m_pPreview->UpdatePreview();
    m_pPreview->UpdateTooltips();
}

void JPStampingControls::UpdateUI(UIBase* changed, bool fromUI)
{
    if (changed == nullptr)
        return;
    const bool firstPageOnly = changed->HasKey(FirstPageOnlyKey);
    // With "None" selected there is no definition to read or change, so the flag boxes skip this
    // part.
    if ((firstPageOnly || changed->HasKey(TransparentKey)) && GetWatermarkSelection() >= 1) {
        if (QnWatermark* watermark = ModelOf(m_nSession).GetWatermark(GetWatermarkSelection())) {
            const bool flag =
                firstPageOnly ? watermark->IsFirstPageOnly() : watermark->IsTransparent();
            // The direction depends on fromUI: false shows the definition's flag in the box, true
            // carries the user's tick into the definition.
            if (!fromUI)
                changed->SetUISelection(flag ? 1L : 0L);
            else if (firstPageOnly)
                watermark->SetFirstPageOnly(changed->GetUISelection() != 0);
            else
                watermark->SetTransparent(changed->GetUISelection() != 0);
        }
    }
    for (const UIUpdateInfo& rule : changed->GetUpdateInfoSet()) {
        if (rule.m_nType == SelectionChanged)
            UpdateWatermarkUIs();
    }
}

bool JPStampingControls::OnUIEvents(int id)
{
    if (id == m_iNewId)
        AddWatermark();
    else if (id == m_iEditId)
        EditWatermark();
    else if (id == m_iDeleteId)
        DeleteWatermark();
    else
        return JPGroupControls::OnUIEvents(id);
    return true;
}

void JPStampingControls::UpdateUIs()
{
    // The job's paper may have changed, so the page is fitted again before the controls are
    // refreshed.
    RefreshPreviewPaper();
    JPGroupControls::UpdateUIs();
}

// --- Definitions ---

void JPStampingControls::AddWatermark()
{
    QnControlInfo& model = ModelOf(m_nSession);
    std::unique_ptr<QnWatermark> watermark = model.GetNewWatermark();
    if (watermark == nullptr)
        return;
    // The new watermark starts with the ticks now shown. It is still owned here while the dialog
    // edits it, so cancelling simply drops it.
    if (JPUIBase* box = GetUIBaseFromKeyword(FirstPageOnlyKey))
        watermark->SetFirstPageOnly(box->GetUISelection() != 0);
    if (JPUIBase* box = GetUIBaseFromKeyword(TransparentKey))
        watermark->SetTransparent(box->GetUISelection() != 0);
    JPDlgWatermark dialog(m_nSession, this, watermark.get(),
                          UILanguageManager::Localize1("Add Watermark").ToStdWstring());
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Copied before the move below, which leaves watermark null.
    const CStdStr<wchar_t> text = watermark->GetText();
    model.AddWatermark(std::move(watermark));
    AddWatermarkEntry(text);
}

void JPStampingControls::EditWatermark()
{
    const int selection = GetWatermarkSelection();
    QnControlInfo& model = ModelOf(m_nSession);
    QnWatermark* watermark = model.GetWatermark(selection);
    std::unique_ptr<QnWatermark> backup = model.GetNewWatermark();
    if (watermark == nullptr || backup == nullptr)
        return;
    // The dialog edits the model's own object, so cancelling has to copy the saved state back. The
    // backup is never added to the model.
    backup->Copy(watermark);
    JPDlgWatermark dialog(m_nSession, this, watermark,
                          UILanguageManager::Localize1("Edit Watermark").ToStdWstring());
    if (dialog.ShowModal() != wxID_OK) {
        watermark->Copy(backup.get());
        return;
    }
    SetWatermarkEntry(watermark->GetText(), selection);
    // Called directly because SetWatermarkEntry, unlike the methods that add or delete an entry,
    // does not go through UpdateUI.
    UpdateWatermarkUIs();
}

void JPStampingControls::DeleteWatermark()
{
    const int selection = GetWatermarkSelection();
    QnControlInfo& model = ModelOf(m_nSession);
    const QnWatermark* watermark = model.GetWatermark(selection);
    if (watermark == nullptr)
        return;
    const int answer = ShowMessageBox(wxString(watermark->GetText()),
                                      UILanguageManager::Localize1("Delete Watermark"),
                                      wxYES_NO | wxICON_QUESTION, this);
    if (answer != wxYES)
        return;
    // The model goes first: a list without the combo box is refilled from it and would otherwise
    // show the entry again.
    model.DeleteWatermark(selection);
    DeleteWatermarkEntry(selection);
}

void JPStampingControls::ReloadList(JPUIBase* list)
{
    std::vector<CStdStr<wchar_t>> names;
    (void)ModelOf(m_nSession).GetControlOptionNames(WatermarkKey, names);
    list->SetOptions(names);
}

void JPStampingControls::AddWatermarkEntry(const CStdStr<wchar_t>& text)
{
    JPUIBase* list = GetUIBaseFromKeyword(WatermarkKey);
    if (list == nullptr)
        return;
    long index = 0;
    // The combo box takes just the new line. Another kind of list is refilled from the model, so
    // the definition must have been added there before.
    if (auto* combo = dynamic_cast<CNComboBox*>(list->GetUIHandle())) {
        index = combo->Append(wxString(text), /*enabled=*/true);
    } else {
        ReloadList(list);
        int32_t entries = 0;
        (void)ModelOf(m_nSession).GetControlOptionCount(WatermarkKey, entries);
        // The new watermark is taken to be the last option: "None" and three watermarks make 4
        // entries, so the index is 3.
        index = entries - 1;
    }
    list->SetUISelection(index);
    WriteToJobs(list);
    UpdateUI(list, /*fromUI=*/false);
}

void JPStampingControls::SetWatermarkEntry(const CStdStr<wchar_t>& text, int index)
{
    JPUIBase* list = GetUIBaseFromKeyword(WatermarkKey);
    if (list == nullptr)
        return;
    // The list finds an entry's option by its name: the option takes the new text too.
    QnControlInfo& model = ModelOf(m_nSession);
    CStdStr<wchar_t> optionKey;
    // A negative result means that no option was found, and then no name is written.
    if (model.GetControlOptionByIndex(WatermarkKey, index, optionKey) >= 0)
        (void)model.SetControlOptionName(WatermarkKey, optionKey, text);
    if (auto* combo = dynamic_cast<CNComboBox*>(list->GetUIHandle())) {
        combo->SetString(index, wxString(text), /*flag=*/false);
        combo->SetSelection(index);
        return;
    }
    ReloadList(list);
    list->SetUISelection(static_cast<long>(index));
}

void JPStampingControls::DeleteWatermarkEntry(int index)
{
    JPUIBase* list = GetUIBaseFromKeyword(WatermarkKey);
    if (list == nullptr)
        return;
    if (auto* combo = dynamic_cast<CNComboBox*>(list->GetUIHandle()))
        combo->Delete(static_cast<unsigned int>(index));
    else
        ReloadList(list);
    // Back to "None" after a removal. The UpdateUI below then takes the deleted watermark's
    // pointer out of the preview.
    list->SetUISelection(0L);
    WriteToJobs(list);
    UpdateUI(list, /*fromUI=*/false);
}

void RegisterWatermarkSubGroup()
{
    // The builder captures nothing and takes the session from the owner, so one registration
    // serves all sessions.
    JPGroupControls::SetSubGroupBuilder(
        JPGroupControls::WatermarksKind,
        [](JPGroupControls& owner, const CStdStr<wchar_t>& groupKey, const KeyValue& subGroup,
           const wxString&, JPPanelHeader*) -> JPUIContainer* {
            std::vector<CStdStr<wchar_t>> keys;
            QnControlInfo* model = GetControlData(static_cast<int32_t>(owner.GetSession()))
                                       ->GetControlInfo();
            (void)model->GetSubGroupControls(groupKey, subGroup.key, keys);
            // Tested before the window is made, so an empty sub-group leaves no window behind.
            if (keys.empty())
                return nullptr;
            // The owner is the parent window and destroys the controls; the returned pointer
            // passes on no ownership.
            auto* controls = new JPStampingControls(owner.GetSession(), &owner, subGroup);
            controls->AddControls(keys);
            owner.GetLayoutSizer()->Add(controls, wxSizerFlags().Expand());
            return controls;
        });
}
