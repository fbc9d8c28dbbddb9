#pragma once

#include "JPUIJobViewBase.h"
#include "SettingsColumn.h"
#include "TextWidthMemo.h"

#include "KeyValue.h"

#include <memory>
#include <vector>

class JPUIContainer;
class wxMenu;

// The settings view of the job overview, on the right: in job view mode one column per option
// of the current feature panel's control container that the model knows, one row per job, each
// cell the option's display text for that job as the details panel shows it, under the option's
// display name; columns are as wide as their widest text or title and 10 pixels apart. It
// announces its scroll offsets after every drawing, so that the names view and the column titles
// follow. In media view mode it shows the job's mixed-media strip, with a tooltip and a context
// menu per picture. The horizontal scroll position is remembered per feature group.
//
// The container is the current panel's (not owned). Cell texts are measured once, when a column
// is filled; a paint draws only the rows and columns that show. GUI thread only.
class JPUIJobViewPanel2 : public JPUIJobViewBase
{
public:
    JPUIJobViewPanel2(long session, wxWindow* parent, const wxSize& size, JPJobPageInfo* pageInfo);

    void DrawPanel(wxDC& dc) override;
    // In job view mode only the height is recorded (the columns record the width).
    void SetMaxSize(const wxSize& size) override;
    // Refreshes the column of the key (and the image-shift columns with "*QnImageUnit"), or the
    // strip; whether anything is to be redrawn.
    bool UpdateSetting(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value) override;
    // Rebuilds every column (job view mode) or lays the strip out again (media view mode).
    void UpdateSettings() override;
    // Opens the context menu of the picture under the mouse (media view mode).
    void OnRButton(wxMouseEvent& event) override;
    bool IsMouseOverBitmap(const wxPoint& point, int& index) override;
    int GetXStart() const override { return m_xStart; }
    void DrawTitle(wxDC& dc) override;
    int GetHorScrollPos() const override;

    // A new container rebuilds the columns; in media view mode no container is kept.
    void SetUIContainer(JPUIContainer* container);
    JPUIContainer* GetCurrentContainer() const { return m_container; }
    // The first column title starts at `horizontal` + 10 (`horizontal` is 0 or negative).
    void ScrollChanged(int horizontal, int vertical);
    // The container's option keys that the model has a control for.
    virtual void GetUIControlKeys(std::vector<CStdStr<wchar_t>>& keys);
    int FindIndex(const CStdStr<wchar_t>& key);
    CStdStr<wchar_t> GetControlTitle(const CStdStr<wchar_t>& key);
    int GetColumnTitleWidth(wxDC& dc, const CStdStr<wchar_t>& key);
    void UpdateColumnMaxWidth(wxDC& dc, std::size_t column, const CStdStr<wchar_t>& key);
    void UpdateColumnMaxWidth();
    // The display texts of the option for jobs 0 to count - 1; none when the window has no
    // summary control.
    virtual void GetJobsUISetting(int count, const CStdStr<wchar_t>& key,
                                  std::vector<wxString>& texts);
    void DrawSettings(wxDC& dc);
    void DrawControlSettings(wxDC& dc, const CStdStr<wchar_t>& key, std::size_t column);
    void DrawControlTitle(wxDC& dc, const CStdStr<wchar_t>& key, int x);
    void DrawMediaView(wxDC& dc);
    void SetHorScrollPos(int position);
    void SetMixedMediaSize();
    // The context menu of the picture of page `page` (from 0); null when the window has no
    // mixed-media control to go to.
    std::unique_ptr<wxMenu> CreatePageMenu(int page);

    const std::vector<SettingsColumn>& GetColumns() const { return m_columns; }
    const std::vector<int>& GetColumnWidths() const { return m_columnWidths; }

private:
    // Measures in the UI font selected in `dc`.
    SettingsColumn::Measure MeasureIn(wxDC& dc);
    // What an empty cell counts for: a blank in the 8-point italic font; `dc` keeps its font.
    static int EmptyCellWidth(wxDC& dc);
    bool ShowsWholeStrip() const;

    int m_xStart = 10;
    JPUIContainer* m_container = nullptr; // not owned: the current feature panel's
    std::vector<int> m_columnWidths;
    std::vector<KeyValue> m_scrollPositions; // group key, scroll units as decimal text
    std::vector<SettingsColumn> m_columns;   // in key order
    TextWidthMemo m_textWidths;              // of cell texts in the UI font
};
