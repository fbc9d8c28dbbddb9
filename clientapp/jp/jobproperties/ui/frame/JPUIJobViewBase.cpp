/*
 * Holds what the two views of the overview share: the title strip, rows of text with separator
 * lines, scroll bookkeeping, tooltips and the page menu's commands. A draw ends in SetMaxSize with
 * the extent it reached; only a changed extent reaches UpdateScrollBars and asks for another
 * repaint, so repeated drawing settles. Mouse moves go through the virtual hit tests to GetTooltip
 * or a job name. Scroll offsets travel to the parent as events, and a menu command acts on
 * m_menuPage, which must be set before the menu opens.
 */
#include "JPUIJobViewBase.h"

#include "JPFrameServices.h"
#include "JPJobMediaView.h"
#include "JPJobPageInfo.h"
#include "JPJobViewPanel.h"
#include "JobViewFonts.h"
#include "JobViewRows.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMMSetting.h"

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int TitleX = 10;
constexpr int IconGapPx = 2; // between the rerip icon and the name

// The icon scaled down to fit a square of `side` pixels; a smaller icon stays as it is.
wxBitmap FitIcon(const wxBitmap& icon, int side)
{
    // An invalid icon is handed back unchanged, so callers can still test it with IsOk.
    if (!icon.IsOk() || (icon.GetWidth() <= side && icon.GetHeight() <= side))
        return icon;
    // Scaling by the longer side keeps the proportions: a 32 x 16 icon with side 16 becomes 16 x
    // 8. The lower bound of 1 matters for thin icons, where 40 x 1 would otherwise round down to a
    // height of 0.
    const int longer = std::max(icon.GetWidth(), icon.GetHeight());
    wxImage image = icon.ConvertToImage();
    image.InitAlpha(); // a mask colour would blend into the edges of the scaled picture
    return wxBitmap(image.Scale(std::max(1, icon.GetWidth() * side / longer),
                                std::max(1, icon.GetHeight() * side / longer),
                                wxIMAGE_QUALITY_HIGH));
}

// A one-pixel white line from x0 to x1 at y; a filled rectangle, which Cairo does not blend.
void DrawRowLine(wxDC& dc, int x0, int x1, int y)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    // A span that ends before it starts gets width 0 instead of a negative one.
    dc.DrawRectangle(x0, y, std::max(0, x1 - x0), 1);
}

} // namespace

JPUIJobViewBase::JPUIJobViewBase(long session, wxWindow* parent, const wxSize& size,
                                 JPJobPageInfo* pageInfo)
    : JPUIBase(session, parent, /*arrow=*/0), m_pageInfo(pageInfo)
{
    m_rowHeight = GetUICharHeight(this);
    SetBackgroundColour(JobViewFonts::Background);
    m_panel = new JPJobViewPanel(this, size);
    // The media view works on the same page info object as this view, so both see the same page
    // geometry.
    m_mediaView = std::make_unique<JPJobMediaView>(session, pageInfo);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_panel, wxSizerFlags(1).Expand());
    SetSizer(column);
    column->SetSizeHints(this);
    Bind(wxEVT_PAINT, &JPUIJobViewBase::OnPaint, this);
    // Bound without an id, so each menu command that reaches this view arrives here;
    // RunMenuCommand sorts out its own two.
    Bind(wxEVT_MENU, &JPUIJobViewBase::OnMenu, this);
}

JPUIJobViewBase::~JPUIJobViewBase() = default;

// --- Overridable ---

void JPUIJobViewBase::DrawPanel(wxDC&) {}

void JPUIJobViewBase::SetSettings(const std::vector<CStdStr<wchar_t>>& strings)
{
    m_strings.assign(strings.begin(), strings.end());
}

void JPUIJobViewBase::SetMaxSize(const wxSize& size)
{
    // Drawing calls this method, so refreshing without a change would make each paint request the
    // next one.
    if (!m_maxSize.Update(size))
        return;
    UpdateScrollBars(wxSize(-1, -1));
    Refresh();
}

bool JPUIJobViewBase::UpdateSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value)
{
    return m_mediaView->UpdateMediaViewSetting(key, value);
}

void JPUIJobViewBase::UpdateSettings()
{
    m_mediaView->UpdateMediaViewSettings();
}

void JPUIJobViewBase::OnRButton(wxMouseEvent&) {}

bool JPUIJobViewBase::IsMouseOverBitmap(const wxPoint&, int&)
{
    return false;
}

bool JPUIJobViewBase::GetJobNameTooltip(const wxPoint&, wxString&)
{
    return false;
}

void JPUIJobViewBase::RemoveToolTip()
{
    if (!m_toolTipSet)
        return;
    m_toolTipSet = false;
    m_panel->UnsetToolTip();
}

void JPUIJobViewBase::UpdateScrollBars(const wxSize& size)
{
    // The panel is null until the constructor has made it.
    if (m_panel == nullptr)
        return;
    // A side of -1 takes the recorded extent. The height then gains the horizontal scroll bar's
    // height, with the -1 the toolkit gives for an unknown metric counted as 0, and loses one row:
    // extent 200, bar 17 and row height 15 give 202.
    const wxSize& extent = m_maxSize.Get();
    const int width = size.GetWidth() == -1 ? extent.GetWidth() : size.GetWidth();
    const int height =
        size.GetHeight() == -1
            ? extent.GetHeight() + std::max(0, wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y))
            : size.GetHeight();
    m_panel->UpdateScrollBars(std::max(0, width), std::max(0, height - m_rowHeight));
    // Positions are in scroll units of 10 pixels, so a stored 5 scrolls to pixel 50; -1 means that
    // nothing is to be restored.
    const int position = GetHorScrollPos();
    if (position != -1) {
        m_panel->SetScrollPos(wxHORIZONTAL, position, /*refresh=*/true);
        UIBase::Scroll(m_panel, position * 10, wxHORIZONTAL);
    }
    m_panel->Refresh();
}

int JPUIJobViewBase::GetXStart() const
{
    return 10;
}

int JPUIJobViewBase::GetStringXStart() const
{
    // Scrolled 30 pixels to the right, a start of 10 becomes -20, left of the visible part.
    return GetXStart() - ScrolledX();
}

bool JPUIJobViewBase::HandleDbClick() const
{
    return false;
}

void JPUIJobViewBase::DrawTitle(wxDC& dc)
{
    const wxSize text = dc.GetTextExtent(m_title);
    dc.DrawText(m_title, TitleX, (TitleHeightPx - text.GetHeight()) / 2);
}

int JPUIJobViewBase::GetTitleWidth()
{
    if (m_title.empty())
        return 0;
    // Measured outside a paint, so the font OnPaint uses has to be selected here as well. A
    // 100-pixel title needs 120.
    wxClientDC dc(this);
    dc.SetFont(JobViewFonts::Title());
    return TitleX + dc.GetTextExtent(m_title).GetWidth() + TitleX;
}

int JPUIJobViewBase::GetHorScrollPos() const
{
    return -1;
}

// --- Mode and scrolling ---

void JPUIJobViewBase::InitView()
{
    m_maxSize.Reset();
    m_startY = 0;
}

void JPUIJobViewBase::SetMediaView(bool mediaView)
{
    if (mediaView == m_isMediaView)
        return;
    // A side passed as -1 keeps its old value, so without this reset an extent of the former mode
    // could carry over into the new one.
    m_isMediaView = mediaView;
    InitView();
}

// Not virtual: the derived views declare methods of the same name that receive offsets, so code in
// them must qualify the call to reach this one, which sends them.
void JPUIJobViewBase::ScrollChanged(int horizontal, int vertical)
{
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    const std::pair<int, int> offsets[] = {{wxHORIZONTAL, horizontal}, {wxVERTICAL, vertical}};
    for (const auto& [orientation, position] : offsets) {
        wxScrollWinEvent event(wxEVT_SCROLLWIN_TOP, position, orientation);
        event.SetEventObject(this);
        // ProcessEvent runs the handlers before it returns, so the parent has dealt with the
        // horizontal offset before the vertical one is sent.
        parent->GetEventHandler()->ProcessEvent(event);
    }
}

int JPUIJobViewBase::ScrolledX() const
{
    return m_panel->GetViewStart().x * 10;
}

int JPUIJobViewBase::ScrolledY() const
{
    return m_panel->GetViewStart().y * 10;
}

// --- Drawing ---

void JPUIJobViewBase::DrawStrings(wxDC& dc, const std::vector<wxString>& strings,
                                  const std::vector<int>* widths, int start, bool withIcons)
{
    // With icons, `start` moves the rows themselves; without them the rows stay at 0 in scrolled
    // coordinates and `start` only tells which part is visible. For a table scrolled by 40, the
    // names are drawn with start -40 and the settings with start 40.
    const int x = GetXStart() + (withIcons ? IconRoomPx : 0);
    const int firstTop = withIcons ? start : 0;
    const int offset = withIcons ? 0 : start;
    // The right edge of the visible part in scrolled coordinates, so separators span the view at
    // any horizontal position.
    const int lineEnd = ScrolledX() + GetSize().GetWidth();
    const int count = static_cast<int>(strings.size());
    const wxBitmap& rerip = ReripIcon();
    const JPUISession& session = Session();
    const std::vector<JobViewRows::Row> rows =
        JobViewRows::VisibleRows(count, m_rowHeight, firstTop, offset, GetSize().GetHeight());
    for (const JobViewRows::Row& row : rows) {
        if (row.text) {
            if (withIcons && session.JobNeedsRerip(row.index))
                dc.DrawBitmap(rerip, x - IconRoomPx, row.top + JobViewRows::TextTopPx,
                              /*useMask=*/true);
            dc.DrawText(strings[static_cast<std::size_t>(row.index)], x,
                        row.top + JobViewRows::TextTopPx);
        }
        if (row.line)
            DrawRowLine(dc, 0, lineEnd, row.top + JobViewRows::RowGapPx + m_rowHeight);
    }
    // All strings count here, not just the visible rows; otherwise the scrollable width would
    // change while scrolling. A string without a known width is measured.
    int right = 0;
    for (std::size_t i = 0; i < strings.size(); ++i) {
        const int width = widths != nullptr && i < widths->size()
                              ? (*widths)[i]
                              : dc.GetTextExtent(strings[i]).GetWidth();
        right = std::max(right, x + width);
    }
    SetMaxSize(wxSize(right, JobViewRows::EndY(count, m_rowHeight, firstTop)));
}

const wxBitmap& JPUIJobViewBase::ReripIcon()
{
    // At most 16 pixels, and no higher than the text: row height 13 gives 13, row height 20 gives
    // 16.
    const int side = std::max(1, std::min(IconRoomPx - IconGapPx, m_rowHeight));
    // A scaled icon's longer side equals `side` exactly, so this comparison notices a new row
    // height.
    if (!m_reripIcon.IsOk() || std::max(m_reripIcon.GetWidth(), m_reripIcon.GetHeight()) != side)
        m_reripIcon = FitIcon(GetGlobalData()->GetReripBitmap(/*triangle=*/false), side);
    return m_reripIcon;
}

void JPUIJobViewBase::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    dc.SetFont(JobViewFonts::Title());
    dc.SetTextForeground(JobViewFonts::TitleColour);
    DrawTitle(dc);
    // The line takes y 21, the last pixel row of the strip.
    DrawRowLine(dc, 0, GetSize().GetWidth(), TitleHeightPx - 1);
}

void JPUIJobViewBase::RefreshAll()
{
    Refresh();
    m_panel->Refresh();
}

void JPUIJobViewBase::OnSize(wxSizeEvent& event)
{
    if (m_panel != nullptr)
        m_panel->Refresh(/*eraseBackground=*/true);
    JPUIBase::OnSize(event);
}

// --- Tooltips ---

void JPUIJobViewBase::OnMouseMove(wxMouseEvent& event)
{
    std::vector<int32_t> jobs;
    Model().GetJobSelected(jobs);
    const bool multi = jobs.size() > 1;
    // The view's mode and the number of selected jobs disagree, as media view mode with several
    // jobs does; no tooltip fits that state.
    if (m_isMediaView == multi) {
        RemoveToolTip();
        return;
    }
    wxString text;
    bool found = false;
    if (multi) {
        found = GetJobNameTooltip(event.GetPosition(), text);
    } else {
        int index = 0;
        found = IsMouseOverBitmap(event.GetPosition(), index);
        // Hit tests count pictures from 0 and GetTooltip counts pages from 1, with 0 for the job's
        // own page settings. The names view's index -1 thus asks for page 0, and picture 2 for
        // page 3.
        if (found)
            GetTooltip(index + 1, text);
    }
    if (!found) {
        RemoveToolTip();
        return;
    }
    // The flag keeps the text from being set again on each move. The names view clears it when the
    // pointer reaches another row, which lets the new name through.
    if (!m_toolTipSet) {
        m_toolTipSet = true;
        m_panel->SetToolTip(text);
    }
}

void JPUIJobViewBase::GetTooltip(int page, wxString& text)
{
    wxArrayString names;
    wxArrayString values;
    if (page == 0) {
        m_pageInfo->GetJobPageSetting(names, values);
    } else {
        enumMMSettingType kind = MMSettingNone;
        CStdStr<wchar_t> range;
        std::vector<KeyValue> settings;
        if (m_pageInfo->GetMixedMediaPageSetting(page, kind, range, settings)) {
            // Without the window's mixed-media control the entry shows its settings alone.
            CStdStr<wchar_t> description;
            JPFrameServices* services = GetFrameServices(m_nSession);
            if (services != nullptr &&
                services->GetMixedMediaDescription(kind, range, description)) {
                // The description has no label; the empty name keeps both arrays the same length,
                // and adding it first puts it above the settings.
                names.Add(wxString());
                values.Add(wxString(description));
            }
            GetSettingsTips(settings, names, values);
        }
    }
    text = values.empty() ? wxString() : MakeToolTipString(this, names, values);
}

// --- Context-menu commands ---

void JPUIJobViewBase::OnMenu(wxCommandEvent& event)
{
    RunMenuCommand(event.GetId());
}

void JPUIJobViewBase::RunMenuCommand(int id)
{
    if (id != IdGoToMixedMedia && id != IdEditMixedMedia)
        return;
    JPFrameServices* services = GetFrameServices(m_nSession);
    // The menu's page counts from 0 and the model's page index from 1, hence the added 1.
    const int32_t setting = Model().GetMixedMediaSettingIndexFromPageIndex(m_menuPage + 1);
    // No mixed media (-1) or no control to show it in: nothing to go to or edit.
    if (setting < 0 || services == nullptr || !services->HasMixedMediaUI())
        return;
    if (id == IdGoToMixedMedia)
        services->GoToMixedMediaSetting(setting);
    else
        services->EditMixedMediaSetting(setting);
}
