/*
 * Pins down the page list and its page records while no worker thread runs, from numbering and
 * insertion to duplex, copying and image types. Lists are filled through InsertPage and then
 * queried. Two counts run side by side: an index covers every sheet from 0, a page number covers
 * document pages from 1.
 */
#include "PageControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A page list of no UI session (a job that is not processed) with pages of the given kinds.
class PageListOf : public PageControl
{
public:
    explicit PageListOf(const std::vector<PAGE_TYPE>& kinds) : PageControl(-1, L"7")
    {
        // Position -1 appends, so the order of the kinds is the order of the indexes.
        for (const PAGE_TYPE kind : kinds)
            InsertPage(L"", -1, kind, SizeInfo(61200, 79200));
    }
};

TEST(PageList, NumbersAndTitlesCountDocumentPagesOnly)
{
    const PageListOf pages({PAGE_TYPE_PAGE, PAGE_TYPE_TAB, PAGE_TYPE_PAGE});
    EXPECT_EQ(pages.GetPageNumFromIndex(0), 1);
    EXPECT_EQ(pages.GetPageNumFromIndex(2), 2);
    EXPECT_EQ(pages.GetPageTitle(0), "1");
    EXPECT_EQ(pages.GetPageTitle(1), "Tab");
    EXPECT_EQ(pages.GetPageTitle(2), "2");
    EXPECT_EQ(pages.GetIndexFromPageNum(2), 2);
    EXPECT_EQ(pages.GetIndexFromPageNum(3), 3) << "no such page: the length";

    const PageListOf blank({PAGE_TYPE_BLANK});
    EXPECT_EQ(blank.GetPageTitle(0), "Blank");
}

TEST(PageList, EmptyListAnswersItsDefaults)
{
    // With no pages the length is 0, which is also the answer for a number that is not found.
    // Index 0 still gives number 1: one more than the document pages before it.
    PageListOf pages({});
    pages.SetPaperMaxHeight();
    EXPECT_EQ(pages.GetPaperMaxHeight(), 0);
    EXPECT_EQ(pages.GetIndexFromPageNum(1), 0);
    EXPECT_EQ(pages.GetPageNumFromIndex(0), 1);
}

TEST(PageList, TabPositionsWrapAfterTheCutsInEitherDirection)
{
    // Five cuts apply until SetTabInfo is called: index 6 gives 6 % 5 = 1. Last to first mirrors
    // that, 5 - 1 - 1 = 3, and index 0 gets 4.
    PageListOf pages(std::vector<PAGE_TYPE>(8, PAGE_TYPE_TAB));
    EXPECT_EQ(pages.GetTabNum(6), 1) << "the seventh tab sheet, first to last";
    pages.SetTabInfo({5, false});
    EXPECT_EQ(pages.GetTabNum(6), 3) << "last to first";
    EXPECT_EQ(pages.GetTabNum(0), 4);
}

TEST(PageList, InsertsAtAPositionOrAppends)
{
    struct Case
    {
        int position;
        int expectedAt;
    };
    // Negative positions and those at or past the length of 3 append; 0 and 1 put the new sheet in
    // front of the page that was there. Each case builds its own list because the insertion
    // changes it.
    const Case cases[] = {{-1, 3}, {-7, 3}, {3, 3}, {9, 3}, {0, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        PageListOf pages({PAGE_TYPE_PAGE, PAGE_TYPE_PAGE, PAGE_TYPE_PAGE});
        pages.InsertPage(L"", c.position, PAGE_TYPE_TAB, SizeInfo(100, 200));
        ASSERT_EQ(pages.GetPages().size(), 4u);
        EXPECT_EQ(pages.GetPages()[static_cast<size_t>(c.expectedAt)]->GetType(), PAGE_TYPE_TAB);
    }
}

TEST(PageList, LargestPaperHeightOfThePages)
{
    PageListOf pages({PAGE_TYPE_PAGE});
    pages.InsertPage(L"", -1, PAGE_TYPE_TAB, SizeInfo(61200, 100800));
    pages.SetPaperMaxHeight();
    EXPECT_EQ(pages.GetPaperMaxHeight(), 100800);
}

TEST(PageList, DuplexIsAnyValueButFalse)
{
    struct Case
    {
        std::vector<KeyValue> props;
        bool duplex;
    };
    // An empty value counts as off, like a missing key. Where the key occurs twice, the True in
    // front wins over the later False.
    const Case cases[] = {
        {{}, false},
        {{{L"*QnDuplex", L"False"}}, false},
        {{{L"*QnDuplex", L""}}, false},
        {{{L"*QnDuplex", L"DuplexNoTumble"}}, true},
        {{{L"*QnDuplex", L"True"}, {L"*QnDuplex", L"False"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.props.size());
        PageProps props(SizeInfo(100, 100));
        props.m_vProps = c.props;
        const PageInfo page(PageSource(L""), PAGE_TYPE_PAGE, props);
        EXPECT_EQ(page.IsDuplex(), c.duplex);
    }
}

TEST(PageList, CopiedPageDropsItsChapterMark)
{
    PageProps props(SizeInfo(100, 200));
    props.m_pageSize = SizeInfo(50, 200);
    props.m_bChapterStart = true;
    // The page is 50 wide on paper 100 wide, so its size is reported as differing; properties
    // straight from the constructor report 0 by 0.
    const PageInfo page(PageSource(L"/p/1.jpg", 1), PAGE_TYPE_PAGE, props);
    const PageInfo copy(&page);
    EXPECT_FALSE(copy.GetProperties().m_bChapterStart);
    EXPECT_FALSE(copy.GetOriginalProperties().m_bChapterStart);
    EXPECT_EQ(copy.GetSource().GetSource(), L"/p/1.jpg");
    EXPECT_EQ(copy.GetSource().GetFlags(), 1);
    EXPECT_EQ(copy.GetDiffPageSize(), SizeInfo(50, 200));
    EXPECT_EQ(PageInfo(PageSource(L""), PAGE_TYPE_PAGE, PageProps(SizeInfo(9, 9))).GetDiffPageSize(),
              SizeInfo(0, 0));
}

TEST(PageList, ImageTypeComesFromTheFileNamesExtension)
{
    struct Case
    {
        const char* path;
        wxBitmapType type;
    };
    // Case is ignored and the last extension of the file name decides: a dot in a folder name does
    // not count, and "3.jpg.turning" is no image.
    const Case cases[] = {
        {"/tmp/job/3.jpg", wxBITMAP_TYPE_JPEG},
        {"/tmp/job/3.jpeg", wxBITMAP_TYPE_JPEG},
        {"/tmp/job/3.JPG", wxBITMAP_TYPE_JPEG},
        {"/tmp/job/3.png", wxBITMAP_TYPE_PNG},
        {"/tmp/job/3.bmp", wxBITMAP_TYPE_BMP},
        {"/tmp/job/3.gif", wxBITMAP_TYPE_INVALID},
        {"/tmp/job.PNG/3.jpg", wxBITMAP_TYPE_JPEG},
        {"/tmp/4711.BMP.x/3", wxBITMAP_TYPE_INVALID},
        {"/tmp/job/3.jpg.turning", wxBITMAP_TYPE_INVALID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PageControl::GetImageType(c.path), c.type);
    }
}

TEST(PageList, UpdateForANumberThatNamesNoPageChangesNothing)
{
    // The one document page has number 1 at index 1. Number 0 must not reach the tab sheet at
    // index 0, and 2 must not index past the end.
    PageListOf pages({PAGE_TYPE_TAB, PAGE_TYPE_PAGE});
    for (const int number : {0, 2, -3, 40})
        pages.UpdateBitmapSource(number, PageSource(L"/tmp/x.jpg"));
    for (const auto& page : pages.GetPages())
        EXPECT_FALSE(page->HasFile());
    pages.UpdateBitmapSource(1, PageSource(L"/tmp/1.jpg"));
    EXPECT_TRUE(pages.GetPages()[1]->HasFile());
}

} // namespace
