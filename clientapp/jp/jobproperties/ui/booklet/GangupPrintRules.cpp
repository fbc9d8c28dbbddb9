/*
 * Pure calculations for the gang-up dialog: a picture number summed from independent parts, and
 * the list positions to delete along with one entry.
 */
#include "GangupPrintRules.h"

namespace GangupPrintRules {

namespace {

constexpr int FirstPicture = 40;
constexpr int OtherTypePart = 6;
constexpr int LandscapePart = 3;

int SidesPart(bool landscape, bool twoSided, const std::wstring& duplexKey)
{
    if (!twoSided)
        return 0;
    // Landscape swaps the edges: "LongEdge" gives 2 in portrait but 1 in landscape.
    if (duplexKey == L"LongEdge")
        return landscape ? 1 : 2;
    if (duplexKey == L"ShortEdge")
        return landscape ? 2 : 1;
    return 1;
}

} // namespace

int PictureIndex(bool otherType, bool landscape, bool twoSided, const std::wstring& duplexKey)
{
    // Another type, landscape and two-sided on "ShortEdge" give 40 + 6 + 3 + 2 = 51, the highest
    // index.
    return FirstPicture + (otherType ? OtherTypePart : 0) + (landscape ? LandscapePart : 0) +
           SidesPart(landscape, twoSided, duplexKey);
}

std::vector<int> EntryDeletions(const std::vector<bool>& separators, int entry)
{
    const int count = static_cast<int>(separators.size());
    if (entry < 0 || entry >= count || separators[static_cast<std::size_t>(entry)])
        return {};
    const auto isSeparator = [&separators, count](int i) {
        return i >= 0 && i < count && separators[static_cast<std::size_t>(i)];
    };
    const bool before = isSeparator(entry - 1);
    const bool after = isSeparator(entry + 1);
    // With separators at 1 and 3 of five entries, deleting entry 2 returns {3, 2}, so one
    // separator stays between the outer entries.
    if (after && (before || entry == 0 || entry + 1 == count - 1))
        return {entry + 1, entry};
    if (before && entry == count - 1)
        return {entry, entry - 1};
    return {entry};
}

} // namespace GangupPrintRules
