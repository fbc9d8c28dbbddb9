// "GetFontList" for a data source of 3 devices with 500 fonts each, from the gateway's request
// to the fonts in the data-source record (UpdateDataFonts), against the same three lists read
// with blocking calls and converted in place. The simulated server runs in this process, so the
// allocation counts include its replies. Both run idle and beside busy processes, two for each
// processor (the argument), and count their context switches per list.
#include "AllocationCounter.h"
#include "ApplicationProcessorTestAccess.h"
#include "BusyLoad.h"
#include "data/CDataMgr.h"
#include "gateway/SingletonHolderMod.h"
#include "printsim/PrintSim.h"
#include "support/PortFamily.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace quarn_ap_internal_framework;

const CStdStr<wchar_t> Server = L"server";
constexpr int32_t Devices = 3;
constexpr int32_t FontsPerDevice = 500;

printsim::Scenario ThreeDevices()
{
    printsim::Scenario scenario;
    for (int32_t i = 0; i < Devices; ++i)
        scenario.AddDevice("Printer_" + std::to_string(i), "Printer");
    return scenario;
}

// A gateway whose data source has three devices and a connected ticket, against a server whose
// devices have 500 fonts each.
class FontServer
{
public:
    FontServer() : m_sim(ThreeDevices(), ChooseStandardPort({0}))
    {
        setenv("CONCORD_PORT", std::to_string(m_sim.Port()).c_str(), 1);
        m_sim.State().With([](printsim::ServerData& data) {
            data.deviceServices.fonts.resize(Devices);
            for (auto& fonts : data.deviceServices.fonts) {
                for (int32_t i = 0; i < FontsPerDevice; ++i)
                    fonts.push_back({"Font-" + std::to_string(i) + "-Regular", 1, 0x3, 2, i, -i,
                                     std::string("001.006")});
            }
        });
        m_gateway.Initialize(kCommProtocolConcord, nullptr);
        m_comm = CApplicationProcessorTestAccess::Comm(m_gateway);
        m_comm->AddTicket(Server, "127.0.0.1", "", "", "trpc", 5);
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        ticket->m_pServerHandle = std::make_unique<ConcordServerHandle>();
        INIT_connectToNonStandardServer("127.0.0.1", nullptr, nullptr, "trpc", -1, -1, 5,
                                        ticket->m_pServerHandle.get(), nullptr);
        CDataMgr& manager = *SingletonHolderMod<CDataMgr>::GetInstance();
        manager.AddDataSrc(Server);
        auto lock = manager.GetLock();
        CDataSourceUserInfo* record = nullptr;
        manager.GetDataSourceUserInfo(Server, record);
        record->m_vDevices.resize(Devices);
    }

    ConcordServerHandle* Handle() { return m_comm->GetSrvHandle(Server); }

    printsim::PrintSim m_sim;
    CApplicationProcessor m_gateway;
    CComm_Concord* m_comm = nullptr;
};

void BM_GetFontListThroughTheRequest(benchmark::State& state)
{
    FontServer server;
    int64_t allocations = 0;
    const BusyLoad load(state.range(0));
    const SwitchesPerIteration switches(state);
    for (auto _ : state) {
        const int64_t before = AllocationCount();
        if (server.m_gateway.GetFontList(Server, enumFlagFontFormat(0), true) != 0)
            state.SkipWithError("the request failed");
        allocations += AllocationCount() - before;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetFontListThroughTheRequest)
    ->ArgName("load")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The floor: one session, three blocking list calls, each font copied into a record like the
// request's and the lists released.
void BM_SameListsBlocking(benchmark::State& state)
{
    FontServer server;
    int64_t allocations = 0;
    const BusyLoad load(state.range(0));
    const SwitchesPerIteration switches(state);
    for (auto _ : state) {
        const int64_t before = AllocationCount();
        ConcordSessionHandle session{};
        FONT_openSession(server.Handle(), &session, nullptr);
        std::vector<std::vector<stFontInfo>> lists(Devices);
        for (int32_t device = 0; device < Devices; ++device) {
            ConcordFontInfo** list = nullptr;
            int32_t count = 0;
            FONT_getFontList(&session, device, 0, 0, &list, &count, nullptr);
            for (int32_t i = 0; i < count; ++i) {
                stFontInfo font;
                font.m_sName = list[i]->name;
                font.m_sText2 = font.m_sName;
                font.m_sText3 = list[i]->text2;
                lists[static_cast<std::size_t>(device)].push_back(std::move(font));
            }
            FONT_freeFontList(session.server, list, count, nullptr);
        }
        FONT_closeSession(&session, nullptr);
        benchmark::DoNotOptimize(lists);
        allocations += AllocationCount() - before;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SameListsBlocking)
    ->ArgName("load")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

