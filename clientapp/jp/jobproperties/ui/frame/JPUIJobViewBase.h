#pragma once

#include "JPUIBase.h"
#include "JobViewExtent.h"

#include "CStdString.h"

#include <wx/bitmap.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class JPJobMediaView;
class JPJobPageInfo;
class JPJobViewPanel;
class wxDC;

// The common base of the job overview's two views: a 22-pixel title strip closed by a white
// line, and below it a scrolled panel (JPJobViewPanel) whose content the view draws. In job view
// mode (several jobs) a view shows text rows, one per job; in media view mode (one job) page
// pictures of that job through its own JPJobMediaView. The base draws rows of strings with their
// separators, keeps the largest extent drawn and the scroll bars that follow from it, announces
// its scroll offsets to the overview (its parent), gives tooltips to page pictures and job names,
// turns a double click on a name into a job choice of the window and runs the page-picture
// context menu's commands.
//
// Owns its media view; the page info belongs to the overview. The panel is a child window.
// GUI thread only.
class JPUIJobViewBase : public JPUIBase
{
public:
    static constexpr int TitleHeightPx = 22;
    static constexpr int IconRoomPx = 18; // before a name: the rerip icon, scaled to fit
    static constexpr int IdGoToMixedMedia = 200;
    static constexpr int IdEditMixedMedia = 201;

    JPUIJobViewBase(long session, wxWindow* parent, const wxSize& size, JPJobPageInfo* pageInfo);
    ~JPUIJobViewBase() override;

    // --- Overridable (base behaviour in brackets) ---

    virtual void DrawPanel(wxDC& dc); // [nothing]
    virtual void SetSettings(const std::vector<CStdStr<wchar_t>>& strings);
    // Stores each side that is not -1 and differs; on a change the scroll bars follow and the
    // view is refreshed. Takes the place of the toolkit's maximum size, which views never have.
    void SetMaxSize(const wxSize& size) override;
    // [the media view's page info takes the value; whether it changed]
    virtual bool UpdateSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value);
    virtual void UpdateSettings(); // [the media view rereads the job's watched options]
    virtual void OnRButton(wxMouseEvent& event);                          // [nothing]
    virtual bool IsMouseOverBitmap(const wxPoint& point, int& index);     // [false]
    virtual bool GetJobNameTooltip(const wxPoint& point, wxString& text); // [false]
    virtual void RemoveToolTip();
    // The panel's scrollable area from the size, or from the largest extent for a side of -1.
    virtual void UpdateScrollBars(const wxSize& size);
    virtual int GetXStart() const; // [10]
    // GetXStart in the panel's client coordinates.
    virtual int GetStringXStart() const;
    virtual bool HandleDbClick() const;  // [false]
    virtual void DrawTitle(wxDC& dc);    // [the title at x 10, centred in the strip]
    virtual int GetHorScrollPos() const; // [-1] scroll units to restore

    // --- Mode and scrolling ---

    // Forgets the extent and the start of the rows.
    void InitView();
    // A change of mode starts the view over.
    void SetMediaView(bool mediaView);
    bool IsMediaView() const { return m_isMediaView; }
    // Announces scroll offsets (pixels) to the parent at once: a horizontal, then a vertical
    // scroll event from this view. The views' own ScrollChanged receive them.
    void ScrollChanged(int horizontal, int vertical);

    // Rows of the strings from `start` (see JobViewRows), at GetXStart, 18 further with the
    // rerip icon before each job that needs processing again, inside those 18 pixels and the
    // row's text height. `widths` are the strings' widths
    // when known; they are measured otherwise. Records the extent with SetMaxSize.
    void DrawStrings(wxDC& dc, const std::vector<wxString>& strings, const std::vector<int>* widths,
                     int start, bool withIcons);
    // The tooltip of page 0 (the job's page settings) or of page p (its mixed-media entry).
    void GetTooltip(int page, wxString& text);
    // The view with its panel.
    void RefreshAll();
    // Runs a context-menu command (200 go to, 201 edit) for the page of the menu.
    void RunMenuCommand(int id);
    void OnMouseMove(wxMouseEvent& event);

    const wxSize& GetMaxExtent() const { return m_maxSize.Get(); }
    int GetStartY() const { return m_startY; }
    int GetRowHeight() const { return m_rowHeight; }
    void SetRowHeight(int rowHeight) { m_rowHeight = rowHeight; }
    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }
    // The width the title strip needs to show the whole title: its text in the title font with
    // the strip's margin on either side.
    int GetTitleWidth();
    const std::vector<wxString>& GetStrings() const { return m_strings; }
    JPJobViewPanel* GetPanel() const { return m_panel; }
    JPJobMediaView& GetMediaView() const { return *m_mediaView; }
    bool IsToolTipSet() const { return m_toolTipSet; }
    // The page picture the context menu was opened on.
    void SetMenuPage(int page) { m_menuPage = page; }

    bool AcceptsFocus() const override { return false; }
    // Refreshes the panel; passed on.
    void OnSize(wxSizeEvent& event) override;

protected:
    JPJobPageInfo* PageInfo() const { return m_pageInfo; }
    // The panel's scroll position in pixels.
    int ScrolledX() const;
    int ScrolledY() const;

    JobViewExtent m_maxSize;
    int m_startY = 0;
    int m_rowHeight = 0;
    wxString m_title;
    JPJobViewPanel* m_panel = nullptr; // child window
    std::vector<wxString> m_strings;   // the job names in the names view
    std::unique_ptr<JPJobMediaView> m_mediaView;
    bool m_isMediaView = false;
    bool m_toolTipSet = true;
    int m_menuPage = 0; // the page picture of the context menu

private:
    void OnPaint(wxPaintEvent& event);
    void OnMenu(wxCommandEvent& event);
    // The rerip icon at the size of the room before a name, made again when the row height
    // changes.
    const wxBitmap& ReripIcon();

    JPJobPageInfo* m_pageInfo; // not owned: the overview's
    wxBitmap m_reripIcon;
};
