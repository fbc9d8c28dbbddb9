/*
 * Computes the whole sheet drawing in the constructor; the accessors only read the result. The
 * frame starts as one page plus the inset on each side, and is doubled along one axis when two
 * pages share it.
 */
#include "BookletSheetLayout.h"

namespace {

constexpr int UprightFirst = 22;
constexpr int UprightSecond = 23;
constexpr int LyingFirst = 24;
constexpr int LyingSecond = 25;
constexpr int Inset = 4; // between the frame and an outline

} // namespace

BookletSheetLayout::BookletSheetLayout(bool cover, int binding, int pageWidth, int pageHeight)
    : m_width(pageWidth + 2 * Inset), m_height(pageHeight + 2 * Inset)
{
    const int first = FirstPicture(binding);
    if (cover) {
        m_outlines.push_back({first, Inset, Inset});
        return;
    }
    m_hasDivider = true;
    if (binding == TopBinding) {
        // Doubling comes first, as the divider and second outline derive from the full height: a
        // page height of 60 gives 68, then 136, the divider at 67 and the second outline at y 72.
        m_height *= 2;
        m_dividerHorizontal = true;
        m_dividerAt = m_height / 2 - 1;
        m_dividerFrom = 1;
        m_dividerTo = m_width - 1;
        m_outlines.push_back({first, Inset, Inset});
        m_outlines.push_back({LyingSecond, Inset, m_height / 2 + Inset});
        return;
    }
    m_width *= 2;
    m_dividerAt = m_width / 2 - 1;
    m_dividerFrom = 1;
    m_dividerTo = m_height - 1;
    // Right binding reads from the right: the second page stands in front.
    const int left = binding == RightBinding ? UprightSecond : first;
    const int right = binding == RightBinding ? first : UprightSecond;
    m_outlines.push_back({left, Inset, Inset});
    m_outlines.push_back({right, m_width / 2 + Inset, Inset});
}

int BookletSheetLayout::FirstPicture(int binding)
{
    return binding == TopBinding ? LyingFirst : UprightFirst;
}

std::vector<int> BookletSheetLayout::DotPositions(int from, int to)
{
    std::vector<int> positions;
    // From 1 to 6 gives 1, 3, 5; from 1 to 5 gives only 1, 3.
    for (int position = from; position + 1 <= to; position += 2)
        positions.push_back(position);
    return positions;
}
