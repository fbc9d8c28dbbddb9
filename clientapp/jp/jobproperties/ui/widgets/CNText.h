#pragma once

#include <wx/arrstr.h>
#include <wx/font.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <map>
#include <memory>

class wxDC;

// A list of text lines, each optionally in a font of its own, in a scrolled window. Standing
// still (m_nMotion 0) it draws the lines one under the other and sizes its scrollable area to
// them. Moving, it scrolls the whole text one pixel every 60 ms, upwards (m_nMotion wxVERTICAL)
// or to the left (any other value), starting again at the bottom or right edge once the text
// has left the window; the motion pauses while the pointer is over the window and stops while
// the window or an ancestor is hidden, until the next paint. Owners fill m_lines and
// m_lineFonts, set m_nMotion and the background colour, then call UpdateUI. GUI thread only.
class CNText : public wxScrolledWindow
{
public:
    CNText(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style);
    ~CNText() override;

    // Forgets the measured text and repaints, so the next paint measures again.
    void UpdateUI();
    // The width the lines take standing still: the widest in its font, with the left margin.
    int GetStillWidth();
    // An empty line is 0 x 6; any other its extent in the context's font, 2 pixels higher.
    static void GetLineSize(wxDC& dc, const wxString& line, wxSize& size);
    // With motion: places the text's start at the window's edge (when it lies beyond it) and
    // runs the one timer, every 60 ms.
    void StartMotion();
    void InitMotionStart();
    // Stops the timer, which stays for the next start.
    void StopMotion();
    // False when the window or any window above it is hidden.
    bool IsUIShown() const;

    // The text's start in the window: the first line's y (vertical) or every line's x.
    int GetOffset() const { return m_nOffset; }
    // Null until the motion first starts.
    const wxTimer* GetMotionTimer() const { return m_pTimer.get(); }

    int m_nMotion = 0;                 // 0 still, wxVERTICAL upwards, any other value to the left
    std::map<int, wxFont> m_lineFonts; // font of the line at that index, kept for later lines
    wxArrayString m_lines;

private:
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);

    void DrawStill(wxDC& dc);
    void DrawHorizontal(wxDC& dc);
    void DrawVertical(wxDC& dc);
    // Selects the line's own font, if it has one, and measures the line.
    wxSize UseLineFont(wxDC& dc, std::size_t index);

    int m_nOffset = 10000;
    std::unique_ptr<wxTimer> m_pTimer;
    bool m_bPointerInside = false; // the motion pauses; a paint does not restart it
};
