#pragma once

#include "UIBase.h"

#include "CStdString.h"

#include <wx/bitmap.h>

#include <memory>

class JPJobPageInfo;
class QnWatermark;
class wxMouseCaptureLostEvent;

// A small window that shows one page with one watermark's text drawn as the watermark says
// (text, font, size, style, colour, angle, position from the page centre), and lets the user
// move the text by its middle and turn it about its centre by its left or right part. Each change
// lands in the watermark at once and is told to the parent (WatermarkEvents.h). The panel's
// preview shows the watermark's settings as a tooltip over the text.
//
// The owner sets m_pWatermark, m_wxPaperSize and m_strUnit, then calls SetBitmapSize and
// UpdatePreview. The watermark belongs to the owner and outlives every use here; the page
// information is owned. Geometry and texts live in WatermarkGeometry and WatermarkTexts.
// GUI thread only.
class JPWMPreview : public UIBase
{
public:
    JPWMPreview(long session, wxWindow* parent, const wxSize& size, bool centerPage,
                bool colorSupported, bool positionSupported, long style = 0, int id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition);
    ~JPWMPreview() override;

    // The base scaled to the requested width (not -1) or height with its proportions.
    static wxSize GetUISize(const wxSize& base, const wxSize& request);

    // The page bitmap's size from the window's size and the paper's proportions; renders nothing.
    void SetBitmapSize(bool fitWidth);
    // Renders the page again and repaints the window.
    void UpdatePreview();
    // Rebuilds the tooltip text from the watermark; nothing without one.
    void UpdateTooltips();
    // The text colour: the watermark's with colour support, else mid grey. Needs a watermark.
    wxColour GetFontColor() const;
    // A coordinate of the watermark as the position fields show it in m_strUnit.
    CStdStr<wchar_t> GetPosUISetting(int coordinate) const;
    // A value in m_strUnit converted to points; no divisor applied.
    long GetPosSetting(long value) const;

    const wxSize& GetBitmapSize() const { return m_wxBitmapSize; }
    const wxBitmap& GetPageBitmap() const { return m_wxBitmap; }
    const wxRect& GetTextRect() const { return m_wxTextRect; }
    const wxPoint& GetOffset() const { return m_wxOffset; }
    int GetHitCode() const { return m_iHitCode; }
    const CStdStr<wchar_t>& GetTooltipText() const { return m_strTooltip; }

    QnWatermark* m_pWatermark = nullptr; // shown and edited; not owned, may be null
    wxSize m_wxPaperSize;                // hundredths of a point
    CStdStr<wchar_t> m_strUnit;          // "MM" or "Inch": how positions are shown

private:
    wxBitmap GetBitmap();
    double GetXFactor() const;
    double GetYFactor() const;
    // Positions are points times the watermark's position factor.
    int GetDividor() const;
    wxFontStyle GetFontStyle() const;
    wxFontWeight GetFontWeight() const;
    // The page bitmap's rectangle in the window.
    wxRect PageRect() const;
    bool HitTest(const wxPoint& point, int& grip) const;
    bool IsInsideBitmap(const wxPoint& point) const;
    void MoveWatermark(const wxPoint& pointer);
    void SpinWatermark(const wxPoint& pointer, bool leftGrip);
    // After a drag step: the tooltip follows when it is shown over the page.
    void RefreshTooltip(const wxPoint& pointer);
    void EndDrag(const wxPoint& pointer);

    void OnLeaveWindow(wxMouseEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    bool m_bCenterPage;
    bool m_bColorSupported;
    bool m_bPositionSupported;
    wxSize m_wxBitmapSize;
    wxRect m_wxTextRect; // anchor and unturned extent of the last drawn text, bitmap pixels
    wxBitmap m_wxBitmap;
    wxPoint m_wxOffset;       // the page bitmap's place in the window
    wxPoint m_wxDownPoint;    // pointer at the last left press
    wxPoint m_wxDownPosition; // the watermark's x and y at that press
    int m_iHitCode = 0;       // WatermarkGeometry::Grip in use; 0 when idle
    CStdStr<wchar_t> m_strTooltip;
    bool m_bTooltipShown = false;
    std::unique_ptr<JPJobPageInfo> m_pPageInfo;
    long m_lSessionId;
};
