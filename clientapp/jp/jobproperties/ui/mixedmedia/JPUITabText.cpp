/*
 * Shows a list of records through a small set of reusable row panels. Data enters through
 * CreateTabText, reaches a panel through SetUISettings and returns through GetUISettings; in
 * between, the panel may hold newer edits than its record. Scrolling, SetNumCuts,
 * SetSameTextAttribute and the output methods therefore store shown edits before they rebind or
 * read. m_nFirstShown ties both sides together: panel j stands for record m_nFirstShown + j.
 * Column widths come from the header and drive the rows, the click test and the scroll size. No
 * row height, and so no scroll position, exists until the first panel does.
 */
#include "JPUITabText.h"

#include "TabTextGeometry.h"
#include "UITabText.h"

#include "CNListCtrl.h"
#include "CNTextCtrl.h"
#include "JPDlgPopup.h"
#include "JPTabPresets.h"
#include "JPUIConfig.h"
#include "JPUIPopup.h"
#include "MessageBox.h"
#include "UIBase.h"
#include "UIScroll.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "UILanguageManager.h"

#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int MinTableWidthPx = 330;
constexpr int HeaderWidthPx = 4500;
constexpr int DefaultColumnWidthPx = 100;
constexpr int PopupResult = wxID_OK;
constexpr int AlignmentBitmapIds[] = {10145, 10146, 10147};
constexpr int FirstPreviewBitmapId = 10150;
constexpr int PreviewBitmapCount = 9;
constexpr int BeforeBoxExtraPx = 36; // the box, its gap and the column's 6-pixel margin

int HorizontalBarHeight()
{
    return wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y);
}

// The order must match the header columns: page, tab text, text attributes. Without a
// configuration each width is -1.
wxArrayInt StoredColumnWidths(long session)
{
    wxArrayInt widths;
    const JPUIConfig* config = GetJPUIConfig(session);
    widths.Add(config != nullptr ? config->m_nMMTabPageWidth : -1);
    widths.Add(config != nullptr ? config->m_nMMTabTextWidth : -1);
    widths.Add(config != nullptr ? config->m_nMMTabTextAttrWidth : -1);
    return widths;
}

} // namespace

JPUITabText::JPUITabText(long session, wxWindow* parent, const wxArrayString& titles,
                         int rowsHeight, long style)
    : UIContainer(parent, wxEmptyString, wxDefaultPosition,
                  wxSize(wxDefaultCoord, rowsHeight + TabTextGeometry::HeaderHeight),
                  static_cast<int>(style)),
      m_nSession(session), m_nRowsHeight(rowsHeight)
{
    // The font is set first because the labels and the "Before" text are measured below with this
    // window as the reference.
    SetFont(UIBase::GetUIFont(this));
    SetTabTextAttrUINames();
    LoadBitmaps();
    SetScrollRate(TabTextGeometry::ScrollUnit, TabTextGeometry::ScrollUnit);
    SetVirtualSize(0, 0);
    CreateListCtrl(wxID_ANY, titles, DefaultColumnWidthPx,
                   wxLC_REPORT | wxLC_NO_SORT_HEADER | wxBORDER_NONE);
    // CreateListCtrl must have run by now: it fills m_columnWidths, without which this panel would
    // start with a width of 0.
    m_pRowsPanel = new wxPanel(this, wxID_ANY, wxPoint(0, TabTextGeometry::HeaderHeight),
                               wxSize(TotalCols(m_columnWidths), rowsHeight),
                               wxTAB_TRAVERSAL | wxBORDER_NONE);
    // Replaces the minimum width only; the minimum height stays as the base class has it.
    SetMinSize(wxSize(MinTableWidthPx, GetMinSize().y));
    Bind(wxEVT_COMMAND_LISTCTRL_PAINTING, &JPUITabText::UpdateHeaderSize, this);
    Bind(wxEVT_LEFT_DOWN, &JPUITabText::OnLButtonDown, this);
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                             wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                             wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &JPUITabText::OnScroll, this);
}

void JPUITabText::LoadBitmaps()
{
    // The position in the vector is the alignment value: GetTextAlignmentBitmap indexes with it,
    // and the popup's choice is stored as the alignment unchanged.
    for (int id : AlignmentBitmapIds)
        m_alignBitmaps.push_back(JPCtrlData::LoadJPBitmap(id));
    // Loaded in the order GetPreviewBitmap computes: three alignments for rotation 0, then three
    // for 1, then three for 2.
    for (int i = 0; i < PreviewBitmapCount; ++i)
        m_previewBitmaps.push_back(JPCtrlData::LoadJPBitmap(FirstPreviewBitmapId + i));
}

// The order must follow the Attribute enum, since the labels built from these keys are looked up
// by attribute number.
void JPUITabText::GetTextAttrKeys(std::vector<CStdStr<wchar_t>>& keys)
{
    keys = {L"*Font", L"*Fontsize", L"*Rotation", L"*Align"};
}

void JPUITabText::SetTabTextAttrUINames()
{
    std::vector<CStdStr<wchar_t>> keys;
    GetTextAttrKeys(keys);
    const JPUISession* session = GetControlData(static_cast<int32_t>(m_nSession));
    m_labels.clear();
    for (const CStdStr<wchar_t>& key : keys) {
        CStdStr<wchar_t> label;
        // Without a session, or when the key has no display string, the key itself serves without
        // its leading asterisk, so "*Font" becomes "Font".
        if (session == nullptr || session->KeyToDisplayString(key, label) < 0 || label.empty())
            label = key.substr(1);
        m_labels.Add(wxString(label.c_str()));
    }
    // The widest label fixes where the value column starts, for the painting and for the click
    // test in OnLButtonDown alike.
    m_nLabelWidth = UIBase::GetStringsMaxWidth(m_labels, this);
}

wxString JPUITabText::GetUIName(int attribute) const
{
    return attribute >= 0 && attribute < static_cast<int>(m_labels.size())
               ? m_labels[static_cast<std::size_t>(attribute)]
               : wxString();
}

// --- Columns ---

void JPUITabText::CreateListCtrl(int id, const wxArrayString& titles, int defaultWidth,
                                 long style)
{
    m_pHeader = new CNListCtrl(this, id, wxPoint(0, 0),
                               wxSize(HeaderWidthPx, TabTextGeometry::HeaderHeight), style);
    wxArrayInt stored = StoredColumnWidths(m_nSession);
    // The page column shows the "Before" box with its label under the page field.
    const int beforeWidth =
        UIBase::GetStringSize(UILanguageManager::Localize1("Before"), this).x + BeforeBoxExtraPx;
    // A stored width of -1 is also below the minimum, so the page column gets a real width even
    // without a configuration. With a 40-pixel label the minimum is 76: a stored 60 becomes 76,
    // while 90 stays.
    if (!stored.empty() && stored[0] < beforeWidth)
        stored[0] = beforeWidth;
    m_pHeader->CreateListCtrlHeaders(titles, stored, defaultWidth);
    m_pHeader->SetBackgroundColour(GetBackgroundColour());
    // Makes the header report its painting; the constructor binds that event to UpdateHeaderSize,
    // which is how a dragged column border reaches the rows.
    m_pHeader->m_notifyPaint = true;
    // Read back from the header, so that the rows use the widths it really took and not the
    // requested ones.
    GetColumnWidth(m_columnWidths);
}

void JPUITabText::GetColumnWidth(wxArrayInt& widths) const
{
    widths.clear();
    // Without a header the result is an empty list, which the callers see as a total width of 0.
    for (int column = 0; m_pHeader != nullptr && column < m_pHeader->GetColumnCount(); ++column)
        widths.Add(m_pHeader->GetColumnWidth(column));
}

// Takes over the header's current widths and tells whether they differ from the last ones, so that
// callers can skip the layout work.
bool JPUITabText::UpdateColumnWidth()
{
    wxArrayInt widths;
    GetColumnWidth(widths);
    const bool changed = widths != m_columnWidths;
    m_columnWidths = widths;
    return changed;
}

int JPUITabText::TotalCols(const wxArrayInt& widths)
{
    int total = 0;
    for (int width : widths)
        total += width;
    return total;
}

void JPUITabText::UpdateHeaderSize(wxCommandEvent&)
{
    // Taken before the widths change, because they decide whether a horizontal bar takes part of
    // the height.
    const int height = GetUIHeight();
    // Header paints are frequent and mostly leave the widths alone; stopping here keeps them from
    // causing a new layout each time.
    if (!UpdateColumnWidth())
        return;
    ResizeChildren();
    // If a horizontal bar came or went, the view height changed, and the rows are placed again
    // from the bar's present position.
    if (GetUIHeight() != height && m_pScroll != nullptr)
        PositionUIs(m_pScroll->GetViewStart().y * TabTextGeometry::ScrollUnit);
}

// --- Rows ---

void JPUITabText::CreateTabText(int tabIndex, int page, const CStdStr<wchar_t>& text,
                                const std::vector<KeyValue>& settings, bool showAttributes,
                                bool before)
{
    // The record comes first: CreateUI takes the pool size from the record count and binds a new
    // panel only to an existing record. ResizeChildren follows, so that a new panel gets the
    // column widths.
    m_records.Add(tabIndex, page, text, settings, showAttributes, before);
    CreateUI(m_pRowsPanel);
    ResizeChildren();
}

void JPUITabText::CreateUI(wxWindow* rowsPanel)
{
    // The row height is known only from an existing panel, so the first record creates just one.
    // The pool size can be computed from the second record on.
    if (m_panels.empty()) {
        m_panels.push_back(new UITabText(rowsPanel));
        SetUISettings(0, 0);
        return;
    }
    const int needed = TabTextGeometry::PoolSize(GetSize().y, GetTabTextUIHeight(),
                                                 m_records.Count());
    // The pool only grows. A new panel takes the next position after the last one and is bound to
    // the matching record, counted from the first one shown.
    while (static_cast<int>(m_panels.size()) < needed) {
        const int position = static_cast<int>(m_panels.size());
        m_panels.push_back(new UITabText(rowsPanel));
        SetUISettings(position, m_nFirstShown + position);
    }
}

int JPUITabText::GetTabTextUIHeight() const
{
    return m_panels.empty() ? 0 : TabTextGeometry::RowHeight(m_panels.front()->GetLineHeight());
}

bool JPUITabText::HasHorizontalBar()
{
    // Strictly wider: columns of 330 pixels in a table of 330 need no bar, 331 do.
    return TotalCols(m_columnWidths) > GetSize().x;
}

int JPUITabText::GetUIHeight()
{
    int height = GetSize().y - TabTextGeometry::HeaderHeight;
    if (HasHorizontalBar())
        height -= HorizontalBarHeight();
    return height;
}

int JPUITabText::IndexToScrollPos(int record)
{
    return TabTextGeometry::IndexToScrollPos(record, GetTabTextUIHeight(), GetUIHeight());
}

void JPUITabText::PositionUIs(int pixels)
{
    const int rowHeight = GetTabTextUIHeight();
    // Without a panel there is no row height to divide by, so the view falls back to the first
    // record.
    if (m_panels.empty() || rowHeight <= 0) {
        m_nFirstShown = 0;
        return;
    }
    const TabTextGeometry::ViewStart start = TabTextGeometry::FirstShown(pixels, rowHeight);
    // A panel that only moves is repainted by the move; a rebound one needs its picture again.
    const bool rebound = start.record != m_nFirstShown;
    // Must run while m_nFirstShown still holds the old value, as the panels' edits belong to the
    // records counted from there.
    UpdateUISettings(start.record, m_nFirstShown);
    m_nFirstShown = start.record;
    for (std::size_t j = 0; j < m_panels.size(); ++j) {
        UITabText* panel = m_panels[j];
        const int record = start.record + static_cast<int>(j);
        // Near the end of the list the pool can reach past the last record; the surplus panels are
        // hidden rather than left with old content.
        if (!m_records.Has(record)) {
            panel->Hide();
            continue;
        }
        // The flag makes a coordinate of -1 a real position. wxWidgets otherwise reads -1 as "keep
        // the present one", and a row scrolled to that pixel would stay where it was.
        panel->Move(0, start.top + static_cast<int>(j) * rowHeight, wxSIZE_ALLOW_MINUS_ONE);
        panel->Show();
        if (rebound)
            panel->Refresh();
    }
}

// Places the rows first and then brings the bar to the same offset, so that both agree whether or
// not a bar is attached.
void JPUITabText::SetUIStart(int record)
{
    const int pixels = IndexToScrollPos(record);
    PositionUIs(pixels);
    if (m_pScroll != nullptr)
        UIContainer::Scroll(m_pScroll, pixels, wxVERTICAL);
}

// Leaves the view alone when a panel already stands for the record; otherwise the table scrolls
// towards it.
void JPUITabText::MakeVisible(int record)
{
    if (IsRecordShown(record))
        return;
    SetUIStart(record);
}

bool JPUITabText::IsRecordShown(int record) const
{
    return record >= m_nFirstShown &&
           record <= m_nFirstShown + static_cast<int>(m_panels.size()) - 1;
}

// Being in the pool's range is not enough, since the range can run past the last record. The
// result is -1 when no panel holds the record's data.
int JPUITabText::PanelOf(int record) const
{
    return IsRecordShown(record) && m_records.Has(record) ? record - m_nFirstShown : -1;
}

void JPUITabText::OnScroll(wxScrollWinEvent& event)
{
    // The bar has moved itself: the table's own scrolling must not move its content again.
    if (m_pScroll != nullptr && event.GetEventObject() == m_pScroll) {
        PositionUIs(m_pScroll->GetViewStart().y * TabTextGeometry::ScrollUnit);
        return;
    }
    // Events from elsewhere, such as the table's own horizontal bar, go on to the default
    // scrolling.
    event.Skip();
}

void JPUITabText::ResizeChildren()
{
    const int total = m_records.Count() * GetTabTextUIHeight();
    const int width = TotalCols(m_columnWidths);
    // Only the width follows the columns; the panel's height is set by the constructor and
    // InitSize.
    m_pRowsPanel->SetSize(width, m_pRowsPanel->GetSize().y);
    for (UITabText* panel : m_panels)
        panel->ReSize(m_columnWidths);
    // With a separate bar the virtual height is 0, so the table itself scrolls sideways only.
    // Without one it scrolls the rows too, and a horizontal bar's height is added to keep the last
    // row clear of it.
    if (m_pScroll == nullptr)
        SetVirtualSize(width, total + (HasHorizontalBar() ? HorizontalBarHeight() : 0));
    else
        SetVirtualSize(width, 0);
    UpdateScrollWin(width, total);
}

void JPUITabText::UpdateScrollWin(int, int total)
{
    if (m_pScroll == nullptr)
        return;
    const int visible = GetUIHeight();
    m_pScroll->UpdateSize(visible);
    // The bar is shown only if the rows do not fit: 300 pixels of rows in a view of 300 hide it.
    m_pScroll->Show(visible < total);
    m_pScroll->SetScrollSize(total);
    // Showing or hiding the bar changes the space the parent's sizer has to share out.
    if (GetParent() != nullptr && GetParent()->GetSizer() != nullptr)
        GetParent()->Layout();
}

void JPUITabText::InitSize()
{
    UpdateColumnWidth();
    m_pRowsPanel->SetSize(TotalCols(m_columnWidths), m_nRowsHeight);
    ResizeChildren();
}

// --- Binding ---

void JPUITabText::SetUISettings(int panel, int record)
{
    // Callers loop over the whole pool without checking the record count, so a panel past the last
    // record is skipped here.
    if (!m_records.Has(record) || panel < 0 || panel >= static_cast<int>(m_panels.size()))
        return;
    const Qn_TAB_TEXT& row = m_records.At(record);
    UITabText* view = m_panels[static_cast<std::size_t>(panel)];
    view->SetShowAttributes(row.ownAttributes);
    view->SetSettings(row.number, row.page, row.before, row.text, row.attributes.font,
                      row.attributes.size, row.attributes.rotation, row.attributes.alignment);
}

void JPUITabText::GetUISettings(int panel, int record)
{
    if (!m_records.Has(record) || panel < 0 || panel >= static_cast<int>(m_panels.size()))
        return;
    const UITabText* view = m_panels[static_cast<std::size_t>(panel)];
    Qn_TAB_TEXT& row = m_records.At(record);
    // Starts from the stored values where a panel may not supply one; the results are written back
    // below.
    int number = row.number;
    CStdStr<wchar_t> page;
    CStdStr<wchar_t> text;
    CStdStr<wchar_t> font;
    CStdStr<wchar_t> size;
    int rotation = 0;
    int alignment = 0;
    bool before = false;
    view->GetSettings(number, page, before, text, font, size, rotation, alignment);
    row.number = number;
    row.text = text;
    row.page = page;
    row.before = before;
    // A row without visible attributes must not overwrite those in its record, so only its number,
    // page, text and box are stored.
    if (view->IsShowAttributes())
        row.SetAttributes(text, font, size, rotation, alignment);
}

void JPUITabText::UpdateUISettings()
{
    for (std::size_t j = 0; j < m_panels.size(); ++j) {
        SetUISettings(static_cast<int>(j), m_nFirstShown + static_cast<int>(j));
        m_panels[j]->Refresh();
    }
}

void JPUITabText::UpdateUISettings(int newFirst, int oldFirst)
{
    if (newFirst == oldFirst)
        return;
    // All panels store before any is bound again. Going from first record 0 to 1, panel 0 takes
    // over record 1, whose latest edits are still in panel 1; a single combined loop would show
    // the older text and then lose the edits.
    for (std::size_t j = 0; j < m_panels.size(); ++j)
        GetUISettings(static_cast<int>(j), oldFirst + static_cast<int>(j));
    for (std::size_t j = 0; j < m_panels.size(); ++j)
        SetUISettings(static_cast<int>(j), newFirst + static_cast<int>(j));
}

void JPUITabText::StoreShownEdits()
{
    for (std::size_t j = 0; j < m_panels.size(); ++j)
        GetUISettings(static_cast<int>(j), m_nFirstShown + static_cast<int>(j));
}

// --- Cuts and attributes ---

void JPUITabText::SetNumCuts(int cuts)
{
    // Edits go to the records first, because UpdateUISettings refills the panels from the records
    // and would wipe out what was typed.
    StoreShownEdits();
    m_records.SetNumCuts(cuts);
    UpdateUISettings();
}

void JPUITabText::SetSameTextAttribute(bool same)
{
    // Stored before the switch for the same reason as in SetNumCuts: the panels are refilled
    // below.
    StoreShownEdits();
    m_records.SetSame(same);
    UpdateUISettings();
}

void JPUITabText::SetAllTextAttr(const CStdStr<wchar_t>& font, const CStdStr<wchar_t>& size,
                                 int rotation, int alignment)
{
    m_records.SetAll(QUARN_TEXT_ATTRIBUTES(font, size, rotation, alignment));
}

void JPUITabText::SetAllTextAttr(const std::vector<KeyValue>& settings)
{
    m_records.SetAll(TabTextRecords::AttributesFrom(settings));
}

// --- Editing an attribute ---

void JPUITabText::OnLButtonDown(wxMouseEvent& event)
{
    auto* row = dynamic_cast<UITabText*>(event.GetEventObject());
    // Clicks that do not come from a row are passed on. Two column widths are needed to find the
    // start of the attribute column.
    if (row == nullptr || m_columnWidths.size() < 2) {
        event.Skip();
        return;
    }
    // Repeats the layout of DrawTabTextAttributes and must change along with it. With columns of
    // 100 and 100 and labels of 50, values start at 258; with a line height of 16 the lines start
    // at 4, 24, 44 and 64.
    const int x0 = m_columnWidths[0] + m_columnWidths[1] + m_nLabelWidth + 8;
    const int lineHeight = UIBase::GetUICharHeight(this);
    const wxPoint at = event.GetPosition();
    for (int i = FontAttr; i <= AlignmentAttr; ++i) {
        const int y = 4 + i * (lineHeight + 4);
        const bool inside = at.x >= x0 && at.x <= x0 + row->GetValueWidth() + 12 && at.y >= y &&
                            at.y <= y + lineHeight;
        if (inside && row->IsShowAttributes()) {
            PopUpEdit(row, i, wxPoint(x0, y));
            return;
        }
    }
}

void JPUITabText::PopUpEdit(UITabText* row, int attribute, const wxPoint& at)
{
    // Kept in members because EndPopup gets only the dialog and its result, not the row or the
    // attribute.
    m_pEditedRow = row;
    m_nEditedAttr = attribute;
    // A font or size that is not in the offered list gives wxNOT_FOUND, which is -1.
    const int current = GetTextAttrSelection(row, attribute);
    JPDlgPopup popup(this);
    CreatePopupUI(attribute, &popup);
    // The position is relative to the row panel, so the row and not the table has to convert it.
    wxPoint screen = row->ClientToScreen(at);
    popup.SetBestSize(screen, UIBase::GetUICharHeight(this));
    if (popup.GetPopup() != nullptr)
        popup.GetPopup()->SetUISelection(static_cast<long>(current));
    EndPopup(popup.ShowModal(), &popup);
}

void JPUITabText::CreatePopupUI(int attribute, JPDlgPopup* popup)
{
    const wxString title = GetUIName(attribute);
    switch (attribute) {
    case FontAttr:
        popup->CreateUI(m_nSession, title, m_fontNames);
        break;
    case SizeAttr:
        popup->CreateUI(m_nSession, title, m_fontSizes);
        break;
    case RotationAttr:
        // The bitmaps stand in the order of the rotation values, so the chosen index is the
        // rotation itself.
        popup->CreateUI(m_nSession, title,
                        std::vector<wxBitmap>{GetTextRotationBitmap(0), GetTextRotationBitmap(1),
                                              GetTextRotationBitmap(2)});
        break;
    default:
        popup->CreateUI(m_nSession, title, m_alignBitmaps);
        break;
    }
}

void JPUITabText::EndPopup(int result, JPDlgPopup* popup)
{
    // Any result but OK, or a dialog without its chooser, leaves the row as it was.
    if (result != PopupResult || m_pEditedRow == nullptr || popup->GetPopup() == nullptr)
        return;
    SetTextAttrSelection(m_pEditedRow, m_nEditedAttr,
                         static_cast<int>(popup->GetPopup()->GetUISelection()));
    // Done before the repaint, which places the drop-down marks by the row's value width.
    m_pEditedRow->SetMaxWidth();
    m_pEditedRow->Refresh();
    if (m_pPresets != nullptr)
        m_pPresets->ResetPreset();
}

int JPUITabText::GetTextAttrSelection(UITabText* row, int attribute) const
{
    switch (attribute) {
    case FontAttr:
        return m_fontNames.Index(row->GetFontName());
    case SizeAttr:
        return m_fontSizes.Index(row->GetFontSize());
    case RotationAttr:
        return row->GetRotation();
    default:
        return row->GetAlignment();
    }
}

void JPUITabText::SetTextAttrSelection(UITabText* row, int attribute, int choice)
{
    CStdStr<wchar_t> font;
    CStdStr<wchar_t> size;
    int rotation = 0;
    int alignment = 0;
    // Reads all four attributes first, since they are written back together and the three not
    // being edited must survive.
    row->GetTextAttr(font, size, rotation, alignment);
    switch (attribute) {
    case FontAttr:
        // An index outside the list, such as -1 for no selection, keeps the present font.
        if (choice >= 0 && choice < static_cast<int>(m_fontNames.size()))
            font = m_fontNames[static_cast<std::size_t>(choice)].ToStdWstring();
        break;
    case SizeAttr:
        if (choice >= 0 && choice < static_cast<int>(m_fontSizes.size()))
            size = m_fontSizes[static_cast<std::size_t>(choice)].ToStdWstring();
        break;
    case RotationAttr:
        // Held to the three known values: a choice of 5 becomes 2 and -1 becomes 0.
        rotation = std::clamp(choice, 0, 2);
        break;
    default:
        alignment = std::clamp(choice, 0, 2);
        break;
    }
    row->SetTextAttr(font, size, rotation, alignment);
    // With common attributes switched on, the choice goes to the records as a whole and not just
    // to this row.
    if (m_records.IsSame())
        SetAllTextAttr(font, size, rotation, alignment);
}

// --- Output and checks ---

void JPUITabText::GetTextAttrSettings(int record, std::vector<KeyValue>& out)
{
    // A record on screen may be older than its panel, so the panel stores first. A record out of
    // view is already current, as its panel stored it before being bound elsewhere.
    const int panel = PanelOf(record);
    if (panel >= 0)
        GetUISettings(panel, record);
    m_records.GetTextAttrSettings(record, out);
}

void JPUITabText::GetSetting(int record, std::vector<KeyValue>& settings,
                             CStdStr<wchar_t>& range, bool& before)
{
    const int panel = PanelOf(record);
    if (panel >= 0)
        GetUISettings(panel, record);
    m_records.GetSetting(record, settings, range, before);
}

bool JPUITabText::ValidateSetting(int& badRecord)
{
    // The check runs on the records, so page numbers just typed must be stored first.
    StoreShownEdits();
    badRecord = m_records.FirstInvalidPage();
    if (badRecord < 0)
        return true;
    (void)ShowMessageBox(UILanguageManager::Localize1("Invalid Page Number."),
                         UILanguageManager::Localize1("Error"), wxOK | wxICON_ERROR, this);
    return false;
}

bool JPUITabText::ValidateSetting(wxControl** badControl)
{
    if (badControl != nullptr)
        *badControl = nullptr;
    int bad = -1;
    if (ValidateSetting(bad))
        return true;
    // Must come before GetPageField, which finds a field only for a record that a panel shows.
    MakeVisible(bad);
    if (badControl != nullptr)
        *badControl = GetPageField(bad);
    return false;
}

wxControl* JPUITabText::GetPageField(int record) const
{
    const int panel = PanelOf(record);
    return panel >= 0 ? m_panels[static_cast<std::size_t>(panel)]->GetPageField() : nullptr;
}
