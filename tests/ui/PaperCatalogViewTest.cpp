// The catalog view: flags after filling, the mixed-media combo box's view, the size filter.
#include "PaperCatalogs.h"

#include "CNComboBox.h"
#include "QnMMRange.h"

namespace {

using PaperCatalogView = PaperCatalogTest;

// Builds a range for SetFilters in hundredths of a point, so 612 points are 61200. Equal bounds
// make an empty range, which switches the filter off.
QUARNRANGE Range(uint32_t lower, uint32_t upper)
{
    QUARNRANGE range;
    range.lower = lower;
    range.upper = upper;
    return range;
}

} // namespace

TEST_F(PaperCatalogView, InitGivesEveryEntryAFilteredAndAConstrainedFlag)
{
    OpenCatalog();
    ConstrainHeavyPaper();
    JPPaperCatalog catalog;
    EXPECT_GE(GetUIPaperCatalogInfo(Id(), &catalog), 0);
    // The size checks stop the test before the indexed reads below could go out of bounds.
    ASSERT_EQ(catalog.m_headers.size(), 4u);
    EXPECT_EQ(catalog.m_headers[1].key, L"TrayNo");
    EXPECT_EQ(catalog.m_headers[1].value, L"Tray");
    ASSERT_EQ(catalog.m_rows.size(), 5u);
    EXPECT_EQ(catalog.m_rows[2][0], L"A4 Heavy");
    // Both flag lists run parallel to the rows: flag i belongs to row i.
    EXPECT_EQ(catalog.m_filtered, std::vector<bool>(5, false));
    EXPECT_EQ(catalog.m_constrained, (std::vector<bool>{false, false, true, true, false}));
    EXPECT_FALSE(catalog.m_mixedMedia);
}

TEST_F(PaperCatalogView, ADeviceWithoutCatalogGivesAnEmptyView)
{
    Open();
    JPPaperCatalog catalog;
    GetUIPaperCatalogInfo(Id(), &catalog);
    EXPECT_TRUE(catalog.m_rows.empty());
    EXPECT_TRUE(catalog.m_filtered.empty());
    EXPECT_TRUE(catalog.m_constrained.empty());
}

TEST_F(PaperCatalogView, TheMixedMediaComboDecidesWhatIsListedAndGreyed)
{
    OpenCatalog();
    JPPaperCatalog catalog;
    Fill(catalog);
    // Entries 0 and 2 offered, 2 greyed; the others not offered.
    auto* combo = new CNComboBox(&Frame(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    // The second argument tells whether the entry can be chosen; false makes it a greyed one.
    combo->Append("Letter Plain", true);
    combo->Append("A4 Heavy", false);

    catalog.SetMixedMedia(Id(), combo);
    // Entries missing from the combo box are filtered out. A greyed one stays listed and is marked
    // as constrained instead.
    EXPECT_EQ(catalog.m_filtered, (std::vector<bool>{false, true, false, true, true}));
    EXPECT_FALSE(catalog.m_constrained[0]);
    EXPECT_TRUE(catalog.m_constrained[2]);
    EXPECT_TRUE(catalog.m_mixedMedia);

    // The filter flags are worked out afresh, so entries hidden by the combo box are listed again.
    catalog.SetFilters(Id(), Range(0, 0), Range(0, 0));
    EXPECT_EQ(catalog.m_filtered, std::vector<bool>(5, false)) << "empty ranges list every entry";
    EXPECT_TRUE(catalog.m_constrained[2]) << "the filter leaves the greyed mark";
    EXPECT_TRUE(catalog.m_mixedMedia);
}

TEST_F(PaperCatalogView, ReadsPageSizesInHundredthsOfAPoint)
{
    struct Case
    {
        const wchar_t* text;
        int64_t width;
        int64_t height;
        bool hasHeight;
    };
    // A word that is not a number reads as 0 without stopping the height from being read. A
    // missing height gives 0 and a false flag.
    const Case cases[] = {
        {L"612 792", 61200, 79200, true},
        {L"612.00 792.00", 61200, 79200, true},
        {L"612.5 792", 61250, 79200, true},
        {L"842 1191", 84200, 119100, true},
        {L"612", 61200, 0, false},
        {L"wide 792", 0, 79200, true},
        {L"", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.text).ToStdString());
        // The outputs start with values no case expects, so the test fails if ReadPageSize leaves
        // one of them unwritten, even for empty text.
        int64_t width = -1;
        int64_t height = -1;
        bool hasHeight = !c.hasHeight;
        JPPaperCatalog::ReadPageSize(c.text, width, height, hasHeight);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(hasHeight, c.hasHeight);
    }
}

TEST_F(PaperCatalogView, FiltersBySizeWithTheBoundsIncluded)
{
    OpenCatalog();
    JPPaperCatalog catalog;
    Fill(catalog);
    // With each flag set beforehand, a filter that reset even one of them would be noticed.
    catalog.m_constrained.assign(5, true);

    // Letter 612 x 792 stays, 842 x 1191 and A4 (595 wide) go, 620 wide is the upper bound.
    catalog.SetFilters(Id(), Range(60000, 62000), Range(79000, 80000));
    // Letter is 61200 by 79200 and lies within both ranges. A4 fails with 59500 below 60000, while
    // a width of 62000 equals the upper bound and stays.
    EXPECT_EQ(catalog.m_filtered, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_EQ(catalog.m_constrained, std::vector<bool>(5, true)) << "untouched";

    // One empty range switches off the whole filter: the sheet 1191 high is listed again although
    // the height range alone would exclude it.
    catalog.SetFilters(Id(), Range(60000, 60000), Range(79000, 80000));
    EXPECT_EQ(catalog.m_filtered, std::vector<bool>(5, false)) << "an empty width range";
}
