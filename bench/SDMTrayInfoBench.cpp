// The tray list of a device with six trays through the server-data session's tray slot
// (sdmFuncPtrGetTrayInfo): each tray's attributes are read one by one and its name and media
// translated in their keys' contexts. Every attribute read and text lookup comes 1 ms late.
// Reports the server requests per list.
#include "SDMBenchSession.h"

#include "SDMHeap.h"
#include "SDMResultCodes.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// SixTrays describes the user, the device and its texts; once the session is connected,
// SetTrayAttributes adds the attribute values that refer to those texts. The benchmark then calls
// the slot from the function table, sorts the requests logged since the call began into three
// counters and frees the list.
constexpr uint32_t Device = 0;
constexpr int32_t Trays = 6;
constexpr int32_t LatencyMs = 1;
const std::string AttributeRead = "ATTR_getAttributeValues";
const std::string TextLookup = "LOCL_getStringWithContext";

// Tray 2 with field "Name" gives "vidInput2Name". The same string serves as attribute name and as
// text context, so both sides build it here.
std::string TrayKey(int32_t tray, const std::string& field)
{
    return "vidInput" + std::to_string(tray) + field;
}

printsim::Scenario SixTrays()
{
    printsim::Scenario scenario;
    scenario.AddUser("admin", "secret").AddDevice("Printer_0", "Printer");
    auto& texts = scenario.devices.back().strings["en"];
    texts["ctx"]["key"] = "text";
    for (int32_t tray = 1; tray <= Trays; ++tray) {
        const std::string name = "Tray " + std::to_string(tray);
        // The lookup key is the attribute's value: SetTrayAttributes stores "Tray 1" under
        // vidInput1Name, and this entry translates it to "Paper tray 1". Change the two together.
        texts[TrayKey(tray, "Name")][name] = "Paper tray " + std::to_string(tray);
        texts[TrayKey(tray, "MediaName")]["A4"] = "A4 plain";
    }
    scenario.Delay(AttributeRead, LatencyMs).Delay(TextLookup, LatencyMs);
    return scenario;
}

// The attributes live in the server's data, not in the scenario.
void SetTrayAttributes(printsim::ServerState& server)
{
    server.With([](printsim::ServerData& data) {
        auto& values = data.jobRequests.attributeValues;
        for (int32_t tray = 1; tray <= Trays; ++tray) {
            const auto key = [tray](const char* field) {
                return std::make_pair(static_cast<int32_t>(Device), TrayKey(tray, field));
            };
            values[key("Name")] = {{"Tray " + std::to_string(tray), 0}};
            values[key("MediaName")] = {{"A4", 0}};
            values[key("Mediatype")] = {{"plain", 0}};
            values[key("CurrentLevel")] = {{"250", 0}};
            values[key("MaxCapacity")] = {{"500", 0}};
        }
    });
}

void BM_SessionTrayList(benchmark::State& state)
{
    SDMBenchSession server(SixTrays());
    SDMFuncList table{};
    // The connection is tested first, so the session is not asked for its table after a failed
    // connect.
    if (!server.IsConnected() || server.Session().SDMFillFuncList(&table) != kSDMOk) {
        state.SkipWithError("the connect failed");
        return;
    }
    SetTrayAttributes(server.Server());
    std::size_t reads = 0;
    std::size_t lookups = 0;
    std::size_t others = 0;
    for (auto _ : state) {
        // Marks the end of the log before the call, so that only this round's requests are counted
        // below.
        const std::size_t before = server.CallCount();
        SDMTrayInfoArray* list = nullptr;
        if (table.sdmFuncPtrGetTrayInfo(&server.Session(), Device, &list) != kSDMOk ||
            list == nullptr || list->nCount != Trays)
            state.SkipWithError("the tray list failed");
        const std::vector<std::string> calls = server.Server().Calls();
        // The nested conditional yields one of the three counters itself, not a copy, so each call
        // raises exactly one of them.
        for (std::size_t i = before; i < calls.size(); ++i)
            ++(calls[i] == AttributeRead ? reads : calls[i] == TextLookup ? lookups : others);
        SDMFree(list);
    }
    const auto perList = [](std::size_t count) {
        // Divides the total by the iterations: 600 requests over 20 lists would show as 30.
        return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
    };
    state.counters["server_calls"] = perList(reads + lookups + others);
    state.counters["attribute_reads"] = perList(reads);
    state.counters["text_lookups"] = perList(lookups);
}
BENCHMARK(BM_SessionTrayList)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
