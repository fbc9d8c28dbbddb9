// The paper catalog of a set: the checksum test that decides a reload, the reload itself and
// the version query, against a simulated server with and without a catalog.
#include "ConnectedSessionFixture.h"

#include <string>

namespace {

using namespace sdmtest;

constexpr int32_t ServerChecksum = 17;

printsim::Scenario WithCatalog()
{
    printsim::Scenario scenario = TwoPrinters();
    // The fixture's other scenario, plain TwoPrinters(), lacks this feature, and NoPaperCatalog
    // uses it to see the queries left out.
    scenario.AddFeature("PRODUCTION1_PAPER_CATALOG", "yes");
    return scenario;
}

class PaperCatalog : public ConnectedSession
{
protected:
    explicit PaperCatalog(printsim::Scenario scenario = WithCatalog())
        : ConnectedSession(std::move(scenario))
    {}

    void SetUp() override
    {
        ConnectedSession::SetUp();
        Sim([](printsim::ServerData& data) {
            data.paperCatalog.version = "2.1";
            data.paperCatalog.ppdKeys = {"MediaType"};
            // Two media, neither named "old": after a reload the set holds 2 entries and "old" is
            // gone, while an untouched set still holds its single "old".
            data.paperCatalog.media = {{1, "Plain", {"Plain"}, {}, {}},
                                       {2, "Glossy", {"Glossy"}, {}, {}}};
        });
    }

    void SetServerChecksum(int32_t checksum)
    {
        Sim([checksum](printsim::ServerData& data) { data.paperCatalog.checksum = checksum; });
    }

    // A set of the session's server holding one medium of its own under `checksum`.
    static CSDMData KnownCatalog(int32_t checksum)
    {
        CSDMData set;
        set.m_server = Host;
        set.m_pcChecksum = checksum;
        set.m_media.emplace(L"old", std::make_unique<CPCData>());
        return set;
    }

    // Counts over the simulator's whole call log, so a caller that wants the queries of one step
    // takes the number before it and compares afterwards.
    std::size_t MediaQueries()
    {
        std::size_t count = 0;
        for (const std::string& call : m_sim.State().Calls())
            count += call == "PCAT_getMIDs" ? 1 : 0;
        return count;
    }
};

TEST_F(PaperCatalog, IsReloadedWhenTheChecksumsDifferOrTheServerHasNone)
{
    struct Case
    {
        int32_t known;
        int32_t server;
        bool needed;
    };
    // Equal checksums spare a reload only when they are real ones: 17/17 keeps the catalog, but
    // -1/-1 reloads, because -1 stands for "no checksum" and proves nothing about the content.
    const Case cases[] = {{17, 17, false}, {-1, -1, true}, {17, -1, true}, {-1, 17, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.known << "/" << c.server);
        SetServerChecksum(c.server);
        // 99 is neither checksum in the table, so finding it afterwards shows that the out value
        // stays untouched when no reload is needed.
        int32_t newChecksum = 99;
        int32_t code = 0;
        EXPECT_EQ(m_session.IsPaperCatalogUpdateNeeded(Host, c.known, newChecksum, code), c.needed);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(newChecksum, c.needed ? c.server : 99);

        CSDMData set = KnownCatalog(c.known);
        // Taken after the test call above, so that the comparison below sees the media queries of
        // UpdatePaperCatalog alone.
        const std::size_t before = MediaQueries();
        EXPECT_EQ(m_session.UpdatePaperCatalog(&set, c.known), kSDMOk);
        EXPECT_EQ(MediaQueries() > before, c.needed);
        // For 17/-1 the set ends with checksum -1 and the server's 2 media, so the next test asks
        // for a reload again. For 17/17 it keeps 17 and "old".
        EXPECT_EQ(set.m_pcChecksum, c.needed ? c.server : c.known);
        EXPECT_EQ(set.m_media.count(L"old"), c.needed ? 0u : 1u);
        EXPECT_EQ(set.m_media.size(), c.needed ? 2u : 1u);
    }
    EXPECT_EQ(m_session.UpdatePaperCatalog(nullptr, -1), kSDMNullParameter);
}

TEST_F(PaperCatalog, AFailedMediaQueryIsReloadedAtTheNextTest)
{
    SetServerChecksum(ServerChecksum);
    CSDMData set = KnownCatalog(-1);
    // The checksum query still answers 17, so the reload is already decided and under way when its
    // media query fails with -15.
    m_sim.SetSwitch("PCAT_getMIDs", -15);

    EXPECT_NE(m_session.UpdatePaperCatalog(&set, set.m_pcChecksum), kSDMOk);
    EXPECT_EQ(set.m_pcChecksum, -1) << "no checksum without its catalog";
    // The old media are gone although the reload failed. That is why the checksum has to stay at
    // -1: with 17 stored, the empty catalog would pass for the current one.
    EXPECT_TRUE(set.m_media.empty());

    m_sim.SetSwitch("PCAT_getMIDs", std::nullopt);
    int32_t newChecksum = -1;
    int32_t code = 0;
    // Known -1 against the server's 17 asks for the reload once more, and with the switch cleared
    // it now succeeds.
    EXPECT_TRUE(m_session.IsPaperCatalogUpdateNeeded(Host, set.m_pcChecksum, newChecksum, code));
    EXPECT_EQ(m_session.UpdatePaperCatalog(&set, set.m_pcChecksum), kSDMOk);
    EXPECT_EQ(set.m_pcChecksum, ServerChecksum);
    EXPECT_EQ(set.m_media.size(), 2u);
}

TEST_F(PaperCatalog, AFailedChecksumQueryKeepsTheCatalog)
{
    m_sim.SetSwitch("PCAT_getChecksum", -15);
    CSDMData set = KnownCatalog(ServerChecksum);
    int32_t newChecksum = -1;
    int32_t code = 0;

    // A known checksum of -1 would call for a reload after a successful query, so the false here
    // comes from the failed query, whose code is handed out beside it.
    EXPECT_FALSE(m_session.IsPaperCatalogUpdateNeeded(Host, -1, newChecksum, code));
    EXPECT_EQ(code, -15);
    EXPECT_EQ(m_session.UpdatePaperCatalog(&set, -1), -15);
    EXPECT_EQ(set.m_media.count(L"old"), 1u);
    EXPECT_EQ(set.m_pcChecksum, ServerChecksum);
}

TEST_F(PaperCatalog, VersionIsTheServersText)
{
    CStdStr<wchar_t> version;
    int32_t code = -1;
    EXPECT_EQ(m_session.GetPaperCatalogVersion(Host, version, code), kSDMOk);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(version, L"2.1");
}

// The same tests' fixture on a server without the catalog feature. SetUp still fills in a catalog,
// so it is the missing feature that has to hold the session back, not missing data.
class NoPaperCatalog : public PaperCatalog
{
protected:
    NoPaperCatalog() : PaperCatalog(TwoPrinters()) {}
};

TEST_F(NoPaperCatalog, IsNeverAskedFor)
{
    SetServerChecksum(ServerChecksum);
    int32_t newChecksum = -1;
    // 123 is no result of the call: finding it afterwards shows that the code is not written when
    // no query is made.
    int32_t code = 123;
    CStdStr<wchar_t> version;

    EXPECT_FALSE(m_session.IsPaperCatalogUpdateNeeded(Host, -1, newChecksum, code));
    EXPECT_EQ(code, 123);
    EXPECT_EQ(m_session.GetPaperCatalogVersion(Host, version, code), kSDMNoPaperCatalog);
    CSDMData set = KnownCatalog(-1);
    // Having no catalog is an error for the version query but not for the update, which reports
    // success and leaves the set as it was.
    EXPECT_EQ(m_session.UpdatePaperCatalog(&set, -1), kSDMOk);
    EXPECT_EQ(set.m_media.count(L"old"), 1u);
    // rfind with start position 0 can match at the beginning only, so 0 means "starts with PCAT_"
    // and any other result means the call is not a catalog query.
    for (const std::string& call : m_sim.State().Calls())
        EXPECT_NE(call.rfind("PCAT_", 0), 0u) << call;
}

} // namespace
