/*
 * Draws a watermark on a small page and lets the pointer move or turn it there. SetBitmapSize fits
 * the paper into the window, UpdatePreview renders the text into a kept bitmap and OnPaint only
 * shows that bitmap, so a new paper or window size needs the first two calls in this order.
 * Rendering also records the text's rectangle, from which the grips are found. A press stores the
 * starting point and grip, motion changes the watermark itself and notifies the parent, and the
 * release keeps the result or takes it back.
 */
#include "JPWMPreview.h"

#include "JPJobPageInfo.h"
#include "WatermarkEvents.h"
#include "WatermarkGeometry.h"
#include "WatermarkTexts.h"

#include "CUnitConvert.h"
#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnWatermark.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>

#include <algorithm>

namespace G = WatermarkGeometry;

namespace {

constexpr int PagePixelBase = 58;
constexpr int GreyLevel = 128;
constexpr double PointsPerInch = 72.0;
const wchar_t* const MillimetreUnit = L"MM";
const wchar_t* const PointUnit = L"Point";
constexpr int MillimetreDivisor = 1;
constexpr int InchDivisor = 100;

} // namespace

JPWMPreview::JPWMPreview(long session, wxWindow* parent, const wxSize& size, bool centerPage,
                         bool colorSupported, bool positionSupported, long style, int id,
                         const wxPoint& pos)
    : UIBase(parent, wxEmptyString, id, pos, size, static_cast<int>(style)), m_wxPaperSize(size),
      m_bCenterPage(centerPage), m_bColorSupported(colorSupported),
      m_bPositionSupported(positionSupported),
      m_pPageInfo(std::make_unique<JPJobPageInfo>(session)), m_lSessionId(session)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // A spacer as large as the window gives the sizer its minimum size, as there are no child
    // windows to do so.
    sizer->Add(size.x, size.y);
    SetSizer(sizer);
    Bind(wxEVT_LEAVE_WINDOW, &JPWMPreview::OnLeaveWindow, this);
    Bind(wxEVT_LEFT_DOWN, &JPWMPreview::OnMouseDown, this);
    Bind(wxEVT_LEFT_UP, &JPWMPreview::OnMouseUp, this);
    Bind(wxEVT_MOTION, &JPWMPreview::OnMouseMove, this);
    Bind(wxEVT_PAINT, &JPWMPreview::OnPaint, this);
    // wxWidgets expects a window that captures the mouse to handle the loss of the capture.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &JPWMPreview::OnCaptureLost, this);
}

JPWMPreview::~JPWMPreview() = default;

wxSize JPWMPreview::GetUISize(const wxSize& base, const wxSize& request)
{
    return G::GetUISize(base, request);
}

void JPWMPreview::SetBitmapSize(bool fitWidth)
{
    // Only the page size is replaced by the preview's paper; the other page data stay those of the
    // job.
    PAGEINFO page = m_pPageInfo->GetJobPageInfo();
    const wxSize paper = G::PreviewPaperSize(m_wxPaperSize);
    page.pageSize = SizeInfo(paper.x, paper.y);
    const wxSize pagePixels = JPJobPageInfo::GetPagePixelSize(page, PagePixelBase);
    // Fitted to the present window size, so this method must run again after a resize.
    m_wxBitmapSize = G::BitmapSize(GetSize(), pagePixels, fitWidth);
}

void JPWMPreview::UpdatePreview()
{
    // The watermark is read here and not while painting, so a change to it stays invisible until
    // this call.
    m_wxBitmap = GetBitmap();
    Refresh(/*eraseBackground=*/true);
}

double JPWMPreview::GetXFactor() const
{
    return G::ScaleFactor(m_wxBitmapSize.x, G::PreviewPaperSize(m_wxPaperSize).x);
}

double JPWMPreview::GetYFactor() const
{
    return G::ScaleFactor(m_wxBitmapSize.y, G::PreviewPaperSize(m_wxPaperSize).y);
}

int JPWMPreview::GetDividor() const
{
    // A positive factor of the watermark takes precedence over the unit. Drawing, dragging and the
    // position text must share this divisor, or a dragged watermark would not follow the pointer.
    if (m_pWatermark != nullptr && m_pWatermark->GetFactor() > 0)
        return m_pWatermark->GetFactor();
    return m_strUnit == MillimetreUnit ? MillimetreDivisor : InchDivisor;
}

wxFontStyle JPWMPreview::GetFontStyle() const
{
    // Bit 0 means italic, and GetFontWeight takes values from 2 up as bold: 1 is italic, 2 bold
    // and 3 both. Needs a watermark, which GetBitmap makes sure of by returning early without a
    // text.
    return (m_pWatermark->GetFontStyle() & 1) != 0 ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL;
}

wxFontWeight JPWMPreview::GetFontWeight() const
{
    return m_pWatermark->GetFontStyle() >= 2 ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL;
}

wxBitmap JPWMPreview::GetBitmap()
{
    // There is no page to draw before a usable SetBitmapSize; OnPaint accepts the null bitmap and
    // draws only the frame.
    if (m_wxBitmapSize.x <= 0 || m_wxBitmapSize.y <= 0)
        return wxNullBitmap;
    wxBitmap bitmap(m_wxBitmapSize, wxBITMAP_SCREEN_DEPTH);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxString text = m_pWatermark != nullptr ? wxString(m_pWatermark->GetText()) : wxString();
    // No watermark or an empty text leaves a plain white page.
    if (text.empty()) {
        dc.SelectObject(wxNullBitmap);
        return bitmap;
    }
    const double xFactor = GetXFactor();
    const double yFactor = GetYFactor();
    // Set before the text is measured, so GetTextExtent answers in paper units and not in pixels.
    dc.SetUserScale(xFactor, yFactor);
    // The screen's points are larger than the paper's by its resolution: sized so that the em is
    // the watermark's size in the scaled units, which are points of paper.
    wxFont font(wxFontInfo(1.0)
                    .Family(wxFONTFAMILY_DEFAULT)
                    .Style(GetFontStyle())
                    .Weight(GetFontWeight())
                    .FaceName(WatermarkTexts::FontFace(wxString(m_pWatermark->GetFontName())))
                    .Encoding(UIResourceManager::GetUIFontEncoding()));
    // On a screen of 96 pixels per inch a size of 36 becomes 36 * 72 / 96 = 27 points, whose em is
    // 36 units before scaling. Sizes below 1 count as 1.
    font.SetFractionalPointSize(std::max(1, m_pWatermark->GetFontSize()) * PointsPerInch /
                                dc.GetPPI().y);
    dc.SetFont(font);
    wxCoord width = 0;
    wxCoord height = 0;
    wxCoord descent = 0;
    wxCoord leading = 0;
    dc.GetTextExtent(text, &width, &height, &descent, &leading);
    // The geometry works in bitmap pixels, so the measured units are scaled: a width of 400 at a
    // factor of 0.25 becomes 100.
    const G::TextExtent extent{
        G::AddHalfTruncated(width * xFactor), G::AddHalfTruncated(height * yFactor),
        static_cast<int>(descent * yFactor), G::AddHalfTruncated(leading * xFactor)};
    const wxPoint position(m_pWatermark->GetXPos(), m_pWatermark->GetYPos());
    const int angle = m_pWatermark->GetAngle();
    const wxPoint anchor = G::TextAnchor(
        m_wxBitmapSize, G::PixelOffset(position, xFactor, yFactor, GetDividor()), angle, extent);
    // Kept in bitmap pixels, not turned and without the window offset; HitTest passes the page
    // rectangle and the angle along with it.
    m_wxTextRect = wxRect(anchor, wxSize(extent.width, extent.height));
    dc.SetTextForeground(GetFontColor());
    // The anchor is in pixels but the DC expects scaled units, so it is converted back to land on
    // the same spot.
    dc.DrawRotatedText(text, dc.DeviceToLogicalX(anchor.x), dc.DeviceToLogicalY(anchor.y), angle);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void JPWMPreview::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    // Without a bitmap the frame still shows the page at its fitted size.
    const wxSize bitmap = m_wxBitmap.IsOk() ? m_wxBitmap.GetSize() : m_wxBitmapSize;
    if (m_bCenterPage) {
        const wxSize window = GetSize();
        // A window 256 wide and a bitmap 200 wide give an offset of 28. The offset is kept because
        // the hit test and the turning need the page's place in the window.
        m_wxOffset = wxPoint((window.x - bitmap.x) / 2, (window.y - bitmap.y) / 2);
    }
    if (m_wxBitmap.IsOk())
        dc.DrawBitmap(m_wxBitmap, m_wxOffset, /*useMask=*/true);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(m_wxOffset, bitmap);
}

// --- Tooltip and texts ---

void JPWMPreview::UpdateTooltips()
{
    if (m_pWatermark == nullptr)
        return;
    WatermarkTexts::TooltipFeatures features;
    features.colorSupported = m_bColorSupported;
    features.positionSupported = m_bPositionSupported;
    const JPUISession* session = GetControlData(static_cast<int32_t>(m_lSessionId));
    // This asks the session's model and not m_bPositionSupported; without a session the style row
    // is requested too.
    features.styleRow =
        session == nullptr || !session->GetControlInfo()->IsWatermarkPositionSupported();
    const wxString position = WatermarkTexts::PositionText(
        m_pWatermark->GetXPos(), m_pWatermark->GetYPos(), wxString(m_strUnit), GetDividor());
    wxArrayString names;
    wxArrayString values;
    for (const WatermarkTexts::TooltipRow& row :
         WatermarkTexts::TooltipRows(*m_pWatermark, features, position)) {
        names.Add(UILanguageManager::Localize1(row.name) + row.separator);
        values.Add(row.value);
    }
    // Only the text is stored here; RefreshTooltip and OnMouseMove put it on the window.
    m_strTooltip = MakeToolTipString(this, names, values).ToStdWstring();
}

wxColour JPWMPreview::GetFontColor() const
{
    // Without colour support the watermark's own colour is ignored and the text is drawn in grey.
    if (!m_bColorSupported)
        return wxColour(GreyLevel, GreyLevel, GreyLevel);
    const int color = m_pWatermark->GetColor();
    // Red is in the high byte and blue in the low one: 0xFF8000 gives 255, 128, 0.
    return wxColour((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

CStdStr<wchar_t> JPWMPreview::GetPosUISetting(int coordinate) const
{
    return WatermarkTexts::PositionSetting(coordinate, wxString(m_strUnit), GetDividor())
        .ToStdWstring();
}

long JPWMPreview::GetPosSetting(long value) const
{
    return CUnitConvert::ConvertUnits(static_cast<int32_t>(value), m_strUnit, PointUnit);
}

// --- Grips ---

wxRect JPWMPreview::PageRect() const
{
    return wxRect(m_wxOffset, m_wxBitmap.IsOk() ? m_wxBitmap.GetSize() : m_wxBitmapSize);
}

bool JPWMPreview::HitTest(const wxPoint& point, int& grip) const
{
    if (m_pWatermark == nullptr)
        return false;
    return G::HitTest(PageRect(), m_wxTextRect, m_pWatermark->GetAngle(), m_bPositionSupported,
                      point, grip);
}

bool JPWMPreview::IsInsideBitmap(const wxPoint& point) const
{
    return wxRect(m_wxOffset, m_wxBitmapSize).Contains(point);
}

void JPWMPreview::RefreshTooltip(const wxPoint& pointer)
{
    // Outside the page, or before a text was made, the tooltip stays as it is.
    if (m_strTooltip.empty() || !IsInsideBitmap(pointer))
        return;
    UpdateTooltips();
    SetToolTip(wxString(m_strTooltip));
    m_bTooltipShown = true;
}

void JPWMPreview::MoveWatermark(const wxPoint& pointer)
{
    // Worked out from the position and point of the press and not from the last motion, so
    // rounding does not add up during a drag. EndDrag can therefore undo the move by passing the
    // press point.
    const wxPoint moved = G::MovedPosition(m_wxDownPosition, m_wxDownPoint, pointer, GetXFactor(),
                                           GetYFactor(), GetDividor());
    m_pWatermark->SetXPos(moved.x);
    m_pWatermark->SetYPos(moved.y);
    RefreshTooltip(pointer);
    UpdatePreview();
    SetParentEvent(wxEVT_COMMAND_WATERMARK_POSITION);
}

void JPWMPreview::SpinWatermark(const wxPoint& pointer, bool leftGrip)
{
    const wxPoint position(m_pWatermark->GetXPos(), m_pWatermark->GetYPos());
    // The centre includes the window offset, because the pointer is given in window coordinates.
    const wxPoint centre =
        G::TextCentre(m_wxOffset, m_wxBitmapSize,
                      G::PixelOffset(position, GetXFactor(), GetYFactor(), GetDividor()));
    const int angle = G::SpinAngle(centre, pointer, leftGrip);
    // An unchanged angle causes neither a redraw nor an event to the parent.
    if (angle == m_pWatermark->GetAngle())
        return;
    m_pWatermark->SetAngle(angle);
    RefreshTooltip(pointer);
    UpdatePreview();
    SetParentEvent(wxEVT_COMMAND_WATERMARK_ANGLE);
}

// --- Mouse ---

void JPWMPreview::OnMouseDown(wxMouseEvent& event)
{
    if (m_pWatermark == nullptr)
        return;
    m_wxDownPoint = event.GetPosition();
    // Cleared before the test, so the press does not start with an earlier grip.
    m_iHitCode = G::NoGrip;
    HitTest(m_wxDownPoint, m_iHitCode);
    m_wxDownPosition = wxPoint(m_pWatermark->GetXPos(), m_pWatermark->GetYPos());
}

void JPWMPreview::OnMouseMove(wxMouseEvent& event)
{
    const wxPoint pointer = event.GetPosition();
    if (m_pWatermark == nullptr)
        return;
    // A held grip is served before any hit test, so the drag goes on when the pointer runs ahead
    // of the text.
    if (m_iHitCode == G::MoveGrip) {
        wxSetCursor(wxCursor(wxCURSOR_HAND));
        MoveWatermark(pointer);
        return;
    }
    if (m_iHitCode == G::LeftGrip || m_iHitCode == G::RightGrip) {
        SpinWatermark(pointer, m_iHitCode == G::LeftGrip);
        return;
    }
    // The test writes straight into m_iHitCode, which is why the code below has to clear it again
    // when no button is down.
    if (!HitTest(pointer, m_iHitCode)) {
        if (!m_strTooltip.empty()) {
            SetToolTip(wxEmptyString);
            m_bTooltipShown = false;
        }
        return;
    }
    if (event.LeftIsDown())
        return; // the grip just written takes hold, measured from the last press
    if (m_iHitCode == G::MoveGrip)
        wxSetCursor(*wxSTANDARD_CURSOR);
    // Left set, the grip would make the next motion drag the watermark without a press.
    m_iHitCode = G::NoGrip;
    // Set once on entering the grip, not with each motion over it.
    if (!m_bTooltipShown) {
        SetToolTip(wxString(m_strTooltip));
        m_bTooltipShown = true;
    }
}

void JPWMPreview::OnLeaveWindow(wxMouseEvent&)
{
    // Capturing during a drag keeps motion and release coming while the pointer is outside the
    // window.
    if (m_iHitCode != G::NoGrip && !HasCapture())
        CaptureMouse();
}

void JPWMPreview::OnMouseUp(wxMouseEvent& event)
{
    // Released before the early return, so the capture ends even when no drag is left to finish.
    if (HasCapture())
        ReleaseMouse();
    if (m_iHitCode == G::NoGrip || m_pWatermark == nullptr)
        return;
    EndDrag(event.GetPosition());
}

void JPWMPreview::EndDrag(const wxPoint& pointer)
{
    const int grip = m_iHitCode;
    if (grip == G::MoveGrip)
        wxSetCursor(*wxSTANDARD_CURSOR);
    // The drag stands if it ends on the page or the text still meets the page; otherwise the
    // watermark could be lost from sight.
    const bool standing = IsInsideBitmap(pointer) ||
                          G::TextMeetsPage(m_pWatermark->GetAngle(), m_wxTextRect, m_wxBitmapSize);
    if (!standing) {
        // Replaying the drag with the press point restores the old position, or the angle which
        // that point gives. It also redraws and tells the parent of a change.
        if (grip == G::MoveGrip)
            MoveWatermark(m_wxDownPoint);
        else
            SpinWatermark(m_wxDownPoint, grip == G::LeftGrip);
    }
    m_iHitCode = G::NoGrip;
}

void JPWMPreview::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the pointer: the drag ends where it is.
    if (m_iHitCode == G::MoveGrip)
        wxSetCursor(*wxSTANDARD_CURSOR);
    // The capture is already gone, so ReleaseMouse is not called; clearing the grip keeps later
    // motion from dragging on.
    m_iHitCode = G::NoGrip;
}
