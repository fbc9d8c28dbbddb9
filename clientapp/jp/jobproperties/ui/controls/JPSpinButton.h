#pragma once

#include "CNBitmapButton.h"

// The two-arrow button beside the job chooser of the job-properties window, drawn at the
// display's scale: a press in the left half steps the value down, in the right half up, wrapping at
// both ends of the range, and every step (click or auto-repeat) reaches the parent as a
// wxEVT_SCROLL_THUMBTRACK spin event with the new value as position. The owner sets the range and
// the value through the public fields. A press leaves the keyboard focus where it is. GUI thread
// only.
class JPSpinButton : public CNBitmapButton
{
public:
    // Image kinds of GetScaledBitmap.
    enum ImageKind : int
    {
        ImageAtRest = 0,
        ImageDisabled = 1,
        ImageRightPressed = 2,
        ImageLeftPressed = 3,
    };

    JPSpinButton() = default;
    // The position and the style are not used; the button is 33 pixels wide and as high as
    // `size`, its images 2 pixels lower.
    bool Create(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style);

    // The image of the kind (any unknown kind: at rest), m_width x (m_height - 2) logical
    // pixels drawn in logical units onto the pixels of `scale`, marked with it.
    wxBitmap GetScaledBitmap(int kind, double scale = 1.0) const;
    void ButtonClicked() override;
    // Shows the disabled image and disables the window, for good.
    void Disable();

    int m_min = 0;
    int m_max = 0;
    int m_value = 0;   // the owner writes it only within m_min ... m_max
    bool m_up = false; // the press under way is in the right half
    int m_width = 0;   // of the images
    int m_height = 0;  // requested at creation

protected:
    void OnMouseDown(wxMouseEvent& event) override;
};
