// Contact sheets of every built-in picture (id, name, the picture at 1x and at 2x) on the window
// background, saved for people to look at: one of the icons, one of the larger pictures.
#include "JPPictureCache.h"

#include "GuiTest.h"
#include "PictureRows.h"
#include "Screenshot.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int SheetWidth = 1000;
constexpr int Gap = 8;
constexpr int LabelHeight = 26;

struct Placed
{
    const PictureRow* row;
    wxPoint at;
};

wxSize CellSize(const PictureRow& row)
{
    const int width = std::max(3 * row.picture->width + Gap, 150);
    return wxSize(width, 2 * row.picture->height + LabelHeight);
}

// Cells left to right, wrapping at the sheet's width; returns the sheet's height.
int Layout(const std::vector<const PictureRow*>& rows, std::vector<Placed>& placed)
{
    wxPoint at(Gap, Gap);
    int rowHeight = 0;
    for (const PictureRow* row : rows) {
        const wxSize cell = CellSize(*row);
        if (at.x + cell.GetWidth() > SheetWidth) {
            at = wxPoint(Gap, at.y + rowHeight + Gap);
            rowHeight = 0;
        }
        placed.push_back({row, at});
        at.x += cell.GetWidth() + Gap;
        rowHeight = std::max(rowHeight, cell.GetHeight());
    }
    return at.y + rowHeight + Gap;
}

wxImage Sheet(const std::vector<const PictureRow*>& rows)
{
    std::vector<Placed> placed;
    const int height = Layout(rows, placed);
    wxBitmap sheet(SheetWidth, height, 24);
    wxMemoryDC dc(sheet);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(7);
    dc.SetFont(font);
    JPPictureCache cache;
    for (const Placed& cell : placed) {
        const SvgPicture& picture = *cell.row->picture;
        dc.DrawText(wxString::Format("%d", cell.row->id), cell.at);
        dc.DrawText(cell.row->name, cell.at + wxPoint(0, 11));
        const wxPoint top = cell.at + wxPoint(0, LabelHeight);
        dc.DrawBitmap(cache.Bitmap(&picture), top, /*useMask=*/true);
        // The 2x bitmap says it is for a 2x display; drawn here pixel for pixel.
        const wxBitmap twice(cache.Bitmap(&picture, 2).ConvertToImage());
        dc.DrawBitmap(twice, top + wxPoint(picture.width + Gap, 0), /*useMask=*/true);
    }
    dc.SelectObject(wxNullBitmap);
    return sheet.ConvertToImage();
}

} // namespace

using PictureContactSheet = GuiTest;

TEST_F(PictureContactSheet, ShowsEveryPictureAtOnceAndTwiceItsSize)
{
    std::vector<const PictureRow*> icons, large;
    const std::vector<PictureRow> rows = AllPictureRows();
    for (const PictureRow& row : rows)
        (row.picture->width > 40 || row.picture->height > 40 ? large : icons).push_back(&row);
    EXPECT_TRUE(WritePng(Sheet(icons), ArtifactPath("pictures-icons")));
    EXPECT_TRUE(WritePng(Sheet(large), ArtifactPath("pictures-large")));
}
