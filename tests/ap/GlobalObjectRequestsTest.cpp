// The global-resources request against a simulated server's global objects.
#include "CDataGlobalResources.h"
#include "FamilyRequestFixture.h"

namespace {

using namespace servercomm;

class GlobalObjectRequests : public FamilyRequestTest
{
};

TEST_F(GlobalObjectRequests, ReadTheTitlesOfTheFirstObjectWithinOneSession)
{
    const std::vector<std::string> all = {"GLOBOBJ_openSession", "GLOBOBJ_GetObjList",
                                          "GLOBOBJ_GetGlobObjSubPathTitles",
                                          "GLOBOBJ_closeSession"};
    const struct
    {
        const char* what;
        std::vector<printsim::GlobalObject> topLevel;
        const char* failing; // answers -12
        int32_t result;
        std::vector<std::string> calls;
        std::vector<std::string> titled;
    } cases[] = {
        {"objects", {{"Forms"}, {"Stamps"}}, "", kApOk, all, {"Forms"}},
        {"no objects", {}, "", kApIndexOutOfBounds, {all[0], all[1]}, {}},
        // A failed title read (no titles for "Unknown") is not reported; the session closes.
        {"failing titles", {{"Unknown"}, {"Forms"}}, "", kApOk, all, {"Unknown"}},
        {"failing close", {{"Forms"}}, "GLOBOBJ_closeSession", -12, all, {"Forms"}},
        {"failing list", {{"Forms"}}, "GLOBOBJ_GetObjList", -12, {all[0], all[1]}, {}},
    };
    Connect(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WithServer([&](printsim::ServerData& data) {
            data.globalObjects.objects[""] = c.topLevel;
            data.globalObjects.titledPaths.clear();
            data.globalObjects.listedPaths.clear();
            data.globalObjects.sessions.clear();
        });
        m_sim.State().SetSwitch(c.failing, -12);
        const auto before = Calls("GLOBOBJ_").size();
        CDataGlobalResources record;
        EXPECT_EQ(m_gateway.GetDataGlobalResources(Server, &record, true), c.result);
        m_sim.State().SetSwitch(c.failing, std::nullopt);
        const auto calls = Calls("GLOBOBJ_");
        EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before),
                                           calls.end()),
                  c.calls);
        WithServer([&](printsim::ServerData& data) {
            EXPECT_EQ(data.globalObjects.titledPaths, c.titled);
            for (const printsim::SentPath& listed : data.globalObjects.listedPaths) {
                EXPECT_FALSE(listed.hasArray);
                EXPECT_EQ(listed.count, 0);
            }
        });
    }
}

TEST_F(GlobalObjectRequests, WithoutAConnectionNothingIsAsked)
{
    CDataGlobalResources record;
    EXPECT_EQ(m_gateway.GetDataGlobalResources(Server, &record, true), kApDataSourceNotFound);
    EXPECT_TRUE(Calls("GLOBOBJ_").empty());
}

} // namespace
