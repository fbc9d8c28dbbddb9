#pragma once

#include "JPUIJobViewBase.h"

// The names view of the job overview, on the left: in job view mode the job names, one row per
// job, with the rerip icon before each job that must be processed again, starting where the
// settings view's rows start (it follows that view's vertical scrolling); in media view mode the
// page overview picture of the one job, with the job's page settings as tooltip. Only names cut
// off at the view's edge get a tooltip; a double click on a name selects that job in the window.
// GUI thread only.
class JPUIJobViewPanel1 : public JPUIJobViewBase
{
public:
    // The overview makes it 224 x 123 pixels.
    JPUIJobViewPanel1(long session, wxWindow* parent, const wxSize& size, JPJobPageInfo* pageInfo);

    void DrawPanel(wxDC& dc) override;
    void DrawJobNames(wxDC& dc);
    void DrawOverview(wxDC& dc);
    // Height of the scrollable area: the size's in media view mode, none in job view mode.
    void UpdateScrollBars(const wxSize& size) override;
    // The settings view's offsets: rows start at `vertical` in job view mode.
    void ScrollChanged(int horizontal, int vertical);
    bool IsMouseOverBitmap(const wxPoint& point, int& index) override;
    bool GetJobNameTooltip(const wxPoint& point, wxString& text) override;
    void RemoveToolTip() override;
    bool HandleDbClick() const override { return !m_isMediaView; }

    const wxRect& GetPageRect() const { return m_pageRect; }

private:
    int m_toolTipRow = -1;
    wxRect m_pageRect; // where the page picture was last drawn, in the panel's coordinates
};
