// cquarn's QUARNM_getPPDEx for ten devices in locale fr on a simulated print server that has
// English description files only (64 KiB each, named after the devices, no mapping files): the
// search tries French twice and English under the pretty name, and fetches the file. Its
// transfers and bytes per device come from the server's file log. The lower bound is one
// FT_getFile per device on an open file-transfer session.
#include "../tests/pde/TempFolder.h"
#include "C10Connection.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int Devices = 10;
constexpr std::size_t DescriptionBytes = 64 * 1024;

std::string DeviceName(int index)
{
    return "Device" + std::to_string(index);
}

std::string EnglishDescription()
{
    std::string text = "*PPD-Adobe: \"4.3\"\n*LanguageVersion: English\n";
    while (text.size() < DescriptionBytes)
        text += "*% A line of the description that the search reads past.\n";
    text.resize(DescriptionBytes - 1);
    return text + "\n";
}

printsim::PrintSim& Server()
{
    static printsim::PrintSim sim([] {
        printsim::Scenario scenario;
        const std::string description = EnglishDescription();
        for (int index = 0; index < Devices; ++index) {
            scenario.AddDevice(DeviceName(index), DeviceName(index));
            scenario.WithFile(DeviceName(index) + ".ppd", description);
        }
        return scenario;
    }());
    return sim;
}

void ClearFileLog()
{
    Server().State().With([](printsim::ServerData& data) { data.fileRequests.clear(); });
}

void BM_GetPpdExFrenchWithoutFrenchFiles(benchmark::State& state)
{
    C10Connection connection(Server().Port());
    TempFolder folder;
    std::string localPath = (folder.Path() / "fetched.ppd").string();
    ClearFileLog();
    for (auto _ : state) {
        for (int index = 0; index < Devices; ++index) {
            if (QUARNM_getPPDEx(connection.handle, index, "ps", "fr", localPath.data(), nullptr) !=
                0)
                state.SkipWithError("QUARNM_getPPDEx failed");
        }
    }
    int64_t transfers = 0;
    int64_t bytes = 0;
    Server().State().With([&](printsim::ServerData& data) {
        for (const printsim::FileRequest& request : data.fileRequests) {
            if (request.operation != "FT_read")
                continue;
            transfers += request.offset == 0 ? 1 : 0;
            bytes += request.bytes;
        }
    });
    const double lookups = static_cast<double>(state.iterations()) * Devices;
    state.counters["transfers_per_device"] = static_cast<double>(transfers) / lookups;
    state.counters["bytes_per_device"] = static_cast<double>(bytes) / lookups;
    state.SetItemsProcessed(static_cast<int64_t>(lookups));
}
BENCHMARK(BM_GetPpdExFrenchWithoutFrenchFiles)->Unit(benchmark::kMillisecond);

void BM_GetFileOncePerDevice(benchmark::State& state)
{
    C10Connection connection(Server().Port());
    ConcordSessionHandle* session = connection.FileTransfer();
    if (session == nullptr) {
        state.SkipWithError("no file-transfer session");
        return;
    }
    TempFolder folder;
    const std::string localPath = (folder.Path() / "fetched.ppd").string();
    for (auto _ : state) {
        for (int index = 0; index < Devices; ++index) {
            const std::string serverPath =
                printsim::DeviceDirectory(static_cast<std::size_t>(index)) + "/" +
                DeviceName(index) + ".ppd";
            if (FT_getFile(session, serverPath.c_str(), localPath.c_str(), nullptr) != 0)
                state.SkipWithError("FT_getFile failed");
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Devices);
}
BENCHMARK(BM_GetFileOncePerDevice)->Unit(benchmark::kMillisecond);

} // namespace
