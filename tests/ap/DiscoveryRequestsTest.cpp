// "DiscoverDataSources", "VerifyDataSrc" and "AddDataSrc" against a simulated discovery agent
// that knows servers on loopback addresses, and the record a discovered server becomes.
#include "data/CDataMgr.h"
#include "comm/requests/discovery/CDiscoveredDataSrcInfo.h"
#include "comm/requests/discovery/DiscoveredServers.h"
#include "gateway/RequestNames.h"
#include "ServerCommFixture.h"
#include "gateway/SingletonHolderMod.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace servercomm;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Drives discovery, verification and adding of data sources through the gateway, with a simulated
// agent that answers from a fixed list of servers. Run queues a request and waits for its result,
// and Discover wraps it for the range search, whose findings arrive through a callback on another
// thread. The tests then compare the reported records with the calls the agent recorded. The last
// test needs no agent: it converts hand-built C structures into the record directly.
printsim::DiscoveredServer FrontOffice()
{
    printsim::DiscoveredServer server;
    server.address = "127.0.0.2";
    server.id = "calder-2";
    server.displayName = "Front office";
    // One complete pair, one with an empty first text and one with no second text, to cover each
    // way a pair can be reported.
    server.pairs = {{"name", "Front"}, {"", "dropped"}, {"model", std::nullopt}};
    // Likewise a complete attribute with its flag set, one with a value but no key, and one with a
    // key but no value.
    server.attributes = std::vector<printsim::Attribute>{
        {"speed", "80", {}, 1}, {"", "orphan", {}, 0}, {"tray", std::nullopt, {}, 0}};
    return server;
}

// A server with no display name, pairs or attributes, for cases where only address and id matter.
printsim::DiscoveredServer Plain(std::string address, std::string id)
{
    printsim::DiscoveredServer server;
    server.address = std::move(address);
    server.id = std::move(id);
    return server;
}

class DiscoveryRequests : public ServerCommTest
{
protected:
    // Sets the variable in the constructor, before SetUp runs, and holds it through m_agent for
    // the life of the fixture.
    DiscoveryRequests() : m_agent("CONCORD_DISCOVERY_HOST", "127.0.0.1") {}

    void SetUp() override
    {
        ServerCommTest::SetUp();
        m_sim.State().With([](printsim::ServerData& data) {
            data.discovery.servers = {
                FrontOffice(), Plain("127.0.0.3", "calder-3"), Plain("127.0.0.4", "calder-4a"),
                Plain("127.0.0.4", "calder-4b"), Plain("10.9.9.9", "calder-far")};
        });
    }

    // Queues `name` for `dataSource` with the payload and waits for its end: 0 or its code.
    int32_t Run(const char* name, const CStdStr<wchar_t>& dataSource,
                std::unique_ptr<CDataTransaction> payload)
    {
        auto request = std::make_shared<CUserRequest>();
        request->m_pTransData = std::move(payload);
        const int32_t id = m_gateway.AddRequest(CStdStr<wchar_t>(name), request, dataSource);
        // Waits for the end of the request, so callers can pass pointers to their own locals in
        // the payload and read the results afterwards.
        return m_gateway.GetResult(id, true, dataSource);
    }

    // An empty `first` or `last` leaves that end of the range open. The callback is passed by
    // address and must live until this returns.
    int32_t Discover(const std::string& first, const std::string& last,
                     const DiscoveryCallback* callback)
    {
        auto payload = std::make_unique<CDataTransDiscover>();
        payload->m_nDiscoverMethods = 3;
        payload->m_sAddressFrom = first;
        payload->m_sAddressTo = last;
        // m_pData is not const, so the cast is needed to pass the callback through it.
        payload->m_pData = const_cast<DiscoveryCallback*>(callback);
        return Run(FUNC_NAME_DiscoverDataSources, DATA_SRC_ALL, std::move(payload));
    }

    std::vector<printsim::DiscoveryRequest> AgentRequests()
    {
        return m_sim.State().With(
            [](printsim::ServerData& data) { return data.discovery.requests; });
    }

    // Counts from the start of the server, so tests with several cases compare it with the value
    // before each case.
    int32_t AgentCalls() { return m_sim.Server().CallCount("DISCOV_listCalders"); }

    ScopedEnvironment m_agent;
};

// Collects what the discovery reports, from whichever thread reports it.
struct Found
{
    // Guards both vectors. They grow together under one lock, so the same index in both means the
    // same report.
    std::mutex mutex;
    std::vector<CDiscoveredDataSrcInfo> servers;
    std::vector<std::thread::id> threads;

    // The returned callback keeps a pointer to this object, which must therefore stay in place
    // until the discovery has ended.
    DiscoveryCallback Collector()
    {
        return [this](const CDiscoveredDataSrcInfo& info) {
            std::lock_guard<std::mutex> lock(mutex);
            servers.push_back(info);
            threads.push_back(std::this_thread::get_id());
        };
    }

    std::vector<std::string> Ids()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> ids;
        for (const CDiscoveredDataSrcInfo& server : servers)
            ids.push_back(server.m_sID);
        return ids;
    }
};

TEST_F(DiscoveryRequests, ReportEachServerOfTheRangeOnTheFrameworksThread)
{
    Found found;
    const DiscoveryCallback callback = found.Collector();
    ASSERT_EQ(Discover("127.0.0.2", "127.0.0.3", &callback), kApOk);

    EXPECT_EQ(found.Ids(), (std::vector<std::string>{"calder-2", "calder-3"}));
    // The discovery has ended by now, so the vectors can be read without the lock.
    for (const std::thread::id& thread : found.threads)
        EXPECT_NE(thread, std::this_thread::get_id());
    const CDiscoveredDataSrcInfo& front = found.servers.at(0);
    EXPECT_EQ(front.m_sDisplayName, "Front office");
    EXPECT_EQ(front.m_vNamePairs, (Pairs{{"name", "Front"}, {"", ""}, {"model", ""}}))
        << "an empty first text leaves the pair empty; a missing second leaves it empty";
    ASSERT_EQ(front.m_vAttributes.size(), 3u);
    EXPECT_EQ(front.m_vAttributes[0].m_sKey, "speed");
    EXPECT_EQ(front.m_vAttributes[0].m_sValue, "80");
    EXPECT_TRUE(front.m_vAttributes[0].m_bFlag);
    EXPECT_EQ(front.m_vAttributes[1].m_sValue, "") << "no value without a key";
    EXPECT_EQ(front.m_vAttributes[2].m_sKey, "tray");
    EXPECT_FALSE(front.m_vAttributes[2].m_bFlag);
    const CDiscoveredDataSrcInfo& plain = found.servers.at(1);
    EXPECT_EQ(plain.m_sDisplayName, "") << "no second text";
    EXPECT_TRUE(plain.m_vNamePairs.empty() && plain.m_vAttributes.empty());

    // The whole range costs one call to the agent, with the 3 that Discover sets passed on as the
    // methods.
    const auto requests = AgentRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].methods, 3);
    EXPECT_EQ(requests[0].firstAddress, "127.0.0.2");
    EXPECT_EQ(requests[0].lastAddress, "127.0.0.3");
}

TEST_F(DiscoveryRequests, WithoutRangeEveryServerIsReported)
{
    Found found;
    const DiscoveryCallback callback = found.Collector();
    ASSERT_EQ(Discover("", "", &callback), kApOk);
    EXPECT_EQ(found.Ids(), (std::vector<std::string>{"calder-2", "calder-3", "calder-4a",
                                                     "calder-4b", "calder-far"}));
    const auto requests = AgentRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].firstAddress || requests[0].lastAddress) << "empty ends go as none";
}

TEST_F(DiscoveryRequests, ACallbackThatThrowsIsCaughtAndTheDiscoveryGoesOn)
{
    std::vector<std::string> reported;
    const DiscoveryCallback callback = [&reported](const CDiscoveredDataSrcInfo& info) {
        // calder-2 is reported first, so the exception comes while calder-3 is still outstanding.
        // The request nevertheless ends with kApOk, and only the report that threw is lost.
        if (info.m_sID == "calder-2")
            throw std::runtime_error("caller's fault");
        reported.push_back(info.m_sID);
    };
    EXPECT_EQ(Discover("127.0.0.2", "127.0.0.3", &callback), kApOk);
    EXPECT_EQ(reported, std::vector<std::string>{"calder-3"});
}

// A missing payload and a host name as range end are both refused before the agent is asked, which
// the call count of 0 confirms.
TEST_F(DiscoveryRequests, FailsWithoutPayloadOrWithARangeEndThatIsNoAddress)
{
    EXPECT_EQ(Run(FUNC_NAME_DiscoverDataSources, DATA_SRC_ALL, nullptr), kApNullParameter);
    const DiscoveryCallback callback = [](const CDiscoveredDataSrcInfo&) {};
    EXPECT_EQ(Discover("printers.example", "", &callback), -1);
    EXPECT_EQ(AgentCalls(), 0);
}

TEST_F(DiscoveryRequests, VerifyFillsTheRecordOnlyWhereExactlyOneServerAnswers)
{
    const struct
    {
        const wchar_t* dataSource;
        int32_t result;
        const char* id;
        int32_t agentCalls;
    } cases[] = {
        {L"127.0.0.2", kApOk, "calder-2", 1},
        {L"127.0.0.4", kApDataSourceNotFound, "", 1},
        {L"127.0.0.9", kApDataSourceNotFound, "", 1},
        {L"printserver.example", kApNotImplemented, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.dataSource)));
        const int32_t callsBefore = AgentCalls();
        CDiscoveredDataSrcInfo info;
        auto payload = std::make_unique<CDataTransVerifyDataSrc>();
        // The payload only points at the record, so `info` must outlive the request.
        payload->m_pDiscovered = &info;
        EXPECT_EQ(Run(FUNC_NAME_VerifyDataSrc, c.dataSource, std::move(payload)), c.result);
        EXPECT_EQ(info.m_sID, c.id);
        EXPECT_EQ(AgentCalls() - callsBefore, c.agentCalls);
        if (c.result == kApOk) {
            EXPECT_EQ(info.m_sDisplayName, "Front office");
            // The id and display name come from the server, but its own three pairs do not: the
            // record holds a single pair with the address on both sides.
            EXPECT_EQ(info.m_vNamePairs, (Pairs{{"127.0.0.2", "127.0.0.2"}}));
            const auto requests = AgentRequests();
            // Verification searches a range of one address, with methods 12 where adding uses 15.
            EXPECT_EQ(requests.back().methods, 12);
            EXPECT_EQ(requests.back().firstAddress, "127.0.0.2");
            EXPECT_EQ(requests.back().lastAddress, "127.0.0.2");
        } else {
            EXPECT_TRUE(info.m_vNamePairs.empty());
        }
    }
    // The server exists at this address, so the failure comes from the missing record alone.
    EXPECT_EQ(
        Run(FUNC_NAME_VerifyDataSrc, L"127.0.0.2", std::make_unique<CDataTransVerifyDataSrc>()),
        kApNullParameter)
        << "no record to fill";
}

TEST_F(DiscoveryRequests, AddAdmitsTheDataSourceOnlyWhereExactlyOneServerAnswers)
{
    CDataMgr* manager = SingletonHolderMod<CDataMgr>::GetInstance();
    const struct
    {
        const wchar_t* dataSource;
        int32_t result;
        int32_t agentCalls;
    } cases[] = {
        {L"127.0.0.3", kApOk, 1},
        {L"127.0.0.4", kApMultipleDataSources, 1},
        {L"127.0.0.9", kApDataSourceNotFound, 1},
        {L"printserver.example", kApNotImplemented, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.dataSource)));
        const int32_t callsBefore = AgentCalls();
        // Counted as well as the agent calls, so that a host name is shown to open no connection
        // of any kind.
        const int32_t connectionsBefore = m_sim.Server().ConnectionCount();
        EXPECT_EQ(Run(FUNC_NAME_AddDataSrc, c.dataSource, std::make_unique<CDataTransAddDataSrc>()),
                  c.result);
        EXPECT_EQ(AgentCalls() - callsBefore, c.agentCalls);
        // The state itself is not checked; the return code below tells whether the manager knows
        // the data source.
        enumDataSourceConnectionState state = kDataSourceNotConnected;
        EXPECT_EQ(manager->GetDataSurceConnectionState(c.dataSource, state),
                  c.result == kApOk ? kApOk : kApDataSourceNotFound);
        if (c.agentCalls == 0)
            EXPECT_EQ(m_sim.Server().ConnectionCount(), connectionsBefore) << "no network call";
        else
            EXPECT_EQ(AgentRequests().back().methods, 15);
        // Takes the admitted data source out again so that later cases do not find it. It also
        // runs for the refused ones, where there is nothing to remove.
        manager->RemoveDataSource(c.dataSource);
    }
}

// The lists are parallel arrays with a count, and a part that is null or empty must not shift the
// others: each index still yields one element, if need be an empty one.
TEST(DiscoveredServer, KeepsOnlyTextsThatArePresentAndNotEmpty)
{
    char first[] = "calder";
    char empty[] = "";
    char name[] = "name";
    char value[] = "value";
    // A pair needs its first text. Index 0 gives name and value, while the empty text at 1 and the
    // null at 2 each give an empty pair, although their second text is present.
    char* firstTexts[] = {name, empty, nullptr};
    char* secondTexts[] = {value, value, value};
    char* keys[] = {name, name, empty};
    char* values[] = {value, nullptr, value};
    uint8_t flags[] = {1, 0, 1};
    // Index 1 has a key and a null value, so the key is kept; index 2 has an empty key, so its
    // value is dropped. The flag is carried over in either case.
    ConcordAttributes attributes{keys, values, flags, nullptr, 3};
    ConcordAttributes noFlags{keys, values, nullptr, nullptr, 2};
    // Without a value array the key is lost too, giving two empty texts and the flag. That differs
    // from a null value inside an existing array, where the key stays.
    ConcordAttributes noValues{keys, nullptr, flags, nullptr, 1};

    const struct
    {
        const char* name;
        // In the initializers below, the list of second texts comes before the list of first
        // texts.
        ConcordDiscoveredCalderEx server;
        std::string id;
        std::string displayName;
        Pairs pairs;
        std::vector<std::tuple<std::string, std::string, bool>> attributes;
    } cases[] = {
        {"no second text", {first, nullptr, nullptr, nullptr, 0, nullptr}, "calder", "", {}, {}},
        {"empty first text", {empty, first, nullptr, nullptr, 0, nullptr}, "", "calder", {}, {}},
        {"pairs need their first text",
         {first, first, secondTexts, firstTexts, 3, nullptr},
         "calder",
         "calder",
         {{"name", "value"}, {"", ""}, {"", ""}},
         {}},
        {"no first list",
         {first, first, secondTexts, nullptr, 2, nullptr},
         "calder",
         "calder",
         {{"", ""}, {"", ""}},
         {}},
        {"no second list",
         {first, first, nullptr, firstTexts, 1, nullptr},
         "calder",
         "calder",
         {{"name", ""}},
         {}},
        {"attributes",
         {first, first, nullptr, nullptr, 0, &attributes},
         "calder",
         "calder",
         {},
         {{"name", "value", true}, {"name", "", false}, {"", "", true}}},
        {"no flag array keeps the last flag",
         {first, first, nullptr, nullptr, 0, &noFlags},
         "calder",
         "calder",
         {},
         {{"name", "value", false}, {"name", "", false}}},
        {"no value array",
         {first, first, nullptr, nullptr, 0, &noValues},
         "calder",
         "calder",
         {},
         {{"", "", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CDiscoveredDataSrcInfo info = DiscoveredServerOf(c.server);
        EXPECT_EQ(info.m_sID, c.id);
        EXPECT_EQ(info.m_sDisplayName, c.displayName);
        EXPECT_EQ(info.m_vNamePairs, c.pairs);
        // Collected as tuples so that one comparison covers number, order and all three fields.
        std::vector<std::tuple<std::string, std::string, bool>> attributesRead;
        for (const CDataSrcAttribute& attribute : info.m_vAttributes) {
            attributesRead.emplace_back(attribute.m_sKey, attribute.m_sValue, attribute.m_bFlag);
            EXPECT_TRUE(attribute.m_vChildren.empty());
        }
        EXPECT_EQ(attributesRead, c.attributes);
    }
}

} // namespace
