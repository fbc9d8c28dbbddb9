/*
 * Draws the table of the current panel's options for several jobs, or the mixed-media strip of one
 * job. UpdateSettings reads the cell texts into m_columns and then derives m_columnWidths; both
 * are indexed by position in GetUIControlKeys, and drawing walks the keys in the same order.
 * m_xStart serves twice: as the running x of the column being drawn, and between draws as the
 * on-screen start of the titles. Each draw of the table announces its scroll offsets to the
 * parent, and ScrollChanged then places the titles.
 */
#include "JPUIJobViewPanel2.h"

#include "JPFrame.h"
#include "JPFrameServices.h"
#include "JPJobMediaView.h"
#include "JPJobPageInfo.h"
#include "JPJobViewPanel.h"
#include "JPUIContainer.h"
#include "JobViewFonts.h"
#include "JobViewRows.h"

#include "JPUISession.h"
#include "JobManager.h"
#include "QnControlInfo.h"
#include "QnMMSetting.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int FirstColumnX = 10;
constexpr int ColumnGapPx = 10;

} // namespace

JPUIJobViewPanel2::JPUIJobViewPanel2(long session, wxWindow* parent, const wxSize& size,
                                     JPJobPageInfo* pageInfo)
    : JPUIJobViewBase(session, parent, size, pageInfo)
{
    GetSizer()->Insert(0, 0, TitleHeightPx);
    GetSizer()->SetSizeHints(this);
    // m_textWidths measures for this one font, so a dc given to MeasureIn must have the UI font
    // selected.
    m_textWidths.UseFont(UIResourceManager::GetUIFont());
}

// --- Drawing ---

void JPUIJobViewPanel2::DrawPanel(wxDC& dc)
{
    dc.SetFont(UIResourceManager::GetUIFont());
    if (m_isMediaView)
        DrawMediaView(dc);
    else
        DrawSettings(dc);
}

void JPUIJobViewPanel2::DrawSettings(wxDC& dc)
{
    if (m_container == nullptr)
        return;
    // Each DrawControlSettings moves m_xStart on by the column's width and a gap: widths 50 and 80
    // take it from 10 to 70 to 160, which is then the table's width.
    m_xStart = FirstColumnX;
    std::vector<CStdStr<wchar_t>> keys;
    GetUIControlKeys(keys);
    for (std::size_t i = 0; i < keys.size(); ++i)
        DrawControlSettings(dc, keys[i], i);
    // The base method is called by name because this class's override drops the width in job view
    // mode.
    JPUIJobViewBase::SetMaxSize(wxSize(m_xStart, -1));
    // The base version again, this time to send the offsets to the parent. They are negative: a
    // table scrolled 40 pixels to the right reports -40.
    JPUIJobViewBase::ScrollChanged(-ScrolledX(), -ScrolledY());
}

void JPUIJobViewPanel2::DrawControlSettings(wxDC& dc, const CStdStr<wchar_t>&, std::size_t column)
{
    // A key added to the container since the columns were built waits for the next rebuild.
    if (column >= m_columns.size() || column >= m_columnWidths.size())
        return;
    const SettingsColumn& cells = m_columns[column];
    const int width = m_columnWidths[column];
    const int left = ScrolledX();
    // Columns wholly outside the visible part are not drawn. Scrolled to 100, a column at 10 with
    // width 50 ends at 60 and is skipped.
    const bool shows =
        m_xStart <= left + m_panel->GetClientSize().GetWidth() && m_xStart + width >= left;
    if (shows) {
        DrawStrings(dc, cells.GetTexts(), &cells.GetTextWidths(), ScrolledY(),
                    /*withIcons=*/false);
    } else {
        const int count = static_cast<int>(cells.GetTexts().size());
        // A skipped column still reports its height, so the vertical extent does not depend on
        // which columns are in sight.
        SetMaxSize(wxSize(-1, JobViewRows::EndY(count, m_rowHeight, 0)));
    }
    m_xStart += width + ColumnGapPx;
}

void JPUIJobViewPanel2::DrawMediaView(wxDC& dc)
{
    // ShowsWholeStrip compares the extent recorded by an earlier draw, since this draw's width is
    // known only afterwards.
    const int width = m_mediaView->DrawMixedMediaView(dc, m_panel->GetClientSize(), ScrolledX(),
                                                      !ShowsWholeStrip());
    SetMaxSize(wxSize(width, 0));
    // This class's own ScrollChanged: it repaints the title strip and sends nothing to the parent.
    ScrollChanged(-ScrolledX(), -ScrolledY());
}

bool JPUIJobViewPanel2::ShowsWholeStrip() const
{
    return m_maxSize.Get().GetWidth() <= m_panel->GetClientSize().GetWidth();
}

void JPUIJobViewPanel2::DrawTitle(wxDC& dc)
{
    if (m_container == nullptr || m_isMediaView) {
        JPUIJobViewBase::DrawTitle(dc);
        return;
    }
    // Here m_xStart is the value ScrollChanged left, in the view's unscrolled coordinates; at a
    // scroll of 40 the first title starts at -30.
    int x = m_xStart;
    std::vector<CStdStr<wchar_t>> keys;
    GetUIControlKeys(keys);
    for (std::size_t i = 0; i < keys.size() && i < m_columnWidths.size(); ++i) {
        DrawControlTitle(dc, keys[i], x);
        x += m_columnWidths[i] + ColumnGapPx;
    }
}

void JPUIJobViewPanel2::DrawControlTitle(wxDC& dc, const CStdStr<wchar_t>& key, int x)
{
    const wxString title(GetControlTitle(key));
    const wxSize text = dc.GetTextExtent(title);
    dc.DrawText(title, x, (TitleHeightPx - text.GetHeight()) / 2);
}

void JPUIJobViewPanel2::SetMaxSize(const wxSize& size)
{
    // DrawStrings reports the right edge of a single column. Taken as the extent, it would replace
    // the width of the whole table, so in job view mode only the height passes and DrawSettings
    // records the width.
    JPUIJobViewBase::SetMaxSize(m_isMediaView ? size : wxSize(-1, size.GetHeight()));
}

// --- Columns ---

void JPUIJobViewPanel2::GetUIControlKeys(std::vector<CStdStr<wchar_t>>& keys)
{
    if (m_container == nullptr)
        return;
    m_container->GetUIControlKeys(keys, /*extended=*/false);
    const QnControlInfo& model = Model();
    // Keys without a control in the model get no column. Every user of column indices must go
    // through this filtered list, or the indices shift.
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&model](const CStdStr<wchar_t>& key) {
                                  return model.FindQnControlFromKeyword(key) == nullptr;
                              }),
               keys.end());
}

int JPUIJobViewPanel2::FindIndex(const CStdStr<wchar_t>& key)
{
    std::vector<CStdStr<wchar_t>> keys;
    GetUIControlKeys(keys);
    const auto found = std::find(keys.begin(), keys.end(), key);
    return found == keys.end() ? -1 : static_cast<int>(found - keys.begin());
}

CStdStr<wchar_t> JPUIJobViewPanel2::GetControlTitle(const CStdStr<wchar_t>& key)
{
    CStdStr<wchar_t> title;
    JPFrame* window = GetJPFrame(m_nSession);
    // A negative result means there is no name for the key; the column then has an empty title.
    if (window == nullptr || window->GetControlUIName(key, title) < 0)
        title.clear();
    return title;
}

int JPUIJobViewPanel2::GetColumnTitleWidth(wxDC& dc, const CStdStr<wchar_t>& key)
{
    // Titles are drawn in their own font, so they are measured in it. The UI font is put back
    // because the caller goes on using the dc for cell texts.
    dc.SetFont(JobViewFonts::Title());
    const int width = dc.GetTextExtent(wxString(GetControlTitle(key))).GetWidth();
    dc.SetFont(UIResourceManager::GetUIFont());
    return width;
}

void JPUIJobViewPanel2::UpdateColumnMaxWidth(wxDC& dc, std::size_t column,
                                             const CStdStr<wchar_t>& key)
{
    if (column >= m_columnWidths.size())
        return;
    // Without cells for this column the title alone sets the width. Otherwise the wider one wins:
    // cells of 60 under a title of 85 give 85.
    const int widest = column < m_columns.size() ? m_columns[column].GetWidestText() : 0;
    m_columnWidths[column] = std::max(widest, GetColumnTitleWidth(dc, key));
}

void JPUIJobViewPanel2::UpdateColumnMaxWidth()
{
    if (m_container == nullptr)
        return;
    m_columnWidths.clear();
    wxClientDC dc(this);
    dc.SetFont(UIResourceManager::GetUIFont());
    std::vector<CStdStr<wchar_t>> keys;
    GetUIControlKeys(keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The overload writes only to an existing entry, so the slot has to be added before the
        // call.
        m_columnWidths.push_back(0);
        UpdateColumnMaxWidth(dc, i, keys[i]);
    }
}

void JPUIJobViewPanel2::GetJobsUISetting(int count, const CStdStr<wchar_t>& key,
                                         std::vector<wxString>& texts)
{
    JPFrameServices* services = GetFrameServices(m_nSession);
    // No summary control means no texts, and the column ends up without rows.
    if (services == nullptr || !services->HasSummaryUI())
        return;
    // One text is added per job whatever the call returns, so row j belongs to job j and lines up
    // with the names view.
    for (int job = 0; job < count; ++job) {
        CStdStr<wchar_t> text;
        services->GetJobControlUISetting(m_nSession, job, key, text);
        texts.emplace_back(text);
    }
}

SettingsColumn::Measure JPUIJobViewPanel2::MeasureIn(wxDC& dc)
{
    // The function holds the dc by reference and must not outlive it.
    return [this, &dc](const wxString& text) { return m_textWidths.Width(dc, text); };
}

int JPUIJobViewPanel2::EmptyCellWidth(wxDC& dc)
{
    // The caller's font is restored because the same dc measures the cells next.
    const wxFont font = dc.GetFont();
    dc.SetFont(JobViewFonts::EmptyCell());
    const int width = dc.GetTextExtent(" ").GetWidth();
    dc.SetFont(font);
    return width;
}

void JPUIJobViewPanel2::UpdateSettings()
{
    if (m_isMediaView) {
        SetMixedMediaSize();
        JPUIJobViewBase::UpdateSettings();
        UpdateColumnMaxWidth();
        return;
    }
    if (m_container == nullptr)
        return;
    // Rebuilt from nothing, one column per key even when it has no texts, so that indices match
    // the key list.
    m_columns.clear();
    std::vector<CStdStr<wchar_t>> keys;
    GetUIControlKeys(keys);
    const int count = Session().GetJobManager().GetJobCount();
    wxClientDC dc(this);
    dc.SetFont(UIResourceManager::GetUIFont());
    const int emptyWidth = EmptyCellWidth(dc);
    const SettingsColumn::Measure measure = MeasureIn(dc);
    for (const CStdStr<wchar_t>& key : keys) {
        std::vector<wxString> texts;
        GetJobsUISetting(count, key, texts);
        m_columns.emplace_back();
        m_columns.back().Assign(std::move(texts), measure, emptyWidth);
    }
    // Comes last, because the widths are taken from the columns just filled.
    UpdateColumnMaxWidth();
}

bool JPUIJobViewPanel2::UpdateSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value)
{
    if (m_isMediaView) {
        const bool changed = JPUIJobViewBase::UpdateSetting(key, value);
        // The strip is also laid out again for a key the media view depends on, even if the page
        // info reports no change.
        if (!changed && !m_mediaView->NeedsUpdateOnKey(key))
            return false;
        SetMixedMediaSize();
        return true;
    }
    const int index = FindIndex(key);
    // A key may be in the container but have no column yet if it was added after the last rebuild.
    if (index < 0 || index >= static_cast<int>(m_columns.size()))
        return false;
    const auto column = static_cast<std::size_t>(index);
    CStdStr<wchar_t> text;
    JPFrameServices* services = GetFrameServices(m_nSession);
    if (services != nullptr && services->HasSummaryUI())
        services->GetJobControlUISetting(m_nSession, 0, key, text);
    wxClientDC dc(this);
    dc.SetFont(UIResourceManager::GetUIFont());
    // The new text is read from job 0 and put into every row: in a table of three jobs, all three
    // cells show it. `value` itself is not displayed in this mode.
    m_columns[column].AssignAll(m_columns[column].GetTexts().size(), wxString(text), MeasureIn(dc),
                                EmptyCellWidth(dc));
    // The columns of these keys are read again together with the unit's own. A key without a
    // column just returns false, which is ignored here.
    if (key == L"*QnImageUnit") {
        std::vector<CStdStr<wchar_t>> shiftKeys;
        Model().GetImageShiftSizeKeys(shiftKeys);
        for (const CStdStr<wchar_t>& shiftKey : shiftKeys)
            UpdateSetting(shiftKey, value);
    }
    UpdateColumnMaxWidth(dc, column, key);
    return true;
}

// --- Scrolling ---

void JPUIJobViewPanel2::ScrollChanged(int horizontal, int)
{
    // The offset arrives negated, so a scroll of 40 gives -40 + 10 = -30. Only the strip is
    // repainted: refreshing the panel too would make it draw, announce its offsets and come back
    // here without end.
    m_xStart = horizontal + FirstColumnX;
    RefreshRect(wxRect(0, 0, GetSize().GetWidth(), TitleHeightPx));
}

void JPUIJobViewPanel2::SetUIContainer(JPUIContainer* container)
{
    // Forgetting the container makes the next one given in job view mode count as new, which
    // rebuilds the columns.
    if (m_isMediaView) {
        m_container = nullptr;
        return;
    }
    if (container != m_container) {
        // Must come before the assignment: the position is filed under the group of the container
        // being left. The new group's position returns through GetHorScrollPos when the scroll
        // bars are next updated.
        SetHorScrollPos(m_panel->GetViewStart().x);
        m_container = container;
        m_xStart = FirstColumnX;
        UpdateSettings();
    }
    RefreshAll();
}

void JPUIJobViewPanel2::SetHorScrollPos(int position)
{
    if (m_container == nullptr)
        return;
    const CStdStr<wchar_t> group = m_container->GetGroup().key;
    const wxString text = wxString::Format("%d", position);
    // Each group has at most one entry, so an existing one is overwritten. The position is kept in
    // scroll units, as text.
    for (KeyValue& entry : m_scrollPositions) {
        if (entry.key == group) {
            entry.value = text.ToStdWstring();
            return;
        }
    }
    m_scrollPositions.emplace_back(group, text.ToStdWstring());
}

int JPUIJobViewPanel2::GetHorScrollPos() const
{
    if (m_container == nullptr)
        return -1;
    const CStdStr<wchar_t> group = m_container->GetGroup().key;
    for (const KeyValue& entry : m_scrollPositions) {
        if (entry.key == group)
            return wxAtoi(wxString(entry.value));
    }
    // A group that was never left has no entry, and the base then leaves the scroll position
    // alone.
    return -1;
}

void JPUIJobViewPanel2::SetMixedMediaSize()
{
    m_mediaView->SetMixedMediaViewSize();
}

// --- Pictures ---

bool JPUIJobViewPanel2::IsMouseOverBitmap(const wxPoint& point, int& index)
{
    index = -1;
    const int scrollX = ScrolledX();
    // Picture rectangles are in strip coordinates and the mouse is in the panel's: x 20 at a
    // scroll of 100 is 120 in the strip.
    const wxPoint inStrip(point.x + scrollX, point.y);
    const wxSize client = m_panel->GetClientSize();
    wxPoint origin = m_mediaView->GetExtraSpace(client, !ShowsWholeStrip());
    // The vertical start is half of what remains after one text height: 60 spare pixels and a
    // height of 16 give 22.
    origin.y = (origin.y - GetUICharHeight(this)) / 2;
    wxRect rect;
    for (int k = m_mediaView->GetIndexFromScrollPos(scrollX);
         m_mediaView->GetBitmapRect(k, origin, rect); ++k) {
        // Pictures are tried from the scroll position onwards; at the first one starting beyond
        // the right edge the search ends.
        if (scrollX + client.GetWidth() < rect.GetX())
            return false;
        if (rect.Contains(inStrip)) {
            index = k;
            return true;
        }
    }
    return false;
}

std::unique_ptr<wxMenu> JPUIJobViewPanel2::CreatePageMenu(int page)
{
    JPFrameServices* services = GetFrameServices(m_nSession);
    if (services == nullptr || !services->HasMixedMediaUI())
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    menu->Append(IdGoToMixedMedia, UILanguageManager::Localize1("Go To Mixed Media"));
    enumMMSettingType kind = MMSettingNone;
    CStdStr<wchar_t> range;
    std::vector<KeyValue> settings;
    CStdStr<wchar_t> description;
    // Pages count from 1 here. If the page has no entry, the description stays empty and the label
    // is built without it.
    if (PageInfo()->GetMixedMediaPageSetting(page + 1, kind, range, settings))
        services->GetMixedMediaDescription(kind, range, description);
    wxString shown(description);
    UILanguageManager::AddAmp(shown); // a label: its own "&" marks no mnemonic
    // TRANSLATORS: the job view's page menu; %s is the mixed-media definition of the page
    // ("Front Cover", "Blank after 5", "3-4").
    menu->Append(IdEditMixedMedia,
                 wxString::Format(UILanguageManager::Localize1("&Edit %s..."), shown));
    const QnControlInfo& model = Model();
    const CStdStr<wchar_t> mixedMediaKey = model.GetMixedMediaKey();
    bool enabled = false;
    // Editing is offered only when the model has a mixed-media key and could tell that its control
    // is enabled; a failed query counts as disabled.
    if (mixedMediaKey.empty() || model.GetControlEnabled(mixedMediaKey, enabled) < 0)
        enabled = false;
    menu->Enable(IdEditMixedMedia, enabled);
    return menu;
}

void JPUIJobViewPanel2::OnRButton(wxMouseEvent& event)
{
    if (!m_isMediaView)
        return;
    int page = -1;
    if (!IsMouseOverBitmap(event.GetPosition(), page))
        return;
    RemoveToolTip();
    // Stored before the menu opens, because RunMenuCommand reads it when a command is chosen.
    m_menuPage = page;
    std::unique_ptr<wxMenu> menu = CreatePageMenu(page);
    // The mouse position is relative to the panel, while PopupMenu expects this view's
    // coordinates, so the panel's position is added. The menu stays owned here until PopupMenu
    // returns.
    if (menu != nullptr)
        PopupMenu(menu.get(), event.GetPosition() + m_panel->GetPosition());
}
