#pragma once

#include <wx/bookctrl.h>

// The toolkit's book control with the operations an owner-drawn tab control adds: rows of tabs,
// padding and tab size, hit testing and a theme background.
class CNNotebookBase : public wxBookCtrlBase
{
public:
    virtual int GetRowCount() const { return 1; }
    virtual void SetPadding(const wxSize& padding) = 0;
    virtual void SetTabSize(const wxSize& size) = 0;
    int HitTest(const wxPoint& point, long* flags = nullptr) const override
    {
        (void)point;
        (void)flags;
        return wxNOT_FOUND;
    }
    virtual wxColour GetThemeBackgroundColour() const { return wxNullColour; }

    // The page size plus (90, 10) with tabs at the left or right, else plus (10, 40).
    wxSize CalcSizeFromPage(const wxSize& pageSize) const override;
};
