/*
 * Provides the scrolled window of a job view and leaves the content to its owner. Paint,
 * right-button and motion events go straight to the owner, while a double click is first turned
 * into a row number and then sent as a choice event to the owner's grandparent window.
 */
#include "JPJobViewPanel.h"

#include "JPUIJobViewBase.h"
#include "JobViewFonts.h"
#include "JobViewRows.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>

JPJobViewPanel::JPJobViewPanel(JPUIJobViewBase* owner, const wxSize& size)
    : UIContainer(owner, wxEmptyString, wxDefaultPosition, size, wxNO_BORDER), m_owner(owner)
{
    SetBackgroundColour(JobViewFonts::Background);
    // Sets the step of 10 pixels with an empty scroll range; noRefresh avoids a repaint during
    // construction.
    SetScrollbars(10, 10, 0, 0, 0, 0, /*noRefresh=*/true);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Bind(wxEVT_PAINT, &JPJobViewPanel::OnPaint, this);
    Bind(wxEVT_LEFT_DCLICK, &JPJobViewPanel::OnDbClick, this);
    Bind(wxEVT_RIGHT_DOWN, &JPJobViewPanel::OnRButton, this);
}

void JPJobViewPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Shifts the dc by the scroll position, so the owner can draw in coordinates of the whole
    // content.
    DoPrepareDC(dc);
    m_owner->DrawPanel(dc);
}

// Measures every name anew and lets JobViewRows find the row. Names start to the right of the room
// kept for the icon, so a click on the icon is not a click on the text.
int JPJobViewPanel::GetDbClickRow(const wxPoint& point)
{
    if (!m_owner->HandleDbClick())
        return -1;
    wxClientDC dc(this);
    // The extents depend on the font, so this has to be the font the names are drawn in, or the
    // hit areas would not match the visible text.
    dc.SetFont(JobViewFonts::JobName());
    std::vector<wxSize> extents;
    for (const wxString& name : m_owner->GetStrings())
        extents.push_back(dc.GetTextExtent(name));
    return JobViewRows::HitRow(point, m_owner->GetStringXStart() + JPUIJobViewBase::IconRoomPx,
                               m_owner->GetStartY(), extents);
}

void JPJobViewPanel::OnDbClick(wxMouseEvent& event)
{
    const int row = GetDbClickRow(event.GetPosition());
    wxWindow* window = m_owner->GetGrandParent();
    if (row < 0 || window == nullptr)
        return;
    // A choice without an event object asks the window to select the job.
    wxCommandEvent choice(wxEVT_CHOICE, 0);
    choice.SetInt(row);
    window->GetEventHandler()->ProcessEvent(choice);
}

void JPJobViewPanel::OnRButton(wxMouseEvent& event)
{
    // Skipped before the owner is called, so the default handling still takes place after it.
    event.Skip();
    m_owner->OnRButton(event);
}

void JPJobViewPanel::OnMouseMove(wxMouseEvent& event)
{
    event.Skip();
    m_owner->OnMouseMove(event);
}
