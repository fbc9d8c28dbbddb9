/*
 * Draws two arrow buttons side by side, or one above the other in a vertical control, and turns
 * clicks on them into one-tab scroll steps of the notebook. It keeps no position of its own:
 * OnLeftDown only reports the direction to SetSpin. Painting and clicking both split the client
 * area in the middle, so the two must change together.
 */
#include "CNNotebookSpinBtn.h"

#include "ArrowShape.h"
#include "CNArrowBitmap.h"
#include "CNNotebook.h"
#include "CUPaintDC.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>

namespace {

constexpr int LengthPx = 40;
constexpr int ThicknessPx = 20;
constexpr int ArrowLines = 4;

} // namespace

CNNotebookSpinBtn::CNNotebookSpinBtn(CNNotebook* notebook, long style)
    : wxControl(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, style | wxBORDER_NONE,
                wxDefaultValidator, "wxSpinButton"),
      m_pNotebook(notebook)
{
    // Stops the toolkit from erasing the background, so OnPaint has to cover the area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(IsVertical() ? wxSize(ThicknessPx, LengthPx) : wxSize(LengthPx, ThicknessPx));
    Bind(wxEVT_PAINT, &CNNotebookSpinBtn::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CNNotebookSpinBtn::OnLeftDown, this);
    // The second of two quick clicks arrives as a double click; without this binding it would not
    // scroll.
    Bind(wxEVT_LEFT_DCLICK, &CNNotebookSpinBtn::OnLeftDown, this);
}

bool CNNotebookSpinBtn::IsVertical() const
{
    return HasFlag(wxSP_VERTICAL);
}

void CNNotebookSpinBtn::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxSize half = IsVertical() ? wxSize(size.x, size.y / 2) : wxSize(size.x / 2, size.y);
    const wxPoint second = IsVertical() ? wxPoint(0, half.y) : wxPoint(half.x, 0);
    const int directions[2] = {IsVertical() ? ArrowUp : ArrowLeft,
                               IsVertical() ? ArrowDown : ArrowRight};
    const wxPoint origins[2] = {wxPoint(0, 0), second};
    for (int i = 0; i < 2; ++i) {
        const wxRect button(origins[i], half);
        CUPaintDC::FillSolidRect(&dc, button, face, /*topLine=*/false);
        CUPaintDC::Draw3dRect(&dc, button, *wxWHITE, shadow);
        const wxSize box(ArrowLines * 2, ArrowLines * 2);
        // Centres the 8 x 8 arrow box: in a 20 x 20 button it starts at (6, 6).
        const wxPoint at = button.GetPosition() + (half - box) / 2;
        const wxDCPenChanger pen(dc, wxPen(IsEnabled() ? *wxBLACK : shadow));
        CNArrowBitmap::DrawArrow(dc, directions[i], box, ArrowLines, at, /*stem=*/false);
    }
}

void CNNotebookSpinBtn::OnLeftDown(wxMouseEvent& event)
{
    const wxSize size = GetClientSize();
    // The middle pixel counts as forward: at a width of 40, x 19 scrolls back and x 20 forward.
    const bool forward = IsVertical() ? event.GetY() >= size.y / 2 : event.GetX() >= size.x / 2;
    m_pNotebook->SetSpin(forward ? 1 : 0);
}
