// The tab preview's strip of page thumbnails as the dialog assembles it: a page list over the
// host's page images, its two workers, the page bitmap set and the page thumbnail view,
// horizontal, in one group.
#include "JPUIBitmaps.h"
#include "PageBitmapInfo.h"
#include "PageControl.h"

#include "EventPump.h"
#include "GuiTest.h"
#include "ModuleUISession.h"
#include "Screenshot.h"

#include <wx/frame.h>
#include <wx/settings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using namespace std::chrono_literals;
using PreviewPage = FakeHost::Scenario::PreviewPage;

const SizeInfo Letter(61200, 79200);
constexpr int DocumentPages = 17;
constexpr std::size_t ChapterStart = 11; // page 9

// Twenty items: seventeen document pages, a tab sheet before pages 1 and 9, a blank sheet
// after page 5; page 9 starts a chapter.
std::vector<PAGE_TYPE> StripKinds()
{
    // The inserts run from the back to the front, so each offset still counts document pages
    // alone. The result is a tab at 0, pages 1 to 5 at 1 to 5, the blank at 6, pages 6 to 8 at 7
    // to 9, the second tab at 10 and page 9 at 11, which is ChapterStart.
    std::vector<PAGE_TYPE> kinds(DocumentPages, PAGE_TYPE_PAGE);
    kinds.insert(kinds.begin() + 8, PAGE_TYPE_TAB);
    kinds.insert(kinds.begin() + 5, PAGE_TYPE_BLANK);
    kinds.insert(kinds.begin(), PAGE_TYPE_TAB);
    return kinds;
}

bool IsRed(const wxImage& image, int x, int y)
{
    // Accepts a clear red instead of one exact value: 210, 60, 60 passes.
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 240 && image.GetGreen(x, y) > 240 && image.GetBlue(x, y) > 240;
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    // The sizes must agree before the bytes are compared, since std::equal reads as many bytes
    // from the second image as the first one has. Three bytes per pixel are compared; a mask is
    // not.
    if (a.GetSize() != b.GetSize())
        return false;
    const std::size_t bytes = std::size_t(a.GetWidth()) * std::size_t(a.GetHeight()) * 3;
    return std::equal(a.GetData(), a.GetData() + bytes, b.GetData());
}

class PageStrip : public GuiTest
{
protected:
    // The strip of job "1" whose host writes each page image after `delay`.
    void Open(std::chrono::milliseconds delay)
    {
        // The host numbers document pages from 0 to 16. Tab and blank sheets have no image there.
        std::map<int32_t, PreviewPage> images;
        for (int page = 0; page < DocumentPages; ++page)
            images[page] = PreviewPage{delay};
        m_session.emplace(std::vector<std::wstring>{Device(L"lx6000")}, 1, L"KRD", 1, false,
                          std::move(images));
        m_pages.emplace(m_session->Id(), L"1");
        for (const PAGE_TYPE kind : StripKinds())
            m_pages->InsertPage(L"", -1, kind, Letter);
        // The properties are changed in a copy and written back through SetProperties.
        PageProps chapter = m_pages->GetPages()[ChapterStart]->GetProperties();
        chapter.m_bChapterStart = true;
        m_pages->GetPages()[ChapterStart]->SetProperties(chapter);
        // Has to come before SetBitmaps, which is given the largest paper height as the scale of
        // the thumbnails.
        m_pages->SetPaperMaxHeight();
        m_bitmaps.SetBitmaps(m_pages->GetPages(), wxSize(260, m_pages->GetPaperMaxHeight()));

        m_pages->InitBitmapSource();
        std::vector<int> numbers;
        for (int page = 0; page < DocumentPages; ++page)
            numbers.push_back(page);
        m_pages->InitJobSource(m_session->Id(), numbers);

        // The frame is the parent and owns the view, so the fixture keeps a plain pointer.
        m_view = new JPUIBitmaps(&Frame(), &*m_pages, &m_bitmaps, wxHORIZONTAL);
        m_view->GetMetrics().m_iBitmapHeight = 260;
        // The row height follows from the bitmap height set just before, and the height of the
        // window follows from the row height.
        m_view->UpdateRowHeight();
        Frame().SetClientSize(900, m_view->GetUIInfo().m_iRowHeight + 2);
        // The new size reaches the view through events. Until it has, the range of visible items
        // is not the one the tests work with.
        PumpUntil([&] { return m_view->GetUIInfo().m_szClient.x > 800; });
    }

    void TearDown() override
    {
        // Stops the workers and withdraws the view's request before the base class clears up. The
        // list is absent if Open did not get that far. A test may have made both calls already, so
        // they must bear being repeated.
        if (m_pages) {
            m_pages->ExitThreads();
            m_pages->ResetRequest();
        }
        GuiTest::TearDown();
    }

    bool HostWasAskedForAPage()
    {
        // A log entry starts with the name of the call and goes on with its arguments, so the
        // start alone is compared.
        for (const std::string& call : m_session->Host().Calls())
            if (call.rfind("GetPreviewPageThumbnailPNG", 0) == 0)
                return true;
        return false;
    }

    GroupInfo& Group() { return *m_view->GetGroups().front(); }

    // Every item on screen holds its thumbnail.
    bool VisibleLoaded()
    {
        // The end index is included. An item's index is not its slot: GetBufferIndex maps one to
        // the other and is negative for an item without a slot. An empty range would count as
        // loaded.
        for (int i = m_view->GetDrawState().m_iStartIndex; i <= m_view->GetDrawState().m_iEndIndex;
             ++i) {
            const int slot = Group().GetBufferIndex(i);
            if (slot < 0 || !Group().GetItemLoaded(slot))
                return false;
        }
        return true;
    }

    // What the screen shows of the item's thumbnail, from its top left corner.
    wxImage OnScreen(int index)
    {
        // The rectangle is in the coordinates of the whole strip. Taking off the scroll position
        // gives window coordinates, which are clipped to the visible part and then moved to the
        // screen. For an item cut off at the left the picture starts at the window's edge.
        wxRect rect = m_view->GetBitmapRect(index);
        rect.Offset(-m_view->GetUIInfo().m_iScrollX, -m_view->GetUIInfo().m_iScrollY);
        rect.Intersect(wxRect(m_view->GetClientSize()));
        rect.SetPosition(m_view->ClientToScreen(rect.GetPosition()));
        return CaptureScreen(rect);
    }

    // The visible items as they should be painted: a document page with its image (red in
    // its top left), a blank sheet white.
    void ExpectVisiblePainted()
    {
        // Update paints at once; pumping events afterwards lets the result reach the screen before
        // it is captured.
        m_view->Update();
        PumpEvents();
        const wxRect client(m_view->GetClientSize());
        for (int i = m_view->GetDrawState().m_iStartIndex; i <= m_view->GetDrawState().m_iEndIndex;
             ++i) {
            wxRect rect = m_view->GetBitmapRect(i);
            rect.Offset(-m_view->GetUIInfo().m_iScrollX, 0);
            // Leaves out items at the edges whose probed pixel lies outside the window.
            if (!client.Contains(rect.GetTopLeft() + wxPoint(30, 30)))
                continue;
            SCOPED_TRACE(i);
            const wxImage shown = OnScreen(i);
            ASSERT_TRUE(shown.IsOk());
            const PAGE_TYPE kind = m_pages->GetPages()[std::size_t(i)]->GetType();
            if (kind == PAGE_TYPE_PAGE) {
                EXPECT_TRUE(IsRed(shown, 30, 30)) << "the page image";
            } else if (kind == PAGE_TYPE_BLANK) {
                EXPECT_TRUE(IsWhite(shown, 30, 30)) << "a white sheet";
            }
        }
    }

    // Members are destroyed from the last to the first, so the page list goes before the session
    // whose host it uses.
    std::optional<ModuleUISession> m_session;
    std::optional<PageControl> m_pages;
    PageBitmapInfo m_bitmaps;
    JPUIBitmaps* m_view = nullptr;
};

TEST_F(PageStrip, EveryThumbnailArrivesAndIsPainted)
{
    Open(20ms);
    const int last = static_cast<int>(StripKinds().size()) - 1;
    // Moves on by one window width per round, each time after the visible items were loaded and
    // checked, until item 19 has come into view.
    for (;;) {
        ASSERT_TRUE(PumpUntil([&] { return VisibleLoaded(); }, 20s));
        ExpectVisiblePainted();
        if (m_view->GetDrawState().m_iEndIndex >= last)
            break;
        m_view->Scroll(wxSize(m_view->GetClientSize().x, 0));
        // The scroll changes the position; the range of visible items that VisibleLoaded reads is
        // brought up to date here.
        m_view->UpdateView(/*relayout=*/false);
    }
    // Scrolls back to the start. The slots of the first items may have been given to others in the
    // meantime, so their images are awaited again.
    m_view->Scroll(wxSize(-m_view->GetUIInfo().m_iScrollX, 0));
    m_view->UpdateView(/*relayout=*/false);
    ASSERT_TRUE(PumpUntil([&] { return VisibleLoaded(); }, 20s));
    m_view->Update();
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(*m_view, "page-strip"));
}

// The window's slots are reused for the items that come into view: until an item's image has
// arrived it shows its placeholder, never the image of the item its slot held before.
TEST_F(PageStrip, ScrollingDuringLoadingShowsNoStaleSlot)
{
    Open(150ms);
    // The slots must hold real images first, or there would be nothing stale to show after the
    // scroll.
    ASSERT_TRUE(PumpUntil([&] { return Group().GetBitmap(2).IsOk() && VisibleLoaded(); }, 20s));
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        m_view->Scroll(wxSize(m_view->GetClientSize().x, 0));
        m_view->UpdateView(/*relayout=*/false);
        for (int i = m_view->GetDrawState().m_iStartIndex; i <= m_view->GetDrawState().m_iEndIndex;
             ++i) {
            const int slot = Group().GetBufferIndex(i);
            ASSERT_GE(slot, 0) << i;
            // Leaves the document pages whose image is still missing. Their pixel at (30, 30) must
            // be white, whereas a page image left over from another item would be red there.
            if (Group().GetItemLoaded(slot) ||
                m_pages->GetPages()[std::size_t(i)]->GetType() != PAGE_TYPE_PAGE)
                continue;
            const wxImage drawn = m_view->GetBitmapFromGroup(i).ConvertToImage();
            EXPECT_TRUE(IsWhite(drawn, 30, 30)) << "item " << i << " shows its placeholder";
        }
        // Lets some of the images arrive, so the next step starts while loading is still under
        // way.
        PumpEvents(100ms);
    }
    ASSERT_TRUE(PumpUntil([&] { return VisibleLoaded(); }, 20s));
    ExpectVisiblePainted();
}

TEST_F(PageStrip, TabSheetsAndChapterStartsAreDrawnOverTheirSlots)
{
    Open(0ms);
    ASSERT_TRUE(PumpUntil([&] { return VisibleLoaded(); }, 20s));
    const wxImage tab = m_view->GetBitmapFromGroup(0).ConvertToImage();
    ASSERT_EQ(tab.GetSize(), wxSize(234, 260));
    EXPECT_EQ(wxColour(tab.GetRed(100, 130), tab.GetGreen(100, 130), tab.GetBlue(100, 130)),
              PageBitmapInfo::TabColour);
    EXPECT_FALSE(tab.HasMask() && tab.IsTransparent(100, 130));
    // The sheet is 201 pixels wide and the ear of position 0 covers rows 0 to 52, so (220, 100)
    // lies beside the sheet and under the ear.
    EXPECT_TRUE(tab.HasMask() && tab.IsTransparent(220, 100)) << "below the ear";
    const wxImage fresh = m_bitmaps
                              .GetTabBitmap(0, 0, m_view->GetTabEarBitmap(0, false), false, false,
                                            wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT))
                              .ConvertToImage();
    EXPECT_TRUE(SamePixels(m_view->GetBitmapFromGroup(0).ConvertToImage(), fresh))
        << "the kept tab sheet is the one drawn anew";
    const wxImage second = m_view->GetBitmapFromGroup(10).ConvertToImage();
    // Ears are 52 pixels high. Row 26 is the middle of position 0 and must be empty here; row 78,
    // 52 + 26, is the middle of position 1 and must be drawn.
    EXPECT_TRUE(second.HasMask() && second.IsTransparent(220, 26))
        << "the second tab's ear is at position 1, not at the first tab's";
    EXPECT_FALSE(second.IsTransparent(220, 78));
    EXPECT_EQ(m_view->GetBitmapTitle(0), "Tab");
    EXPECT_EQ(m_view->GetBitmapTitle(1), "1");
    EXPECT_EQ(m_view->GetBitmapTitle(6), "Blank");

    // Brings page 9 into view so that it gets a slot and its image.
    m_view->Scroll(wxSize(m_view->GetBitmapRect(int(ChapterStart)).x, 0));
    m_view->UpdateView(/*relayout=*/false);
    ASSERT_TRUE(PumpUntil([&] { return VisibleLoaded(); }, 20s));
    const wxImage chapter = m_view->GetBitmapFromGroup(int(ChapterStart)).ConvertToImage();
    // (10, 129) lies at half height near the left edge, inside the chapter mark. (30, 30) is above
    // the mark and still shows the page.
    EXPECT_EQ(
        wxColour(chapter.GetRed(10, 129), chapter.GetGreen(10, 129), chapter.GetBlue(10, 129)),
        JPUIBitmaps::ChapterColour);
    EXPECT_TRUE(IsRed(chapter, 30, 30)) << "over the page image";
    m_view->Update();
    PumpEvents();
    EXPECT_TRUE(SaveScreenshot(*m_view, "page-strip-chapter"));
}

TEST_F(PageStrip, ClosingStopsBothWorkers)
{
    // The long delay makes the close fall into a host call that is still running.
    Open(300ms);
    ASSERT_TRUE(PumpUntil([&] { return HostWasAskedForAPage(); }));
    m_pages->ExitThreads();
    EXPECT_TRUE(m_pages->AreThreadsExited());
    // The request is withdrawn before the view is destroyed, and the events pumped at the end
    // would bring out a delivery still addressed to it.
    m_pages->ResetRequest();
    m_view->Destroy();
    m_view = nullptr;
    PumpEvents();
}

} // namespace
