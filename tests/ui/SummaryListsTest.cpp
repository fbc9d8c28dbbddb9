// The summary list (edit marks, header rows, mouse events to the summary view) and the
// mixed-media list (its centred text while empty).
#include "Canvas.h"
#include "EventPump.h"
#include "GuiTest.h"
#include "Screenshot.h"
#include "UserInput.h"

#include "JPMMListCtrl.h"
#include "JPSummaryListCtrl.h"
#include "JPSummaryView.h"
#include "UIBase.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <map>
#include <set>
#include <vector>

namespace {

const wxColour MarkGrey(170, 170, 170);
const wxColour RowColour(240, 244, 250);

// The summary view as the list sees it: a mark kind per row, editing allowed except in the
// cells listed, and the mouse events it receives.
class SummaryViewStandIn : public wxPanel, public JPSummaryView
{
public:
    explicit SummaryViewStandIn(wxWindow* parent) : wxPanel(parent) {}

    int GetItemArrowType(long row) override
    {
        // A row without an entry has kind 0, which draws nothing, so a test names just the rows it
        // wants marked.
        const auto kind = kinds.find(row);
        return kind == kinds.end() ? 0 : kind->second;
    }
    bool IsAllowedToEdit(long row, int column) override { return locked.count({row, column}) == 0; }

    std::map<long, int> kinds;
    std::set<std::pair<long, int>> locked;
    std::vector<std::pair<wxEventType, wxPoint>> mouse;
};

// The pixels of the area (screen coordinates) that are darker than near-white.
std::vector<wxPoint> Ink(const wxImage& image)
{
    std::vector<wxPoint> ink;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // Red alone is compared, which is enough for grey or black text on a white ground.
            if (image.GetRed(x, y) < 230)
                ink.push_back(wxPoint(x, y));
        }
    }
    return ink;
}

wxRect BoundingBox(const std::vector<wxPoint>& points)
{
    // The box grows from the first point, so the list must not be empty. Both callers assert that
    // before they call.
    wxRect box(points.front(), wxSize(1, 1));
    for (const wxPoint& p : points)
        box.Union(wxRect(p, wxSize(1, 1)));
    return box;
}

int CountOf(const wxImage& image, const wxRect& area, const wxColour& colour)
{
    int count = 0;
    // GetBottom and GetRight are the last row and column inside the area, hence the <= in both
    // loops. The area is in image coordinates and has to lie within the image, since the pixels
    // are read without a check.
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
            if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == colour)
                ++count;
        }
    }
    return count;
}

class SummaryLists : public GuiTest
{
protected:
    // Rows: 0 a header (white), 1 to 3 options; columns of 120 and 100 pixels.
    JPSummaryListCtrl* MakeSummary(SummaryViewStandIn*& view)
    {
        view = new SummaryViewStandIn(&Frame());
        view->SetSize(Frame().GetClientSize());
        auto* list =
            new JPSummaryListCtrl(view, wxID_ANY, wxPoint(10, 10), wxSize(300, 150),
                                  wxLC_REPORT | wxLC_NO_HEADER | wxLC_HRULES | wxLC_VRULES);
        list->InsertColumn(0, "Option", wxLIST_FORMAT_LEFT, 120);
        list->InsertColumn(1, "Value", wxLIST_FORMAT_LEFT, 100);
        const char* names[] = {"Paper", "Size", "Source", "Type"};
        for (long row = 0; row < 4; ++row) {
            list->InsertItem(row, names[row]);
            list->SetItem(row, 1, row == 0 ? "" : "Auto");
            list->SetItemBackgroundColour(row, row == 0 ? *wxWHITE : RowColour);
        }
        list->Init();
        PumpEvents();
        return list;
    }

    // Where the mark of a row's cell lies, on the screen.
    static wxRect MarkArea(JPSummaryListCtrl* list, long row, int columnRight)
    {
        wxRect rect;
        list->GetItemRect(row, rect);
        // The mark ends 4 pixels before the column's right edge. For the column ending at 120,
        // edge is 116 and the area covers x 110 to 115, and y from 6 to 10 below the top of the
        // row.
        const int edge = columnRight - 4;
        return wxRect(list->ClientToScreen(wxPoint(edge - 6, rect.GetTop() + 6)), wxSize(6, 5));
    }
};

} // namespace

TEST_F(SummaryLists, DrawsEachKindOfMarkWithinItsWidthLimits)
{
    SummaryViewStandIn* view = nullptr;
    JPSummaryListCtrl* list = MakeSummary(view);
    struct Case
    {
        int kind;
        int width;
        int pixels; // of the pen's colour
    };
    // A count of -1 asks for some drawing inside the square around the mark's place, without
    // fixing the number of pixels. The widths lie around the limits: kind 1 still appears at 4 but
    // not at 3, and kind 3 has its 16 pixels at 6 and none at 2.
    const Case cases[] = {
        {0, 6, 0}, {1, 6, -1}, {1, 4, -1}, {1, 3, 0}, {2, 6, -1},
        {2, 3, 0}, {3, 6, 16}, {3, 2, 0},  {3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", width " << c.width);
        // A fresh canvas for each case keeps the pixels of one mark out of the count for the next.
        Canvas canvas(20, 20);
        canvas.DC().SetPen(wxPen(MarkGrey));
        list->DrawItemArrow(canvas.DC(), 5, c.width, 5, c.kind);
        const std::vector<wxPoint> drawn = canvas.PixelsOf(MarkGrey);
        if (c.pixels < 0) {
            ASSERT_FALSE(drawn.empty());
            EXPECT_TRUE(wxRect(1, 1, 14, 14).Contains(BoundingBox(drawn))) << "at its place";
        } else {
            EXPECT_EQ(static_cast<int>(drawn.size()), c.pixels);
        }
    }
}

TEST_F(SummaryLists, MarksEditableCellsButNeverAHeaderRow)
{
    SummaryViewStandIn* view = nullptr;
    JPSummaryListCtrl* list = MakeSummary(view);
    // The header row gets a kind too, and its cells are not locked, so the list's own rule for
    // header rows is what has to keep the marks away.
    for (long row = 0; row < 4; ++row)
        view->kinds[row] = 3;
    view->locked.insert({2, 1});
    // The kinds and the lock were set after the list had first been painted, so it needs another
    // paint before the capture.
    list->Refresh();
    PumpEvents(std::chrono::milliseconds(150));
    EXPECT_TRUE(SaveScreenshot(*list, "summary-list-marks"));

    const wxRect screen = list->GetScreenRect();
    const wxImage shot = CaptureScreen(screen);
    auto marks = [&](long row, int columnRight) {
        wxRect area = MarkArea(list, row, columnRight);
        // MarkArea answers in screen coordinates, while the capture starts at the list's corner,
        // so that corner is subtracted before the pixels are counted.
        area.Offset(-screen.GetPosition());
        return CountOf(shot, area, MarkGrey);
    };
    EXPECT_EQ(marks(0, 120), 0) << "header row";
    EXPECT_EQ(marks(0, 220), 0) << "header row";
    EXPECT_EQ(marks(1, 120), 16);
    EXPECT_EQ(marks(1, 220), 16);
    EXPECT_EQ(marks(2, 220), 0) << "editing not allowed";
    EXPECT_EQ(marks(3, 220), 16);

    wxRect header;
    list->GetItemRect(0, header);
    const wxPoint inside(header.GetLeft() + 10, header.GetTop() + header.GetHeight() / 2);
    wxRect probe(list->ClientToScreen(inside) - screen.GetPosition(), wxSize(1, 1));
    EXPECT_EQ(CountOf(shot, probe, *wxWHITE), 1) << "a header row is white inside";
}

TEST_F(SummaryLists, StopsPaintingOnceItsMarksAreDrawn)
{
    SummaryViewStandIn* view = nullptr;
    JPSummaryListCtrl* list = MakeSummary(view);
    view->kinds[1] = 1;
    view->locked.insert({1, 0}); // a cell without a mark among marked ones
    int paints = 0;
    // The counter sits in front of the list's own paint handler, and Skip passes the event on so
    // that the list still draws itself.
    list->GetMainWindow()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    list->Refresh();
    PumpEvents(std::chrono::milliseconds(200));
    // Without a paint in the first period, the zero expected below would prove nothing. The
    // counter then restarts, and a list that asked for a new paint each time it drew its marks
    // would raise it again.
    ASSERT_GT(paints, 0);
    paints = 0;
    PumpEvents(std::chrono::milliseconds(300));
    EXPECT_EQ(paints, 0);
}

TEST_F(SummaryLists, HandsMouseEventsToTheSummaryViewInListCoordinates)
{
    SummaryViewStandIn* view = nullptr;
    JPSummaryListCtrl* list = MakeSummary(view);
    std::vector<std::pair<wxEventType, wxPoint>> received;
    wxObject* object = nullptr;
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION}) {
        // The handlers are bound to the view and not to the list, so whatever arrives here was
        // passed on. The event object still has to be the list, and the position has to be in the
        // list's own coordinates.
        view->Bind(type, [&](wxMouseEvent& event) {
            received.push_back({event.GetEventType(), event.GetPosition()});
            object = event.GetEventObject();
        });
    }
    ClickOn(*list);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(object, list);
    bool sawDown = false;
    for (const auto& event : received) {
        // A click may bring movements along with it, so the position is checked for the button
        // press alone. It is expected at the middle of the list, converted from screen to client
        // coordinates.
        if (event.first == wxEVT_LEFT_DOWN) {
            sawDown = true;
            EXPECT_EQ(event.second, list->ScreenToClient(list->GetScreenRect().GetPosition() +
                                                         list->GetSize() / 2));
        }
    }
    EXPECT_TRUE(sawDown);
}

class MixedMediaLists : public GuiTest
{
protected:
    JPMMListCtrl* MakeList(const std::wstring& text)
    {
        auto* list =
            new JPMMListCtrl(&Frame(), wxID_ANY, wxPoint(10, 10), wxSize(300, 200), wxLC_REPORT);
        list->InsertColumn(0, "Range", wxLIST_FORMAT_LEFT, 150);
        list->InsertColumn(1, "Paper", wxLIST_FORMAT_LEFT, 150);
        list->m_emptyText = text;
        PumpEvents(std::chrono::milliseconds(100));
        return list;
    }

    // The ink inside the rows' area, in the list's client coordinates.
    static std::vector<wxPoint> RowsInk(JPMMListCtrl* list)
    {
        // The main window holds the rows without the column titles, so their text does not count
        // as ink. Its position is added to each point to make the result comparable with
        // ExpectedTextBox.
        wxWindow* rows = list->GetMainWindow();
        const wxRect area = rows->GetScreenRect();
        std::vector<wxPoint> ink = Ink(CaptureScreen(area));
        for (wxPoint& p : ink)
            p += rows->GetPosition();
        return ink;
    }

    static wxRect ExpectedTextBox(JPMMListCtrl* list)
    {
        wxClientDC dc(list);
        UIBase::GetDC(dc, list);
        const wxSize text = dc.GetTextExtent(wxString(list->m_emptyText));
        // The text is centred in the client area of the whole list, not in that of the rows. In a
        // client area of 300 by 200, a text of 80 by 16 would start at 110, 92.
        const wxSize client = list->GetClientSize();
        return wxRect(wxPoint((client.GetWidth() - text.GetWidth()) / 2,
                              (client.GetHeight() - text.GetHeight()) / 2),
                      text);
    }
};

TEST_F(MixedMediaLists, ShowsNothingWithoutAText)
{
    // This also shows that the empty rows' area has no dark pixels of its own, so the ink found in
    // the next test can be taken for the text.
    JPMMListCtrl* list = MakeList(L"");
    EXPECT_TRUE(RowsInk(list).empty());
}

TEST_F(MixedMediaLists, CentresItsGreyTextAgainAfterAResizeAndDropsItWithTheFirstItem)
{
    JPMMListCtrl* list = MakeList(L"none defined");
    // The first size is the one the list was made with, the second a real change. Text left at the
    // old place would stretch the ink's box beyond the expected one, which allows a single pixel
    // of tolerance on each side.
    for (const wxSize size : {wxSize(300, 200), wxSize(420, 260)}) {
        SCOPED_TRACE(testing::Message() << size.GetWidth() << "x" << size.GetHeight());
        list->SetSize(size);
        PumpEvents(std::chrono::milliseconds(100));
        const std::vector<wxPoint> ink = RowsInk(list);
        ASSERT_FALSE(ink.empty());
        const wxRect expected = ExpectedTextBox(list);
        EXPECT_TRUE(wxRect(expected).Inflate(1).Contains(BoundingBox(ink)))
            << "ink " << BoundingBox(ink).x << "," << BoundingBox(ink).y;
    }
    // Computed for the last size of the loop, the place where the text stood just before the item
    // is added. The new row has ink of its own, so the check below is limited to this box.
    const wxRect last = ExpectedTextBox(list);

    list->InsertItem(0, "1-4");
    PumpEvents(std::chrono::milliseconds(100));
    for (const wxPoint& p : RowsInk(list))
        EXPECT_FALSE(last.Contains(p)) << "text left at " << p.x << "," << p.y;
}
