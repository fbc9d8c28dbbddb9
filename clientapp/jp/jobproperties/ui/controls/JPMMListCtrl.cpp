/*
 * Paints a placeholder text over an empty list, after the base class has painted, and requests a
 * repaint on resizing so that the text stays centred.
 */
#include "JPMMListCtrl.h"

#include "UIBase.h"

#include <wx/dcclient.h>

namespace {

const wxColour EmptyTextGrey(140, 140, 140);

} // namespace

JPMMListCtrl::JPMMListCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                           long style)
    : CNListCtrl(parent, id, position, size, style)
{}

void JPMMListCtrl::OnPaint(wxPaintEvent& event)
{
    CNListCtrl::OnPaint(event);
    if (m_emptyText.empty() || GetItemCount() > 0)
        return;
    wxPaintDC dc(GetMainWindow());
    PrepareRowsDC(dc);
    UIBase::GetDC(dc, this);
    const wxString text(m_emptyText);
    const wxSize extent = dc.GetTextExtent(text);
    const wxSize client = GetClientSize();
    dc.SetTextForeground(EmptyTextGrey);
    // Half the leftover space on each side: a 100-pixel text in a 300-pixel client area starts at
    // x 100.
    dc.DrawText(text, (client.GetWidth() - extent.GetWidth()) / 2,
                (client.GetHeight() - extent.GetHeight()) / 2);
}

void JPMMListCtrl::OnSize(wxSizeEvent& event)
{
    // Skipping lets the event go on to other size handlers.
    event.Skip();
    if (!m_emptyText.empty() && GetItemCount() == 0)
        Refresh();
}
