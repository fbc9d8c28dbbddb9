/*
 * Turns a type, binding and content into picture numbers and positions by arithmetic alone, with
 * no state kept between calls. The shared currency is the cell, row times three plus column:
 * TypeGridCells produces cells, and the picture and arrow functions take them apart again.
 */
#include "BookletPagePictures.h"

namespace BookletPagePictures {

namespace {

constexpr int FirstTypePicture = 4;
constexpr int FirstArrowPicture = 85;
constexpr int BackCoverOffset = 4;
constexpr int RightBindingOffset = 8;
constexpr int TopBindingOffset = 16;

struct ArrowOffset
{
    int cell;
    int dx;
    int dy;
};

// Cells whose picture puts the bound edge elsewhere; every other cell: (0, 30).
constexpr ArrowOffset ArrowOffsets[] = {
    {2, 6, 30},  // saddle, right
    {6, -6, 32}, // perfect, left
    {7, -4, 24}, // perfect, top
    {8, 6, 32},  // perfect, right
};

} // namespace

int TypePicture(int cell, bool selected)
{
    // Cell 5 gives picture 14, or 15 when selected.
    return FirstTypePicture + 2 * cell + (selected ? 1 : 0);
}

int PictureCell(int index)
{
    constexpr int GridCells = 9;
    // Cell 10 falls back one row to cell 7, the same binding column.
    return index < GridCells ? index : index - GridColumns;
}

int ArrowPicture(int cell)
{
    return FirstArrowPicture + cell % GridColumns;
}

ArrowPlace PlaceArrow(int cell, int pictureWidth, int arrowWidth)
{
    ArrowOffset offset{cell, 0, 30};
    for (const ArrowOffset& special : ArrowOffsets) {
        if (special.cell == cell)
            offset = special;
    }
    // A 100 wide picture with a 20 wide arrow centres at 40; cell 6 moves that to x 34, y 32.
    return {(pictureWidth - arrowWidth) / 2 + offset.dx, offset.dy};
}

std::vector<int> TypeGridCells(const std::vector<CStdStr<wchar_t>>& types,
                               const std::vector<CStdStr<wchar_t>>& bindings)
{
    std::vector<int> cells;
    for (std::size_t row = 0; row < types.size(); ++row) {
        if (row + 1 == types.size() && types[row].empty())
            break;
        for (int column = 0; column < GridColumns; ++column) {
            // A bindings list shorter than three columns counts as not offered for the rest.
            const bool offered = !types[row].empty() &&
                                 static_cast<std::size_t>(column) < bindings.size() &&
                                 !bindings[static_cast<std::size_t>(column)].empty();
            cells.push_back(offered ? static_cast<int>(row) * GridColumns + column : -1);
        }
    }
    return cells;
}

int ContentOffset(const CStdStr<wchar_t>& content)
{
    if (content == L"Side2")
        return 1;
    if (content == L"Both")
        return 2;
    if (content == L"Blank")
        return 3;
    return 0;
}

int BindingOffset(bool topBinding, bool rightBinding)
{
    // Top binding wins when both flags are set.
    if (topBinding)
        return TopBindingOffset;
    return rightBinding ? RightBindingOffset : 0;
}

int CoverPicture(int bindingOffset, bool backCover, const CStdStr<wchar_t>& content)
{
    // Right binding, back cover and "Both" give 58 + 8 + 4 + 2 = 72.
    return CoverPictureFirst + bindingOffset + (backCover ? BackCoverOffset : 0) +
           ContentOffset(content);
}

} // namespace BookletPagePictures
