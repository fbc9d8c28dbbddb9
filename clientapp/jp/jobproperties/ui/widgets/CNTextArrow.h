#pragma once

#include <wx/compositewin.h>
#include <wx/control.h>
#include <wx/event.h>

class wxDC;
class wxTextCtrl;

// Sent at once to a CNTextArrow's parent, id 0, when the user asks for the drop-down.
wxDECLARE_EVENT(wxEVT_COMMAND_CNTEXTARROW_DROPDOWN, wxCommandEvent);

// A text field that shows a value but cannot be typed into, with a combo-box drop button at its
// right end: a click anywhere on it, or the space bar, asks the parent for its drop-down
// (wxEVT_COMMAND_CNTEXTARROW_DROPDOWN); the parent calls DropdownClosed when the drop-down is
// gone. A read-only text field beside a surface of its own on which the button is painted,
// because GTK paints its text fields itself. Also the placement services that keep drop-downs
// on the screen. GUI thread only.
class CNTextArrow : public wxCompositeWindow<wxControl>
{
public:
    // 20 pixels wider than `size`; a default height is the text field's. `style` is ignored.
    CNTextArrow(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style);

    // Enables or disables the field and repaints the button in the new state.
    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override { return true; }

    // The text field.
    wxTextCtrl* GetTextCtrl() const { return m_text; }
    void SetValue(const wxString& text);
    wxString GetValue() const;
    void SetSelection(long from, long to);

    // Puts the caret at the start and hands the parent the drop-down event; the argument has no
    // effect.
    void ShowDropDown(bool show);
    // Selects the whole text and draws the button released.
    void DropdownClosed();
    // With the control's size w x h: (w - h + 1, -1, h - 4, h - 2).
    wxRect GetDropdownArrowRect() const;
    // Draws the button: flags are the native renderer's, wxCONTROL_DISABLED while disabled.
    void DrawDropdownArrow(wxDC& dc, int flags);
    // Has the button repainted in m_nArrowState, through the paint handler.
    void DrawDropdownArrow();
    bool IsMouseInsideDropdownArrow() const;
    // A pressed button becomes hovered (the pointer inside) or normal.
    void MouseUp(bool inside);

    // The left edge and width of the display that holds the point (the main display's client
    // area when none does). Either pointer may be null.
    static void GetClientXs(const wxPoint& point, int* left, int* width);
    // The x of a pop-up of `width` wanted at x, kept on the display (PlacePopupX).
    static int AdjustPositionX(int x, int width);
    // The y of a pop-up for a control at y, `controlHeight` high, kept in the main display's
    // client area; may shorten `popupHeight` (PlacePopupY). x has no effect.
    static int AdjustPositionY(int x, int y, int controlHeight, int& popupHeight);

    // The button's state, a native renderer flag: wxCONTROL_ISDEFAULT normal, wxCONTROL_CURRENT
    // under the mouse, wxCONTROL_PRESSED pressed while the drop-down is open.
    int m_nArrowState;

private:
    wxWindowList GetCompositeWindowParts() const override;
    void LayOut();
    void OnSetFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxTextCtrl* m_text = nullptr; // child window
};
