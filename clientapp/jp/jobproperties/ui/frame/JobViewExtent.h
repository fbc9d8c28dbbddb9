#pragma once

#include <wx/gdicmn.h>

// The largest extent a job view's content reached in its last drawing, in pixels. A width or
// height of -1 leaves that side as it is.
class JobViewExtent
{
public:
    // Whether the stored extent changed.
    bool Update(const wxSize& size)
    {
        bool changed = false;
        if (size.GetWidth() != -1 && size.GetWidth() != m_size.GetWidth()) {
            m_size.SetWidth(size.GetWidth());
            changed = true;
        }
        if (size.GetHeight() != -1 && size.GetHeight() != m_size.GetHeight()) {
            m_size.SetHeight(size.GetHeight());
            changed = true;
        }
        return changed;
    }
    void Reset() { m_size = wxSize(0, 0); }
    const wxSize& Get() const { return m_size; }

private:
    wxSize m_size{0, 0};
};
