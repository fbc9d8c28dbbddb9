/*
 * Checks the background loader that fetches page images for views: the order and number of its
 * loads, who receives them after a reset, and the size and orientation of the decoded images.
 * LoaderPages puts JPEG files on disk and counts its loader's calls to GetBitmap, while fake views
 * record what is delivered to them. Requests are mostly queued between a pause and a resume, so
 * that loading starts with the queue complete, and events are then pumped until the expected
 * deliveries are in.
 */
#include "BitmapSource.h"
#include "PageControl.h"
#include "PreviewTesting.h"

#include "FakeHost.h"
#include "FakeToolkit.h"
#include "FileContents.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>

namespace {

// A page list of `count` document pages whose files "<i>.jpg" are on disk, with its loader;
// it counts the images the loader loads.
class LoaderPages : public PageControl
{
public:
    explicit LoaderPages(int count) : PageControl(-1, L"7")
    {
        for (int i = 0; i < count; ++i) {
            const std::wstring path = folder.WideFile(std::to_string(i) + ".jpg");
            FakeHost::WritePreviewPage(path, 0);
            InsertPage(path, -1, PAGE_TYPE_PAGE, SizeInfo(61200, 79200));
        }
        InitBitmapSource();
    }
    // The loader's thread calls the GetBitmap override and counts in `loads`, so it has to end
    // here, before the members and then the base class are destroyed.
    ~LoaderPages() override { ExitThreads(); }

    wxImage GetBitmap(int index, SizeInfo& size, const wxSize& atLeast) override
    {
        // Counted before the image is read, so a load still under way, or one that fails, is
        // included.
        ++loads;
        return PageControl::GetBitmap(index, size, atLeast);
    }

    // Requests as a view does: paused around the change, resumed afterwards.
    void Request(BitmapView& view, std::initializer_list<int> shown,
                 std::initializer_list<int> buffered, bool reset = false)
    {
        PauseRequest();
        RequestBitmaps(&view, Indexes(shown), Indexes(buffered), reset);
        ResumeRequest();
    }

    TempFolder folder;
    std::atomic<int> loads{0};
};

class BitmapLoader : public testing::Test
{
protected:
    // Deliveries wait among the application's pending events; running these whenever the toolkit
    // yields lets a pumping test receive them.
    BitmapLoader() { toolkit.onYield = [] { wxAppConsole::GetInstance()->ProcessPendingEvents(); }; }

    FakeToolkit toolkit;
};

TEST_F(BitmapLoader, FindsQueueEntriesByBinarySearch)
{
    LoaderPages pages(0);
    BitmapSource loader(&pages);
    FakeBitmapView view;
    int position = -1;
    EXPECT_FALSE(loader.FindQueueEntry(4, position));
    EXPECT_EQ(position, 0) << "empty queue";
    for (const int index : {9, 2, 5})
        loader.SetQueue(&view, index);

    struct Case
    {
        int index;
        bool found;
        int position;
    };
    // Inserting 9, 2 and 5 leaves the queue as 2, 5, 9. A hit gives the entry's place, a miss the
    // place where the index would go: 6 belongs between 5 and 9, so 2, and 10 goes past the end,
    // so 3.
    for (const Case c : {Case{5, true, 1}, Case{6, false, 2}, Case{1, false, 0},
                         Case{10, false, 3}, Case{2, true, 0}, Case{9, true, 2}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(loader.FindQueueEntry(c.index, position), c.found);
        EXPECT_EQ(position, c.position);
    }
}

TEST_F(BitmapLoader, LoadsShownIndexesAheadOfThoseWaiting)
{
    LoaderPages pages(12);
    FakeBitmapView view;
    pages.PauseRequest();
    pages.RequestBitmaps(&view, wxArrayInt(), Indexes({3, 4}), false);
    // The shown 7 and 8 overtake 3 and 4, which were already waiting, while the buffered 10 and 11
    // line up behind them.
    pages.RequestBitmaps(&view, Indexes({7, 8}), Indexes({10, 11}), false);
    pages.ResumeRequest();
    ASSERT_TRUE(PumpUntil([&] { return view.deliveries.size() == 6; }));
    EXPECT_EQ(view.Indexes(), (std::vector<int>{7, 8, 3, 4, 10, 11}));
}

TEST_F(BitmapLoader, LoadsAnIndexOnceForAllItsViews)
{
    LoaderPages pages(6);
    FakeBitmapView shown(/*shown=*/true);
    FakeBitmapView hidden(/*shown=*/false);
    pages.PauseRequest();
    pages.RequestBitmaps(&shown, Indexes({4}), wxArrayInt(), false);
    pages.RequestBitmaps(&hidden, Indexes({4}), wxArrayInt(), false);
    pages.ResumeRequest();
    ASSERT_TRUE(PumpUntil([&] { return shown.deliveries.size() + hidden.deliveries.size() == 2; }));
    EXPECT_EQ(pages.loads.load(), 1);
    EXPECT_EQ(shown.Indexes(), std::vector<int>{4});
    EXPECT_EQ(hidden.Indexes(), std::vector<int>{4});
    EXPECT_EQ(shown.refreshed, std::vector<wxRect>{wxRect(40, 0, 10, 10)});
    EXPECT_TRUE(hidden.refreshed.empty()) << "no rectangle, no repaint";
}

TEST_F(BitmapLoader, ResetOfOneViewKeepsTheEntriesOthersWaitFor)
{
    LoaderPages pages(8);
    BitmapSource loader(&pages);
    FakeBitmapView first, second;
    // Both views want index 4 but the first alone wants 6, so resetting the first drops 6 and has
    // to leave 4 queued for the second.
    loader.RequestBitmaps(&first, Indexes({4, 6}), wxArrayInt(), false);
    loader.RequestBitmaps(&second, Indexes({4}), wxArrayInt(), false);
    loader.Reset(&first);
    int position = -1;
    EXPECT_TRUE(loader.FindQueueEntry(4, position));
    EXPECT_FALSE(loader.FindQueueEntry(6, position));

    // Started only now, so that the queue checks above see entries no thread has taken.
    loader.RequestThread(/*once=*/false);
    loader.ResumeRequest();
    ASSERT_TRUE(PumpUntil([&] { return second.deliveries.size() == 1; }));
    loader.ExitThread();
    EXPECT_TRUE(first.deliveries.empty());
    EXPECT_EQ(pages.loads.load(), 1) << "index 6 left the load order with its entry";
}

TEST_F(BitmapLoader, WithdrawnViewGetsNoImageLoadedBeforeItWithdrew)
{
    LoaderPages pages(3);
    FakeBitmapView view;
    pages.Request(view, {0, 1, 2}, {});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Sleeps instead of pumping, since pumped events would deliver the images before the view
    // withdraws. The deadline keeps a stalled loader from hanging the test.
    while (pages.loads.load() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    pages.PauseRequest(); // the last load is on its way to the GUI thread
    pages.RequestBitmaps(&view, wxArrayInt(), wxArrayInt(), /*reset=*/true);
    // The condition never holds, so this pumps for the full 50 ms and gives a wrongly kept
    // delivery time to arrive.
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(pages.loads.load(), 3);
    EXPECT_TRUE(view.deliveries.empty());
}

TEST_F(BitmapLoader, DropsARepeatedRequestWithoutASecondLoad)
{
    LoaderPages pages(6);
    FakeBitmapView view;
    pages.PauseRequest();
    pages.RequestBitmaps(&view, Indexes({5}), wxArrayInt(), false);
    pages.RequestBitmaps(&view, Indexes({5}), wxArrayInt(), false);
    // Buffered, so it comes after 5 and serves as an end mark: had the repeat been queued as well,
    // the second delivery would be 5 again instead of 2.
    pages.RequestBitmaps(&view, wxArrayInt(), Indexes({2}), false);
    pages.ResumeRequest();
    ASSERT_TRUE(PumpUntil([&] { return view.deliveries.size() == 2; }));
    EXPECT_EQ(view.Indexes(), (std::vector<int>{5, 2}));
    EXPECT_EQ(pages.loads.load(), 2);
}

TEST_F(BitmapLoader, IndexOutsideThePageListGetsThePlaceholderAndBlocksNothing)
{
    LoaderPages pages(2);
    FakeBitmapView view;
    // Index 9 is past the two pages and is asked for first, so the delivery of 1 after it shows
    // that the loader carries on.
    pages.Request(view, {9, 1}, {});
    ASSERT_TRUE(PumpUntil([&] { return view.deliveries.size() == 2; }));
    EXPECT_EQ(view.Indexes(), (std::vector<int>{9, 1}));
    EXPECT_FALSE(view.deliveries[0].image.IsOk());
    EXPECT_TRUE(view.deliveries[1].image.IsOk());
}

TEST_F(BitmapLoader, StaysPausedWithNothingToLoad)
{
    LoaderPages pages(2);
    BitmapSource loader(&pages);
    loader.RequestThread(/*once=*/false);
    loader.ResumeRequest();
    EXPECT_EQ(loader.GetStatus(), ThreadInfo::StatusPaused);
    EXPECT_EQ(loader.GetRequest(), ThreadInfo::RequestPause);
}

TEST_F(BitmapLoader, DeliversEachRequestedIndexOncePerViewOnTheGuiThread)
{
    LoaderPages pages(40);
    FakeBitmapView first, second;
    const std::set<int> firstShown{10, 11, 12}, secondShown{12, 20, 21};
    pages.PauseRequest();
    // The first view asks for 3 + 8 = 11 indexes and the second for 3 + 7 = 10. Indexes 12, 13 and
    // 30 are in both, which leaves 21 - 3 = 18 to load.
    pages.RequestBitmaps(&first, Indexes({10, 11, 12}), Indexes({0, 1, 2, 3, 13, 14, 15, 30}),
                         false);
    pages.RequestBitmaps(&second, Indexes({12, 20, 21}), Indexes({13, 30, 31, 32, 33, 34, 35}),
                         false);
    pages.ResumeRequest();
    // The views pause and resume the loader around their paints meanwhile.
    ASSERT_TRUE(PumpUntil([&] {
        pages.PauseRequest();
        pages.ResumeRequest();
        return first.deliveries.size() == 11 && second.deliveries.size() == 10;
    }));
    for (FakeBitmapView* view : {&first, &second}) {
        std::vector<int> indexes = view->Indexes();
        std::sort(indexes.begin(), indexes.end());
        EXPECT_EQ(std::adjacent_find(indexes.begin(), indexes.end()), indexes.end());
        for (const auto& delivery : view->deliveries) {
            EXPECT_TRUE(delivery.onGuiThread);
            EXPECT_TRUE(delivery.image.IsOk());
        }
    }
    const auto shownFirst = [](const FakeBitmapView& view, const std::set<int>& shown) {
        // With three shown indexes, deliveries 0 to 2 must be shown ones and the later ones must
        // not.
        for (size_t i = 0; i < view.deliveries.size(); ++i)
            if ((shown.count(view.deliveries[i].index) != 0) != (i < shown.size()))
                return false;
        return true;
    };
    EXPECT_TRUE(shownFirst(first, firstShown));
    EXPECT_TRUE(shownFirst(second, secondShown));
    EXPECT_EQ(pages.loads.load(), 18);
}

TEST_F(BitmapLoader, TurnsARotatedPageOnceWhateverTheReloads)
{
    LoaderPages pages(1);
    const std::wstring path = pages.folder.WideFile("0.jpg");
    FakeHost::WritePreviewPage(path, 90);
    pages.GetPages()[0]->SetSource(PageSource(path, 1));
    FakeBitmapView view;
    for (int load = 1; load <= 3; ++load) {
        SCOPED_TRACE(load);
        // The first load is expected to turn the image, store it upright and clear the flag, so
        // that later loads find nothing left to turn. The reset makes the view get the same index
        // again.
        pages.Request(view, {0}, {}, /*reset=*/true);
        ASSERT_TRUE(PumpUntil([&] { return view.deliveries.size() == static_cast<size_t>(load); }));
        const wxImage& image = view.deliveries.back().image;
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), wxSize(FakeHost::PreviewPageWidth, FakeHost::PreviewPageHeight));
        // A page turned by 180 degrees would have the right size too, so the place of the red
        // corner is checked as well.
        EXPECT_TRUE(IsRed(image, 5, 5));
        EXPECT_FALSE(IsRed(image, FakeHost::PreviewPageWidth - 5, 5));
    }
    EXPECT_EQ(pages.GetPages()[0]->GetSource().GetFlags(), 0);
    wxImage onDisk(wxString(path), wxBITMAP_TYPE_JPEG);
    EXPECT_EQ(onDisk.GetWidth(), FakeHost::PreviewPageWidth) << "the file is kept upright";
}

// A view whose thumbnails are of a given size; it records the size of the images it finishes.
class SizedView : public FakeBitmapView
{
public:
    explicit SizedView(wxSize thumbnail) : m_thumbnail(thumbnail) {}

    wxSize GetThumbnailSize(int) const override { return m_thumbnail; }
    wxImage FinishImage(int, const wxImage& image, const SizeInfo&) const override
    {
        decoded = image.GetSize();
        return image;
    }

    mutable wxSize decoded; // written on the loader's thread, read once it has delivered

private:
    wxSize m_thumbnail;
};

TEST_F(BitmapLoader, DecodesAtAReducedScaleNeverBelowTheThumbnail)
{
    const int width = FakeHost::PreviewPageWidth;   // 60
    const int height = FakeHost::PreviewPageHeight; // 80
    struct Case
    {
        wxSize thumbnail;
        wxSize decoded;
    };
    // The 60 x 80 page comes out at full, half (30 x 40) or quarter (15 x 20) size, whichever is
    // the smallest to cover the thumbnail in both directions. A width of 16 is just over the
    // quarter's 15 and takes the half; 10 x 40 needs the half for its height alone. A larger
    // thumbnail gets the full size without enlargement, as does wxDefaultSize, which is -1 x -1.
    const Case cases[] = {
        {wxSize(15, 20), wxSize(15, 20)},
        {wxSize(16, 20), wxSize(30, 40)},
        {wxSize(20, 27), wxSize(30, 40)},
        {wxSize(30, 40), wxSize(30, 40)},
        {wxSize(31, 40), wxSize(width, height)},
        {wxSize(10, 40), wxSize(30, 40)},
        {wxSize(120, 160), wxSize(width, height)},
        {wxDefaultSize, wxSize(width, height)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.thumbnail.x) + " x " +
                     testing::PrintToString(c.thumbnail.y));
        LoaderPages pages(1);
        SizedView view(c.thumbnail);
        pages.Request(view, {0}, {});
        ASSERT_TRUE(PumpUntil([&] { return view.deliveries.size() == 1; }));
        EXPECT_EQ(view.decoded, c.decoded);
    }
}

// Counts what the toolkit would have shown the user.
class CountingLog : public wxLog
{
public:
    int messages = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++messages; }
};

TEST_F(BitmapLoader, FilesThatDoNotReadWholeGiveThePlaceholderSilently)
{
    TempFolder files;
    const std::wstring whole = files.WideFile("whole.jpg");
    FakeHost::WritePreviewPage(whole, 0);
    const std::string bytes = FileContents(files.File("whole.jpg"));

    struct Case
    {
        const char* name;
        std::string content;
    };
    // The truncated JPEG has an intact start, so decoding can begin and fail partway; a partly
    // filled image must not pass as whole.
    const Case cases[] = {
        {"empty.jpg", ""},
        {"corrupt.jpg", std::string(400, '\x5a')},
        {"truncated.jpg", bytes.substr(0, bytes.size() / 2)},
        {"header-only.jpg", bytes.substr(0, 20)},
        {"corrupt.png", "\x89PNG\r\n\x1a\n" + std::string(64, '\x01')},
        {"corrupt.bmp", "BM" + std::string(64, '\x7f')},
    };
    CountingLog* log = new CountingLog;
    // SetActiveTarget hands back the previous target, which the caller then owns and deletes. The
    // new one stays with wxLog until it is swapped out at the end of the test.
    delete wxLog::SetActiveTarget(log);
    LoaderPages pages(0);
    for (const Case& c : cases) {
        std::ofstream(files.File(c.name), std::ios::binary) << c.content;
        pages.InsertPage(files.WideFile(c.name), -1, PAGE_TYPE_PAGE, SizeInfo(100, 100));
    }
    FakeBitmapView view;
    pages.Request(view, {}, {0, 1, 2, 3, 4, 5});
    ASSERT_TRUE(PumpUntil([&] { return view.deliveries.size() == std::size(cases); }));
    // wxLog holds back messages from other threads until the main thread flushes, so without this
    // the loader's would go uncounted.
    wxLog::FlushActive();
    for (const auto& delivery : view.deliveries)
        EXPECT_FALSE(delivery.image.IsOk()) << cases[delivery.index].name;
    EXPECT_EQ(log->messages, 0);
    // Takes the counting log out of use and frees it, so the count has to be read first.
    delete wxLog::SetActiveTarget(nullptr);
}

} // namespace
