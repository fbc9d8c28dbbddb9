#pragma once

#include "CStdString.h"

#include <wx/panel.h>

#include <memory>
#include <vector>

class JPJobOverviewPanelHeader;
class JPJobPageInfo;
class JPUIContainer;
class JPUIJobViewPanel1;
class JPUIJobViewPanel2;
class wxBoxSizer;

// The job overview below the notebook of the job-properties window: a header ("Job View: " and
// the selected feature panel's title) with an open/close arrow, and while open the names view
// and the settings view side by side. With several jobs they form a table of the current
// panel's options for every job; with one job they show its page picture and its mixed-media
// strip. It relays the settings view's scroll offsets to the names view and the column titles
// and passes the window's updates on to the views.
//
// Owns the page geometry both views draw from; header and views are child windows. The window
// stores the open state in the session's UI configuration. GUI thread only.
class JPUIJobOverview : public wxPanel
{
public:
    JPUIJobOverview(long session, wxWindow* parent, bool pageAreaOpen);
    ~JPUIJobOverview() override;

    void TogglePageArea();
    // Media view mode for exactly one job, job view mode otherwise.
    void SetView(bool single);
    void SetJobNames(const std::vector<CStdStr<wchar_t>>& names);
    void SetCurrentGroupUI(JPUIContainer* container);
    void SetTitle();
    CStdStr<wchar_t> GetAllJobsTitle() const;
    // An empty key refreshes everything.
    void UpdateJobOverviewSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value);
    void UpdateJobViewJobSettings();
    void UpdateJobViewMixedMediaView();

    bool IsPageAreaOpen() const { return m_pageAreaOpen; }
    JPJobOverviewPanelHeader* GetHeader() const { return m_header; }
    JPUIJobViewPanel1* GetNamesView() const { return m_namesView; }
    JPUIJobViewPanel2* GetSettingsView() const { return m_settingsView; }

private:
    void RefreshViews();
    void OnLButtonUp(wxMouseEvent& event);
    void OnScrollChanged(wxScrollWinEvent& event);
    void OnPaint(wxPaintEvent& event);

    JPJobOverviewPanelHeader* m_header = nullptr;
    JPUIJobViewPanel1* m_namesView = nullptr;
    JPUIJobViewPanel2* m_settingsView = nullptr;
    int m_settingsViewWidth = 0; // the settings view's least width, without a title to fit
    bool m_pageAreaOpen;
    wxBoxSizer* m_viewSizer = nullptr; // owned by the panel's sizer
    std::unique_ptr<JPJobPageInfo> m_pageInfo;
    long m_sessionId;
};
