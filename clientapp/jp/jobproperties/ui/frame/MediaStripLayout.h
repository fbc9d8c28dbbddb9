#pragma once

#include <wx/gdicmn.h>

#include <vector>

// The places of the entries of a mixed-media strip: entries side by side from x = 10, 20
// pixels apart, top-aligned. Holds one more position than there are entries, so that entry i
// spans position[i] to position[i + 1] - 20. Pure arithmetic in pixels; GUI thread (its view's).
class MediaStripLayout
{
public:
    static constexpr int StartPx = 10;
    static constexpr int GapPx = 20;

    // Starts an empty strip: one position, size (0, 0). Before the first Clear the size is
    // (-1, -1).
    void Clear();
    // Places the next entry, of the picture size given, after the last one.
    void Append(const wxSize& picture);

    // Width (last position - 10) and height (the tallest entry) of the strip.
    wxSize GetStripSize() const { return m_stripSize; }
    int GetEntryCount() const;
    // Left edge of entry `index`, 0 <= index <= GetEntryCount().
    int GetPosition(int index) const;

    // The first entry visible when the strip is scrolled by `scrollX` pixels.
    int GetIndexFromScrollPos(int scrollX) const;
    // The picture area of an entry, placed at `origin`; false for an index without an entry.
    bool GetBitmapRect(int index, const wxPoint& origin, wxRect& rect) const;
    // The left margin that centres a strip narrower than the client area (else 0), and the free
    // height under the strip: client height - strip height - 2, less `scrollBarPx` for a
    // horizontal scroll bar, at least 2.
    wxPoint GetExtraSpace(const wxSize& client, int scrollBarPx) const;

private:
    std::vector<int> m_positions;
    std::vector<int> m_heights;
    wxSize m_stripSize{-1, -1};
};
