// The thumbnail grid on a test frame: keyboard scrolling through thumb-track events, the loader's
// stores and the rectangles they repaint, size events, requests, and the rows and titles as
// painted.
#include "UIBitmaps.h"

#include "BitmapInfo.h"
#include "EventPump.h"
#include "GuiTest.h"
#include "LayoutInfo.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// Items whose placeholders are solid bitmaps of their size in a colour of their own.
class ColouredItems : public BitmapInfo
{
public:
    static wxColour ColourOf(int index)
    {
        return wxColour(static_cast<unsigned char>(40 + 20 * (index % 8)), 0, 200);
    }
    wxBitmap GetBitmap(int index) override
    {
        if (!m_bPlaceholders)
            return wxNullBitmap;
        const wxSize size = GetSize(index);
        wxBitmap bitmap(size.x, size.y, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(ColourOf(index)));
        dc.Clear();
        return bitmap;
    }
    bool m_bPlaceholders = false;
};

// A grid that records its requests and the items it draws.
class RecordingGrid : public UIBitmaps
{
public:
    RecordingGrid(wxWindow* parent, BitmapInfo* items, int orientation)
        : UIBitmaps(parent, items, wxID_ANY, orientation)
    {}

    bool RequestBitmaps(const wxArrayInt& shown, const wxArrayInt& buffered, bool) override
    {
        requested.insert(shown.begin(), shown.end());
        requested.insert(buffered.begin(), buffered.end());
        return true;
    }
    wxBitmap GetBitmapFromGroup(int index) override
    {
        drawn.push_back(index);
        return UIBitmaps::GetBitmapFromGroup(index);
    }
    wxString GetBitmapTitle(int index) override
    {
        return titles.empty() ? UIBitmaps::GetBitmapTitle(index) : titles.at(std::size_t(index));
    }

    std::set<int> requested;
    std::vector<int> drawn;
    std::vector<wxString> titles;
};

class ThumbnailGrid : public GuiTest
{
protected:
    // A grid of `count` items of the size on the frame, sized to the client size; the title
    // line is 20 pixels high.
    RecordingGrid& MakeGrid(int orientation, int count, const wxSize& item, const wxSize& client)
    {
        for (int i = 0; i < count; ++i)
            m_items.Add(item);
        m_grid = new RecordingGrid(&Frame(), &m_items, orientation);
        m_grid->GetMetrics().UpdateRowHeight(m_grid->GetLayoutInfo().m_iVSpace, 20);
        Frame().SetClientSize(client + (m_grid->GetSize() - m_grid->GetClientSize()));
        PumpUntil([&] { return m_grid->GetClientSize() == client; });
        EXPECT_EQ(m_grid->GetClientSize(), client);
        m_grid->UpdateUISize(m_grid->GetClientSize());
        return *m_grid;
    }

    // Scrolls to a pixel offset as the user would, and lets the grid see it.
    void ScrollTo(const wxPoint& offset)
    {
        m_grid->Scroll(offset.x / UIBitmaps::ScrollUnitPixels,
                       offset.y / UIBitmaps::ScrollUnitPixels);
        m_grid->UpdateView(/*relayout=*/false);
    }

    // The thumb-track positions that a key sends, and the view start it leaves.
    std::vector<int> SendKey(int keyCode)
    {
        std::vector<int> positions;
        const auto record = [&positions](wxScrollWinEvent& event) {
            positions.push_back(event.GetPosition());
            event.Skip();
        };
        m_grid->Bind(wxEVT_SCROLLWIN_THUMBTRACK, record);
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = keyCode;
        m_grid->GetEventHandler()->ProcessEvent(key);
        m_grid->Unbind(wxEVT_SCROLLWIN_THUMBTRACK, record);
        m_grid->UpdateView(/*relayout=*/false);
        return positions;
    }

    ColouredItems m_items;
    RecordingGrid* m_grid = nullptr;
};

TEST_F(ThumbnailGrid, PageKeysScrollByTheClientHeight)
{
    MakeGrid(wxVERTICAL, 60, wxSize(100, 80), wxSize(300, 400));
    ScrollTo(wxPoint(0, 120));
    ASSERT_EQ(m_grid->GetUIInfo().m_iScrollY, 120);

    EXPECT_EQ(SendKey(WXK_PAGEDOWN), std::vector<int>{52});
    EXPECT_EQ(m_grid->GetUIInfo().m_iScrollY, 520);
    ScrollTo(wxPoint(0, 120));
    EXPECT_EQ(SendKey(WXK_PAGEUP), std::vector<int>{-28});
    EXPECT_EQ(m_grid->GetUIInfo().m_iScrollY, 0) << "clamped";
}

TEST_F(ThumbnailGrid, EndHomeAndArrowsScrollAlongTheOrientation)
{
    // Nine cells of 100 pixels: a strip 900 pixels wide, 90 scroll units.
    MakeGrid(wxHORIZONTAL, 9, wxSize(80, 80), wxSize(400, 200));
    ASSERT_EQ(m_grid->GetScrollRange(wxHORIZONTAL), 90);
    struct Case
    {
        int key;
        int from;
        int position;
    };
    const Case cases[] = {
        {WXK_END, 300, 90},  {WXK_HOME, 300, 0},  {WXK_RIGHT, 300, 31},
        {WXK_DOWN, 300, 31}, {WXK_LEFT, 300, 29}, {WXK_UP, 300, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ScrollTo(wxPoint(c.from, 0));
        ASSERT_EQ(m_grid->GetUIInfo().m_iScrollX, c.from);
        EXPECT_EQ(SendKey(c.key), std::vector<int>{c.position});
        EXPECT_EQ(m_grid->GetUIInfo().m_iScrollY, 0);
    }
    ScrollTo(wxPoint(300, 0));
    EXPECT_TRUE(SendKey('a').empty()) << "other keys do nothing";
    EXPECT_EQ(m_grid->GetUIInfo().m_iScrollX, 300);
}

// Items 100 by 80, two to a row of the 300-pixel client, rows 158 high (bitmap height 110, 20
// above, a 20-pixel title line, 8 below), scrolled down by 100 pixels: rows 0 and 1 are on
// screen, item 3 is the second of row 1.
TEST_F(ThumbnailGrid, BitmapCallbackStoresInTheWindowAndAnswersTheVisibleRectangle)
{
    MakeGrid(wxVERTICAL, 200, wxSize(100, 80), wxSize(300, 200));
    ScrollTo(wxPoint(0, 100));
    ASSERT_EQ(m_grid->GetBitmapRect(3), wxRect(140, 178, 100, 80));
    GroupInfo& group = *m_grid->GetGroups().front();
    const wxBitmap thumbnail(100, 80, 24);

    EXPECT_EQ(m_grid->BitmapCallback(3, thumbnail, SizeInfo()), wxRect(140, 78, 100, 100));
    EXPECT_TRUE(group.GetBitmap(3).IsSameAs(thumbnail));

    ASSERT_FALSE(group.IsVisible(6));
    ASSERT_TRUE(group.InsideBuffer(6));
    EXPECT_EQ(m_grid->BitmapCallback(6, thumbnail, SizeInfo()), wxRect());
    EXPECT_TRUE(group.GetBitmap(6).IsSameAs(thumbnail)) << "stored though not drawn";

    ASSERT_FALSE(group.InsideBuffer(199));
    EXPECT_EQ(m_grid->BitmapCallback(199, thumbnail, SizeInfo()), wxRect());
    EXPECT_FALSE(group.GetBitmap(199).IsOk()) << "the window has left it";
}

TEST_F(ThumbnailGrid, FailedImageIsNotRequestedAgainWhileItsSlotStays)
{
    MakeGrid(wxVERTICAL, 60, wxSize(100, 80), wxSize(300, 400));
    ASSERT_EQ(m_grid->requested.count(2), 1u) << "the first size event sends the requests";

    m_grid->BitmapCallback(2, wxNullBitmap, SizeInfo());
    m_grid->requested.clear();
    m_grid->UpdateDrawInfo(/*force=*/true);
    EXPECT_EQ(m_grid->requested.count(2), 0u);
    EXPECT_EQ(m_grid->requested.count(3), 1u);
}

TEST_F(ThumbnailGrid, SizeEventWithAnUnchangedSizeDoesNothing)
{
    RecordingGrid& grid = MakeGrid(wxVERTICAL, 60, wxSize(100, 80), wxSize(300, 400));
    grid.requested.clear();
    grid.GetGroups().front()->m_iHeight = -1; // a relayout would set it again
    EXPECT_FALSE(grid.UpdateUISize(grid.GetClientSize()));
    EXPECT_EQ(grid.GetGroups().front()->m_iHeight, -1);
    EXPECT_TRUE(grid.requested.empty());

    // A view without items stores its first size and does nothing else.
    BitmapInfo none;
    RecordingGrid empty(&Frame(), &none, wxVERTICAL);
    EXPECT_FALSE(empty.UpdateUISize(wxSize(300, 400)));
    EXPECT_EQ(empty.GetUIInfo().m_szClient, wxSize(300, 400));
    EXPECT_EQ(empty.GetLayoutInfo().m_iHeight, 0);
    EXPECT_TRUE(empty.requested.empty());
}

TEST_F(ThumbnailGrid, PaintDrawsOnlyTheRowsThatMeetTheUpdateRegion)
{
    MakeGrid(wxVERTICAL, 60, wxSize(100, 80), wxSize(300, 400));
    m_grid->Update();
    PumpEvents();
    m_grid->drawn.clear();

    m_grid->RefreshRect(wxRect(10, 200, 20, 10)); // inside row 1 (y 158 to 315)
    m_grid->Update();
    EXPECT_EQ(m_grid->drawn, (std::vector<int>{2, 3}));
}

// Items of different widths drawn from their placeholders, 20 pixels apart, with titles under
// them: one that fits centred, one too wide shortened with "...".
TEST_F(ThumbnailGrid, RowPlacesBitmapsTwentyPixelsApartWithTheirTitles)
{
    m_items.m_bPlaceholders = true;
    m_items.Add(wxSize(60, 80));
    m_items.Add(wxSize(120, 80));
    m_items.Add(wxSize(40, 80));
    RecordingGrid grid(&Frame(), &m_items, wxHORIZONTAL);
    grid.titles = {"1", wxString('W', 40), "3"};
    grid.GetMetrics().UpdateRowHeight(grid.GetLayoutInfo().m_iVSpace, 20);
    grid.UpdateUISize(wxSize(400, 200));

    wxBitmap picture(400, 200, 24);
    wxMemoryDC dc(picture);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(grid.GetDrawState().m_font);
    dc.SetTextForeground(*wxBLACK);
    grid.DrawRow(dc, wxPoint(0, 0), 0, 0, 3, 0, *wxWHITE, grid.GetGroups().front().get());
    const wxString shortened = grid.GetDrawTitle(dc, wxString('W', 40), 120);
    EXPECT_TRUE(shortened.EndsWith("...")) << shortened;
    EXPECT_EQ(grid.GetDrawTitle(dc, "3", 40), "3");
    EXPECT_NE(grid.GetDrawTitle(dc, wxString('W', 40), 60), shortened) << "kept per width";
    dc.SelectObject(wxNullBitmap);
    const wxImage image = picture.ConvertToImage();

    const auto colourAt = [&image](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    const int starts[] = {20, 100, 240};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(colourAt(starts[i] - 1, 40), *wxWHITE);
        EXPECT_EQ(colourAt(starts[i], 40), ColouredItems::ColourOf(i));
    }

    // The text of a title: its dark pixels in the band under the bitmaps.
    const auto inkColumns = [&](int left, int right) {
        std::pair<int, int> ink(-1, -1);
        for (int x = left; x < right; ++x)
            for (int y = 20 + 80 + 6; y < 20 + 80 + 26; ++y)
                if (image.GetRed(x, y) < 128 && image.GetBlue(x, y) < 128) {
                    ink.first = ink.first < 0 ? x : ink.first;
                    ink.second = x;
                }
        return ink;
    };
    const auto first = inkColumns(20, 80);
    ASSERT_GE(first.first, 0);
    EXPECT_NEAR((first.first + first.second) / 2.0, 50.0, 2.0) << "centred under its bitmap";
    const auto second = inkColumns(80, 240);
    ASSERT_GE(second.first, 100);
    EXPECT_LE(second.second, 220) << "shortened to its bitmap's width";
}

} // namespace
