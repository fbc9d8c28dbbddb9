// The paper catalog read through the gateway against a simulated print server: media with their
// PPD settings and custom sizes, full rows with the tray flag, checksum and version, and the
// bound on the values a server may send.
#include "CatalogFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace servercomm;

// Reads a simulated paper catalog through the gateway into a map from medium id to its data.
// BlockGetPCData fills the map with names, columns and PPD pairs; BlockGetFullPCData then works on
// the media already in it and adds row values and the tray flag. Each test changes the catalog
// first and reads afterwards. The cases centre on where custom sizes are inserted, on value counts
// that do not fit the keys, and on what survives a failure.
printsim::CatalogMedium Medium(uint32_t id, std::string name, std::vector<std::string> ppd)
{
    printsim::CatalogMedium medium;
    medium.id = id;
    medium.name = std::move(name);
    medium.ppdValues = std::move(ppd);
    return medium;
}

// Holds two media: 7 with a standard page size and 12 with a custom one, so each test has a medium
// with and one without the custom size handling.
class PaperCatalog : public CatalogTest
{
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        Catalog([](printsim::PaperCatalogData& catalog) {
            catalog.checksum = 4711;
            catalog.version = "2.4";
            catalog.visibleColumns = {{"Weight", "Gewicht"}, {"Color", "Farbe"}};
            // A medium's PPD values belong to these keys by position, so medium 7 gets PageSize A4
            // and MediaType Plain.
            catalog.ppdKeys = {"PageSize", "MediaType"};
            catalog.media = {Medium(7, "Plain", {"A4", "Plain"}),
                             Medium(12, "Banner", {"CustomPageSize 1", "Heavy"})};
        });
    }

    // Returns a copy, and an empty list also when the medium is not in the map.
    std::vector<KeyValue> PpdPairs(const PaperCatalogMedia& media, const wchar_t* id)
    {
        auto found = media.find(id);
        return found == media.end() ? std::vector<KeyValue>{} : found->second->m_ppdKeyValues;
    }

    void SetBannerSize(const std::string& dimension, const std::string& feedDirection)
    {
        Catalog([&](printsim::PaperCatalogData& catalog) {
            // Index 1 is Banner, the medium with id 12.
            catalog.media[1].internalValues = {{"Dimension", dimension},
                                               {"FeedDirection", feedDirection}};
        });
    }
};

TEST_F(PaperCatalog, ReadsMediaColumnsAndPpdPairs)
{
    PaperCatalogMedia media;
    std::vector<KeyValue> columns;
    ASSERT_EQ(m_gateway.BlockGetPCData(Server, media, columns), kApOk);

    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[1].key, L"Color");
    EXPECT_EQ(columns[1].value, L"Farbe");
    ASSERT_EQ(media.size(), 2u);
    const CPCData& plain = *media.at(L"7");
    EXPECT_EQ(plain.m_name, L"Plain");
    // The medium's name is also stored as a column value, although DescriptiveName is not among
    // the visible columns.
    EXPECT_EQ(plain.m_columnValues.Find(L"DescriptiveName"), L"Plain");
    ASSERT_EQ(plain.m_ppdKeyValues.size(), 2u);
    EXPECT_EQ(plain.m_ppdKeyValues[0].key, L"PageSize");
    EXPECT_EQ(plain.m_ppdKeyValues[0].value, L"A4");
    EXPECT_EQ(plain.m_ppdKeyValues[1].value, L"Plain");
}

TEST_F(PaperCatalog, AddsTheCustomSizeAfterACustomPageSize)
{
    struct Case
    {
        const char* dimension;
        const char* feedDirection;
        const wchar_t* expected;
    };
    // LEF swaps the two numbers and writes them with six decimals, while SEF passes the text on
    // unchanged. A dimension with only one number still adds the pair, with an empty value.
    const Case cases[] = {
        {"210 297.5", "LEF", L"297.500000 210.000000"},
        {"210 297.5", "SEF", L"210 297.5"},
        {"210", "LEF", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dimension << " " << c.feedDirection);
        SetBannerSize(c.dimension, c.feedDirection);
        PaperCatalogMedia media;
        std::vector<KeyValue> columns;
        ASSERT_EQ(m_gateway.BlockGetPCData(Server, media, columns), kApOk);
        const std::vector<KeyValue> pairs = PpdPairs(media, L"12");
        // The size is inserted directly after PageSize, which moves MediaType from index 1 to 2.
        ASSERT_EQ(pairs.size(), 3u);
        EXPECT_EQ(pairs[1].key, L"CustomPageSize");
        EXPECT_EQ(pairs[1].value, c.expected);
        EXPECT_EQ(pairs[2].key, L"MediaType");
    }
}

TEST_F(PaperCatalog, AddsNoCustomSizeWithoutCustomPageSizeOrItsValues)
{
    SetBannerSize("210 297", "LEF");
    Catalog([](printsim::PaperCatalogData& catalog) {
        // Medium 7 has a dimension and a feed direction too, but its page size is A4, so they are
        // not used.
        catalog.media[0].internalValues = {{"Dimension", "1 2"}, {"FeedDirection", "LEF"}};
        // This medium has a custom page size but no internal values. Its failed read costs only
        // the extra pair; the catalog read as a whole still succeeds.
        catalog.media.push_back(Medium(13, "No size", {"CustomPageSize", "Heavy"}));
    });
    PaperCatalogMedia media;
    std::vector<KeyValue> columns;
    ASSERT_EQ(m_gateway.BlockGetPCData(Server, media, columns), kApOk);
    EXPECT_EQ(PpdPairs(media, L"7").size(), 2u) << "A4 is no custom size";
    EXPECT_EQ(PpdPairs(media, L"13").size(), 2u) << "a failed internal read skips the pair";
}

TEST_F(PaperCatalog, MediumWithOtherValueCountGetsNoPairs)
{
    Catalog([](printsim::PaperCatalogData& catalog) {
        // One value for two keys: the medium gets no pairs at all, not even PageSize.
        catalog.media[0].ppdValues = {"A4"};
        // Three values for two keys: the server cuts its answer to two, so A3 and Heavy still pair
        // up.
        catalog.media[1].ppdValues = {"A3", "Heavy", "Extra"};
    });
    PaperCatalogMedia media;
    std::vector<KeyValue> columns;
    ASSERT_EQ(m_gateway.BlockGetPCData(Server, media, columns), kApOk);
    EXPECT_TRUE(PpdPairs(media, L"7").empty());
    EXPECT_EQ(PpdPairs(media, L"12").size(), 2u) << "the server answers up to the bound";

    Catalog([](printsim::PaperCatalogData& catalog) { catalog.ignoresValueBound = true; });
    // A fresh map, so that pairs from the read above cannot be mistaken for results of this one.
    PaperCatalogMedia unbounded;
    ASSERT_EQ(m_gateway.BlockGetPCData(Server, unbounded, columns), kApOk);
    EXPECT_TRUE(PpdPairs(unbounded, L"12").empty()) << "a reply past the bound is refused";
    // Both media are still listed; only the pairs of the refused reply are missing.
    EXPECT_EQ(unbounded.size(), 2u);
}

TEST_F(PaperCatalog, FullReadAddsRowsAndTheTrayFlag)
{
    Catalog([](printsim::PaperCatalogData& catalog) {
        catalog.media[0].row = {{"Weight", "80"}, {"Color", "White"}, {"TrayNo", "2"}};
        catalog.media[1].row = {{"Weight", "200"}, {"TrayNo", ""}};
    });
    PaperCatalogMedia media;
    std::vector<KeyValue> columns;
    ASSERT_EQ(m_gateway.BlockGetPCData(Server, media, columns), kApOk);
    // Set by hand, so that the full read has a flag to clear and a column value it must not
    // overwrite.
    media.at(L"12")->m_trayGiven = true;
    media.at(L"12")->m_columnValues.Add(L"Weight", L"kept");
    ASSERT_EQ(m_gateway.BlockGetFullPCData(Server, media, columns), kApOk);

    const CPCData& plain = *media.at(L"7");
    EXPECT_TRUE(plain.m_trayGiven);
    EXPECT_EQ(plain.m_columnValues.Find(L"Weight"), L"80");
    EXPECT_EQ(plain.m_columnValues.Find(L"Color"), L"White");
    const CPCData& banner = *media.at(L"12");
    EXPECT_FALSE(banner.m_trayGiven) << "an empty tray clears the flag";
    // The row says 200, but a value already present stays.
    EXPECT_EQ(banner.m_columnValues.Find(L"Weight"), L"kept");
    EXPECT_EQ(banner.m_columnValues.Find(L"Color"), L"");
}

TEST_F(PaperCatalog, FullReadOfUnknownMediumFailsWithoutTray)
{
    PaperCatalogMedia media;
    // The full read takes its ids from the keys of the map, so entries can be made by hand: one id
    // the server does not know and one key that is no number.
    media[L"99"] = std::make_unique<CPCData>();
    media[L"not-a-number"] = std::make_unique<CPCData>();
    std::vector<KeyValue> columns;
    EXPECT_EQ(m_gateway.BlockGetFullPCData(Server, media, columns), -15);
    EXPECT_FALSE(media.at(L"99")->m_trayGiven);
    EXPECT_TRUE(media.at(L"not-a-number")->m_columnValues.empty());

    // With no media there is nothing to ask for, which counts as success.
    PaperCatalogMedia none;
    EXPECT_EQ(m_gateway.BlockGetFullPCData(Server, none, columns), kApOk);
}

TEST_F(PaperCatalog, ReadsChecksumAndVersionWithTheTicketsLocale)
{
    // Set before the reads, because the catalog read sends it along.
    m_comm->SetLocale(Server, L"de");
    int32_t checksum = 0;
    CStdStr<wchar_t> version = L"old";
    EXPECT_EQ(m_gateway.BlockGetPCChecksum(Server, checksum), kApOk);
    EXPECT_EQ(m_gateway.BlockGetPCVersion(Server, version), kApOk);
    EXPECT_EQ(checksum, 4711);
    EXPECT_EQ(version, L"2.4");

    PaperCatalogMedia media;
    std::vector<KeyValue> columns;
    ASSERT_EQ(m_gateway.BlockGetPCData(Server, media, columns), kApOk);
    // The list holds a single entry after all three reads.
    EXPECT_EQ(Catalog([](printsim::PaperCatalogData& c) { return c.localesAsked; }),
              std::vector<std::string>{"de"});
}

TEST_F(PaperCatalog, ListFailuresReturnTheirCode)
{
    // The read needs all three lists, so a failure in any one ends it with that code and leaves
    // the map empty.
    for (const char* operation : {"PCAT_getVisibleColumnNames", "PCAT_getMIDs", "PCAT_getPPDKeys"}) {
        SCOPED_TRACE(operation);
        m_sim.State().SetSwitch(operation, -9);
        PaperCatalogMedia media;
        std::vector<KeyValue> columns;
        EXPECT_EQ(m_gateway.BlockGetPCData(Server, media, columns), -9);
        EXPECT_TRUE(media.empty());
        // Clears the forced failure, so that the next row fails only at its own operation.
        m_sim.State().SetSwitch(operation, std::nullopt);
    }
}

} // namespace
