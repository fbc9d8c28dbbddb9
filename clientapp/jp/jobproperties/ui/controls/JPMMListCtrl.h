#pragma once

#include "CNListCtrl.h"

#include <string>

// The list of the mixed-media control: the ranges, covers, inserts and tabs of a job. While it
// holds no item it shows m_emptyText (set by the control) in grey, centred in the list. GUI
// thread only.
class JPMMListCtrl : public CNListCtrl
{
public:
    JPMMListCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style);

    void OnPaint(wxPaintEvent& event) override;
    // Repaints an empty list that shows a text, so the text is centred again.
    void OnSize(wxSizeEvent& event) override;

    std::wstring m_emptyText;
};
