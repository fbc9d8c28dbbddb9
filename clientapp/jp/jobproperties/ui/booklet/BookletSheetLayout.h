#pragma once

#include <vector>

// Where the size page's drawing of the printed sheet puts its parts: a frame round one or two
// page outlines (booklet pictures 22 and 23 upright, 24 and 25 lying), split by a dotted line.
// Without a cover two pages share the sheet: side by side (the second in front for right
// binding) or one above the other (top binding); with a cover the sheet holds one page. Plain
// geometry in pixels, no toolkit.
class BookletSheetLayout
{
public:
    static constexpr int LeftBinding = 0;
    static constexpr int TopBinding = 1;
    static constexpr int RightBinding = 2;

    struct Outline
    {
        int picture; // booklet picture row
        int x;
        int y;
    };

    // `pageWidth` x `pageHeight`: the size of the page outline of the binding (picture 24 for
    // top binding, else 22).
    BookletSheetLayout(bool cover, int binding, int pageWidth, int pageHeight);

    // The picture of the first outline: 24 for top binding, else 22.
    static int FirstPicture(int binding);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<Outline>& Outlines() const { return m_outlines; }
    bool HasDivider() const { return m_hasDivider; }
    bool IsDividerHorizontal() const { return m_dividerHorizontal; }
    // A horizontal divider lies at y = DividerAt() from x = DividerFrom() to DividerTo(); a
    // vertical one at that x from that y to that y.
    int DividerAt() const { return m_dividerAt; }
    int DividerFrom() const { return m_dividerFrom; }
    int DividerTo() const { return m_dividerTo; }

    // The positions a dotted line sets along its run: from, from + 2, ... while position + 1
    // stays within `to`.
    static std::vector<int> DotPositions(int from, int to);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Outline> m_outlines; // in drawing order
    bool m_hasDivider = false;
    bool m_dividerHorizontal = false;
    int m_dividerAt = 0;
    int m_dividerFrom = 0;
    int m_dividerTo = 0;
};
