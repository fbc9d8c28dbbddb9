/*
 * Puts the job overview together: a header with an arrow above two views side by side, the names
 * view on the left and the settings view on the right. Both views read from one JPJobPageInfo
 * owned by this panel. SetView switches them together between a single job and all jobs, and the
 * update methods refresh the page data and then repaint the views concerned. Vertical scrolling of
 * the settings view is passed to the names view so that their rows stay level.
 */
#include "JPUIJobOverview.h"

#include "JPFrame.h"
#include "JPJobOverviewPanelHeader.h"
#include "JPJobPageInfo.h"
#include "JPUIJobViewPanel1.h"
#include "JPUIJobViewPanel2.h"
#include "JobViewFonts.h"

#include "JPCtrlData.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int HeaderPicture = 18; // common picture: the panel header's background
const wxColour HeaderTitleColour(240, 240, 240);
const wxSize NamesViewSize(224, 123);
constexpr int ViewHeightPx = 123;
constexpr int SeparatorTop = 22;
constexpr int SeparatorBelowNames = 26;

// The height of a row of the views: a blank in the bold header font or in the UI font.
int RowHeight(wxWindow* window)
{
    wxClientDC dc(window);
    dc.SetFont(JobViewFonts::JobName());
    const int bold = dc.GetTextExtent(" ").GetHeight();
    dc.SetFont(UIResourceManager::GetUIFont());
    return std::max(bold, dc.GetTextExtent(" ").GetHeight());
}

} // namespace

// The open flag starts inverted because the TogglePageArea call at the end flips it. With
// pageAreaOpen true it starts false, and the toggle sets it to true, turns the arrow and shows the
// views in one path.
JPUIJobOverview::JPUIJobOverview(long session, wxWindow* parent, bool pageAreaOpen)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_pageAreaOpen(!pageAreaOpen), m_sessionId(session)
{
    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    grid->AddGrowableCol(0, 1);
    SetSizer(grid);
    m_header = new JPJobOverviewPanelHeader(this, Tr("Job View").ToStdWstring(),
                                            GetGlobalData()->GetCommonBundle(HeaderPicture),
                                            JobViewFonts::JobName(), HeaderTitleColour, 0);
    grid->Add(m_header, wxSizerFlags(1).Expand());
    // Fills the second column of the header's row, so that the views begin in the next row.
    grid->Add(0, 0);
    m_viewSizer = new wxBoxSizer(wxHORIZONTAL);
    const int rowHeight = RowHeight(this);
    // Must exist before the two views, which get its raw pointer.
    m_pageInfo = std::make_unique<JPJobPageInfo>(session);
    m_namesView = new JPUIJobViewPanel1(session, this, NamesViewSize, m_pageInfo.get());
    m_namesView->SetRowHeight(rowHeight);
    m_namesView->SetTitle(wxString());
    m_settingsView =
        new JPUIJobViewPanel2(session, this, wxSize(-1, ViewHeightPx), m_pageInfo.get());
    m_settingsView->SetRowHeight(rowHeight);
    // Remembers the initial minimum width as the floor for SetView, which later overwrites the
    // view's own minimum.
    m_settingsViewWidth = m_settingsView->GetMinSize().GetWidth();
    m_viewSizer->Add(m_namesView, wxSizerFlags(0).Border(wxRIGHT, 1));
    m_viewSizer->Add(m_settingsView, wxSizerFlags(1).Expand());
    grid->Add(m_viewSizer, wxSizerFlags(0).Expand());
    Bind(wxEVT_LEFT_UP, &JPUIJobOverview::OnLButtonUp, this);
    for (const auto& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &JPUIJobOverview::OnScrollChanged, this);
    Bind(wxEVT_PAINT, &JPUIJobOverview::OnPaint, this);
    TogglePageArea();
}

// Members are destroyed before the wxPanel base deletes its child windows. Without the explicit
// call, the views would outlive m_pageInfo and hold a dangling pointer.
JPUIJobOverview::~JPUIJobOverview()
{
    // The views draw from the page info: they go first.
    DestroyChildren();
}

// Flips the state, then brings the arrow and the visibility of the views in line with it.
void JPUIJobOverview::TogglePageArea()
{
    m_pageAreaOpen = !m_pageAreaOpen;
    m_header->SetArrow(m_pageAreaOpen);
    m_header->DrawArrow();
    GetSizer()->Show(m_viewSizer, m_pageAreaOpen, /*recursive=*/true);
    // Showing or hiding the views changes the height this panel needs, so the parent has to lay
    // out its children again.
    if (wxWindow* parent = GetParent())
        parent->Layout();
    else
        Layout();
}

void JPUIJobOverview::OnLButtonUp(wxMouseEvent& event)
{
    // Reacts only to a release that names the header as its source; clicks on the panel itself
    // pass through.
    if (event.GetEventObject() == m_header)
        TogglePageArea();
    event.Skip();
}

// The order matters: the titles are set before their widths are measured, and the scroll bars are
// updated after Layout has given the views their new sizes.
void JPUIJobOverview::SetView(bool single)
{
    m_namesView->SetTitle(single ? Tr("Body + Finishing") : wxString(GetAllJobsTitle()));
    m_settingsView->SetTitle(single ? Tr("Media Exceptions") : wxString());
    m_namesView->SetMediaView(single);
    m_settingsView->SetMediaView(single);
    // A job's view has the two fixed titles: each column is at least as wide as its title. The
    // jobs' title lists the host's job names and is cut where it is longer than the column.
    m_namesView->SetMinSize(
        wxSize(std::max(NamesViewSize.GetWidth(), single ? m_namesView->GetTitleWidth() : 0),
               m_namesView->GetMinSize().GetHeight()));
    m_settingsView->SetMinSize(
        wxSize(std::max(m_settingsViewWidth, single ? m_settingsView->GetTitleWidth() : 0),
               m_settingsView->GetMinSize().GetHeight()));
    Layout();
    m_namesView->UpdateScrollBars(wxSize(-1, -1));
    m_settingsView->UpdateScrollBars(wxSize(-1, -1));
}

void JPUIJobOverview::SetJobNames(const std::vector<CStdStr<wchar_t>>& names)
{
    m_namesView->SetSettings(names);
}

void JPUIJobOverview::SetCurrentGroupUI(JPUIContainer* container)
{
    m_settingsView->SetUIContainer(container);
}

void JPUIJobOverview::SetTitle()
{
    CStdStr<wchar_t> title = Tr("Job View").ToStdWstring() + L": ";
    // Without a frame for the session the title is just the prefix.
    if (JPFrame* window = GetJPFrame(m_sessionId))
        title += window->GetSelectedPanelTitle();
    m_header->SetTitle(title);
    m_header->Refresh();
}

CStdStr<wchar_t> JPUIJobOverview::GetAllJobsTitle() const
{
    CStdStr<wchar_t> all;
    if (JPFrame* window = GetJPFrame(m_sessionId))
        window->GetAllJobsTitle(all);
    return Tr("Jobs").ToStdWstring() + L": " + all;
}

// An empty key means that anything may have changed: both views reload and repaint. With a key,
// each view is repainted only if it reports that the setting concerns it.
void JPUIJobOverview::UpdateJobOverviewSetting(const CStdStr<wchar_t>& key,
                                               const CStdStr<wchar_t>& value)
{
    if (key.empty()) {
        m_namesView->UpdateSettings();
        m_settingsView->UpdateSettings();
        m_namesView->RefreshAll();
        m_settingsView->RefreshAll();
        return;
    }
    if (m_namesView->UpdateSetting(key, value))
        m_namesView->RefreshAll();
    if (m_settingsView->UpdateSetting(key, value))
        m_settingsView->RefreshAll();
}

// Counterpart of UpdateJobViewMixedMediaView: the media-view flag lets exactly one of the two act,
// so callers can call both without a double update.
void JPUIJobOverview::UpdateJobViewJobSettings()
{
    if (m_settingsView->IsMediaView())
        return;
    m_settingsView->UpdateSettings();
    RefreshViews();
}

void JPUIJobOverview::UpdateJobViewMixedMediaView()
{
    if (!m_settingsView->IsMediaView())
        return;
    m_settingsView->UpdateSettings();
    RefreshViews();
}

void JPUIJobOverview::RefreshViews()
{
    Refresh();
    m_namesView->RefreshAll();
    m_settingsView->RefreshAll();
}

void JPUIJobOverview::OnScrollChanged(wxScrollWinEvent& event)
{
    event.Skip();
    // Only the settings view drives the scrolling; events from other sources are just passed on.
    if (event.GetEventObject() != m_settingsView)
        return;
    // A vertical move is applied to the names view, to keep its rows beside those of the settings
    // view. A horizontal one concerns the settings view alone.
    if (event.GetOrientation() == wxVERTICAL)
        m_namesView->ScrollChanged(0, event.GetPosition());
    else
        m_settingsView->ScrollChanged(event.GetPosition(), 0);
}

void JPUIJobOverview::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    const wxSize names = m_namesView->GetSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    // Fills the 1-pixel border that the sizer leaves to the right of the names view. For a view of
    // 224 x 123 the line is at x = 224, starts at y = 22 and is 123 + 26 - 22 = 127 pixels high.
    dc.DrawRectangle(names.GetWidth(), SeparatorTop, 1,
                     names.GetHeight() + SeparatorBelowNames - SeparatorTop);
}
