#pragma once

#include "CStdString.h"

#include <vector>

// Which booklet picture (the row of JPCtrlData::GetBookletBitmap) the wizard's type, cover and
// cover content pages show, and where the type page's buttons stand. Plain rules, no toolkit.
namespace BookletPagePictures {

// A cell is 3 x type row + binding column (BookletTypeTable).
constexpr int GridColumns = 3;

// The picture of a type button: 4 + 2 x cell, the selected variant one further.
int TypePicture(int cell, bool selected);

// The grid cell whose pictures show an option cell: a "Perfect With Cover" cell (9 to 11) shows
// as the "Perfect" cell of its binding.
int PictureCell(int index);

// The cover arrow of the cell's binding: 85 left, 86 top, 87 right.
int ArrowPicture(int cell);

// Where the arrow stands on a type picture of `pictureWidth`: centred, moved by the cell's
// offset (the bound edge of the perfect and right saddle pictures lies off centre).
struct ArrowPlace
{
    int x = 0;
    int y = 0;
};
ArrowPlace PlaceArrow(int cell, int pictureWidth, int arrowWidth);

// The cells of the type grid in row-major order, -1 for an empty cell. `types` are the type
// names in row order (an empty name: not offered), `bindings` the binding keys in column order
// (an empty key: not offered). An empty last row is left out; an empty row before it stays as a
// row of empty cells, so every button keeps the pictures of its place.
std::vector<int> TypeGridCells(const std::vector<CStdStr<wchar_t>>& types,
                               const std::vector<CStdStr<wchar_t>>& bindings);

// The cover content picture: 58 + binding offset (0 left, 8 right, 16 top) + 4 for the back
// cover + the content's offset ("Side1" 0, "Side2" 1, "Both" 2, "Blank" 3, anything else 0).
constexpr int CoverPictureFirst = 58;
int ContentOffset(const CStdStr<wchar_t>& content);
int BindingOffset(bool topBinding, bool rightBinding);
int CoverPicture(int bindingOffset, bool backCover, const CStdStr<wchar_t>& content);

} // namespace BookletPagePictures
