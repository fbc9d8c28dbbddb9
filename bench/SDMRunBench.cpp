// A session's runs against a simulated server with three devices, a paper catalog of 500 media
// and 200 installable options per device, whose defaults every run reads again: the first run
// (SDMInitialize with a ticket, until its completion) and a refresh run with the flags the
// polling thread passes. Each iteration gets a new server and session; only the run is timed.
// Reports the server requests per run, beside one default read alone as the cost of a request.
#include "SDMBenchSession.h"

#include "SDMResultCodes.h"

#include "gateway/ApResultCodes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t Devices = 3;
constexpr int32_t Media = 500;
constexpr int32_t DefaultsPerDevice = 200;
// Every data step but polling; with both description files' paths in the settings none is
// downloaded.
constexpr uint32_t DataFlags = 0x1F;
const std::string DefaultRead = "ATTR_getDefault";
const std::string CatalogPrefix = "PCAT_";

printsim::Scenario ThreeDevices()
{
    printsim::Scenario scenario;
    scenario.AddUser("admin", "secret").AddFeature("PRODUCTION1_PAPER_CATALOG", "yes");
    for (int32_t device = 1; device <= Devices; ++device) {
        const std::string name = "Printer_" + std::to_string(device);
        scenario.AddDevice(name, name + " printer");
        printsim::Device& added = scenario.devices.back();
        added.strings["en"]["ctx"]["key"] = "text";
        std::vector<std::string>& options = added.keyGroups["fpinstallableoptions"];
        for (int32_t option = 0; option < DefaultsPerDevice; ++option) {
            const std::string key = "Option" + std::to_string(option);
            options.push_back(key);
            added.defaults[key] = "Value" + std::to_string(option % 7);
        }
    }
    return scenario;
}

// The catalog lives in the server's data, not in the scenario.
void SetCatalog(printsim::ServerState& server)
{
    server.With([](printsim::ServerData& data) {
        printsim::PaperCatalogData& catalog = data.paperCatalog;
        catalog.version = "2.1";
        catalog.checksum = 17;
        catalog.visibleColumns = {{"Weight", "Weight"}, {"Colour", "Colour"}};
        catalog.ppdKeys = {"MediaType"};
        for (uint32_t id = 1; id <= static_cast<uint32_t>(Media); ++id) {
            printsim::CatalogMedium medium;
            medium.id = id;
            medium.name = "Medium " + std::to_string(id);
            medium.ppdValues = {"Type" + std::to_string(id % 10)};
            medium.row = {{"Weight", "80"}, {"Colour", "White"}};
            catalog.media.push_back(std::move(medium));
        }
    });
}

SDMSettings Settings()
{
    SDMSettings settings{};
    std::strcpy(settings.szServer, "127.0.0.1");
    std::strcpy(settings.szUser, "admin");
    std::strcpy(settings.szPassword, "secret");
    std::strcpy(settings.szLocale, "en");
    std::strcpy(settings.szEncoding, "UTF8");
    std::strcpy(settings.szPPDPath, "/opt/bench.ppd");
    std::strcpy(settings.szPDDPath, "/opt/bench.pdd");
    settings.nDataFlags = DataFlags;
    settings.nTimeout = 30;
    return settings;
}

// A ticket whose completion can be waited for.
class WaitedTicket
{
public:
    WaitedTicket()
    {
        m_ticket.pfnCompletion = &Completed;
        m_ticket.pUserData = this;
    }
    WaitedTicket(const WaitedTicket&) = delete;
    WaitedTicket& operator=(const WaitedTicket&) = delete;

    SDMNBTicket* Get() { return &m_ticket; }
    // The run's result, or nothing when no completion came within 60 s.
    std::optional<int32_t> Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_done.wait_for(lock, std::chrono::seconds(60), [this] { return m_isDone; }))
            return std::nullopt;
        return m_result;
    }

private:
    static void Completed(SDMNBTicket* ticket)
    {
        auto* self = static_cast<WaitedTicket*>(ticket->pUserData);
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_isDone = true;
            self->m_result = ticket->nResult;
        }
        self->m_done.notify_all();
    }

    SDMNBTicket m_ticket{};
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_isDone = false; // guarded by m_mutex
    int32_t m_result = 0;  // guarded by m_mutex
};

// The server's requests since a mark, by kind.
struct Requests
{
    std::size_t all = 0;
    std::size_t catalog = 0;
    std::size_t defaults = 0;
};

// False when the server's record of its calls overflowed and cannot be counted.
bool CountSince(SDMBenchSession& server, std::size_t mark, Requests& requests)
{
    const std::vector<std::string> calls = server.Server().Calls();
    if (calls.size() >= SDMBenchSession::MaxNotedCalls)
        return false;
    for (std::size_t i = mark; i < calls.size(); ++i) {
        ++requests.all;
        requests.catalog += calls[i].rfind(CatalogPrefix, 0) == 0 ? 1 : 0;
        requests.defaults += calls[i] == DefaultRead ? 1 : 0;
    }
    return true;
}

void Report(benchmark::State& state, const Requests& requests)
{
    const auto perRun = [](std::size_t count) {
        return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
    };
    state.counters["server_calls"] = perRun(requests.all);
    state.counters["catalog_calls"] = perRun(requests.catalog);
    state.counters["default_reads"] = perRun(requests.defaults);
}

std::unique_ptr<SDMBenchSession> NewServer()
{
    auto server =
        std::make_unique<SDMBenchSession>(ThreeDevices(), SDMBenchSession::Start::Unconnected);
    SetCatalog(server->Server());
    return server;
}

void BM_FirstRun(benchmark::State& state)
{
    const SDMSettings settings = Settings();
    Requests requests;
    for (auto _ : state) {
        state.PauseTiming();
        WaitedTicket ticket;
        std::unique_ptr<SDMBenchSession> server = NewServer();
        SDMFuncList table{};
        const std::size_t mark = server->CallCount();
        state.ResumeTiming();

        const int32_t started = server->Session().SDMInitialize(&settings, &table, ticket.Get());
        const std::optional<int32_t> result =
            started == kSDMOk ? ticket.Wait() : std::optional<int32_t>(started);

        state.PauseTiming();
        if (result != kSDMOk)
            state.SkipWithError("the first run failed");
        else if (!CountSince(*server, mark, requests))
            state.SkipWithError("the server's call record overflowed");
        server->Session().SDMTerminate();
        server.reset();
        state.ResumeTiming();
    }
    Report(state, requests);
}
BENCHMARK(BM_FirstRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// The catalog's checksum is unchanged, so the polling thread's flags leave the catalog out.
void BM_RefreshRun(benchmark::State& state)
{
    const SDMSettings settings = Settings();
    Requests requests;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<SDMBenchSession> server = NewServer();
        CSDMToAP& session = server->Session();
        const bool isReady = session.SDMInitialize(&settings, nullptr, nullptr) == kSDMOk;
        const uint32_t flags = CSDMToAPTestAccess::RefreshFlags(session);
        const std::size_t mark = server->CallCount();
        state.ResumeTiming();

        const bool isRefreshed = isReady && CSDMToAPTestAccess::RefreshRun(session, flags);

        state.PauseTiming();
        if (!isRefreshed)
            state.SkipWithError("the refresh run failed");
        else if (!CountSince(*server, mark, requests))
            state.SkipWithError("the server's call record overflowed");
        session.SDMTerminate();
        server.reset();
        state.ResumeTiming();
    }
    Report(state, requests);
}
BENCHMARK(BM_RefreshRun)->Unit(benchmark::kMillisecond)->Iterations(3);

// One request, the kind both runs send most, through the gateway the runs use.
void BM_DefaultRead(benchmark::State& state)
{
    using namespace quarn_ap_internal_framework;
    std::unique_ptr<SDMBenchSession> server = NewServer();
    const SDMSettings settings = Settings();
    if (server->Session().SDMInitialize(&settings, nullptr, nullptr) != kSDMOk) {
        state.SkipWithError("the first run failed");
        return;
    }
    CApplicationProcessor& gateway = *SingletonHolderMod<CApplicationProcessor>::GetInstance();
    std::map<std::string, std::string> options = {{"Option0", ""}};
    for (auto _ : state) {
        if (gateway.BlockUpdateDefaultOptions(L"127.0.0.1", 0, options) != kApOk)
            state.SkipWithError("the default read failed");
    }
    server->Session().SDMTerminate();
}
BENCHMARK(BM_DefaultRead)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace
