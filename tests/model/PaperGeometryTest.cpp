// Paper geometry and the model's custom page size operations.

#include "ModelFixtures.h"
#include "QnMMRange.h"
#include "QnUnknownSetting.h"
#include "QnValueControl.h"
#include "QnWatermark.h"

#include <gtest/gtest.h>

namespace {

// Checks paper dimensions, imageable areas, size ranges and custom size settings against tables of
// expected numbers. Letter's sizes come back as whole hundredths of the unit asked for. SetUp has
// to call InitCustomPageSizeInfo after the load, since a later suite shows the same file failing
// or answering empty without it. The setters change the model, so each test works on one freshly
// loaded.
class PaperGeometry : public testing::Test
{
protected:
    void SetUp() override
    {
        model = LoadModelFixture("reader/geometry.ppd");
        model->InitCustomPageSizeInfo();
    }

    std::unique_ptr<QnControlInfo> model;
};

TEST_F(PaperGeometry, PaperSizeDimensions)
{
    struct Case
    {
        const wchar_t* key;
        const wchar_t* unit;
        int32_t result;
        int32_t width;
        int32_t height;
    };
    // Letter is 612 x 792 points: 612 * 100 = 61200, 8.5 inches * 100 = 850 and 215.9 mm * 100 =
    // 21590. A failed lookup leaves both outputs alone, so Tabloid expects the -1 they start with.
    const Case cases[] = {
        {L"Letter", L"Point", kModelResultOk, 61200, 79200},
        {L"Letter", L"Inch", kModelResultOk, 850, 1100},
        {L"Letter", L"MM", kModelResultOk, 21590, 27940},
        {L"100 200", L"Point", kModelResultOk, 10000, 20000}, // no entry: the key is read
        {L"Tabloid", L"Point", kModelResultFailed, -1, -1},   // no entry and no blank
    };
    for (const Case& c : cases) {
        int32_t width = -1;
        int32_t height = -1;
        EXPECT_EQ(model->GetPaperSizeDimension(c.key, width, height, c.unit), c.result);
        EXPECT_EQ(width, c.width) << testing::PrintToString(std::wstring(c.key)) << " in "
                                  << c.unit;
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(PaperGeometry, ImageableAreas)
{
    struct Case
    {
        const wchar_t* key;
        const wchar_t* unit;
        int32_t result;
        int32_t area[2]; // GetImageableArea: width, height
        int32_t resultEx;
        int32_t corners[4]; // GetImageableAreaEx: left, bottom, right, top
    };
    // Points become inches by dividing by 72, rounded to the nearest hundredth: 583 / 72 = 8.097
    // gives 810, 12 / 72 = 0.167 gives 17. GetImageableArea returns the right and top corners, not
    // the distance between corners: 58300, although the left corner is 1200.
    const Case cases[] = {
        {L"Letter",
         L"Point",
         kModelResultOk,
         {58300, 83000},
         kModelResultOk,
         {1200, 1200, 58300, 83000}},
        {L"Letter", L"Inch", kModelResultOk, {810, 1153}, kModelResultOk, {17, 17, 810, 1153}},
        // A custom size: the third hardware margin in hundredths of a point, whatever the unit.
        {L"CustomPageSize0", L"MM", kModelResultOk, {1200, 0}, kModelResultOk, {0, 0, 1200, 0}},
        // One pair of numbers: no corner reads.
        {L"Single", L"Point", kModelResultFailed, {0, 0}, kModelResultOk, {0, 0, 0, 0}},
        {L"A4", L"Point", kModelResultFailed, {0, 0}, kModelResultFailed, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.key)));
        // Starting at -1 shows that these calls write zeros on failure, unlike
        // GetPaperSizeDimension, which leaves its outputs as they were.
        int32_t area[2] = {-1, -1};
        EXPECT_EQ(model->GetImageableArea(c.key, area[0], area[1], c.unit), c.result);
        EXPECT_EQ(std::vector<int32_t>(area, area + 2), std::vector<int32_t>(c.area, c.area + 2));
        int32_t corners[4] = {-1, -1, -1, -1};
        EXPECT_EQ(model->GetImageableAreaEx(c.key, corners[0], corners[1], corners[2], corners[3],
                                            c.unit),
                  c.resultEx);
        EXPECT_EQ(std::vector<int32_t>(corners, corners + 4),
                  std::vector<int32_t>(c.corners, c.corners + 4));
    }
}

TEST_F(PaperGeometry, AbsentPaperSizeTakesTheFilesDefault)
{
    struct Case
    {
        std::wstring size;
        int32_t result;
        const wchar_t* after;
    };
    // An empty size and the unknown setting both count as absent and become Letter. A size already
    // given is kept, and the call reports failure.
    const Case cases[] = {
        {L"", kModelResultOk, L"Letter"},
        {GetUnknownSetting(), kModelResultOk, L"Letter"},
        {L"A4", kModelResultFailed, L"A4"},
    };
    for (const Case& c : cases) {
        CStdStr<wchar_t> size = c.size;
        EXPECT_EQ(model->GetAbsentPaperSize(size), c.result);
        EXPECT_EQ(size, c.after);
    }
}

TEST_F(PaperGeometry, CoverSizeRangeIsExchangedBothWays)
{
    QUARNRANGE width{28800, 144000};
    QUARNRANGE height{43200, 201600};
    // The previous ranges come back in the same variables: width goes in as 28800..144000 and
    // comes out as 7200..122400.
    model->SetCustomCoverSizeRange(width, height);
    int32_t minimum = 0;
    int32_t maximum = 0;
    model->GetPaperWidthRange(minimum, maximum);
    EXPECT_EQ(minimum, 28800);
    EXPECT_EQ(maximum, 144000);
    EXPECT_EQ(width.lower, 7200u);
    EXPECT_EQ(width.upper, 122400u);
    // Passing the exchanged variables again restores the first ranges, so height reads
    // 7200..172800 once more.
    model->SetCustomCoverSizeRange(width, height);
    model->GetPaperHeightRange(minimum, maximum);
    EXPECT_EQ(minimum, 7200);
    EXPECT_EQ(maximum, 172800);
}

TEST_F(PaperGeometry, CustomPageSizeSettings)
{
    EXPECT_EQ(model->GetCustomPageSizeUnitKey(), L"*QnCustomPageSizeUnits");
    model->SetCustomPageSizeSetting(L"500 600");
    EXPECT_EQ(model->GetCustomPageSizeSetting(-1), L"500.00 600.00");

    CStdStr<wchar_t> name;
    EXPECT_FALSE(
        model->GetCustomPageSizeDisplayString(KeyValue(L"*PageSize", L"A4"), name, L"612 792", -1));
    // With "*" as the setting, the name is built from the stored 500 x 600. The first 15
    // characters are compared, the length of "500.00 x 600.00"; what follows is left open.
    EXPECT_TRUE(model->GetCustomPageSizeDisplayString(KeyValue(L"*PageSize", L"CustomPageSize0"),
                                                      name, L"*", -1));
    EXPECT_EQ(name.substr(0, 15), L"500.00 x 600.00");

    model->SetDefaultUnit(L"MM");
    EXPECT_EQ(model->GetCustomPageSizeDefaultUnit(), L"MM");
    EXPECT_EQ(model->GetDefaultUnit(), L"MM");
    model->SetDefaultUnit(L"Point");
    EXPECT_EQ(model->GetDefaultUnit(), L"Inch"); // points are shown as inches
}

TEST_F(PaperGeometry, DefaultUnitSetsTheWatermarkFactor)
{
    model->InitWatermarkInfo();
    model->AddWatermark(model->GetNewWatermark());
    // Inch comes twice to show that the factor is set anew for each unit. Point gives 1 although
    // GetDefaultUnit then answers Inch, so the factor follows the unit passed in, not the one
    // reported.
    const std::pair<const wchar_t*, int32_t> cases[] = {
        {L"Inch", 100}, {L"MM", 1}, {L"Inch", 100}, {L"Point", 1}};
    for (const auto& [unit, factor] : cases) {
        model->SetDefaultUnit(unit);
        EXPECT_EQ(model->GetWatermark(1)->GetFactor(), factor)
            << testing::PrintToString(std::wstring(unit));
    }
}

TEST(PaperGeometryWithoutCustomSize, AnswersEmptyOrFailed)
{
    // This is the file the fixture loads, but without InitCustomPageSizeInfo, so the different
    // answers come from that call alone.
    const auto model = LoadModelFixture("reader/geometry.ppd");
    int32_t width = -1;
    int32_t height = -1;
    EXPECT_EQ(model->GetPaperSizeDimension(L"Letter", width, height, L"Point"), kModelResultFailed);
    EXPECT_EQ(model->GetCustomPageSizeUnitKey(), L"");
    EXPECT_EQ(model->GetCustomPageSizeDefaultUnit(), L"");
    EXPECT_TRUE(IsUnknownSetting(model->GetCustomPageSizeSetting(-1)));
    QUARNRANGE range{1, 2};
    // One variable serves as both ranges. It keeps its 1, so nothing was exchanged, and the width
    // control below still starts at 7200.
    model->SetCustomCoverSizeRange(range, range);
    EXPECT_EQ(range.lower, 1u);
    EXPECT_EQ(
        static_cast<QnValueControl*>(model->FindQnControlFromKeyword(L"*QnCustomPageSizeWidth"))
            ->GetMinimum(),
        7200);
}

TEST(PaperGeometryKeys, BookletPaperSizeAndCustomSettingsByScope)
{
    const auto krd = LoadModelFixture("reader/special-controls.ppd", ScopeJobManagement);
    const auto driver = LoadModelFixture("reader/special-controls.ppd", ScopeDriver);
    const auto driverWithout = LoadModelFixture("reader/geometry.ppd", ScopeDriver);
    // *QnPrintSize takes both the driver scope and the right file: the same file in job management
    // scope, or another file in driver scope, gives *PageSize.
    EXPECT_EQ(krd->GetBookletMakerPaperSizeKey(), L"*PageSize");
    EXPECT_EQ(driver->GetBookletMakerPaperSizeKey(), L"*QnPrintSize");
    EXPECT_EQ(driverWithout->GetBookletMakerPaperSizeKey(), L"*PageSize");

    EXPECT_FALSE(krd->IsCustomPageSizeSetting(KeyValue(L"*QnPrintSize", L"CustomPrintSize")));
    EXPECT_TRUE(driver->IsCustomPageSizeSetting(KeyValue(L"*QnPrintSize", L"CustomPrintSize")));
    EXPECT_TRUE(QnControlInfo::IsCustomPrintSizeOptionKey(L"CustomPrintSize"));
    EXPECT_FALSE(QnControlInfo::IsCustomPrintSizeOptionKey(L"customprintsize"));
}

} // namespace
