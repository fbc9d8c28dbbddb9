#pragma once

// A sheet of a thumbnail view: two items side by side as the front and back of one sheet of
// paper. A side holds an item index, -1 for a blank side (it takes room and shows a
// placeholder) or -2 for a side that is not shown (it takes no room).
struct SheetInfo
{
    static constexpr int BlankSide = -1;
    static constexpr int HiddenSide = -2;

    bool operator==(const SheetInfo& other) const
    {
        return m_iFront == other.m_iFront && m_iBack == other.m_iBack;
    }
    bool operator!=(const SheetInfo& other) const { return !(*this == other); }

    // How many of the two sides show an item.
    int GetPageCount() const { return (m_iFront >= 0 ? 1 : 0) + (m_iBack >= 0 ? 1 : 0); }
    bool Holds(int item) const { return m_iFront == item || m_iBack == item; }

    int m_iFront = BlankSide;
    int m_iBack = BlankSide;
};
