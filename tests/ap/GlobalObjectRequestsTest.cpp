// The global-object requests against a simulated server's global objects: the global-resources
// request, and the archive and restore transactions under request names of the test's own.
#include "comm/requests/globalobjects/CDataGlobalResources.h"
#include "FamilyRequestFixture.h"

namespace {

using namespace servercomm;

// Runs the global-object requests through the gateway against a simulated server and compares the
// result code with the exact list of GLOBOBJ calls the server saw. Both case-driven tests connect
// once, so each case first resets the server's objects and sessions, makes one call fail, runs the
// request and then lifts the failure. The call log keeps growing across cases, so each case looks
// only at the part added since it began. The tests without a connection show that a request fails
// before the server is asked anything.
class GlobalObjectRequests : public FamilyRequestTest
{
};

TEST_F(GlobalObjectRequests, ReadTheTitlesOfTheFirstObjectWithinOneSession)
{
    // The full call order of a successful read. The cases pick entries by index, so all[0] must
    // stay the open and all[1] the list.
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
        // Paths whose titles were read. With "Forms" and "Stamps" on the server only "Forms" is
        // expected, since the request takes the first object and ignores the rest.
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
        // Cases share one simulated server. Without this reset, paths recorded by an earlier case
        // would break the comparison of titledPaths below.
        WithServer([&](printsim::ServerData& data) {
            data.globalObjects.objects[""] = c.topLevel;
            data.globalObjects.titledPaths.clear();
            data.globalObjects.listedPaths.clear();
            data.globalObjects.sessions.clear();
        });
        m_sim.State().SetSwitch(c.failing, -12);
        // The log still holds the calls of earlier cases, so its length now marks where this case
        // starts.
        const auto before = Calls("GLOBOBJ_").size();
        CDataGlobalResources record;
        EXPECT_EQ(m_gateway.GetDataGlobalResources(Server, &record, true), c.result);
        // Lifts the failure again; otherwise the next case would meet -12 from the same call.
        m_sim.State().SetSwitch(c.failing, std::nullopt);
        const auto calls = Calls("GLOBOBJ_");
        EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before),
                                           calls.end()),
                  c.calls);
        WithServer([&](printsim::ServerData& data) {
            EXPECT_EQ(data.globalObjects.titledPaths, c.titled);
            // The top-level list is asked for without a path: no array is sent and the count is
            // zero.
            for (const printsim::SentPath& listed : data.globalObjects.listedPaths) {
                EXPECT_FALSE(listed.hasArray);
                EXPECT_EQ(listed.count, 0);
            }
        });
    }
}

TEST_F(GlobalObjectRequests, WithoutAConnectionNothingIsAsked)
{
    // No Connect came before, so the request ends with its own error code and the call log stays
    // empty.
    CDataGlobalResources record;
    EXPECT_EQ(m_gateway.GetDataGlobalResources(Server, &record, true), kApDataSourceNotFound);
    EXPECT_TRUE(Calls("GLOBOBJ_").empty());
}

// The archive and restore transactions, each under a name of the test's own.
struct ElementTransaction
{
    // Serves both to bind the transaction and to queue it, so the two uses can't drift apart.
    const char* name;
    ConcordStep::Member transaction;
};
// Both tests below loop over this table, so a transaction added here is put through the same
// cases.
const ElementTransaction ElementTransactions[] = {
    {"ArchiveGlobObj", &CComm_Concord::ArchiveGlobObjTransaction},
    {"RestoreGlobObj", &CComm_Concord::RestoreGlobObjTransaction},
};

TEST_F(GlobalObjectRequests, ArchiveAndRestoreAskNothingButTheirSessionAndAlwaysCloseIt)
{
    const std::string open = "GLOBOBJ_openSession";
    const std::string close = "GLOBOBJ_closeSession";
    const struct
    {
        const char* what;
        const char* failing; // answers -12
        // When the close fails, its -12 replaces the out-of-bounds result that the missing object
        // would otherwise give.
        int32_t result;
        std::vector<std::string> calls;
        // Sessions the simulated server still holds afterwards. A failed close leaves one behind,
        // while a failed open never creates one.
        std::size_t sessionsLeft;
    } cases[] = {
        // They read no list, so there is no current object to take.
        {"no object", "", kApIndexOutOfBounds, {open, close}, 0},
        {"failing close", "GLOBOBJ_closeSession", -12, {open, close}, 1},
        {"failing open", "GLOBOBJ_openSession", -12, {open}, 0},
    };
    Connect(1);
    for (const ElementTransaction& element : ElementTransactions) {
        // The name must be bound before Queue can reach the transaction through it.
        Bind(CStdStr<wchar_t>(element.name), element.transaction);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(element.name) + ": " + c.what);
            WithServer([](printsim::ServerData& data) {
                // Objects are present on purpose: the out-of-bounds result then comes from the
                // transaction not listing them, not from an empty server.
                data.globalObjects.objects[""] = {{"Forms"}, {"Stamps"}};
                data.globalObjects.sessions.clear();
            });
            m_sim.State().SetSwitch(c.failing, -12);
            const auto before = Calls("GLOBOBJ_").size();
            // Queue takes ownership of the data, so each case needs a fresh object.
            EXPECT_EQ(Queue(element.name, std::make_unique<CDataTransGeneric>()), c.result);
            m_sim.State().SetSwitch(c.failing, std::nullopt);
            const auto calls = Calls("GLOBOBJ_");
            EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before),
                                               calls.end()),
                      c.calls);
            EXPECT_EQ(WithServer([](printsim::ServerData& data) {
                          return data.globalObjects.sessions.size();
                      }),
                      c.sessionsLeft);
        }
    }
}

TEST_F(GlobalObjectRequests, ArchiveAndRestoreWithoutAConnectionAskNothing)
{
    for (const ElementTransaction& element : ElementTransactions) {
        SCOPED_TRACE(element.name);
        // The transaction is bound but nothing is connected, so the error can't come from an
        // unknown request name.
        Bind(CStdStr<wchar_t>(element.name), element.transaction);
        EXPECT_EQ(Queue(element.name, std::make_unique<CDataTransGeneric>()),
                  kApDataSourceNotFound);
    }
    EXPECT_TRUE(Calls("GLOBOBJ_").empty());
}

} // namespace
