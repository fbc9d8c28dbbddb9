/*
 * Joins a read-only text field to a painted drop button and turns clicks and the space bar into a
 * request to the parent. OnMouseDown focuses the field and marks the button if it was hit, then
 * ShowDropDown lets the parent handle the request before returning; the parent later calls
 * DropdownClosed. Mouse handlers change m_nArrowState and ask for a repaint, and OnPaint draws the
 * button in that state. The static functions find the display area and leave the fitting of
 * pop-ups to PlacePopupX and PlacePopupY.
 */
#include "CNTextArrow.h"

#include "PopupPlacement.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/renderer.h>
#include <wx/textctrl.h>

wxDEFINE_EVENT(wxEVT_COMMAND_CNTEXTARROW_DROPDOWN, wxCommandEvent);

namespace {

constexpr int ArrowSpacePx = 20;
constexpr int SpaceBar = 32;
// The height at which AdjustPositionX asks which display holds a pop-up's left edge.
constexpr int DisplayProbeY = 20;

} // namespace

CNTextArrow::CNTextArrow(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                         long)
    : m_nArrowState(wxCONTROL_ISDEFAULT)
{
    wxControl::Create(parent, id, position, wxDefaultSize, wxBORDER_NONE);
    // The buffered paint context in OnPaint needs this style. The system then erases nothing, so
    // OnPaint clears the background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Tab stops at the field, not at this surface too.
    SetCanFocus(false);
    m_text =
        new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxDefaultSize, wxTE_READONLY);
    // Nothing can be typed here: the pointer is no text cursor.
    m_text->SetCursor(wxCursor(wxCURSOR_ARROW));
    const int height = size.GetHeight() > 0 ? size.GetHeight() : m_text->GetBestSize().GetHeight();
    // The arrow's space comes on top of the wanted width: 100 gives a control 120 wide.
    const int width =
        (size.GetWidth() > 0 ? size.GetWidth() : m_text->GetBestSize().GetWidth()) + ArrowSpacePx;
    SetInitialSize(wxSize(width, height));
    LayOut();

    // Bound only now because LayOut uses m_text, which has to exist first; the call above does the
    // first layout.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { LayOut(); });
    Bind(wxEVT_PAINT, &CNTextArrow::OnPaint, this);
    Bind(wxEVT_KEY_DOWN, &CNTextArrow::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &CNTextArrow::OnKeyUp, this);
    m_text->Bind(wxEVT_SET_FOCUS, &CNTextArrow::OnSetFocus, this);
    // Mouse events do not travel from a child window to its parent, so both windows are bound to
    // the same handlers.
    for (wxWindow* part : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_text)}) {
        part->Bind(wxEVT_MOTION, &CNTextArrow::OnMouseMove, this);
        part->Bind(wxEVT_LEFT_DOWN, &CNTextArrow::OnMouseDown, this);
        // The second press of a double click arrives as a press too; the field must not take
        // the double click as a word selection.
        part->Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {});
        part->Bind(wxEVT_LEFT_UP, &CNTextArrow::OnMouseUp, this);
        part->Bind(wxEVT_LEAVE_WINDOW, &CNTextArrow::OnLeaveWindow, this);
    }
}

// wxCompositeWindow applies settings such as font and colours to the windows listed here as well.
wxWindowList CNTextArrow::GetCompositeWindowParts() const
{
    wxWindowList parts;
    parts.push_back(m_text);
    return parts;
}

void CNTextArrow::LayOut()
{
    const wxRect button = GetDropdownArrowRect();
    m_text->SetSize(0, 0, button.GetLeft(), GetClientSize().GetHeight());
    Refresh();
}

bool CNTextArrow::Enable(bool enable)
{
    const bool changed = wxCompositeWindow<wxControl>::Enable(enable);
    Refresh();
    return changed;
}

void CNTextArrow::SetValue(const wxString& text)
{
    m_text->SetValue(text);
}

wxString CNTextArrow::GetValue() const
{
    return m_text->GetValue();
}

void CNTextArrow::SetSelection(long from, long to)
{
    m_text->SetSelection(from, to);
}

void CNTextArrow::ShowDropDown(bool)
{
    m_text->SetSelection(0, 0);
    wxCommandEvent dropDown(wxEVT_COMMAND_CNTEXTARROW_DROPDOWN, 0);
    GetParent()->GetEventHandler()->ProcessEvent(dropDown);
}

void CNTextArrow::DropdownClosed()
{
    m_text->SetSelection(0, -1);
    // Only a pressed button is reset; one that is already hovered stays so.
    if (m_nArrowState == wxCONTROL_PRESSED)
        m_nArrowState = wxCONTROL_ISDEFAULT;
    DrawDropdownArrow();
}

wxRect CNTextArrow::GetDropdownArrowRect() const
{
    const wxSize size = GetSize();
    const int h = size.GetHeight();
    // A control of 120 x 24 gives a button at x = 97, 20 wide and 22 high; LayOut then gives the
    // text field the 97 pixels to its left.
    return wxRect(size.GetWidth() - h + 1, -1, h - 4, h - 2);
}

void CNTextArrow::DrawDropdownArrow(wxDC& dc, int flags)
{
    if (!IsEnabled())
        flags = wxCONTROL_DISABLED;
    wxRendererNative::Get().DrawComboBoxDropButton(this, dc, GetDropdownArrowRect(), flags);
}

void CNTextArrow::DrawDropdownArrow()
{
    const wxRect button = GetDropdownArrowRect();
    Refresh(/*eraseBackground=*/true, &button);
}

bool CNTextArrow::IsMouseInsideDropdownArrow() const
{
    // Taken from the screen position, because a handler's event may carry coordinates relative to
    // the text field.
    return GetDropdownArrowRect().Contains(ScreenToClient(wxGetMousePosition()));
}

void CNTextArrow::MouseUp(bool inside)
{
    if (m_nArrowState == wxCONTROL_PRESSED)
        m_nArrowState = inside ? wxCONTROL_CURRENT : wxCONTROL_ISDEFAULT;
    DrawDropdownArrow();
}

void CNTextArrow::GetClientXs(const wxPoint& point, int* left, int* width)
{
    wxRect area;
    const int display = wxDisplay::GetFromPoint(point);
    if (display == wxNOT_FOUND)
        area = wxGetClientDisplayRect();
    else
        area = wxDisplay(static_cast<unsigned>(display)).GetGeometry();
    if (left != nullptr)
        *left = area.GetLeft();
    if (width != nullptr)
        *width = area.GetWidth();
}

int CNTextArrow::AdjustPositionX(int x, int width)
{
    int left = 0;
    int displayWidth = 0;
    // On a display that spans x = 1920 to 3839, a pop-up wanted at 2000 gets left 1920 and width
    // 1920, so it is fitted to that display and not to the main one.
    GetClientXs(wxPoint(x, DisplayProbeY), &left, &displayWidth);
    return PlacePopupX(x, width, wxRect(left, 0, displayWidth, 1));
}

int CNTextArrow::AdjustPositionY(int, int y, int controlHeight, int& popupHeight)
{
    return PlacePopupY(y, controlHeight, popupHeight, wxGetClientDisplayRect());
}

void CNTextArrow::OnSetFocus(wxFocusEvent& event)
{
    m_text->SetSelection(0, -1);
    event.Skip();
    DrawDropdownArrow();
}

void CNTextArrow::OnKeyDown(wxKeyEvent& event)
{
    // Skipping lets Tab go on to the default handling that moves the focus; other keys end here.
    if (event.GetKeyCode() == WXK_TAB)
        event.Skip();
}

void CNTextArrow::OnKeyUp(wxKeyEvent& event)
{
    event.Skip();
    if (IsEnabled() && event.GetKeyCode() == SpaceBar)
        ShowDropDown(true);
}

void CNTextArrow::OnMouseMove(wxMouseEvent&)
{
    // Only a normal button becomes hovered, so moving the mouse does not undo the pressed look.
    if (m_nArrowState == wxCONTROL_ISDEFAULT)
        m_nArrowState = wxCONTROL_CURRENT;
    DrawDropdownArrow();
}

void CNTextArrow::OnMouseDown(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    m_text->SetFocus();
    // When the focus did not end up in the field, the click asks for no drop-down.
    if (wxWindow::FindFocus() != m_text)
        return;
    if (IsMouseInsideDropdownArrow()) {
        // Has to be set before ShowDropDown, which returns only after the parent has handled the
        // event.
        m_nArrowState = wxCONTROL_PRESSED;
        DrawDropdownArrow();
    }
    ShowDropDown(true);
}

void CNTextArrow::OnMouseUp(wxMouseEvent&)
{
    MouseUp(true);
}

void CNTextArrow::OnLeaveWindow(wxMouseEvent&)
{
    // Moving between the field and the button's surface does not leave the control.
    if (GetClientRect().Contains(ScreenToClient(wxGetMousePosition())))
        return;
    // A pressed button keeps its look when the pointer leaves; DropdownClosed or MouseUp resets
    // it.
    if (m_nArrowState != wxCONTROL_CURRENT)
        return;
    m_nArrowState = wxCONTROL_ISDEFAULT;
    DrawDropdownArrow();
}

void CNTextArrow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    DrawDropdownArrow(dc, m_nArrowState);
}
