/*
 * Shows a bitmap in a panel that holds the mouse during a drag, and turns mouse motion into a move
 * of the panel itself or of its parent window. Both CreateUI overloads install a sizer first and
 * then call SetUI, which needs it to size the panel before it captures the mouse. Both motion
 * paths ask for the mouse position on the screen, because the windows that event coordinates are
 * relative to may be moving. The release goes to the owner, and the destructor gives the capture
 * back.
 */
#include "UIFloater.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

constexpr int LineThickness = 2;

// The drag line: a black line as thick as the bitmap. It is filled, not stroked: GTK's device
// contexts blend the edges of a wide pen.
wxBitmap DragLine(int orientation, int length)
{
    const bool vertical = orientation == wxVERTICAL;
    wxBitmap line(vertical ? LineThickness : length, vertical ? length : LineThickness);
    wxMemoryDC dc(line);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    return line;
}

} // namespace

UIFloater::UIFloater(wxWindow* parent, UIFLOATER_TYPE type, const wxPoint& pos, int id)
    : wxPanel(parent, id, pos, wxDefaultSize, wxNO_BORDER), m_pOwner(parent), m_type(type),
      m_lastMousePos(wxGetMousePosition())
{
    Bind(wxEVT_MOTION, &UIFloater::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &UIFloater::OnLButtonUp, this);
    Bind(wxEVT_PAINT, &UIFloater::OnPaint, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &UIFloater::OnCaptureLost, this);
}

UIFloater::~UIFloater()
{
    // The capture may already be gone when the system took it, and wxWidgets asserts on a release
    // without a capture.
    if (HasCapture())
        ReleaseMouse();
}

void UIFloater::CreateUI(int orientation, int length, const wxSize& limits)
{
    m_nOrientation = orientation;
    m_nMin = limits.GetWidth();
    m_nMax = limits.GetHeight();
    SetSizer(new wxBoxSizer(orientation == wxVERTICAL ? wxVERTICAL : wxHORIZONTAL));
    SetUI(DragLine(orientation, length));
    wxSetCursor(wxCursor(orientation == wxVERTICAL ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
}

void UIFloater::CreateUI(const wxBitmap& bitmap, bool flag)
{
    m_bBitmapFlag = flag;
    SetSizer(new wxBoxSizer(wxVERTICAL));
    SetUI(bitmap);
}

void UIFloater::SetUI(const wxBitmap& bitmap)
{
    if (!m_bitmap.IsSameAs(bitmap))
        m_bitmap = bitmap;
    if (wxSizer* sizer = GetSizer()) {
        sizer->Add(bitmap.GetWidth(), bitmap.GetHeight());
        sizer->Fit(this);
    }
    // A later SetUI during the drag finds the capture held; taking it again would nest it and call
    // for a second release.
    if (!HasCapture())
        CaptureMouse();
}

void UIFloater::GetLimitedValue(int& value) const
{
    // With limits 50 and 400, 30 becomes 50 and 450 becomes 400. Should the lower limit exceed the
    // upper one, the lower wins.
    value = std::max(m_nMin, std::min(value, m_nMax));
}

void UIFloater::OnMouseMove(wxMouseEvent& event)
{
    if (m_type == UIFLOATER_TRACK)
        FollowAlongAxis();
    else if (m_type == UIFLOATER_DRAG)
        DragParent(event);
}

void UIFloater::FollowAlongAxis()
{
    // A child's position is relative to its parent's client area, so the mouse is converted to the
    // same coordinates before the limits apply.
    const wxPoint mouse = GetParent()->ScreenToClient(wxGetMousePosition());
    wxPoint position = GetPosition();
    if (m_nOrientation == wxVERTICAL) {
        position.x = mouse.x;
        GetLimitedValue(position.x);
    } else {
        position.y = mouse.y;
        GetLimitedValue(position.y);
    }
    Move(position);
}

void UIFloater::DragParent(wxMouseEvent& event)
{
    const wxPoint mouse = wxGetMousePosition();
    // Motion can be reported without a change of position; the owner then gets no event.
    if (mouse == m_lastMousePos)
        return;
    wxWindow* parent = GetParent();
    // A mouse that went from (500, 300) to (510, 295) moves a parent at (100, 100) to (110, 95).
    parent->Move(parent->GetPosition() + (mouse - m_lastMousePos));
    m_lastMousePos = mouse;
    // Converted after the move, so the owner gets the position relative to where it is now.
    const wxPoint inOwner = m_pOwner->ScreenToClient(mouse);
    event.m_x = inOwner.x;
    event.m_y = inOwner.y;
    m_pOwner->GetEventHandler()->ProcessEvent(event);
}

void UIFloater::OnLButtonUp(wxMouseEvent& event)
{
    // The owner may destroy this panel while it handles the release, so no member may be touched
    // after this call.
    m_pOwner->GetEventHandler()->ProcessEvent(event);
}

void UIFloater::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create its wxPaintDC even when there is no bitmap to draw.
    wxPaintDC dc(this);
    PrepareDC(dc);
    if (m_bitmap.IsOk())
        dc.DrawBitmap(m_bitmap, 0, 0, /*useMask=*/false);
}

// The toolkit took the mouse away (another window or the system): the drag simply ends.
void UIFloater::OnCaptureLost(wxMouseCaptureLostEvent&) {}
