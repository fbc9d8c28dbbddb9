/*
 * Draws lines of text either still or as a moving ticker. For still text, the first paint after
 * UpdateUI measures the lines and stores their size as a spacer in the sizer, which gives the
 * scrollable area. For moving text, a paint starts the timer, and each tick shifts the pixels and
 * m_nOffset by one, repainting just the uncovered edge. The drawing methods also notice when the
 * text has left the window and set the offset back to the far edge.
 */
#include "CNText.h"

#include "UIBase.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

constexpr int ScrollUnitPx = 10;
constexpr int LeftMarginPx = 10;
constexpr int EmptyLineHeightPx = 6;
constexpr int LineGapPx = 2;
constexpr int StepIntervalMs = 60;

} // namespace

CNText::CNText(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style)
    : wxScrolledWindow(parent, id, position, size, style)
{
    SetScrollbars(ScrollUnitPx, ScrollUnitPx, 0, 0, 0, 0);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Bind(wxEVT_PAINT, &CNText::OnPaint, this);
    Bind(wxEVT_TIMER, &CNText::OnTimer, this);
    Bind(wxEVT_ENTER_WINDOW, &CNText::OnEnterWindow, this);
    Bind(wxEVT_LEAVE_WINDOW, &CNText::OnLeaveWindow, this);
}

CNText::~CNText()
{
    StopMotion();
}

void CNText::UpdateUI()
{
    wxSizer* sizer = GetSizer();
    // The sizer holds only the spacer added by DrawStill; an empty sizer is the sign that the text
    // has to be measured again.
    if (sizer != nullptr && !sizer->IsEmpty())
        sizer->Clear(/*delete_windows=*/false);
    Refresh();
}

int CNText::GetStillWidth()
{
    wxClientDC dc(this);
    UIBase::GetDC(dc, nullptr);
    int width = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        width = std::max(width, UseLineFont(dc, i).GetWidth() + LeftMarginPx);
    return width;
}

void CNText::GetLineSize(wxDC& dc, const wxString& line, wxSize& size)
{
    if (line.empty()) {
        size = wxSize(0, EmptyLineHeightPx);
        return;
    }
    size = dc.GetTextExtent(line);
    size.IncBy(0, LineGapPx);
}

void CNText::StartMotion()
{
    if (m_nMotion == 0)
        return;
    InitMotionStart();
    if (!m_pTimer)
        m_pTimer = std::make_unique<wxTimer>(this, wxID_ANY);
    if (!m_pTimer->IsRunning())
        m_pTimer->Start(StepIntervalMs);
}

void CNText::InitMotionStart()
{
    const wxSize size = GetSize();
    const int length = m_nMotion == wxVERTICAL ? size.GetHeight() : size.GetWidth();
    // The initial 10000 becomes the window's length, so in a window 200 pixels long the text
    // enters at 200. A smaller offset is kept, which lets a paused motion go on from where it
    // stopped.
    m_nOffset = std::min(m_nOffset, length);
}

void CNText::StopMotion()
{
    if (m_pTimer)
        m_pTimer->Stop();
}

bool CNText::IsUIShown() const
{
    // IsShown tells only about the window itself, so a hidden ancestor has to be looked for up the
    // chain.
    for (const wxWindow* window = this; window != nullptr; window = window->GetParent()) {
        if (!window->IsShown())
            return false;
    }
    return true;
}

void CNText::OnPaint(wxPaintEvent& event)
{
    event.Skip();
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    UIBase::GetDC(dc, nullptr);
    if (m_nMotion == 0) {
        DrawStill(dc);
        return;
    }
    // This also resumes a motion that OnTimer stopped while the window was hidden.
    if (!m_bPointerInside)
        StartMotion();
    if (m_nMotion == wxVERTICAL)
        DrawVertical(dc);
    else
        DrawHorizontal(dc);
}

void CNText::OnTimer(wxTimerEvent&)
{
    if (!IsUIShown()) {
        StopMotion();
        return;
    }
    const wxSize size = GetSize();
    wxRect strip;
    if (m_nMotion == wxVERTICAL) {
        ScrollWindow(0, -1);
        strip = wxRect(0, size.GetHeight() - 1, size.GetWidth() + 1, 2);
    } else {
        ScrollWindow(-1, 0);
        strip = wxRect(size.GetWidth() - 1, 0, 2, size.GetHeight() + 1);
    }
    // Must match the one-pixel shift above; otherwise the repainted strip would not join up with
    // the pixels already moved.
    --m_nOffset;
    RefreshRect(strip);
}

void CNText::OnEnterWindow(wxMouseEvent& event)
{
    event.Skip();
    m_bPointerInside = true;
    StopMotion();
}

void CNText::OnLeaveWindow(wxMouseEvent& event)
{
    event.Skip();
    m_bPointerInside = false;
    StartMotion();
}

wxSize CNText::UseLineFont(wxDC& dc, std::size_t index)
{
    const auto font = m_lineFonts.find(static_cast<int>(index));
    if (font != m_lineFonts.end())
        dc.SetFont(font->second);
    wxSize size;
    GetLineSize(dc, m_lines[index], size);
    return size;
}

void CNText::DrawStill(wxDC& dc)
{
    int y = 0;
    int width = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const wxSize line = UseLineFont(dc, i);
        width = std::max(width, line.GetWidth() + LeftMarginPx);
        dc.DrawText(m_lines[i], LeftMarginPx, y);
        y += line.GetHeight();
    }
    wxSizer* sizer = GetSizer();
    if (sizer == nullptr || !sizer->IsEmpty())
        return;
    int height = y;
    if (GetScrollPos(wxHORIZONTAL) != 0)
        height += wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    if (GetScrollPos(wxVERTICAL) != 0)
        width += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // Once the spacer is in, later paints return above, so the size is set once per UpdateUI and
    // not at each paint.
    sizer->Add(width, height);
    FitInside();
}

void CNText::DrawHorizontal(wxDC& dc)
{
    int y = 0;
    int width = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const wxSize line = UseLineFont(dc, i);
        width = std::max(width, line.GetWidth() + LeftMarginPx);
        dc.DrawText(m_lines[i], m_nOffset, y);
        y += line.GetHeight();
    }
    // With a widest line of 120 pixels, width is 130, so the text starts again at the right edge
    // once the offset reaches -131.
    if (m_nOffset < -width)
        m_nOffset = GetSize().GetWidth();
}

void CNText::DrawVertical(wxDC& dc)
{
    const int height = GetSize().GetHeight();
    int y = m_nOffset;
    bool drewLine = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const wxSize line = UseLineFont(dc, i);
        if (y > height)
            break;
        if (y + line.GetHeight() > 0) {
            dc.DrawText(m_lines[i], LeftMarginPx, y);
            drewLine = true;
        }
        y += line.GetHeight();
    }
    if (!drewLine)
        m_nOffset = height;
}
