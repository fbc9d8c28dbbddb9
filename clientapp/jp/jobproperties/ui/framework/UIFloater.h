#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

// What a floater does with mouse motion.
enum UIFLOATER_TYPE : int
{
    UIFLOATER_TRACK = 0, // follows the mouse along one axis, within its limits
    UIFLOATER_DRAG = 1,  // moves its parent by the mouse's movement and tells its owner
};

// A small borderless panel that shows a bitmap and moves with the mouse during a drag: the drag
// line of a divider (a 2-pixel line that follows the mouse across, between two limits), or a
// handle that drags its parent window. It holds the mouse from its bitmap on; its owner (the
// parent it is created in) receives the release, reads where it is and destroys it. Any other
// type paints its bitmap and ignores motion. GUI thread only.
class UIFloater : public wxPanel
{
public:
    UIFloater(wxWindow* parent, UIFLOATER_TYPE type, const wxPoint& pos, int id = wxID_ANY);
    ~UIFloater() override;

    // A drag line `length` pixels long: wxVERTICAL for a vertical line that moves sideways,
    // otherwise a horizontal one. `limits` carries the lower limit as its width and the upper
    // as its height. The mouse cursor becomes the sizing cursor of that direction.
    void CreateUI(int orientation, int length, const wxSize& limits);
    // Shows the bitmap; the flag is kept for the owner.
    void CreateUI(const wxBitmap& bitmap, bool flag);
    // Shows the bitmap at its size and takes the mouse.
    void SetUI(const wxBitmap& bitmap);
    // Clamps the value to the limits.
    void GetLimitedValue(int& value) const;

    UIFLOATER_TYPE GetType() const { return m_type; }
    bool GetBitmapFlag() const { return m_bBitmapFlag; }

private:
    void OnMouseMove(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void FollowAlongAxis();
    void DragParent(wxMouseEvent& event);

    wxWindow* m_pOwner; // not owned: the parent, which receives the forwarded events
    int m_nOrientation = 0;
    UIFLOATER_TYPE m_type;
    int m_nMin = 0;
    int m_nMax = 0;
    wxPoint m_lastMousePos; // on the screen: at construction, then at each drag step
    bool m_bBitmapFlag = false;
    wxBitmap m_bitmap;
};
