#pragma once

#include "CNHeader.h"
#include "TextFitter.h"

#include <wx/gdicmn.h>

#include <optional>
#include <string>
#include <vector>

// The place of a row among the groups of a vertical header control: its group and its
// sub-header, -1 for the group's header row.
struct HeaderRowPlace
{
    int group = -1;
    int subHeader = -1;
    bool operator==(const HeaderRowPlace& other) const
    {
        return group == other.group && subHeader == other.subHeader;
    }
};

// The row arithmetic of CNVerticalHeaderCtrl over its groups, without windows, so that it runs
// headless. Two numberings, both from 0: visible rows (each group's header row, then its
// sub-header rows when it is open) and full rows (every sub-header counts, open or not). Widths
// come from the measures given. Observes the group list; it must outlive this object.
class VerticalHeaderRows
{
public:
    explicit VerticalHeaderRows(const std::vector<CNHeader>& headers) : m_headers(headers) {}

    int GetCount() const;
    int GetGroupHeight(int group, int rowHeight) const;
    int GetTotalHeight(int rowHeight) const;
    // Visible row of the group's header row; the row count for a group past the end.
    int FindGroupEntry(int group) const;
    // The group that owns a visible row; 0 for row 0 or less; -1 without groups or past the end.
    int FindGroupIndex(int row) const;
    // The group and sub-header of a visible row; `subHeader` is left as it is for a header row
    // and `group` becomes the group count past the end.
    void GetGroupHeaderIndices(int row, int& group, int& subHeader) const;

    // First group with that shown name; -1 when none.
    int FindGroup(const std::wstring& name) const;
    // First sub-header of the group with that shown name; -1 when none.
    int FindGroupControlEntry(const std::wstring& name, int group) const;
    // First sub-header of the group with that key (an empty key compares the shown name); -1.
    int FindGroupControlEntryKey(const std::wstring& key, int group) const;
    // First group from `group` on with a sub-header of that name (into `group`), and that
    // sub-header's row counted from the start group's header row as if the found group were
    // open; -1 when none.
    int FindControlEntry(const std::wstring& name, int& group) const;

    // The group and sub-header of a full row; nothing past the end.
    std::optional<HeaderRowPlace> LocateFullRow(int fullRow) const;
    // Full row of a sub-header (-1: the header row).
    int FullRowOf(int group, int subHeader) const;
    // Shown name of a full row; empty past the end.
    std::wstring GetHeaderName(int fullRow) const;
    // Visible row of a full row, counting its group as open; -1 past the end. Rows are taken
    // by position, so equal names in two groups stay apart.
    int ConvertFlatIndex(int fullRow) const;
    // The group's pair for a header row, the sub-header's otherwise; empty past the end.
    KeyValue GetKeyValue(int fullRow) const;

    // The content width: the widest of every header (button width and height, name, 5 pixels)
    // and every sub-header of an open group (name and 26 pixels); 0 without groups.
    int GetTotalWidth(const TextFitter::Measure& headerWidth,
                      const TextFitter::Measure& subHeaderWidth, const wxSize& button) const;
    // The row under a y in content pixels below `firstRowY`, for the tool tip: a closed group's
    // header row gives (group, -1), a sub-header row its place; an open group's header row and
    // no row give (-1, -1). A row covers (top, top + rowHeight].
    HeaderRowPlace HitTest(int y, int firstRowY, int rowHeight) const;
    // Where the arrow button of a header row at `rowY` goes: hidden above the window (3, -20)
    // when it would reach into the top margin, otherwise beside the name.
    static wxPoint ArrowPosition(int rowY, int buttonWidth, int topMargin);

private:
    int GroupCount() const { return static_cast<int>(m_headers.size()); }
    // Visible rows of a group: its header and its shown sub-headers.
    int VisibleRows(int group) const;

    const std::vector<CNHeader>& m_headers;
};
