// The page geometry of a job on a real description file of the PPD sample (CTest fixture
// ppd_sample): its paper dimensions and custom size ranges, and the one option it has of those
// the page views watch.
#include "JPJobPageInfo.h"

#include "JobPagesSession.h"

#include <gtest/gtest.h>

namespace {

std::wstring SamplePpd()
{
    const std::string path = JOB_PAGES_SAMPLE_PPD;
    return std::wstring(path.begin(), path.end());
}

} // namespace

TEST(JobPageInfoSample, SizesItsPapersInTheRangeOfARealDescription)
{
    const JobPagesSession session(SamplePpd());
    JPJobPageInfo info(session.Id());
    const PAGEINFO& job = info.GetJobPageInfo();
    EXPECT_EQ(job.smallestPage, SizeInfo(21600, 36000));
    EXPECT_EQ(job.largestPage, SizeInfo(86400, 133200));
    struct Case
    {
        const wchar_t* paper;
        SizeInfo size;
        wxSize pixels; // at base 58
    };
    const Case cases[] = {
        {L"Letter", {61200, 79200}, {56, 72}},
        {L"A4", {59500, 84200}, {52, 74}},
        {L"A3", {84200, 119100}, {60, 85}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.paper)));
        PAGEINFO record = job;
        ASSERT_EQ(session.Model().GetPaperSizeDimension(c.paper, record.pageSize.width,
                                                        record.pageSize.height, L"Point"),
                  kModelResultOk);
        EXPECT_EQ(record.pageSize, c.size);
        EXPECT_EQ(JPJobPageInfo::GetPagePixelSize(record, 58), c.pixels);
    }
}

TEST(JobPageInfoSample, WatchesNothingOfADescriptionWithoutTheOptions)
{
    // No option of the file opens with "*%QuarnFlags", so none is a control of the model.
    const JobPagesSession session(SamplePpd());
    JPJobPageInfo info(session.Id());
    for (const wchar_t* key : {L"*PageSize", L"*Duplex", L"*QnDuplex", L"*QnMMInUse", L""}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(key)));
        EXPECT_FALSE(info.NeedsUpdateOnKey(key));
        EXPECT_FALSE(info.UpdateMediaViewSetting(key, L"A3"));
    }
    EXPECT_FALSE(info.UpdateMediaViewSettings());
    EXPECT_EQ(info.GetJobPageInfo().pageSize, SizeInfo(61200, 79200));
    wxArrayString names;
    wxArrayString values;
    info.GetJobPageSetting(names, values);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(values.empty());
}
