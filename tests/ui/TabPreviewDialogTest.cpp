// The tab preview dialog over a UI session whose host writes the page images: its pages with the
// mixed media's sheets, and its closing while the page fetcher waits on the GUI thread.
#include "JobWindow.h"

#include "JPDlgTabPreview.h"
#include "JPUIBitmaps.h"
#include "PageControl.h"

#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "Screenshot.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using PreviewPage = FakeHost::Scenario::PreviewPage;

// Keys run from 0 to count - 1, so Images(3) gives the host default images for pages 0, 1 and 2; a
// count of 0 gives an empty map.
std::map<int32_t, PreviewPage> Images(int count)
{
    std::map<int32_t, PreviewPage> images;
    for (int page = 0; page < count; ++page)
        images[page] = PreviewPage{};
    return images;
}

// Sheets stand in the list beside the document pages, so the string's length is the list size and
// not the job's page count. A type that is neither page nor blank reads as T.
std::string Kinds(const PageControl& pages)
{
    std::string kinds;
    for (const auto& page : pages.GetPages())
        kinds += page->GetType() == PAGE_TYPE_PAGE ? 'P' : page->GetType() == PAGE_TYPE_BLANK ? 'B' : 'T';
    return kinds;
}

// Blank and tab sheets are skipped, because they never get an image and waiting for one would run
// into the timeout. An empty list counts as complete.
bool EveryPageHasItsFile(const PageControl& pages)
{
    for (const auto& page : pages.GetPages()) {
        if (page->GetType() == PAGE_TYPE_PAGE && !page->HasFile())
            return false;
    }
    return true;
}

// A page fetch that the server-data layer finishes on the GUI thread: the host's slot waits
// until an event the test posts has run there (or a minute, then it records the hang).
struct GuiHandOff
{
    // Raises `inside` before it blocks, so a test that sees it knows the fetch is under way.
    // wait_for gives the mutex up while it sleeps, which lets IsInside and the release take it;
    // the predicate also covers a release that came first. `hung` turns true only if the minute
    // ends without one.
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        inside = true;
        changed.notify_all();
        hung = !changed.wait_for(lock, 60s, [this] { return released; });
    }
    // CallAfter only queues the lambda, so it runs when the GUI thread next handles events and not
    // inside this call. The lambda holds a bare `this`: the object must still exist when the event
    // runs.
    void PostRelease()
    {
        wxTheApp->CallAfter([this] {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
            changed.notify_all();
        });
    }
    // Stays true after the release, as nothing resets it; each round of a test therefore needs a
    // fresh object.
    bool IsInside()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return inside;
    }

    // Guards `inside` and `released`, which the waiting thread and the GUI thread share.
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool released = false;
    bool hung = false;
};

// Open must run first in each test: AddMixedMedia and Id dereference m_session, which is empty
// until then.
class TabPreviewDialog : public GuiTest
{
protected:
    // The page count and the images are separate inputs, so a test could announce more pages than
    // it has images for. A second call replaces the session of the first.
    void Open(int pages, std::map<int32_t, PreviewPage> images)
    {
        m_session.emplace(std::vector<std::wstring>{UIFixture("tab-preview.ppd")}, 1, L"KRD", 1,
                          false, std::move(images), std::map<std::wstring, std::optional<std::wstring>>{},
                          std::wstring{}, [pages](FakeHost::Scenario& scenario) {
                              scenario.previewPages = pages;
                          });
    }

    // A tab after page 2, pages 3-4 on A3 and a blank sheet before page 5.
    void AddMixedMedia()
    {
        QnMixedMediaInfo& feature = *m_session->Session().GetControlInfo()->GetMixedMediaInfo();
        QnMixedMediaSettings& settings = feature.GetSettings();
        std::vector<KeyValue> range;
        settings.GetInitSettings(MMSettingPageRange, range);
        // The initial settings come as key/value pairs; only the paper is changed and the others
        // keep their initial values.
        for (KeyValue& pair : range) {
            if (pair.key == L"*PageSize")
                pair.value = L"A3";
        }
        EXPECT_GE(feature.AddPageSetting(MMSettingPageRange, range, L"3-4", false), 0);
        std::vector<KeyValue> blank;
        settings.GetInitSettings(MMSettingBlankInsert, blank);
        // The last argument picks the side of the page: true puts the blank before page 5, while
        // false below puts the tab after page 2. A negative result means the setting was not
        // added.
        EXPECT_GE(feature.AddPageSetting(MMSettingBlankInsert, blank, L"5", true), 0);
        std::vector<KeyValue> tab;
        settings.GetTabPageSetting(tab);
        EXPECT_GE(feature.AddPageSetting(MMSettingTab, tab, L"2", false), 0);
        // The entries were added for pages 3, 5 and 2, so they are sorted into page order before a
        // dialog reads them.
        settings.SortSettingsByPageOrder();
    }

    long Id() const { return m_session->Id(); }

    std::optional<ModuleUISession> m_session;
};

TEST_F(TabPreviewDialog, ShowsThePagesWithTheSheetsOfTheMixedMedia)
{
    Open(6, Images(6));
    AddMixedMedia();
    JPDlgTabPreview dialog(Id(), &Frame(), L"1", /*processed=*/false, /*master=*/false);
    PageControl& pages = *dialog.GetPageControl();
    EXPECT_EQ(dialog.GetPageCount(), 6);
    // Pages 1 and 2, the tab, pages 3 and 4 on A3, the blank, then pages 5 and 6: eight entries,
    // although the page count above stays at 6.
    EXPECT_EQ(Kinds(pages), "PPTPPBPP");
    // Index 3 is page 3, because the tab takes index 2. Index 1 is page 2, outside the A3 range,
    // and keeps the job's own paper.
    EXPECT_EQ(pages.GetPages()[3]->GetProperties().m_paperSize, SizeInfo(84200, 119100));
    EXPECT_EQ(pages.GetPages()[1]->GetProperties().m_paperSize, SizeInfo(61200, 79200));
    EXPECT_EQ(dialog.GetTitle(), "Preview");

    RunModal(dialog, [&] {
        // The files arrive while the dialog is modal, so events are pumped until each document
        // page has one; the further 300 ms let the view repaint before the picture is taken.
        EXPECT_TRUE(PumpUntil([&] { return EveryPageHasItsFile(pages); }, 20s));
        PumpEvents(300ms);
        EXPECT_TRUE(SaveScreenshot(dialog, "tab-preview"));
        dialog.GetView()->Scroll(wxSize(dialog.GetView()->GetVirtualSize().x, 0));
        PumpEvents(300ms);
        EXPECT_TRUE(SaveScreenshot(dialog, "tab-preview-scrolled-to-the-end"));
        ClickButton(dialog, wxID_CANCEL);
    });
    // The dialog object is still alive here, so this shows that closing it ended the threads,
    // without help from the destructor.
    EXPECT_TRUE(pages.AreThreadsExited());
}

// The view holds one row of thumbnails with its titles and the scroll bar, and no empty band
// under them.
TEST_F(TabPreviewDialog, TheViewIsAsHighAsItsRowAndTheScrollBar)
{
    Open(2, Images(2));
    JPDlgTabPreview dialog(Id(), &Frame(), L"1", /*processed=*/false, /*master=*/false);
    // The dialog is never shown: its size must already be right after construction.
    const wxSize view = dialog.GetView()->GetSize();
    const int row = dialog.GetView()->GetMetrics().m_iRowHeight;
    EXPECT_EQ(view.x, JPDlgTabPreview::ViewWidth);
    EXPECT_GE(view.y, row);
    EXPECT_LE(view.y, row + JPDlgTabPreview::ViewMargin +
                          wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, &dialog));
}

TEST_F(TabPreviewDialog, MasterPreviewShowsTheJobsPagesOnly)
{
    Open(3, Images(3));
    AddMixedMedia();
    JPDlgTabPreview dialog(Id(), &Frame(), L"1", /*processed=*/true, /*master=*/true);
    // The tab and the blank from AddMixedMedia must not appear, even with `processed` set.
    EXPECT_EQ(Kinds(*dialog.GetPageControl()), "PPP");
}

// The fetcher waits for an event on the GUI thread while the closing dialog waits for the fetcher.
// Closing must therefore keep handling events as it waits, or both stand still until the minute in
// GuiHandOff runs out.
TEST_F(TabPreviewDialog, ClosingWhileTheFetcherWaitsForTheGuiThreadEndsPromptly)
{
    enum class Path
    {
        CloseButton,
        WindowClose,
        DestructorOnly,
    };
    for (const Path path : {Path::CloseButton, Path::WindowClose, Path::DestructorOnly}) {
        SCOPED_TRACE(static_cast<int>(path));
        auto handOff = std::make_shared<GuiHandOff>();
        std::map<int32_t, PreviewPage> images = Images(4);
        // Only the first page blocks. The lambda's copy of the shared pointer keeps the hand-off
        // alive for as long as the host holds the scenario.
        images[0].during = [handOff] { handOff->Wait(); };
        Open(4, std::move(images));
        // Declared outside the dialog's scope so that the time measured below includes its
        // destructor.
        Clock::time_point closing;
        {
            JPDlgTabPreview dialog(Id(), &Frame(), L"1", false, false);
            RunModal(dialog, [&] {
                ASSERT_TRUE(PumpUntil([&] { return handOff->IsInside(); }, 20s));
                // The release can run only while the closing dialog lets events through.
                handOff->PostRelease();
                closing = Clock::now();
                if (path == Path::CloseButton)
                    ClickButton(dialog, wxID_CANCEL);
                else if (path == Path::WindowClose)
                    dialog.Close();
                else
                    dialog.EndModal(wxID_OK);
            });
            // On the third path the modal loop is ended directly and the threads are left to the
            // destructor, so they may still be running here.
            if (path != Path::DestructorOnly) {
                EXPECT_TRUE(dialog.GetPageControl()->AreThreadsExited());
            }
        }
        // Ten seconds is far below the 60 s wait in the slot, so a close that sat out the full
        // wait fails here as well as on `hung`.
        EXPECT_LT(Clock::now() - closing, 10s);
        EXPECT_FALSE(handOff->hung);
        m_session.reset();
    }
}

class TabPreviewFromWindow : public JobWindowTest
{
protected:
    // Runs `act` on the preview dialog once it is open, then closes it.
    static void OnPreview(std::function<void(JPDlgTabPreview&)> act, bool* opened)
    {
        // Must be called before the action that opens the dialog: that action blocks in the modal
        // loop, and the queued call runs inside it. `opened` points to a local of the test, which
        // has to outlive the call.
        wxTheApp->CallAfter([act, opened] {
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* dialog = dynamic_cast<JPDlgTabPreview*>(window); dialog && dialog->IsModal()) {
                    *opened = true;
                    act(*dialog);
                    ClickButton(*dialog, wxID_CANCEL);
                    // Stops at the first match, as the click may change the window list being
                    // walked.
                    return;
                }
            }
            ADD_FAILURE() << "no preview dialog is open";
        });
    }
};

TEST_F(TabPreviewFromWindow, PreviewButtonOpensTheDialogOnTheWindowsJob)
{
    Begin({{L"101", L"Annual report", {}}}, L"KRD", UIFixture("tab-preview.ppd"),
          [](FakeHost::Scenario& scenario) {
              scenario.previewPages = 3;
              scenario.previewImages = Images(3);
          });
    JPFrame& frame = Build(1);
    bool opened = false;
    OnPreview([](JPDlgTabPreview& dialog) {
        EXPECT_EQ(dialog.GetPageControl()->GetJobId(), L"101");
        EXPECT_EQ(dialog.GetPageCount(), 3);
        EXPECT_TRUE(PumpUntil([&] { return EveryPageHasItsFile(*dialog.GetPageControl()); }, 20s));
        PumpEvents(300ms);
        EXPECT_TRUE(SaveScreenshot(dialog, "tab-preview-from-window"));
    }, &opened);
    Click(frame, JPFrame::IdPreview);
    EXPECT_TRUE(opened);
}

TEST_F(TabPreviewFromWindow, MasterPreviewOfTheSessionOpensTheMastersJob)
{
    Begin({{L"101", L"Annual report", {}}}, L"KRD", UIFixture("tab-preview.ppd"),
          [](FakeHost::Scenario& scenario) {
              scenario.previewPages = 2;
              const std::wstring masters =
                  L"<LooseleafMasters><LLMaster jobID=\"1041\" llName=\"Letterhead\""
                  L" llNumber=\"1\" llTitle=\"Letterhead\"/></LooseleafMasters>\n";
              // Puts the master just before the last closing tag, inside the document. If the tag
              // were absent, rfind would return npos and insert would throw.
              scenario.serverData.insert(scenario.serverData.rfind(L"</SDMData>"), masters);
          });
    Build(1);
    bool opened = false;
    OnPreview([](JPDlgTabPreview& dialog) {
        // The preview must take the jobID of the master's entry, 1041, and not 101, the job in the
        // window.
        EXPECT_EQ(dialog.GetPageControl()->GetJobId(), L"1041");
        EXPECT_EQ(Kinds(*dialog.GetPageControl()), "PP");
    }, &opened);
    Session().PreviewMaster(L"formC1");
    EXPECT_TRUE(opened);
}

} // namespace
