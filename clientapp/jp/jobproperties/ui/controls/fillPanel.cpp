/*
 * Paints one pipe piece with the pen last copied in by the dialog, either as a line or as a shaft
 * with a head.
 */
#include "fillPanel.h"

#include "TintwellArrowMap.h"
#include "TintwellExpertDlg.h"

#include <wx/dcclient.h>

fillPanel::fillPanel(wxWindow* parent, int kind)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      kind(kind)
{
    Bind(wxEVT_PAINT, &fillPanel::OnPaint, this);
}

void fillPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    Draw(dc);
}

void fillPanel::Draw(wxDC& dc)
{
    if (!pen.IsOk())
        return; // not reached by a paint of the dialog yet
    dc.SetPen(pen);
    const wxSize size = GetClientSize();
    if (kind == TintwellPipeline::HorizontalFiller) {
        dc.DrawLine(5, 2, size.x, 2);
        return;
    }
    // The shaft stops where the head begins: in a panel 40 pixels high it ends at 34.
    dc.DrawLine(5, 0, 5, size.y - 6);
    dc.SetPen(wxPen(pen.GetColour(), 1, wxPENSTYLE_SOLID));
    TintwellExpertDlg::DrawSolidArrow(dc, 5, size.y - 6, TintwellPipeline::ArrowDownPoint);
}
