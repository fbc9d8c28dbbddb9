#pragma once

#include "JPSummaryPanel.h"
#include "JPSummaryView.h"
#include "UIBase.h"

#include "CStdString.h"
#include "KeyValue.h"

#include <memory>
#include <vector>

class CNVerticalHeaderCtrl;
class JPSummaryListCtrl;
class UIFloater;
class wxImageList;
class wxListItem;

// Settings of one or more jobs as a table of collapsible groups: on the left the group column
// (a CNVerticalHeaderCtrl: one line per group, and under an open group one line per option row),
// on the right a report list (JPSummaryListCtrl) with one column per job whose rows line up with
// those lines: a white row per group header, one row per option of an open group. Cells may
// carry a small image (locked) and an edit arrow (allowed). The group column's width can be
// dragged at the list's left edge; it and each group's open state are kept in the session's UI
// configuration.
//
// It knows neither the option model nor the jobs: users hand it groups, rows, texts, flags and
// permissions, in this order: every AddGroup, then per column AddSettingHeader and its cells
// (AddGroupSettings for groups 0, 1, ... and column 0 first, SetGroupAllowEdit), then
// SetGroupWidth, SetColumnWidth and InitUIs. The details panel builds it with one column per
// job; a host embeds it through the runtime's summary seam (JPSummaryPanel) with one unnamed
// column, no column header and no image.
//
// Rows: the list's rows and the group column's lines are numbered alike (flat rows): group g's
// header row is FindGroupEntry (g) of the group column, its row i (when open) that plus 1 + i.
// Left-button presses on the list reach the parent window with the list as event object and
// the position in the list's client coordinates (SettingHeaderHitTest, GetCellPos and
// GetColumnFromXPos take those). The two parts and the drag line are child windows; the image
// list is owned. GUI thread only.
class JPSummaryUI : public UIBase, public JPSummaryView, public JPSummaryPanel
{
public:
    // `image`: a common bitmap index (JPCtrlData::GetCommonBitmap) marking locked cells, or -1.
    JPSummaryUI(long session, wxWindow* parent, bool showColumnHeader, int image);
    ~JPSummaryUI() override;

    // --- Building ---

    // A group header line with its rows (option key, row name), one rerip flag and one arrow
    // type (0 none, 1 list, 2 dialog, 3 other) per row.
    void AddGroup(const KeyValue& group, const std::vector<KeyValue>& rows,
                  const std::vector<bool>& rerip, const std::vector<int>& arrows, bool open);
    void AddGroupControls(int group, const std::vector<KeyValue>& rows,
                          const std::vector<bool>& rerip, const std::vector<int>& arrows);
    // Below 1: as wide as the group column's widest line plus 2.
    void SetGroupWidth(int32_t width) override;
    // Appends a left-aligned column with that title.
    void AddSettingHeader(const CStdStr<wchar_t>& name) override;
    // For column 0 first appends the group's white header row to the list, then
    // SetGroupSettings.
    void AddGroupSettings(int group, int column, const std::vector<CStdStr<wchar_t>>& texts,
                          const std::vector<bool>& locked);
    // Stores (replaces or appends) the column's texts and lock flags of the group and shows
    // them when the group is open.
    void SetGroupSettings(int group, int column, const std::vector<CStdStr<wchar_t>>& texts,
                          const std::vector<bool>& locked);
    // Stores (replaces or appends) the column's edit permissions of the group, one per row.
    void SetGroupAllowEdit(int group, int column, const std::vector<bool>& allowed);
    // Spreads the columns over `total` pixels (SummaryGeometry::ColumnWidths).
    void SetColumnWidth(int total);
    // From now on spreads the columns over the list's own width (at least one minimum column
    // wide) whenever a layout changes that width or a column is added.
    void FitColumnsToWidth();
    // Measures the list's first row and lines the group column up with it.
    void InitUIs() override;

    // --- Updating ---

    // Replaces the group's rows; its cells and permissions are gone until set again.
    void UpdateGroup(int group, const std::vector<KeyValue>& rows, const std::vector<bool>& rerip,
                     const std::vector<int>& arrows);
    // The cell of the setting's key in the column, in every group that holds the key; true when
    // one does.
    bool UpdateSetting(const KeyValue& setting, int column, bool locked);
    void UpdateSetting(int group, int row, int column, const CStdStr<wchar_t>& text, bool locked);
    // The permission of the key's cell in the column, in every group that holds it; true when
    // one does. Nothing is redrawn.
    bool UpdateControlAllowed(const CStdStr<wchar_t>& key, int column, bool allowed);
    void SetColumnItem(int column, wxListItem& item);
    // Draws the edit arrows of the visible cells again.
    void DrawItemArrows();
    // Lays both parts out again and redraws the list.
    void Resize();
    // Scrolls the list so that an open group's rows show, as many as a page holds.
    void MakeSectionVisible(int group);

    // --- Questions (rows are flat rows) ---

    int GetColumnCount() const;
    int GetGroupWidth() const { return m_nGroupWidth; }
    int GetYSpace() const { return m_nYSpace; } // the row height
    int GetYTop() const { return m_nYTop; }     // the y of the list's first row
    bool IsHeader(int row) const;
    bool IsGroupOpen(int group) const;
    int GetGroupCount() const;
    int GetNumberSubHeaders(int group) const;
    // The row's group and its index in the group, -1 for a header row.
    void GetGroupHeaderIndices(int row, int& group, int& index) const;
    CStdStr<wchar_t> GetSubHeaderKey(int group, int index) const;
    // The first group from `group` on holding a row of that name (into `group`) and the row's
    // flat number as if that group were open; -1 when none.
    int FindControlEntry(const CStdStr<wchar_t>& name, int& group) const;
    // The row of the key in the group; -1 when absent.
    int FindGroupControlEntryKey(const CStdStr<wchar_t>& key, int group) const;
    void GetItemSetting(int group, int index, int column, CStdStr<wchar_t>& text,
                        bool& locked) const;
    void GetGroupSettings(int group, int column, std::vector<CStdStr<wchar_t>>& texts,
                          std::vector<bool>& locked) const;
    // JPSummaryView: 0 for a header row or a row of no group.
    int GetItemArrowType(long row) override;
    // JPSummaryView: false for a header row, a row of no group or a column without permissions.
    bool IsAllowedToEdit(long row, int column) override;
    // Whether the first row of the first group has a key.
    bool IsKeyUsed() const override;
    // The list row under a point of the list's client area; -1 when none.
    int SettingHeaderHitTest(const wxPoint& point, int flags) const;
    // The column under an x of the list's client area.
    int GetColumnFromXPos(int x) const;
    // The top left of a cell in the list's client coordinates.
    void GetCellPos(int row, int column, wxPoint& position) const;
    // A point of the list's client area on the screen.
    wxPoint SettingHeaderClientToScreen(const wxPoint& point) const;

    JPSummaryListCtrl* GetListCtrl() const { return m_pListCtrl; }
    CNVerticalHeaderCtrl* GetHeaderCtrl() const { return m_pHeaderCtrl; }

    // --- JPSummaryPanel: the host's one-column summary ---

    // Rows without rerip flags and arrows.
    void AddGroup(const KeyValue& header, const std::vector<KeyValue>& rows, bool open) override;
    // Cells without lock flags.
    void AddGroupSettings(int32_t group, int32_t column,
                          const std::vector<CStdStr<wchar_t>>& values) override;
    bool UpdateSetting(const KeyValue& setting, int32_t column) override;
    int32_t GetSessionID() const override { return static_cast<int32_t>(m_lSession); }
    void* GetWindow() override { return static_cast<wxWindow*>(this); }

    void OnButton(wxCommandEvent& event) override;
    void OnSize(wxSizeEvent& event) override;

private:
    void CreateUIs(int image, bool showColumnHeader);
    void UpdateGroupUI(int group, int column, bool update);
    void UpdateItemUI(int group, int row, int column);
    void DeleteGroupUI(int group);
    void OnCloseOpenHeader(int group);
    void LayoutParts();
    // Spreads the columns over `width` pixels when it differs from the last spread (see
    // FitColumnsToWidth).
    void FitColumns(int width);
    // The list's first row: its top and height (the height stays 20 while it has no row).
    void MeasureFirstRow();
    UIFloater* FindFloater() const;
    int CellImage(bool locked) const;

    void OnListCtrl(wxCommandEvent& event);
    void OnDClick(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLButtonDown(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);

    CNVerticalHeaderCtrl* m_pHeaderCtrl = nullptr; // child window
    JPSummaryListCtrl* m_pListCtrl = nullptr;      // child window
    std::unique_ptr<wxImageList> m_pImageList;     // the list's small images; null without image
    bool m_bShowColumnHeader = false;
    long m_nFloaterId = 0; // window id of the drag line
    long m_lSession = -1;
    int m_nGroupWidth = 0; // pixels
    int m_nYTop = 20;      // the list's first row: top and height, pixels
    int m_nYSpace = 20;
    bool m_bSizingCursor = false; // the pointer rests on the drag edge
    bool m_bFitColumns = false;   // FitColumnsToWidth
    int m_nFittedWidth = -1;      // the width the columns were last spread over; -1: none
};
