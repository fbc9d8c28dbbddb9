#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/control.h>
#include <wx/timer.h>

// The frame GetBitmapWithRect draws around a composed bitmap.
enum RECT_TYPE : int
{
    RECT_NONE = 0,   // no frame
    RECT_ROUND = 1,  // a rounded outline a shade darker than the background
    RECT_SUNKEN = 2, // dark top and left edges, white right and bottom edges
    RECT_RAISED = 3, // light top and left edges, dark right and bottom edges; also any higher value
};

// A clickable bitmap: it shows a normal, a hover (or focus), a pressed and a disabled bitmap,
// sends wxEVT_BUTTON with its id to its parent when the mouse is released or the space bar
// comes up, repeats the click while it is held when asked to, can be shown checked, and can
// draw its bitmaps from an arrow (CNArrowBitmap). An owner-drawn window of its own, so that GTK
// gives it mouse, crossing, focus and key events. Owners set the public fields directly.
//
// Held down, the button waits 500 ms, then ticks every 50 ms; each tick is a click when
// m_bAutoRepeat is set, and the release is one more click. One timer, owned by the button.
// GUI thread only.
class CNBitmapButton : public wxControl
{
public:
    // For two-step creation with Create.
    CNBitmapButton();
    CNBitmapButton(wxWindow* parent, int id, const wxBitmap& bitmap, const wxSize& size);
    // An arrow button: the arrow of `direction` (CNArrowBitmap) in `arrowColour`, black while
    // hovered, focused or pressed, on `bgColour` (the toolkit's default when that is null).
    CNBitmapButton(wxWindow* parent, int id, int direction, const wxSize& arrowSize, int arrowLen,
                   const wxColour& arrowColour, const wxColour& bgColour);
    ~CNBitmapButton() override;

    // The bitmap becomes all four bitmaps.
    bool Create(wxWindow* parent, int id, const wxBitmap& bitmap, const wxSize& size);
    // Redraws the arrow bitmaps on m_bgColour: the normal one in `arrowColour` (grey when the
    // button is disabled now), hover and pressed in black.
    void SetArrowBitmaps(int direction, const wxSize& size, int length,
                         const wxColour& arrowColour);
    // The stored arrow, enabled, in these colours.
    wxBitmap GetColoredBitmap(const wxColour& background, const wxColour& arrow) const;
    // The resting look: pressed when checked, else normal; disabled (when there is a disabled
    // bitmap) while disabled.
    void RestoreBitmap();
    // Hands the parent a wxEVT_BUTTON command event at once, with the button's id and the
    // button as object.
    virtual void ButtonClicked();
    void StopTimer();
    bool AcceptsFocus() const override;

    // The bitmap shown now.
    const wxBitmap& GetShownBitmap() const { return m_shown; }

    // A bitmap of `size` on `background`: the corner bitmap at the top right (2 pixels in), the
    // centre bitmap centred, both with their masks, then the frame of `type`. `size` is logical;
    // at a `scale` other than 1 the pictures are that scale's and the result is drawn in logical
    // units onto pixels of that scale, marked with it.
    static wxBitmap GetBitmapWithRect(const wxSize& size, const wxColour& background,
                                      const wxBitmap& centre, const wxBitmap& corner,
                                      RECT_TYPE type, double scale = 1.0);
    // The same for a picture given as a bundle: composed once per display scale from the
    // picture's pixels at that scale.
    static wxBitmapBundle GetBundleWithRect(const wxSize& size, const wxColour& background,
                                            const wxBitmapBundle& centre, RECT_TYPE type);
    // The same bitmap without frame on a transparent ground, for a picture beside a themed
    // background: GTK paints a window's background from its theme, which need not be the
    // colour the window reports.
    // `size` is logical; at a `scale` other than 1 the pictures are that scale's (as the
    // bitmap's pixels are) and the result is marked with it.
    static wxBitmap GetBitmapOnClearGround(const wxSize& size, const wxBitmap& centre,
                                           const wxBitmap& corner, double scale = 1.0);
    // The colour of a RECT_ROUND frame on `background`: each channel lowered by a step that grows
    // with the red channel, wrapping below 0.
    static wxColour GetRoundFrameColour(const wxColour& background);

    wxBitmap m_bmpNormal;        // at rest
    wxBitmap m_bmpHover;         // while the pointer is over the button or it has the focus
    wxBitmap m_bmpPressed;       // while pressed, and at rest while checked
    wxBitmap m_bmpDisabled;      // at rest while disabled, when not null
    bool m_bAutoRepeat = false;  // clicks repeat while the button is held
    bool m_bAcceptsFocus = true; // a press takes the keyboard focus; so does Tab
    bool m_bChecked = false;     // the pressed bitmap at rest; hover and focus leave it
    wxColour m_bgColour;         // background of the arrow bitmaps

protected:
    virtual void OnMouseDown(wxMouseEvent& event);
    virtual void OnMouseUp(wxMouseEvent& event);
    wxSize DoGetBestSize() const override;
    // Shows the bitmap; the window takes its size, as a static bitmap does.
    void ShowBitmap(const wxBitmap& bitmap);

private:
    void Init();
    void BindEvents();
    void OnTimer(wxTimerEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnIdle(wxIdleEvent& event);
    // Keeps GTK's focus flag, which decides Tab, in step with m_bAcceptsFocus (owners set it
    // after construction).
    void SyncCanFocus();

    wxSize m_arrowSize; // 0 x 0 until arrow bitmaps are set
    int m_arrowLen = 0;
    int m_arrowDirection = 0;
    bool m_bFirstDelay = false; // the held button waits out its first, long delay
    bool m_canFocus = true;     // what GTK was last told
    wxTimer m_timer;
    wxBitmap m_shown;
};
