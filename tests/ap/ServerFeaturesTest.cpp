// Server features of a connected data source and the gate they put before the paper-catalog
// calls.
#include "CatalogFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace servercomm;

// Checks when a data source's feature value counts as on, and what the paper-catalog calls answer
// when it does not. The value rule is tested alone through a static call. The fixture then loads a
// small catalog into the simulated server, sets connection state and features with SetState, and
// sends the four catalog calls through the gateway. Return codes tell an unconnected data source
// from the rest, while the log of PCAT_ calls and the sentinel outputs tell whether the server was
// really asked.
TEST(ServerFeatureValue, SupportedByYesOneOrAPositiveNumber)
{
    struct Case
    {
        const wchar_t* value;
        bool supported;
    };
    // A number is read from the start of the text, so "1abc" counts as 1, whereas "yes" must be
    // the whole text in any case and "yes " fails. 99999999999 lies beyond the 32-bit maximum of
    // 2147483647 and counts as off, not as a large positive number.
    const Case cases[] = {
        {L"yes", true}, {L"Yes", true},  {L"YES", true},  {L"1", true},     {L"2", true},
        {L"+3", true},  {L" 7", true},   {L"1abc", true}, {L"no", false},   {L"0", false},
        {L"-1", false}, {L"", false},    {L"true", false}, {L"on", false},  {L"yes ", false},
        {L"99999999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.value)));
        EXPECT_EQ(CApplicationProcessor::IsFeatureValueSupported(c.value), c.supported);
    }
}

class ServerFeatures : public CatalogTest
{
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        Catalog([](printsim::PaperCatalogData& catalog) {
            catalog.checksum = 99;
            catalog.version = "1.0";
            catalog.ppdKeys = {"PageSize"};
            catalog.media = {{3, "Plain", {"A4"}, {}, {}}};
        });
    }

    // Each paper-catalog call once: its results, with outputs that start as sentinels.
    struct CatalogAnswers
    {
        int32_t checksum = 0;
        int32_t version = 0;
        int32_t data = 0;
        int32_t fullData = 0;
        bool outputsUntouched = false;
    };
    CatalogAnswers AskCatalog()
    {
        CatalogAnswers answers;
        int32_t checksum = -1;
        CStdStr<wchar_t> version = L"sentinel";
        PaperCatalogMedia media;
        std::vector<KeyValue> columns{KeyValue(L"sentinel")};
        answers.checksum = m_gateway.BlockGetPCChecksum(Server, checksum);
        answers.version = m_gateway.BlockGetPCVersion(Server, version);
        answers.data = m_gateway.BlockGetPCData(Server, media, columns);
        answers.fullData = m_gateway.BlockGetFullPCData(Server, media, columns);
        // One written output is enough to make this false, so true means that none of the four
        // calls left a visible change.
        answers.outputsUntouched = checksum == -1 && version == L"sentinel" && media.empty() &&
                                   columns.size() == 1;
        return answers;
    }
};

TEST_F(ServerFeatures, ValueIsTheStoredTextOfAnExactName)
{
    SetState(kDataSourceConnected, {{L"PRODUCTION1_PAPER_CATALOG", L"2"}});
    CStdStr<wchar_t> value = L"before";
    EXPECT_EQ(m_gateway.GetServerFeatureValue(Server, L"PRODUCTION1_PAPER_CATALOG", value), 1);
    EXPECT_EQ(value, L"2");
    EXPECT_TRUE(m_gateway.IsServerFeatureSupported(Server, L"PRODUCTION1_PAPER_CATALOG"));

    // The value is reset so that the empty text below can only come from the failed lookup: a name
    // in the wrong case returns 0 and clears the output.
    value = L"before";
    EXPECT_EQ(m_gateway.GetServerFeatureValue(Server, L"production1_paper_catalog", value), 0);
    EXPECT_EQ(value, L"");
    EXPECT_FALSE(m_gateway.IsServerFeatureSupported(Server, L"production1_paper_catalog"));
}

// A closed gate still answers kApOk, so the return codes cannot show it. Only the missing PCAT_
// calls and the untouched outputs do. One feature that is on suffices.
TEST_F(ServerFeatures, CatalogCallsPassTheGateOfEitherFeature)
{
    struct Case
    {
        const char* label;
        Features features;
        bool reachesServer;
    };
    const Case cases[] = {
        {"production catalog", {{L"PRODUCTION1_PAPER_CATALOG", L"Yes"}}, true},
        {"other catalog only", {{L"NONPPP_PAPER_CATALOG", L"yes"}}, true},
        {"both off", {{L"PRODUCTION1_PAPER_CATALOG", L"no"}, {L"NONPPP_PAPER_CATALOG", L"0"}},
         false},
        {"neither present", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetState(kDataSourceConnected, c.features);
        // The call log grows over the cases of this test, so each case compares against its own
        // starting size.
        const std::size_t callsBefore = Calls("PCAT_").size();
        const CatalogAnswers answers = AskCatalog();
        EXPECT_EQ(answers.checksum, kApOk);
        EXPECT_EQ(answers.version, kApOk);
        EXPECT_EQ(answers.data, kApOk);
        EXPECT_EQ(answers.fullData, kApOk);
        EXPECT_EQ(Calls("PCAT_").size() > callsBefore, c.reachesServer);
        EXPECT_EQ(answers.outputsUntouched, !c.reachesServer);
    }
}

TEST_F(ServerFeatures, DataSourceNotConnectedIsNotFound)
{
    for (enumDataSourceConnectionState state : {kDataSourceConnecting, kDataSourceDisconnected}) {
        SCOPED_TRACE(state);
        // The catalog feature is on here, so the connection state alone causes the refusal, and it
        // gives an error where a closed gate gives kApOk.
        SetState(state, WithCatalog);
        const CatalogAnswers answers = AskCatalog();
        EXPECT_EQ(answers.checksum, kApDataSourceNotFound);
        EXPECT_EQ(answers.version, kApDataSourceNotFound);
        EXPECT_EQ(answers.data, kApDataSourceNotFound);
        EXPECT_EQ(answers.fullData, kApDataSourceNotFound);
        EXPECT_TRUE(answers.outputsUntouched);
        CStdStr<wchar_t> value;
        EXPECT_EQ(m_gateway.GetServerFeatureValue(Server, L"PRODUCTION1_PAPER_CATALOG", value), 0);
        EXPECT_FALSE(m_gateway.IsServerFeatureSupported(Server, L"PRODUCTION1_PAPER_CATALOG"));
    }
    LooseleafMasters masters;
    EXPECT_EQ(m_gateway.BlockGetLooseleafNames(L"", masters), kApDataSourceNotFound);
    EXPECT_EQ(m_gateway.BlockStartLooseleafEvent(L"unknown", nullptr, nullptr),
              kApDataSourceNotFound);
    // Counted over the whole test: both states and the looseleaf calls were refused before any
    // catalog call reached the server.
    EXPECT_TRUE(Calls("PCAT_").empty());
}

} // namespace
