/*
 * Checks how a job description becomes the preview's page list: the kind, paper and image file of
 * each entry, and the numbers of the pages still to be fetched. Most tests fill a TabPreviewJob
 * through Job(), hand it with an empty PreviewList to TabPreviewPages::Build, then compare the
 * list and the returned numbers. Others call the range and file name parsers directly. The last
 * two open a session on a fake host and let ReadJob make the job from its model and temp folder.
 * Ranges count pages from 1, whereas file names, fetch numbers and list indexes count from 0.
 */
#include "TabPreviewPages.h"

#include "PageControl.h"

#include "FakeToolkit.h"
#include "ModuleUISession.h"

#include "JPResourceManager.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "QnMMSetting.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Also the paper expected for pages that no entry covers, since Job() leaves paperSize at its
// default.
const SizeInfo Letter(61200, 79200);
const SizeInfo A3(84200, 119000);
// Differs from Letter only in width, so a tab does not change the height of the tallest paper
// beyond Letter's.
const SizeInfo TabPaper(63000, 79200);

// A page list of no UI session: the builder's workers are never started here, the numbers it
// hands the page fetcher are what the test reads.
class PreviewList : public PageControl
{
public:
    PreviewList() : PageControl(-1, L"7") {}

    // One letter per page: P document page, B blank sheet, T tab sheet.
    std::string Kinds() const
    {
        std::string kinds;
        for (const auto& page : GetPages())
            kinds += page->GetType() == PAGE_TYPE_PAGE ? 'P'
                     : page->GetType() == PAGE_TYPE_BLANK ? 'B'
                                                          : 'T';
        return kinds;
    }
    // The index is the place in the list, inserted sheets included, and so can be higher than the
    // page's own number.
    std::wstring File(size_t index) const { return GetPages()[index]->GetSource().GetSource(); }
    SizeInfo Paper(size_t index) const { return GetPages()[index]->GetProperties().m_paperSize; }
};

// Leaves processed, master and paperSize at their defaults; tests that need the flags set them on
// the result.
TabPreviewJob Job(int pageCount, std::vector<std::string> files = {},
                  std::vector<TabPreviewEntry> entries = {})
{
    TabPreviewJob job;
    job.pageCount = pageCount;
    job.fileNames = std::move(files);
    job.entries = std::move(entries);
    return job;
}

// Both ends are included: Numbers(3, 9) holds seven values. It is empty if `from` is above `to`.
std::vector<int> Numbers(int from, int to)
{
    std::vector<int> numbers;
    for (int number = from; number <= to; ++number)
        numbers.push_back(number);
    return numbers;
}

TEST(TabPreviewPages, EveryFileOnDiskStartsNoFetch)
{
    PreviewList pages;
    const auto missing = TabPreviewPages::Build(pages, Job(3, {"/t/2.jpg", "/t/0.jpg", "/t/1.jpg"}));
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(pages.Kinds(), "PPP");
    EXPECT_EQ(pages.File(0), L"/t/0.jpg") << "placed by the number, whatever the folder's order";
    EXPECT_EQ(pages.File(2), L"/t/2.jpg");
    EXPECT_EQ(pages.GetPaperMaxHeight(), Letter.height);
}

TEST(TabPreviewPages, ShowsEveryServerPageAtOnceAndFetchesTheMissingOnes)
{
    PreviewList pages;
    const auto missing =
        TabPreviewPages::Build(pages, Job(10, {"/t/0.jpg", "/t/1.jpg", "/t/2.jpg"}));
    // The list has its full length from the start: pages 3 to 9 are present without a file, and
    // their numbers are what the fetcher gets.
    EXPECT_EQ(pages.GetPages().size(), 10u);
    EXPECT_EQ(missing, Numbers(3, 9));
    EXPECT_FALSE(pages.GetPages()[3]->HasFile());
}

TEST(TabPreviewPages, AGapLeftByAnEarlierFetchIsFetchedAndNotFilledByALaterPage)
{
    PreviewList pages;
    // Three of six files exist, but they are 0, 1 and 5. Going by the count alone would put 5.jpg
    // on page 2 and fetch 3 to 5, leaving the real page 2 out.
    const auto missing = TabPreviewPages::Build(pages, Job(6, {"/t/5.jpg", "/t/0.jpg", "/t/1.jpg"}));
    EXPECT_EQ(missing, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(pages.File(5), L"/t/5.jpg");
    EXPECT_FALSE(pages.GetPages()[2]->HasFile());
}

TEST(TabPreviewPages, NamesWithoutNumbersOrBeyondTheJobGoLast)
{
    PreviewList pages;
    // Numbers 0 and 1 belong to the job. `/t.d/1.jpg` comes first and takes page 1, so
    // `1.jpg.turning`, also number 1, is dropped. `notes` has no number and the long one lies
    // beyond the two pages; both are appended in the order given, which makes four entries.
    const auto missing = TabPreviewPages::Build(
        pages, Job(2, {"/t/notes", "/t/99999999999999.jpg", "/t.d/1.jpg", "/t/1.jpg.turning",
                       "/t/0.jpg"}));
    EXPECT_TRUE(missing.empty());
    ASSERT_EQ(pages.GetPages().size(), 4u) << "a second file of a placed number is left out";
    EXPECT_EQ(pages.File(0), L"/t/0.jpg");
    EXPECT_EQ(pages.File(1), L"/t.d/1.jpg");
    EXPECT_EQ(pages.File(2), L"/t/notes");
    EXPECT_EQ(pages.File(3), L"/t/99999999999999.jpg");
}

TEST(TabPreviewPages, FilePageNumbers)
{
    struct Case
    {
        const char* path;
        int number;
    };
    // The number is the run of digits that starts the file name, so `7a.png` gives 7 and `x1.jpg`
    // gives -1. A dot in a folder name does not count as the file's: `/tmp/job.d/3` gives -1. A
    // number too large for int becomes INT_MAX instead of wrapping round.
    const Case cases[] = {
        {"/tmp/job/12.jpg", 12}, {"12.jpg", 12},         {"/tmp/job.d/3", -1},
        {"/tmp/job/notes", -1},  {"/tmp/job/x1.jpg", -1}, {"/tmp/job/7a.png", 7},
        {"/tmp/job/99999999999.jpg", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TabPreviewPages::GetFilePageNumber(c.path), c.number);
    }
}

TEST(TabPreviewPages, UnprocessedJobGetsItsSheetsInsertedAtTheirPlaces)
{
    PreviewList pages;
    // In a range `2^` means after page 2 and `^1` before page 1. The entries are not in page order
    // here, yet the tab lands first and the blank between pages 2 and 3.
    const auto missing = TabPreviewPages::Build(
        pages, Job(4, {}, {{MMSettingBlankInsert, L"2^", Letter}, {MMSettingTab, L"^1", TabPaper}}));
    EXPECT_EQ(pages.Kinds(), "TPPBPP");
    EXPECT_EQ(pages.Paper(0), TabPaper);
    EXPECT_EQ(pages.GetPageTitle(1), "1");
    // Index 4 is page 3: the two sheets ahead of it shift its place but not its title.
    EXPECT_EQ(pages.GetPageTitle(4), "3");
    EXPECT_EQ(missing, Numbers(0, 3)) << "the sheets need no image";
}

TEST(TabPreviewPages, InsertsOfOneEntryKeepTheirOrder)
{
    PreviewList pages;
    // Places refer to document pages and not to the growing list: the tab for `3^` still follows
    // page 3, though the blank and the first tab have already moved that page two places on.
    TabPreviewPages::Build(pages, Job(4, {}, {{MMSettingTab, L"1^,3^", TabPaper},
                                              {MMSettingBlankInsert, L"^1", Letter}}));
    EXPECT_EQ(pages.Kinds(), "BPTPPTP");
}

TEST(TabPreviewPages, AnInsertAfterTheLastPageComesAtTheEnd)
{
    PreviewList pages;
    // -1 stands for the last page, here 3. After it is place 4, one past the end, which has to be
    // accepted as an append.
    TabPreviewPages::Build(pages, Job(3, {}, {{MMSettingBlankInsert, L"-1^", Letter}}));
    EXPECT_EQ(pages.Kinds(), "PPPB");
    PreviewList before;
    TabPreviewPages::Build(before, Job(3, {}, {{MMSettingBlankInsert, L"^-1", Letter}}));
    EXPECT_EQ(before.Kinds(), "PPBP");
}

TEST(TabPreviewPages, ProcessedJobMarksTheSheetsAmongItsThumbnails)
{
    // Four document pages, a blank after page 1 and two tabs after the last: six thumbnails
    // plus one the server has not made yet.
    PreviewList pages;
    // A processed job's count includes its sheets: 7 thumbnails less 3 sheets leaves 4 document
    // pages, so -1 means page 4 and not 7. The blank is then index 1 and the tabs are indexes 5
    // and 6. Nothing is inserted; existing entries change their kind.
    TabPreviewJob job = Job(7, {"/t/0.jpg"},
                            {{MMSettingBlankInsert, L"1^", Letter}, {MMSettingTab, L"-1^,-1^", TabPaper}});
    job.processed = true;
    const auto missing = TabPreviewPages::Build(pages, job);
    EXPECT_EQ(pages.Kinds(), "PBPPPTT");
    EXPECT_EQ(pages.Paper(6), TabPaper);
    EXPECT_EQ(pages.File(0), L"/t/0.jpg");
    EXPECT_EQ(missing, Numbers(1, 6)) << "a processed job's thumbnails are fetched by position";

    // Two sheets of one entry: the second's place counts the first sheet once.
    PreviewList two;
    // Six thumbnails less two sheets are four pages. Page 3 sits at index 3 behind the first
    // blank, so the second blank is index 4.
    TabPreviewJob twoSheets = Job(6, {}, {{MMSettingBlankInsert, L"1^,3^", Letter}});
    twoSheets.processed = true;
    TabPreviewPages::Build(two, twoSheets);
    EXPECT_EQ(two.Kinds(), "PBPPBP");
}

TEST(TabPreviewPages, ProcessedJobWithMoreSheetsThanThumbnailsMarksWhatThereIs)
{
    PreviewList pages;
    // Three sheets but two thumbnails: the count of document pages would fall below zero, and the
    // marking has to stop at the end of the list.
    TabPreviewJob job = Job(2, {}, {{MMSettingTab, L"^1,^2,^3", TabPaper}});
    job.processed = true;
    TabPreviewPages::Build(pages, job);
    EXPECT_EQ(pages.Kinds(), "TT");
}

TEST(TabPreviewPages, MasterPreviewIgnoresTheMixedMedia)
{
    PreviewList pages;
    TabPreviewJob job = Job(3, {}, {{MMSettingBlankInsert, L"1^", Letter},
                                    {MMSettingPageRange, L"1-3", A3}});
    job.master = true;
    // Set as well to show that `master` takes precedence: neither the blank nor the A3 range has
    // an effect.
    job.processed = true;
    TabPreviewPages::Build(pages, job);
    EXPECT_EQ(pages.Kinds(), "PPP");
    EXPECT_EQ(pages.Paper(1), Letter);
}

TEST(TabPreviewPages, EveryPageOfAPaperSpanTakesItsPaper)
{
    PreviewList pages;
    TabPreviewPages::Build(pages, Job(8, {}, {{MMSettingBlankInsert, L"^4", Letter},
                                              {MMSettingPageRange, L"3-6,8", A3}}));
    ASSERT_EQ(pages.Kinds(), "PPPBPPPPP");
    // The blank before page 4 takes index 3, so pages 1 to 3 are indexes 0 to 2 and pages 4 to 8
    // are indexes 4 to 8. The range 3-6,8 thus covers these five, while the blank in its midst
    // keeps its own Letter.
    const std::vector<size_t> a3 = {2, 4, 5, 6, 8};
    for (size_t index = 0; index < pages.GetPages().size(); ++index) {
        SCOPED_TRACE(index);
        const bool spanned = std::find(a3.begin(), a3.end(), index) != a3.end();
        EXPECT_EQ(pages.Paper(index), spanned ? A3 : Letter);
    }
    EXPECT_EQ(pages.GetPaperMaxHeight(), A3.height);
}

TEST(TabPreviewPages, ProcessedSpansSkipTheInsertedSheets)
{
    PreviewList pages;
    // Five thumbnails less one tab are four pages. The tab is index 1, so pages 2 and 3 are
    // indexes 2 and 3, and page 4 at index 4 stays on Letter.
    TabPreviewJob job = Job(5, {}, {{MMSettingTab, L"1^", TabPaper}, {MMSettingPageRange, L"2-3", A3}});
    job.processed = true;
    TabPreviewPages::Build(pages, job);
    ASSERT_EQ(pages.Kinds(), "PTPPP");
    EXPECT_EQ(pages.Paper(2), A3);
    EXPECT_EQ(pages.Paper(3), A3);
    EXPECT_EQ(pages.Paper(4), Letter);
}

TEST(TabPreviewPages, InsertPositionsOfARange)
{
    struct Case
    {
        const wchar_t* range;
        bool before;
        std::vector<int> numbers;
    };
    // Each number is the page the sheet goes in front of, in a job of 10 pages: `2^` gives 3 and
    // `-1^` gives 11. An empty part between commas is skipped, text without a number counts as 0
    // and so gives 1, a span uses its first page (`4-6^` gives 5), and a huge number stops at
    // INT_MAX.
    const Case cases[] = {
        {L"2^", false, {3}},          {L"^1,^5", true, {1, 5}},  {L"-1^", false, {11}},
        {L"^-1", true, {10}},         {L"1^,,3^", false, {2, 4}}, {L"x^", false, {1}},
        {L"", false, {}},             {L"4-6^", false, {5}},     {L"^2147483647999", true, {INT_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.range).size() << ":" << c.numbers.size());
        // Starts at the opposite of the expected value, so the check below passes only if the call
        // really sets it.
        bool before = !c.before;
        EXPECT_EQ(TabPreviewPages::GetPageNumbers(c.range, before, 10), c.numbers);
        EXPECT_EQ(before, c.before);
    }
}

TEST(TabPreviewPages, PagesOfAPaperRange)
{
    struct Case
    {
        const wchar_t* range;
        std::vector<int> pages;
    };
    // With 10 pages, `9-12` is cut to 9 and 10, `8--1` runs from 8 to the last page, and page 0 is
    // dropped. A reversed span keeps only its first page. The two-billion span must give just the
    // ten pages that exist.
    const Case cases[] = {
        {L"3-6", {3, 4, 5, 6}}, {L"5", {5}},         {L"9-12", {9, 10}}, {L"6-3", {6}},
        {L"-1", {10}},          {L"8--1", {8, 9, 10}}, {L"0,2", {2}},    {L"1-2000000000", Numbers(1, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pages.size());
        EXPECT_EQ(TabPreviewPages::GetRangePages(c.range, 10), c.pages);
    }
}

TEST(TabPreviewPages, CountsTheSheetsOfInsertEntriesOnly)
{
    // Two blanks and one tab make 3; the page range changes paper and adds no sheet.
    EXPECT_EQ(TabPreviewPages::CountInsertSheets({{MMSettingBlankInsert, L"1^,2^", Letter},
                                                  {MMSettingPageRange, L"1-3", A3},
                                                  {MMSettingTab, L"^5", TabPaper}}),
              3);
}

TEST(TabPreviewPages, AnAbsurdThumbnailCountIsBounded)
{
    PreviewList pages;
    // With no files on disk each listed page is also missing, so both sizes meet the same limit. A
    // negative count gives an empty list.
    const auto missing = TabPreviewPages::Build(pages, Job(INT_MAX));
    EXPECT_EQ(static_cast<int>(pages.GetPages().size()), TabPreviewPages::MaxPageCount);
    EXPECT_EQ(static_cast<int>(missing.size()), TabPreviewPages::MaxPageCount);
    PreviewList none;
    EXPECT_TRUE(TabPreviewPages::Build(none, Job(-4)).empty());
    EXPECT_TRUE(none.GetPages().empty());
}

} // namespace

namespace {

TEST(TabPreviewJobOfASession, ReadsPaperThumbnailCountFilesAndMixedMedia)
{
    FakeToolkit toolkit; // the console test program has no GUI application to yield to
    ModuleUISession session({UIFixture("tab-preview.ppd")}, 1, L"KRD", 1, false, {}, {}, {},
                            [](FakeHost::Scenario& scenario) { scenario.previewPages = 4; });
    QnControlInfo& model = *session.Session().GetControlInfo();
    // A4 is set so that the size read back can be told from the Letter fallback.
    ASSERT_GE(model.SetJobControlSetting(0, KeyValue(L"*PageSize", L"A4")), 0);
    std::vector<KeyValue> tab;
    model.GetMixedMediaInfo()->GetSettings().GetTabPageSetting(tab);
    ASSERT_GE(model.GetMixedMediaInfo()->AddPageSetting(MMSettingTab, tab, L"2", false), 0);
    model.GetMixedMediaInfo()->GetSettings().SortSettingsByPageOrder();
    const std::string file =
        session.Session().GetResources().GetJobTempPath(session.Id(), L"1") + "/0.jpg";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // ReadJob looks into the folder.
    std::ofstream(file) << "page";

    const TabPreviewJob job = TabPreviewPages::ReadJob(session.Id(), L"1", false, false);
    EXPECT_EQ(job.pageCount, 4);
    EXPECT_EQ(job.paperSize, SizeInfo(59500, 84200));
    EXPECT_EQ(job.fileNames, std::vector<std::string>{file});
    ASSERT_EQ(job.entries.size(), 1u);
    EXPECT_EQ(job.entries[0].kind, MMSettingTab);
    // The setting was added as page 2 with the flag false and reads back as `2^`, the form that
    // GetPageNumbers parses.
    EXPECT_EQ(job.entries[0].range, L"2^");

    EXPECT_TRUE(TabPreviewPages::ReadJob(session.Id(), L"1", true, true).entries.empty())
        << "a master's mixed media is not read";
}

TEST(TabPreviewJobOfASession, AModelWithoutPageSizesGivesLetter)
{
    FakeToolkit toolkit;
    ModuleUISession session({UIFixture("tintwell-expert.ppd")}, 1, L"KRD", 1);
    // No paper is set in this session, unlike the one above; the result must still be a usable
    // size, the same as the Letter constant.
    EXPECT_EQ(TabPreviewPages::ReadJob(session.Id(), L"1", false, false).paperSize,
              SizeInfo(61200, 79200));
}

} // namespace
