/*
 * Keeps one bitmap on show and swaps it as mouse, focus and timer events arrive. The handlers pick
 * one of the state bitmaps and pass it to ShowBitmap, which stores it in m_shown and fits the
 * window to it; painting then draws only m_shown. A single timer serves both the first delay and
 * the repeat, with m_bFirstDelay telling which phase is running. The static functions at the end
 * compose pictures and touch no button's state.
 */
#include "CNBitmapButton.h"

#include "CNArrowBitmap.h"
#include "JPPictureCache.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int FirstDelayMs = 500;
constexpr int RepeatMs = 50;
constexpr int SpaceBar = 32;
constexpr int CornerInsetPx = 2;

// The pixels from (x, y) up to, not including, the end point of a horizontal or vertical line,
// as one filled rectangle: Cairo blends the end pixels of drawn lines.
void FillLine(wxDC& dc, int x1, int y1, int x2, int y2)
{
    // The end point is left out in either direction. From x 5 to x 2 the line covers 3, 4 and 5:
    // it starts at min(5, 3) = 3 and is 3 wide.
    if (y1 == y2)
        dc.DrawRectangle(std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1);
    else
        dc.DrawRectangle(x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1));
}

// Top and left edges in one colour, right and bottom in the other; the bottom-right pixel is
// left out.
void DrawEdges(wxDC& dc, const wxSize& size, const wxColour& topLeft, const wxColour& bottomRight)
{
    const int w = size.GetWidth();
    const int h = size.GetHeight();
    const wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
    // The second colour is painted over the first where the edges meet. In a 4 x 4 box the top
    // line covers (3, 0) and the left line (0, 3), and both pixels end up in the bottom-right
    // colour, while (3, 3) keeps what was there. The brush stays changed afterwards; only the pen
    // is restored.
    dc.SetBrush(wxBrush(topLeft));
    FillLine(dc, 0, 0, w, 0);
    FillLine(dc, 0, 0, 0, h);
    dc.SetBrush(wxBrush(bottomRight));
    FillLine(dc, w - 1, 0, w - 1, h - 1);
    FillLine(dc, 0, h - 1, w - 1, h - 1);
}

} // namespace

CNBitmapButton::CNBitmapButton()
{
    Init();
}

CNBitmapButton::CNBitmapButton(wxWindow* parent, int id, const wxBitmap& bitmap, const wxSize& size)
{
    Init();
    Create(parent, id, bitmap, size);
}

CNBitmapButton::CNBitmapButton(wxWindow* parent, int id, int direction, const wxSize& arrowSize,
                               int arrowLen, const wxColour& arrowColour, const wxColour& bgColour)
{
    Init();
    // Has to happen before SetArrowBitmaps, which draws all its bitmaps on m_bgColour.
    if (bgColour.IsOk())
        m_bgColour = bgColour;
    // m_bmpNormal is still null here, so the window starts without a picture. SetArrowBitmaps
    // fills the other three bitmaps but not m_bmpDisabled, so RestoreBitmap leaves the shown arrow
    // in place while the button is disabled.
    Create(parent, id, m_bmpNormal, wxDefaultSize);
    SetArrowBitmaps(direction, arrowSize, arrowLen, arrowColour);
}

CNBitmapButton::~CNBitmapButton()
{
    StopTimer();
}

void CNBitmapButton::Init()
{
    m_bgColour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_timer.SetOwner(this);
    BindEvents();
}

void CNBitmapButton::BindEvents()
{
    Bind(wxEVT_LEFT_DOWN, &CNBitmapButton::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &CNBitmapButton::OnMouseUp, this);
    Bind(wxEVT_TIMER, &CNBitmapButton::OnTimer, this);
    Bind(wxEVT_ENTER_WINDOW, &CNBitmapButton::OnEnterWindow, this);
    Bind(wxEVT_LEAVE_WINDOW, &CNBitmapButton::OnLeaveWindow, this);
    // Gaining and losing the focus share one handler, which tells them apart by the event type.
    Bind(wxEVT_SET_FOCUS, &CNBitmapButton::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CNBitmapButton::OnSetFocus, this);
    Bind(wxEVT_KEY_UP, &CNBitmapButton::OnKeyUp, this);
    Bind(wxEVT_PAINT, &CNBitmapButton::OnPaint, this);
    Bind(wxEVT_IDLE, &CNBitmapButton::OnIdle, this);
}

bool CNBitmapButton::Create(wxWindow* parent, int id, const wxBitmap& bitmap, const wxSize& size)
{
    m_bmpNormal = m_bmpHover = m_bmpPressed = m_bmpDisabled = bitmap;
    // Set before the window gets its size: SetInitialSize fills default dimensions from
    // DoGetBestSize, which measures m_shown.
    m_shown = bitmap;
    if (!wxControl::Create(parent, id, wxDefaultPosition, size, wxBORDER_NONE))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize(size);
    m_canFocus = AcceptsFocus();
    return true;
}

void CNBitmapButton::SetArrowBitmaps(int direction, const wxSize& size, int length,
                                     const wxColour& arrowColour)
{
    SetBackgroundColour(m_bgColour);
    // The three arrow fields must be stored before GetColoredBitmap runs below, because it draws
    // from them and not from the arguments.
    m_arrowSize = size;
    m_arrowLen = length;
    m_arrowDirection = direction;
    m_bmpNormal = CNArrowBitmap(direction, IsEnabled(), size, length, arrowColour, m_bgColour,
                                GetDPIScaleFactor())
                      .m_bitmap;
    m_bmpHover = GetColoredBitmap(m_bgColour, *wxBLACK);
    m_bmpPressed = m_bmpHover;
    ShowBitmap(HasFocus() ? m_bmpHover : m_bmpNormal);
    Refresh();
}

wxBitmap CNBitmapButton::GetColoredBitmap(const wxColour& background, const wxColour& arrow) const
{
    return CNArrowBitmap(m_arrowDirection, /*enabled=*/true, m_arrowSize, m_arrowLen, arrow,
                         background, GetDPIScaleFactor())
        .m_bitmap;
}

void CNBitmapButton::RestoreBitmap()
{
    if (IsEnabled())
        ShowBitmap(m_bChecked ? m_bmpPressed : m_bmpNormal);
    else if (m_bmpDisabled.IsOk())
        ShowBitmap(m_bmpDisabled);
    Refresh();
}

void CNBitmapButton::ButtonClicked()
{
    // The event goes straight to the parent's handlers, so a handler bound on the button itself
    // does not see it. ProcessEvent is synchronous: the parent's handlers have finished when this
    // returns.
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    GetParent()->GetEventHandler()->ProcessEvent(click);
}

void CNBitmapButton::StopTimer()
{
    // Clearing the flag with the timer means that a restarted timer is in its repeat phase unless
    // the caller sets the flag again, as OnMouseDown does.
    m_bFirstDelay = false;
    m_timer.Stop();
}

bool CNBitmapButton::AcceptsFocus() const
{
    return m_bAcceptsFocus;
}

wxSize CNBitmapButton::DoGetBestSize() const
{
    // A bitmap made for a 2x display covers its logical size.
    return m_shown.IsOk() ? m_shown.GetLogicalSize() : wxControl::DoGetBestSize();
}

void CNBitmapButton::ShowBitmap(const wxBitmap& bitmap)
{
    // A null bitmap is stored too, but leaves the window's size alone. Nothing is repainted for a
    // bitmap of the same size, so callers follow up with Refresh.
    m_shown = bitmap;
    if (bitmap.IsOk() && bitmap.GetLogicalSize() != GetSize()) {
        // The toolkit caches the best size; without this call GetBestSize could still return the
        // size of the previous bitmap.
        InvalidateBestSize();
        SetSize(GetBestSize());
    }
}

void CNBitmapButton::OnMouseDown(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    // The order matters. StopTimer clears m_bFirstDelay, so the flag is set after it, and the
    // timer has to be running before SetFocus, because OnSetFocus takes a running timer as the
    // sign of a press and then keeps the pressed bitmap.
    StopTimer();
    m_bFirstDelay = true;
    m_timer.Start(FirstDelayMs);
    ShowBitmap(m_bmpPressed);
    if (m_bAcceptsFocus) {
        // The owner may have changed m_bAcceptsFocus since the last idle event, so GTK is told
        // before the focus is requested.
        SyncCanFocus();
        SetFocus();
    }
    Refresh();
}

void CNBitmapButton::OnTimer(wxTimerEvent&)
{
    // The first tick only ends the long delay and does not click. A button held for 620 ms with
    // m_bAutoRepeat set therefore clicks at about 550 and 600 ms, and once more on release.
    if (m_bFirstDelay) {
        StopTimer();
        m_timer.Start(RepeatMs);
    } else if (m_bAutoRepeat) {
        ButtonClicked();
    }
}

void CNBitmapButton::OnMouseUp(wxMouseEvent& event)
{
    event.Skip();
    if (!IsEnabled())
        return;
    StopTimer();
    // Where the release lands affects only the bitmap; the click is sent in both cases.
    if (!GetClientRect().Contains(event.GetPosition()))
        ShowBitmap(m_bmpNormal);
    // The parent's handlers run inside this call and the button is used after it, so they must not
    // delete the button on the spot.
    ButtonClicked();
    Refresh();
}

void CNBitmapButton::OnEnterWindow(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    if (!m_bChecked)
        ShowBitmap(m_bmpHover);
    Refresh();
}

void CNBitmapButton::OnLeaveWindow(wxMouseEvent&)
{
    if (!IsEnabled())
        return;
    // Leaving ends the hold: the repeat stops, and coming back with the mouse button still down
    // does not start it again.
    StopTimer();
    RestoreBitmap();
}

void CNBitmapButton::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    if (event.GetEventType() == wxEVT_SET_FOCUS) {
        // The focus a press takes leaves the pressed bitmap while the button is held.
        if (!m_bChecked && !m_timer.IsRunning())
            ShowBitmap(m_bmpHover);
        // Focus events do not travel up to parents by themselves, so the gain is handed over
        // explicitly. The loss is not passed on.
        GetParent()->GetEventHandler()->ProcessEvent(event);
    } else if (!m_bChecked) {
        ShowBitmap(m_bmpNormal);
    }
    Refresh();
}

void CNBitmapButton::OnKeyUp(wxKeyEvent& event)
{
    event.Skip();
    if (event.GetKeyCode() == SpaceBar)
        ButtonClicked();
}

void CNBitmapButton::OnPaint(wxPaintEvent&)
{
    // This context needs the wxBG_STYLE_PAINT style set in Create. The whole client area is
    // cleared here, since that style leaves the background to this handler.
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (m_shown.IsOk()) {
        // Half of the free space goes on each side: a 10 x 10 bitmap in a 30 x 20 window is drawn
        // at (10, 5).
        const wxSize free = GetClientSize() - m_shown.GetLogicalSize();
        dc.DrawBitmap(m_shown, free.GetWidth() / 2, free.GetHeight() / 2, /*useMask=*/true);
    }
}

void CNBitmapButton::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // Owners write m_bAcceptsFocus directly, with no setter that could react, so the change is
    // picked up at idle time.
    SyncCanFocus();
}

void CNBitmapButton::SyncCanFocus()
{
    if (m_canFocus == m_bAcceptsFocus)
        return;
    m_canFocus = m_bAcceptsFocus;
    SetCanFocus(m_canFocus);
}

wxColour CNBitmapButton::GetRoundFrameColour(const wxColour& background)
{
    // The step runs from 20 for red 0 to 41 for red 255. With red 240 it is 240 / 120 * 10 + 20 =
    // 40, so a blue of 30 becomes -10 and wraps to 246.
    const int step = static_cast<int>(background.Red() / 120.0f * 10.0f + 20.0f);
    const auto lowered = [step](unsigned char channel) {
        return static_cast<unsigned char>((channel - step) & 0xFF);
    };
    return wxColour(lowered(background.Red()), lowered(background.Green()),
                    lowered(background.Blue()));
}

wxBitmap CNBitmapButton::GetBitmapOnClearGround(const wxSize& logical, const wxBitmap& centre,
                                                const wxBitmap& corner, double scale)
{
    // This function works in device pixels, unlike GetBitmapWithRect: the size and inset are
    // scaled here, and the pictures are measured by their pixel width and height. A logical width
    // of 15 at scale 1.5 gives 22.5, rounded to 23.
    const wxSize size(static_cast<int>(std::lround(logical.GetWidth() * scale)),
                      static_cast<int>(std::lround(logical.GetHeight() * scale)));
    const int inset = static_cast<int>(std::lround(CornerInsetPx * scale));
    wxImage composed(size);
    composed.SetAlpha();
    // SetAlpha without data only allocates the channel, so its values have to be filled in before
    // anything is blended onto it.
    std::fill_n(composed.GetAlpha(), static_cast<std::size_t>(size.GetWidth()) * size.GetHeight(),
                wxIMAGE_ALPHA_TRANSPARENT);
    const auto paste = [&composed](const wxBitmap& picture, const wxPoint& at) {
        wxImage image = picture.ConvertToImage();
        if (!image.HasAlpha())
            image.InitAlpha(); // the mask becomes transparency
        composed.Paste(image, at.x, at.y, wxIMAGE_ALPHA_BLEND_COMPOSE);
    };
    // The corner picture goes first, so the centre picture covers it where they overlap.
    if (corner.IsOk())
        paste(corner, wxPoint(size.GetWidth() - corner.GetWidth() - inset, inset));
    if (centre.IsOk())
        paste(centre, wxPoint((size.GetWidth() - centre.GetWidth()) / 2,
                              (size.GetHeight() - centre.GetHeight()) / 2));
    return wxBitmap(composed, -1, scale);
}

wxBitmap CNBitmapButton::GetBitmapWithRect(const wxSize& size, const wxColour& background,
                                           const wxBitmap& centre, const wxBitmap& corner,
                                           RECT_TYPE type, double scale)
{
    wxBitmap composed;
    composed.CreateWithDIPSize(size, scale);
    {
        // The inner block ends the memory context before the bitmap is returned, so that the
        // drawing is complete and the bitmap is no longer selected.
        wxMemoryDC dc(composed);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        if (corner.IsOk())
            dc.DrawBitmap(corner, size.GetWidth() - corner.GetLogicalWidth() - CornerInsetPx,
                          CornerInsetPx, /*useMask=*/true);
        if (centre.IsOk())
            dc.DrawBitmap(centre, (size.GetWidth() - centre.GetLogicalWidth()) / 2,
                          (size.GetHeight() - centre.GetLogicalHeight()) / 2, /*useMask=*/true);
        // The frame comes last so that it lies over pictures reaching the edge.
        if (type == RECT_ROUND) {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(GetRoundFrameColour(background)));
            dc.DrawRoundedRectangle(0, 0, size.GetWidth(), size.GetHeight(), 1.0);
        } else if (type == RECT_SUNKEN) {
            DrawEdges(dc, size, wxColour(60, 60, 60), *wxWHITE);
        } else if (type >= RECT_RAISED) {
            DrawEdges(dc, size, wxColour(200, 200, 200), wxColour(60, 60, 60));
        }
    }
    return composed;
}

wxBitmapBundle CNBitmapButton::GetBundleWithRect(const wxSize& size, const wxColour& background,
                                                 const wxBitmapBundle& centre, RECT_TYPE type)
{
    // Captured by value, so that the function stays valid when it is called after this method has
    // returned.
    return JPPictureCache::Composed(size, [=](double scale) {
        return GetBitmapWithRect(size, background, JPPictureCache::BitmapAtScale(centre, scale),
                                 wxNullBitmap, type, scale);
    });
}
