/*
 * Runs the page list's two workers against a fake host. The fetcher asks the host for page images
 * by document page number from 0 and has them written to the job's temporary folder; the loader
 * turns the files into images for the positions a view requested. Results come back to the test's
 * thread as pending events, so a test has to pump while it waits. Pages are added before the
 * workers start, and a session must be open before the list is made, since the list is built on
 * its id.
 */
#include "BitmapSource.h"
#include "JPResourceManager.h"
#include "JobThread.h"
#include "PageControl.h"
#include "PreviewTesting.h"

#include "FakeToolkit.h"
#include "ModuleUISession.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using PreviewPage = FakeHost::Scenario::PreviewPage;

// One held job, "1", in a UI session whose host writes the given page images; the test's
// toolkit runs the workers' deliveries whenever a wait yields.
class PageFetcher : public testing::Test
{
protected:
    void Open(std::map<int32_t, PreviewPage> images, bool processed = false)
    {
        // Replaces a session that is still open. The keys of the images are the host's page
        // numbers, from 0.
        m_session.emplace(std::vector<std::wstring>{Device(L"lx6000")}, 1, L"KRD", 1, processed,
                          std::move(images));
        toolkit.onYield = [] { wxAppConsole::GetInstance()->ProcessPendingEvents(); };
    }
    int32_t Id() const { return m_session->Id(); }
    FakeHost& Host() { return m_session->Host(); }
    std::string JobFolder(const std::wstring& job) const
    {
        return m_session->Session().GetResources().GetJobTempPath(Id(), job);
    }

    // The pages slot 11 was asked for, in order, and the paths it was given.
    std::vector<int> FetchedPages(std::vector<std::string>* paths = nullptr)
    {
        std::vector<int> pages;
        for (const std::string& call : Host().Calls()) {
            std::istringstream words(call);
            std::string name, job, path;
            int page = -1;
            // Other host calls and entries with fewer than four words are passed over. The path is
            // read up to the next blank.
            if (!(words >> name >> job >> page >> path) || name != "GetPreviewPageThumbnailPNG")
                continue;
            pages.push_back(page);
            if (paths != nullptr)
                paths->push_back(path);
        }
        return pages;
    }

    // The view's request of one position, paused around the change as a view makes it.
    static void Request(PageControl& pages, FakeBitmapView& view, int index)
    {
        pages.PauseRequest();
        pages.RequestBitmaps(&view, Indexes({index}), wxArrayInt(), /*reset=*/true);
        pages.ResumeRequest();
    }

    // Two document pages of job "1" with both workers started, the view waiting for the first.
    std::unique_ptr<PageControl> PreviewWaitingForTheFirstPage(FakeBitmapView& view)
    {
        // The list keeps the view's address for later deliveries, so callers declare the view
        // before the list returned here and it outlives the list.
        auto pages = std::make_unique<PageControl>(Id(), L"1");
        AddPages(*pages, {PAGE_TYPE_PAGE, PAGE_TYPE_PAGE});
        pages->InitBitmapSource();
        pages->InitJobSource(Id(), {0, 1});
        Request(*pages, view, 0);
        return pages;
    }

    static void AddPages(PageControl& pages, const std::vector<PAGE_TYPE>& kinds)
    {
        for (const PAGE_TYPE kind : kinds)
            pages.InsertPage(L"", -1, kind, SizeInfo(61200, 79200));
    }

    // Declared before the session and therefore destroyed after it.
    FakeToolkit toolkit;
    std::optional<ModuleUISession> m_session;
};

TEST_F(PageFetcher, FetchesFromTheCursorOnThenWorksBackwards)
{
    Open({{4, {}}, {5, {}}, {6, {}}});
    PageControl pages(Id(), L"1");
    AddPages(pages, std::vector<PAGE_TYPE>(7, PAGE_TYPE_PAGE));
    const std::string folder = JobFolder(L"1");
    {
        // The cursor is a page number, not a position in the list of numbers, and it is set before
        // ResumeThread so that the first fetch already starts there. From 5 the order is 5, 6 and
        // then the remaining 4. The inner block ends the fetcher before its calls are examined.
        JobThread fetcher(Id(), &pages, folder, {4, 5, 6});
        fetcher.SetIndex(5);
        fetcher.ResumeThread();
        ASSERT_TRUE(PumpUntil([&] { return fetcher.GetStatus() == ThreadInfo::StatusExited; }));
    }
    std::vector<std::string> paths;
    EXPECT_EQ(FetchedPages(&paths), (std::vector<int>{5, 6, 4}));
    EXPECT_EQ(paths, (std::vector<std::string>{folder + "/5.jpg", folder + "/6.jpg",
                                               folder + "/4.jpg"}));
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        // The list holds document pages alone, so host page n fills position n; positions 0 to 3
        // were not asked for.
        EXPECT_EQ(pages.IsBitmapFileReady(index), index >= 4);
    }
    EXPECT_EQ(Host().OutstandingBlocks(), 0);
}

TEST_F(PageFetcher, FailedFetchEndsTheFetcherWithEveryPageUnfetched)
{
    Open({{4, {0ms, /*fails=*/true}}, {5, {}}, {6, {}}});
    PageControl pages(Id(), L"1");
    AddPages(pages, std::vector<PAGE_TYPE>(7, PAGE_TYPE_PAGE));
    // No loader has been started yet, so AreThreadsExited reports on the fetcher alone. The
    // failure at page 4 ends it before it asks for 5 and 6.
    pages.InitJobSource(Id(), {4, 5, 6});
    ASSERT_TRUE(PumpUntil([&] { return pages.AreThreadsExited(); }));
    EXPECT_EQ(FetchedPages(), std::vector<int>{4});
    for (int index = 0; index < 7; ++index)
        EXPECT_FALSE(pages.IsBitmapFileReady(index)) << index;

    pages.InitBitmapSource();
    EXPECT_FALSE(pages.AreThreadsExited()) << "the loader alone decides now";
    pages.ExitThreads();
    EXPECT_TRUE(pages.AreThreadsExited());
}

TEST_F(PageFetcher, PlacesAFetchedPageByWhetherTheJobIsProcessed)
{
    struct Case
    {
        bool processed;
        int filled;
    };
    // In a processed job host page 0 goes to position 0, whatever sheet is there. Otherwise
    // inserted sheets are skipped and it goes to the first document page, position 1 behind the
    // tab.
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.processed);
        Open({{0, {}}}, c.processed);
        PageControl pages(Id(), L"1");
        ASSERT_EQ(pages.IsProcessed(), c.processed);
        AddPages(pages, {PAGE_TYPE_TAB, PAGE_TYPE_PAGE, PAGE_TYPE_PAGE});
        pages.InitJobSource(Id(), {0});
        ASSERT_TRUE(PumpUntil([&] { return pages.AreThreadsExited(); }));
        for (int index = 0; index < 3; ++index)
            EXPECT_EQ(pages.GetPages()[static_cast<size_t>(index)]->HasFile(), index == c.filled)
                << index;
        m_session.reset();
    }
}

TEST_F(PageFetcher, LoaderSteersTheFetcherToItsPagePastInsertedSheets)
{
    // The 150 ms of page 0 leave time to request position 4 while the fetcher is still busy with
    // its first call. Two tab sheets lie before that position, so the fetcher has to go on with
    // host page 4 - 2 = 2 and pick up page 1 last.
    Open({{0, {150ms}}, {1, {}}, {2, {}}});
    PageControl pages(Id(), L"1");
    AddPages(pages, {PAGE_TYPE_PAGE, PAGE_TYPE_TAB, PAGE_TYPE_TAB, PAGE_TYPE_PAGE, PAGE_TYPE_PAGE});
    pages.InitBitmapSource();
    pages.InitJobSource(Id(), {0, 1, 2});
    ASSERT_TRUE(PumpUntil([&] { return !FetchedPages().empty(); })) << "page 0 is being fetched";
    FakeBitmapView view;
    Request(pages, view, 4);

    // The last fetch and the delivery to the view come from different workers and may finish in
    // either order, so both are awaited.
    ASSERT_TRUE(PumpUntil([&] { return FetchedPages().size() == 3 && !view.deliveries.empty(); }));
    EXPECT_EQ(FetchedPages(), (std::vector<int>{0, 2, 1})) << "page 3 (number 2) at position 4";
    EXPECT_EQ(view.deliveries.front().index, 4);
    EXPECT_TRUE(view.deliveries.front().image.IsOk());
}

TEST_F(PageFetcher, JobIdNamesAFolderInsideTheSessionsTemporaryFolder)
{
    // A job id full of separators and parent steps, which would lead out of the session's folder
    // if it were joined to the path as it stands.
    const std::wstring job = L"../../x/..";
    Open({{0, {}}});
    PageControl pages(Id(), job);
    AddPages(pages, {PAGE_TYPE_PAGE});
    pages.InitJobSource(Id(), {0});
    ASSERT_TRUE(PumpUntil([&] { return pages.AreThreadsExited(); }));

    std::vector<std::string> paths;
    ASSERT_EQ(FetchedPages(&paths).size(), 1u);
    namespace fs = std::filesystem;
    const fs::path written = fs::weakly_canonical(paths.front());
    const fs::path sessions = fs::weakly_canonical(m_session->Session().GetResources().GetSessionPath());
    // Tests for a prefix. The added slash keeps a sibling folder whose name merely begins the same
    // from matching.
    EXPECT_EQ(written.string().rfind(sessions.string() + "/", 0), 0u) << written;
    EXPECT_EQ(written, fs::path(paths.front())) << "no '..' in the path";
    EXPECT_TRUE(fs::exists(written)) << written;
}

TEST_F(PageFetcher, ExitThreadsEndsSoonAfterTheHostCallWhileTheViewPaints)
{
    // Page 1 would be ready at once, so a list of calls that holds just page 0 shows that the
    // fetcher stopped after the call in progress.
    Open({{0, {200ms}}, {1, {}}});
    FakeBitmapView view;
    const auto preview = PreviewWaitingForTheFirstPage(view);
    PageControl& pages = *preview;
    ASSERT_TRUE(PumpUntil([&] { return !FetchedPages().empty(); }));
    const auto callStarted = Clock::now();

    // The view pauses and resumes its loader around every paint while the page list waits.
    toolkit.onYield = [&pages] {
        // This handler takes the place of the one Open installed, so it has to run the pending
        // events itself.
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        pages.PauseRequest();
        pages.ResumeRequest();
    };
    pages.ExitThreads();
    // The host call takes 200 ms; the exit follows within 50 ms on an idle machine. The bound
    // leaves room for a loaded one but not for the next page's call.
    EXPECT_LT(Clock::now() - callStarted, 200ms + 150ms);
    EXPECT_TRUE(pages.AreThreadsExited());
    EXPECT_EQ(FetchedPages(), std::vector<int>{0});
}

double CpuSeconds()
{
    // User and system time of the whole process, all threads together, so a worker that spins
    // shows up although the test's own thread sleeps.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TEST_F(PageFetcher, OpenPreviewWaitingForAPageIdlesWithoutSpinning)
{
    // The fetch fails, so the view's request stays open for the rest of the test and the loader
    // has nothing to deliver.
    Open({{0, {0ms, /*fails=*/true}}});
    FakeBitmapView view;
    const auto preview = PreviewWaitingForTheFirstPage(view);
    ASSERT_TRUE(PumpUntil([&] { return !FetchedPages().empty(); }));
    // Lets the start of the workers settle so that its cost stays out of the measurement.
    std::this_thread::sleep_for(100ms);

    const double before = CpuSeconds();
    const auto start = Clock::now();
    // The loop wakes about 50 times in 5 s. A single spinning thread would use close to 5 s of
    // processor time against the 0.05 s allowed.
    while (Clock::now() - start < 5s) {
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_LT(CpuSeconds() - before, 0.05) << "above 1 % of 5 s";
    EXPECT_TRUE(view.deliveries.empty());
}

} // namespace
