// The mixed-media pages and pixel sizes of a job's page geometry: the page walk over covers,
// inserts, tabs and page ranges, the keys whose change matters, and the pixel formulas with
// their guarded cases.
#include "JPJobPageInfo.h"

#include "JobPagesSession.h"
#include "MixedMediaJob.h"

#include "QnMMSetting.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"
#include "StrUtl.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// What the mixed-media record shows on one page of a walk.
struct Page
{
    // One of the MMSetting kinds, which share the record's plain int field.
    int kind;
    const wchar_t* range;
    const wchar_t* pageSizeName;
    SizeInfo pageSize;
    // 0 is one-sided; 1 and 2 are the two two-sided bindings, 2 being what "TopBottom" gives.
    int duplex;
    int media;
};

// Walks the pages from a reset as a view does, checking each; the walk ends after the last.
void ExpectWalk(JPJobPageInfo& info, bool sizesOnly, const std::vector<Page>& pages)
{
    // Page numbers must start again at 1 with a cleared record, because a page that lists no value
    // of its own keeps what the page before left there. A second walk without the reset would
    // begin with the last page's values.
    info.ResetMixedMediaPageInfo();
    int number = 1;
    for (const Page& page : pages) {
        SCOPED_TRACE(testing::Message() << "page " << number << (sizesOnly ? ", sizes" : ""));
        ASSERT_TRUE(info.SetMixedMediaPageInfo(number++, sizesOnly));
        const PAGEINFO& record = info.GetMixedMediaPageInfo();
        EXPECT_EQ(record.mixedMediaKind, page.kind);
        EXPECT_EQ(record.rangeText, page.range);
        EXPECT_EQ(record.pageSizeName, page.pageSizeName);
        EXPECT_EQ(record.pageSize, page.pageSize);
        EXPECT_EQ(record.duplex, page.duplex);
        EXPECT_EQ(record.mediaKind, page.media);
        EXPECT_EQ(record.stapler, L"False") << "the job's finishing is not copied";
    }
    // After the loop the number is one past the last page, so this call must fail. That failure is
    // how a view learns that the walk is over.
    EXPECT_FALSE(info.SetMixedMediaPageInfo(number, sizesOnly));
}

} // namespace

TEST(JobPageInfoMixedMedia, WalksThePagesInTheirOrder)
{
    const MixedMediaJob job;
    JPJobPageInfo info(job.Id());
    ASSERT_TRUE(info.UpdateMediaViewSettings());
    // The job itself is stapled, which gives the "False" check on each page its meaning: a record
    // copied whole from the job would show "2Left" there.
    ASSERT_EQ(info.GetJobPageInfo().stapler, L"2Left");
    const SizeInfo letter(61200, 79200);
    const SizeInfo a3(84200, 119100);
    ExpectWalk(info, /*sizesOnly=*/false,
               {
                   {MMSettingFrontCover, L"", L"Letter", letter, 0, 0},
                   {MMSettingTab, L"2^", L"Letter", letter, 0, 0},
                   {MMSettingPageRange, L"3-4", L"A3", a3, 2, 2},
                   // An insert lists no page size: the name stays, the size is the job's.
                   {MMSettingBlankInsert, L"^5", L"A3", letter, 0, 3},
                   {MMSettingBackCover, L"", L"Letter", letter, 0, 0},
               });
    // Sizes only: the range text the walk before left (the back cover's none), the job's media.
    ExpectWalk(info, /*sizesOnly=*/true,
               {
                   {MMSettingFrontCover, L"", L"Letter", letter, 0, 0},
                   {MMSettingTab, L"", L"Letter", letter, 0, 0},
                   {MMSettingPageRange, L"", L"A3", a3, 2, 0},
                   {MMSettingBlankInsert, L"", L"A3", letter, 0, 0},
                   {MMSettingBackCover, L"", L"Letter", letter, 0, 0},
               });
}

TEST(JobPageInfoMixedMedia, GivesTheSettingOfAPage)
{
    const MixedMediaJob job;
    JPJobPageInfo info(job.Id());
    enumMMSettingType kind = MMSettingNone;
    CStdStr<wchar_t> text;
    Pairs settings;
    // Page 3 is asked for without walking pages 1 and 2 first. The call returns the page's
    // settings and also leaves the record on that page.
    ASSERT_TRUE(info.GetMixedMediaPageSetting(3, kind, text, settings));
    EXPECT_EQ(kind, MMSettingPageRange);
    EXPECT_EQ(text, L"3-4");
    EXPECT_EQ(StrUtl::GetValue(settings, L"*QnMediaType"), L"Gloss");
    EXPECT_EQ(info.GetMixedMediaPageInfo().rangeText, L"3-4") << "the record shows the page";
    // The job has five pages, so 6 is the first number that has no setting.
    EXPECT_FALSE(info.GetMixedMediaPageSetting(6, kind, text, settings));
}

TEST(JobPageInfoMixedMedia, KnowsWhichKeysMatterToTheViews)
{
    struct Case
    {
        const char* what;
        // The insert's own "*InputSlot" value. "*" means that the insert takes the document's
        // setting, so a change of the document's tray shows on that page; "Tray1" cuts that link.
        const wchar_t* insertSource;
        const wchar_t* key;
        bool needed;
        // Starts at 1 in a fresh object. The value 6 is one past the five pages, so the walk ran
        // to its end; 4 means that it stopped at the insert.
        int pageAfter; // where the page walk stopped
    };
    const Case cases[] = {
        {"the mixed-media key", L"*", L"*QnMMInUse", true, 6},
        {"a watched key, not listed by the first page", L"*", L"*QnStapler", true, 1},
        {"the document's setting on the insert, page 4", L"*", L"*InputSlot", true, 4},
        {"a setting of its own on every page", L"Tray1", L"*InputSlot", false, 6},
        {"a key no page lists", L"*", L"*QnImageBackX", false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MixedMediaJob job(c.insertSource);
        JPJobPageInfo info(job.Id());
        // The query is not free of side effects: it moves the page walk, which is why the page
        // number is read after it and why each case builds its own object.
        EXPECT_EQ(info.NeedsUpdateOnKey(c.key), c.needed);
        EXPECT_EQ(info.GetMixedMediaPageNumber(), c.pageAfter);
    }
}

TEST(JobPageInfoMixedMedia, WithoutMixedMediaNoPageExists)
{
    const JobPagesSession session(UIFixture("two-options.ppd"));
    JPJobPageInfo info(session.Id());
    for (const wchar_t* key : {L"*QnMMInUse", L"", L"*Duplex"})
        EXPECT_FALSE(info.NeedsUpdateOnKey(key)) << testing::PrintToString(std::wstring(key));
    EXPECT_TRUE(info.NeedsUpdateOnKey(L"*PageSize"));
    // Even page 1 fails here, and the record must then still hold the job's values rather than a
    // half-filled page.
    EXPECT_FALSE(info.SetMixedMediaPageInfo(1, false));
    EXPECT_EQ(info.GetMixedMediaPageInfo(), info.GetJobPageInfo())
        << "the values copied from the job record";
}

TEST(JobPagePixels, WorkedExampleAtBase58)
{
    // At base 58 the smallest height gets 58 pixels and the largest 58 + 32 = 90. A4 is 84200
    // high: 58 + 32 * (84200 - 79200) / 79200 is about 60, and its width is 60 * 59500 / 84200,
    // about 42.
    const JobPagesSession session; // heights from 79200 to 158400 hundredths of a point
    const JPJobPageInfo info(session.Id());
    struct Case
    {
        const wchar_t* pageSize;
        const wchar_t* orientation;
        wxSize pixels;
        int longEdge;
    };
    const Case cases[] = {
        {L"Letter", L"Portrait", {45, 58}, 58},      {L"Letter", L"Landscape", {58, 45}, 58},
        {L"1224 1584", L"Portrait", {70, 90}, 90}, // the largest height
        {L"A4", L"Portrait", {42, 60}, 60},          {L"A3", L"Portrait", {52, 74}, 74},
        {L"1584 1224", L"Portrait", {102, 79}, 102}, // wider than tall: the widths' range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pageSize) + L" " + c.orientation));
        // The copy brings along the job's smallest and largest page, without which the pixel
        // formulas would have no range to work in.
        PAGEINFO record = info.GetJobPageInfo();
        ASSERT_TRUE(info.UpdateMediaViewSetting(L"*PageSize", c.pageSize, record));
        ASSERT_TRUE(info.UpdateMediaViewSetting(L"*QnOrientation", c.orientation, record));
        EXPECT_EQ(JPJobPageInfo::GetPageLongEgdePixel(record, 58), c.longEdge);
        EXPECT_EQ(JPJobPageInfo::GetPagePixelSize(record, 58), c.pixels);
    }
}

TEST(JobPagePixels, EdgeCasesGiveFiniteSizes)
{
    // The long edge is base + 32 * (height - smallest) / (largest - smallest). Equal heights would
    // divide by zero, so they give the base instead. Below the range the result drops under the
    // base: 58 + 32 * (0 - 79200) / 79200 = 26.
    struct Case
    {
        const char* what;
        SizeInfo page;
        SizeInfo smallest;
        SizeInfo largest;
        wxSize pixels;
    };
    const SizeInfo letterPoints(612, 792);
    const Case cases[] = {
        {"no range: every page at base", {61200, 79200}, letterPoints, letterPoints, {45, 58}},
        {"a 0 x 0 page without a range", {0, 0}, letterPoints, letterPoints, {0, 58}},
        {"a 0 x 0 page below the range", {0, 0}, {0, 79200}, {0, 158400}, {0, 26}},
        {"equal heights, another width", {61200, 79200}, {100, 79200}, {900, 79200}, {45, 58}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PAGEINFO record;
        // Fills the fields that the table leaves out, among them portrait, so the long edge comes
        // out as the height.
        JPJobPageInfo::ResetPageInfo(record);
        record.pageSize = c.page;
        record.smallestPage = c.smallest;
        record.largestPage = c.largest;
        EXPECT_EQ(JPJobPageInfo::GetPagePixelSize(record, 58), c.pixels);
    }
}

TEST(JobPagePixels, LongEdgeBeyondTheIntegerRangeSaturates)
{
    PAGEINFO record;
    JPJobPageInfo::ResetPageInfo(record);
    record.smallestPage = SizeInfo(100, 100);
    record.largestPage = SizeInfo(101, 101);
    // The range is one unit high, so the sum is 58 + 32 * 67108863 = 2147483674, which is 27 more
    // than INT32_MAX. An unguarded conversion to int would overflow.
    record.pageSize = SizeInfo(100, 100 + (INT32_MAX / 32)); // 32 pixels per unit of range
    EXPECT_EQ(JPJobPageInfo::GetPageLongEgdePixel(record, 58), INT32_MAX);
    const wxSize size = JPJobPageInfo::GetPagePixelSize(record, 58);
    EXPECT_EQ(size.GetHeight(), INT32_MAX);
}

TEST(JobPagePixels, PaperRangeFallsBackToLetterInPoints)
{
    const JobPagesSession session(UIFixture("two-options.ppd")); // no custom size ranges
    // These are points, not the hundredths used for page sizes. Both ends are the same size, so
    // the range is empty and every page is drawn at the base length.
    EXPECT_EQ(JPJobPageInfo::GetSmallPageSize(session.Id()), SizeInfo(612, 792));
    EXPECT_EQ(JPJobPageInfo::GetLargePageSize(session.Id()), SizeInfo(612, 792));
}
