#pragma once

#include "CNHeader.h"
#include "TextWidthMemo.h"
#include "VerticalHeaderRows.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dynarray.h>
#include <wx/font.h>
#include <wx/scrolwin.h>

#include <string>
#include <vector>

class wxDC;

// One column of collapsible groups: a header row per group with an arrow button that opens and
// closes it, and below an open group one row per sub-header, every row of one height. The
// settings summary shows it as the row titles beside its report list (and scrolls it in step
// with the list); the Customize Basic dialog as a selectable list (multi-selection, header
// focus, keyboard). Rows are counted two ways (VerticalHeaderRows): visible rows for painting,
// hit tests, selection and keys; full rows, where every sub-header counts, for GetSelections and
// the operations that take rows back from it.
//
// Sends its parent wxEVT_LISTBOX (id 0) after every selection change by mouse or key, and
// wxEVT_BUTTON with the group index as id after an arrow button opened or closed a group; both
// with the control as object, at once. Without StyleSelectable the parent also gets the
// left-button-down events. The arrow buttons are its only child windows: it measures and fits
// texts in itself (GTK's scrolling moves every child, hidden ones included). Owners set the
// public fields directly. GUI thread only.
class CNVerticalHeaderCtrl : public wxScrolledWindow
{
public:
    static constexpr int StyleBorder = 0x01;
    static constexpr int StyleSelectable = 0x02; // selection, header focus, mouse and keys
    static constexpr int StyleLines = 0x04;      // separator lines between rows
    static constexpr int StyleMarks = 0x10;      // flagged rows drawn with m_markBitmap
    static constexpr int StyleHScroll = 0x20;    // scrolls across; names never shortened
    static constexpr int StyleVScroll = 0x40;    // scrolls itself by rows; else SetScrollYPos

    CNVerticalHeaderCtrl(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                         int style);
    ~CNVerticalHeaderCtrl() override;

    bool AcceptsFocus() const override { return true; }
    // The control takes the keyboard focus itself, never its arrow buttons or hidden helper:
    // GTK is told so whatever the panel's child bookkeeping decides.
    void SetCanFocus(bool) override { wxScrolledWindow::SetCanFocus(true); }

    // --- Building and data ---

    // A new group with its own arrow button; its index.
    int AddHeader(const KeyValue& header, bool open);
    // A sub-header in the group of that shown name, which is made (open, empty key) when
    // missing; an empty name only makes the group.
    void AddString(const wxString& groupName, const wxString& name, const wxString& key);
    // False for a group out of range.
    bool AddSubHeader(int group, const wxString& key, const wxString& name, bool itemFlag);
    // Replaces the group's sub-headers, item flags and arrow types.
    void AddGroupSubHeaders(int group, const std::vector<KeyValue>& subHeaders,
                            const std::vector<bool>& itemFlags, const std::vector<int>& arrowTypes);
    // Replaces the row's texts and flags (true), or appends them for a row that has none yet
    // (false).
    bool SetGroupSettings(int group, int subHeader, const std::vector<std::wstring>& settings,
                          const std::vector<bool>& flags);
    void GetGroupSettings(int group, int subHeader, std::vector<std::wstring>& settings,
                          std::vector<bool>& flags) const;
    // One text; the flag only where the row has a flag for the column. Nothing for group -1.
    void SetItemSetting(int group, int column, int subHeader, const std::wstring& text, bool flag);
    void GetItemSetting(int group, int column, int subHeader, std::wstring& text, bool& flag) const;
    // Replaces the column's permissions, or appends them for a column that has none yet.
    void SetGroupAllowEdit(int group, int column, const std::vector<bool>& allowed);
    void UpdateGroupAllowEdit(int group, int column, int subHeader, bool allowed);
    // For sub-header rows (visible numbering).
    bool IsAllowedToEdit(int row, int column) const;
    int GetItemArrowType(int row) const;
    // Removes every group and its button; neither repaints nor updates the scroll bars.
    void Clear();
    // Removes the sub-headers of these full rows (header rows are kept), then updates the
    // scroll bars, forgets the anchor and repaints.
    void Delete(const wxArrayInt& fullRows);
    bool IsKeyUsed() const;

    // --- Rows and names (VerticalHeaderRows) ---

    VerticalHeaderRows Rows() const { return VerticalHeaderRows(m_headers); }
    int GetCount() const { return Rows().GetCount(); }
    int GetTotalHeight() const { return Rows().GetTotalHeight(m_rowHeight); }
    int GetGroupHeight(int group) const { return Rows().GetGroupHeight(group, m_rowHeight); }
    int FindGroupEntry(int group) const { return Rows().FindGroupEntry(group); }
    int FindGroupIndex(int row) const { return Rows().FindGroupIndex(row); }
    void GetGroupHeaderIndices(int row, int& group, int& subHeader) const
    {
        Rows().GetGroupHeaderIndices(row, group, subHeader);
    }
    int FindGroup(const wxString& name) const { return Rows().FindGroup(name.ToStdWstring()); }
    std::wstring GetHeaderName(int fullRow) const { return Rows().GetHeaderName(fullRow); }
    int ConvertFlatIndex(int fullRow) const { return Rows().ConvertFlatIndex(fullRow); }
    KeyValue GetKeyValue(int fullRow) const { return Rows().GetKeyValue(fullRow); }
    std::wstring GetString(int fullRow) const { return GetKeyValue(fullRow).value; }

    // --- Layout and scrolling ---

    // Rows are drawn in the window font; the row height follows its UI character height.
    void SetSubHeaderFont(const wxFont& font);
    // For an owner that scrolls the control: the first row shown.
    void SetScrollYPos(int row);
    // The vertical scroll position in rows.
    int GetTopIndex() const;
    int GetSelIndex(int y) const;
    int GetCountPerPage() const;
    int GetTotalWidth() const;
    // Sizes the scrolled area to the content along the axes of `styleBits` (StyleHScroll,
    // StyleVScroll), else to m_fixedSize; only for a control made with a scrolling style.
    void UpdateScrollBars(int styleBits);
    // Places the arrow buttons beside the header rows for an owner-scrolled control.
    void PositionArrows();

    // --- Painting and tool tips (CNVerticalHeaderPaint.cpp) ---

    void DrawHeaders(wxDC& dc);
    wxString GetGroupTooltip(int group) const;

    // --- Selection, header focus and keys (CNVerticalHeaderInput.cpp) ---

    void ToggleHeader(int group);
    // Appends the full row of every selected sub-header; the array's size. Nothing without
    // StyleSelectable.
    int GetSelections(wxArrayInt& fullRows) const;
    bool IsSelected(int row) const;
    // A sub-header row is selected or not; a header row focuses its group, or no group.
    void SetSelection(int row, bool selected);
    // Toggles a sub-header row; focuses the group of a header row.
    void SetSelection(int row);
    void DeSelectAll();
    void SelectItem(int row);
    void OnControlClick(int row);
    void OnShiftClick(int row);
    void OnKeyUpDown(int step, bool shift);
    void EnsureVisible(int row);
    void SelChanged();
    int GetHeaderFocus() const;
    void SetHeaderFocus(int group);
    bool IsFocus(int row) const;

    // Public state the owners set and read.
    std::vector<CNHeader> m_headers;
    wxFont m_headerFont;   // header rows; the sub-header rows use the window font
    int m_topMargin = 0;   // rows starting above this y are not drawn
    int m_firstRowY = 0;   // y of the first row before scrolling
    int m_rowHeight = 0;   // pixels
    int m_scrollY = 0;     // pixels, set through SetScrollYPos
    wxSize m_fixedSize;    // kept on every resize; -1 keeps that extent
    wxColour m_lineColour; // separator lines
    wxColour m_headerBackColour;
    wxColour m_subHeaderColour; // sub-header text
    wxBitmap m_markBitmap;      // before flagged rows with StyleMarks
    int m_style = 0;
    int m_anchor = -1;     // visible row of the last selection step
    int m_hoverGroup = -1; // the tool tip's row
    int m_hoverItem = -1;

private:
    bool HasStyle(int bit) const { return (m_style & bit) != 0; }
    CNHeader* Group(int group);
    const CNHeader* Group(int group) const;
    void BindEvents();
    void RemoveSubHeader(CNHeader& header, int subHeader);

    // Painting (CNVerticalHeaderPaint.cpp).
    struct PaintPass;
    int WidthLimit(PaintPass& pass) const;
    // Beside its header row at client y, with StyleVScroll.
    static void PlaceArrow(const CNHeader& header, int rowY);
    void DrawHeaderRow(wxDC& dc, PaintPass& pass, int group, int y);
    void DrawSeparators(wxDC& dc, const PaintPass& pass, int group, int y);
    void DrawSubHeaders(wxDC& dc, PaintPass& pass, int group, int y);
    void DrawSubHeaderName(wxDC& dc, PaintPass& pass, const CNHeader& header, int subHeader, int y);
    void DrawLine(wxDC& dc, int y, int endX) const;
    void SetTextSelectColor(wxDC& dc) const;
    void SetTextNormalColor(wxDC& dc) const;
    HeaderRowPlace HoverPlace(int y) const;
    wxString HoverText(const HeaderRowPlace& place) const;

    // Selecting a row reached by a key (CNVerticalHeaderInput.cpp): the target row, -1 for
    // none.
    void JumpTo(int row, bool shift);
    int PageUpTarget() const;
    int PageDownTarget() const;

    // The names' widths for GetTotalWidth, which every paint of a selectable control needs.
    mutable TextWidthMemo m_headerWidths;
    mutable TextWidthMemo m_subHeaderWidths;

    void OnButton(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLButtonDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
};
