#include "JPSpinButton.h"

#include <wx/spinbutt.h>

#include "images/X_active_cycle.xpm"
#include "images/X_deactive_cycle.xpm"
#include "images/X_left_cycle.xpm"
#include "images/X_right_cycle.xpm"

namespace {

const char* const* ImageOf(int kind)
{
    switch (kind) {
    case JPSpinButton::ImageDisabled:
        return X_deactive_cycle_xpm;
    case JPSpinButton::ImageRightPressed:
        return X_right_cycle_xpm;
    case JPSpinButton::ImageLeftPressed:
        return X_left_cycle_xpm;
    default:
        return X_active_cycle_xpm;
    }
}

} // namespace

bool JPSpinButton::Create(wxWindow* parent, int id, const wxPoint&, const wxSize& size, long)
{
    m_width = wxBitmap(X_active_cycle_xpm).GetWidth();
    m_height = size.GetHeight();
    const wxBitmap atRest = GetScaledBitmap(ImageAtRest);
    if (!CNBitmapButton::Create(parent, id, atRest, wxSize(m_width, m_height)))
        return false;
    m_bmpNormal = atRest;
    m_bAcceptsFocus = false;
    return true;
}

wxBitmap JPSpinButton::GetScaledBitmap(int kind) const
{
    const wxImage image = wxBitmap(ImageOf(kind)).ConvertToImage();
    const int height = std::max(1, m_height - 2);
    return wxBitmap(image.Scale(std::max(1, m_width), height, wxIMAGE_QUALITY_HIGH));
}

void JPSpinButton::OnMouseDown(wxMouseEvent& event)
{
    if (!IsEnabled())
        return;
    m_up = event.GetX() >= GetSize().GetWidth() / 2;
    m_bmpPressed = GetScaledBitmap(m_up ? ImageRightPressed : ImageLeftPressed);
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
    m_bmpNormal = m_bmpDisabled = GetScaledBitmap(ImageDisabled);
    ShowBitmap(m_bmpDisabled);
    wxControl::Enable(false);
    Refresh();
}
