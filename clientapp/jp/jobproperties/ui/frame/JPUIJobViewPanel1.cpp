/*
 * Draws either the job names or the one job's page picture, depending on the mode. The names do
 * not scroll by themselves: ScrollChanged stores the offset in m_startY and DrawJobNames starts
 * its rows there. DrawOverview leaves the picture's rectangle in m_pageRect for the tooltip's hit
 * test.
 */
#include "JPUIJobViewPanel1.h"

#include "JPJobMediaView.h"
#include "JPJobViewPanel.h"
#include "JobViewFonts.h"
#include "JobViewRows.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

JPUIJobViewPanel1::JPUIJobViewPanel1(long session, wxWindow* parent, const wxSize& size,
                                     JPJobPageInfo* pageInfo)
    : JPUIJobViewBase(session, parent, size, pageInfo)
{
    // An empty 22-pixel item above the panel keeps the title strip uncovered.
    GetSizer()->Insert(0, 0, TitleHeightPx);
    GetSizer()->SetSizeHints(this);
}

void JPUIJobViewPanel1::DrawPanel(wxDC& dc)
{
    if (m_isMediaView)
        DrawOverview(dc);
    else
        DrawJobNames(dc);
}

void JPUIJobViewPanel1::DrawJobNames(wxDC& dc)
{
    dc.SetFont(JobViewFonts::JobName());
    DrawStrings(dc, m_strings, /*widths=*/nullptr, m_startY, /*withIcons=*/true);
}

void JPUIJobViewPanel1::DrawOverview(wxDC& dc)
{
    const int right = m_mediaView->DrawPageOverview(dc, m_panel->GetClientSize(), m_pageRect);
    SetMaxSize(wxSize(right, -1));
}

void JPUIJobViewPanel1::UpdateScrollBars(const wxSize& size)
{
    // Height 0 in job view mode leaves vertical scrolling to the settings view.
    JPUIJobViewBase::UpdateScrollBars(
        wxSize(size.GetWidth(), m_isMediaView ? size.GetHeight() : 0));
}

void JPUIJobViewPanel1::ScrollChanged(int, int vertical)
{
    if (m_isMediaView || vertical == m_startY)
        return;
    m_startY = vertical;
    RefreshAll();
}

bool JPUIJobViewPanel1::IsMouseOverBitmap(const wxPoint& point, int& index)
{
    // Page 0, the job's page settings, once OnMouseMove adds 1.
    index = -1;
    return m_pageRect.Contains(point);
}

bool JPUIJobViewPanel1::GetJobNameTooltip(const wxPoint& point, wxString& text)
{
    const int row =
        JobViewRows::TooltipRow(point.y, m_rowHeight, static_cast<int>(m_strings.size()));
    if (row < 0)
        return false;
    const wxString& name = m_strings[static_cast<std::size_t>(row)];
    wxClientDC dc(this);
    dc.SetFont(JobViewFonts::JobName());
    // In a view 224 wide, a 200-pixel name ends at 10 + 18 + 200 = 228 and gets a tooltip.
    if (GetXStart() + IconRoomPx + dc.GetTextExtent(name).GetWidth() <= GetSize().GetWidth())
        return false;
    if (row != m_toolTipRow)
        m_toolTipSet = false;
    m_toolTipRow = row;
    text = name;
    return true;
}

void JPUIJobViewPanel1::RemoveToolTip()
{
    m_toolTipRow = -1;
    JPUIJobViewBase::RemoveToolTip();
}
