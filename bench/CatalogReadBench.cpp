// The paper catalog read through the gateway's block calls against printsim: 300 media with 20
// visible columns each, their PPD values (BlockGetPCData) and their full rows
// (BlockGetFullPCData). The counters give the server calls one read makes.
#include "ApplicationProcessorTestAccess.h"
#include "data/CDataMgr.h"
#include "gateway/SingletonHolderMod.h"
#include "printsim/PrintSim.h"
#include "support/PortFamily.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace quarn_ap_internal_framework;

// The one name that ties the setup together: the server ticket, the data source, its feature
// record and both block reads look the server up by it, so they have to keep using the same text.
const CStdStr<wchar_t> Server = L"server";
constexpr int32_t Media = 300;
constexpr int32_t Columns = 20;

void FillCatalog(printsim::PaperCatalogData& catalog)
{
    catalog.ppdKeys = {"PageSize", "MediaType", "MediaColor", "MediaWeight"};
    for (int32_t c = 0; c < Columns; ++c)
        catalog.visibleColumns.push_back({"Column" + std::to_string(c), "Name " + std::to_string(c)});
    // The ids run from 1000 to 1299 without repeats, so a full read gives 300 distinct media, the
    // number BM_BlockGetPCData checks for.
    for (int32_t m = 0; m < Media; ++m) {
        printsim::CatalogMedium medium;
        medium.id = static_cast<uint32_t>(1000 + m);
        medium.name = "Medium " + std::to_string(m);
        // One value for each entry of ppdKeys, in the same order. The weight runs from 60 to 259
        // and then starts over: medium 250 gets 60 + 50 = 110.
        medium.ppdValues = {"A4", "Plain", "White", std::to_string(60 + m % 200)};
        for (int32_t c = 0; c < Columns; ++c)
            medium.row["Column" + std::to_string(c)] = "value " + std::to_string(m * c);
        // TrayNo is in the row but not among visibleColumns, so each row holds one entry more than
        // the 20 visible columns.
        medium.row["TrayNo"] = std::to_string(m % 4);
        catalog.media.push_back(medium);
    }
}

// A gateway whose data source is connected, with the paper-catalog feature, to a server with
// the catalog above.
class CatalogServer
{
public:
    CatalogServer() : m_sim(printsim::Scenario{}, ChooseStandardPort({0}))
    {
        // The last argument overwrites the port left by an earlier CatalogServer; each run of a
        // benchmark function makes its own server.
        setenv("CONCORD_PORT", std::to_string(m_sim.Port()).c_str(), 1);
        m_sim.State().With([](printsim::ServerData& data) { FillCatalog(data.paperCatalog); });
        m_gateway.Initialize(kCommProtocolConcord, nullptr);
        CComm_Concord* comm = CApplicationProcessorTestAccess::Comm(m_gateway);
        comm->AddTicket(Server, "127.0.0.1", "", "", "trpc", 5);
        CServerTicket* ticket = comm->GetSrvTicket(Server);
        // The handle has to exist before the connect call below, which is given its raw pointer;
        // the ticket keeps ownership.
        ticket->m_pServerHandle = std::make_unique<ConcordServerHandle>();
        INIT_connectToNonStandardServer("127.0.0.1", nullptr, nullptr, "trpc", -1, -1, 5,
                                        ticket->m_pServerHandle.get(), nullptr);
        // The manager is a singleton, so its entry for the server outlives this object and is met
        // again by the next one. The source is added before its state is set and its record looked
        // up, and the lock is held while the feature is written through the record pointer.
        CDataMgr& manager = *SingletonHolderMod<CDataMgr>::GetInstance();
        manager.AddDataSrc(Server);
        manager.SetDataSurceConnectionState(Server, kDataSourceConnected);
        auto lock = manager.GetLock();
        CDataSourceUserInfo* record = nullptr;
        manager.GetDataSourceUserInfo(Server, record);
        record->m_mapFeatures[L"PRODUCTION1_PAPER_CATALOG"] = L"yes";
    }

    // Sums the simulator's counts for six catalog calls. They include whatever ran before, so a
    // benchmark takes the value before its loop and subtracts it afterwards.
    int64_t Calls()
    {
        int64_t calls = 0;
        for (const char* name : {"PCAT_getVisibleColumnNames", "PCAT_getMIDs", "PCAT_getPPDKeys",
                                 "PCAT_fetchPPDValues", "PCAT_getInternalValueForMID",
                                 "PCAT_fetchRowForMID"})
            calls += m_sim.Server().CallCount(name);
        return calls;
    }

    // Declared before the gateway, so it is destroyed after it and the server is still there while
    // the gateway shuts down.
    printsim::PrintSim m_sim;
    CApplicationProcessor m_gateway;
};

void BM_BlockGetPCData(benchmark::State& state)
{
    CatalogServer server;
    const int64_t before = server.Calls();
    for (auto _ : state) {
        PaperCatalogMedia media;
        std::vector<KeyValue> columns;
        if (server.m_gateway.BlockGetPCData(Server, media, columns) != 0 ||
            media.size() != Media)
            state.SkipWithError("the read failed");
        benchmark::DoNotOptimize(media);
    }
    // An average: 60 calls over 10 iterations would show as 6. Setup is left out because the
    // starting count is taken after it.
    state.counters["calls"] = benchmark::Counter(
        static_cast<double>(server.Calls() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * Media);
}
BENCHMARK(BM_BlockGetPCData)->Unit(benchmark::kMillisecond);

void BM_BlockGetFullPCData(benchmark::State& state)
{
    CatalogServer server;
    PaperCatalogMedia read;
    std::vector<KeyValue> columns;
    // This first read supplies the records to be completed; it runs before the starting count, so
    // its calls are not in the counter.
    server.m_gateway.BlockGetPCData(Server, read, columns);
    const int64_t before = server.Calls();
    for (auto _ : state) {
        // The map owns its records through unique_ptr, so each one is copied by hand, giving every
        // iteration records as the first read left them. The copying is paused out of the time,
        // while freeing the copies at the end of the body is timed.
        state.PauseTiming();
        PaperCatalogMedia media;
        for (const auto& [id, record] : read)
            media[id] = std::make_unique<CPCData>(*record);
        state.ResumeTiming();
        if (server.m_gateway.BlockGetFullPCData(Server, media, columns) != 0)
            state.SkipWithError("the read failed");
        benchmark::DoNotOptimize(media);
    }
    state.counters["calls"] = benchmark::Counter(
        static_cast<double>(server.Calls() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * Media);
}
BENCHMARK(BM_BlockGetFullPCData)->Unit(benchmark::kMillisecond);

} // namespace
