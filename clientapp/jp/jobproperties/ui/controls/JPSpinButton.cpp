/*
 * Draws the two-arrow button at the display's scale and turns presses into steps of a wrapping
 * value. Create stores the measures that GetScaledBitmap draws from. A press first notes its half
 * in m_up and prepares the matching pressed image; ButtonClicked then reads m_up to choose the
 * direction and reports the new value to the parent.
 */
#include "JPSpinButton.h"

#include "JPPictureCache.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>
#include <wx/spinbutt.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int ImageWidth = 33;
constexpr double DesignHeight = 22.0; // the arrows' measures are for this height
const wxColour Outline(122, 122, 122);
const wxColour DisabledLine(180, 180, 180);
const wxColour ArrowColour(48, 48, 48);
const wxColour TopFill(244, 244, 244);
const wxColour BottomFill(226, 226, 226);
const wxColour PressedFill(189, 189, 189);

// A triangle pointing left (`direction` -1) or right (1) from its upright base at `baseX`.
void DrawArrow(wxGraphicsContext& gc, double baseX, int direction, double height)
{
    const double middle = height / 2.0;
    // The half base is also the arrow's length: 5 units at a height of 22, 10 at 44.
    const double half = 5.0 * height / DesignHeight;
    wxGraphicsPath path = gc.CreatePath();
    path.MoveToPoint(baseX, middle - half);
    path.AddLineToPoint(baseX + direction * half, middle);
    path.AddLineToPoint(baseX, middle + half);
    path.CloseSubpath();
    gc.FillPath(path);
}

// The two-arrow image of `kind`, drawn in logical units onto the pixels of `scale`.
void DrawSpinImage(wxGraphicsContext& gc, int kind, const wxSize& logical)
{
    const double width = logical.GetWidth();
    const double height = logical.GetHeight();
    const double half = width / 2.0;
    const bool disabled = kind == JPSpinButton::ImageDisabled;
    const wxColour line = disabled ? DisabledLine : Outline;
    wxGraphicsPath outline = gc.CreatePath();
    // The inset of half a unit keeps the outline's one-unit pen wholly inside the image.
    outline.AddRoundedRectangle(0.5, 0.5, width - 1.0, height - 1.0, 3.0);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(gc.CreateLinearGradientBrush(0, 0, 0, height, TopFill, BottomFill));
    gc.FillPath(outline);
    if (kind == JPSpinButton::ImageLeftPressed || kind == JPSpinButton::ImageRightPressed) {
        // Clipping to the pressed half lets the same rounded outline be filled again, so the
        // corners stay round.
        gc.Clip(kind == JPSpinButton::ImageLeftPressed ? 0.0 : half, 0.0, half, height);
        gc.SetBrush(wxBrush(PressedFill));
        gc.FillPath(outline);
        gc.ResetClip();
    }
    gc.SetPen(wxPen(line));
    gc.StrokePath(outline);
    gc.StrokeLine(half, 3.0, half, height - 3.0);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(disabled ? DisabledLine : ArrowColour));
    // At a width of 33 the middle is 16.5, which puts the bases at 11 and 22.
    DrawArrow(gc, half - 5.5, -1, height);
    DrawArrow(gc, half + 5.5, 1, height);
}

} // namespace

bool JPSpinButton::Create(wxWindow* parent, int id, const wxPoint&, const wxSize& size, long)
{
    m_width = ImageWidth;
    m_height = size.GetHeight();
    // The image is drawn from m_width and m_height, so both are set first. The window does not
    // exist yet, hence the parent's scale.
    const wxBitmap atRest =
        GetScaledBitmap(ImageAtRest, parent != nullptr ? parent->GetDPIScaleFactor() : 1.0);
    if (!CNBitmapButton::Create(parent, id, atRest, wxSize(m_width, m_height)))
        return false;
    m_bmpNormal = atRest;
    m_bAcceptsFocus = false;
    return true;
}

wxBitmap JPSpinButton::GetScaledBitmap(int kind, double scale) const
{
    // At least one pixel each way, as a requested height of 2 or less would give an invalid image.
    const wxSize logical(std::max(1, m_width), std::max(1, m_height - 2));
    const wxSize pixels = ScaledSize(logical, scale);
    wxImage image(pixels);
    image.InitAlpha();
    // Pixels outside the rounded outline are never drawn and must start out transparent.
    std::fill_n(image.GetAlpha(), static_cast<std::size_t>(pixels.GetWidth()) * pixels.GetHeight(),
                wxIMAGE_ALPHA_TRANSPARENT);
    {
        // The context must be gone before the image is read below, since its drawing reaches the
        // image at the latest when it is destroyed.
        const std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (gc != nullptr) {
            gc->Scale(scale, scale);
            DrawSpinImage(*gc, kind, logical);
        }
    }
    return wxBitmap(image, -1, scale);
}

void JPSpinButton::OnMouseDown(wxMouseEvent& event)
{
    if (!IsEnabled())
        return;
    // A width of 33 splits at 16: x from 0 to 15 steps down, from 16 on up.
    m_up = event.GetX() >= GetSize().GetWidth() / 2;
    m_bmpPressed =
        GetScaledBitmap(m_up ? ImageRightPressed : ImageLeftPressed, GetDPIScaleFactor());
    CNBitmapButton::OnMouseDown(event);
}

void JPSpinButton::ButtonClicked()
{
    if (m_up)
        m_value = m_value == m_max ? m_min : m_value + 1;
    else
        m_value = m_value == m_min ? m_max : m_value - 1;
    wxSpinEvent step(wxEVT_SCROLL_THUMBTRACK, GetId());
    step.SetEventObject(this);
    step.SetPosition(m_value);
    GetParent()->GetEventHandler()->ProcessEvent(step);
}

void JPSpinButton::Disable()
{
    // The image at rest is replaced as well, so neither state shows the active arrows again.
    m_bmpNormal = m_bmpDisabled = GetScaledBitmap(ImageDisabled, GetDPIScaleFactor());
    ShowBitmap(m_bmpDisabled);
    wxControl::Enable(false);
    Refresh();
}
