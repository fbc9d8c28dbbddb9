// deckrun: the host stand-in. Loads the propdeck module as a host application does, serves it
// the server data of a samples folder through a callback table, and drives the job-properties
// API in the documented order, printing what it does and the settings it reads back (never the
// password). With --printsim it runs the simulated print server on a scenario instead and takes
// the table from the module's own server-data session (ServerRoad.h).
//
//   deckrun --samples <folder> [--module <path of propdeck.so>]
//   deckrun --printsim <scenario.xml> [--module <path of propdeck.so>]
//   deckrun --bridge 1.1|1.0 --printsim <scenario.xml> [--module <path of propdeck.so>]
//
// The last form drives the host bridge of that version against printsimd serving the scenario,
// opening the window (a display is needed) and printing the XML it returns.
//
// Exit status: 0 when the road ran to its end, 1 when the samples, the jobs or the module cannot
// be used or the server session never became ready (a bridge road: when the window was not
// accepted), 2 for a wrong command line, 3 when the road ran but a device's description file
// could not be loaded (the other devices still are), 4 when the simulated print server does not
// start on the scenario (missing or refused) or the scenario names no user, 5 when the module's
// server-data session does not load the server's data.
#include "BridgeRoad.h"
#include "HostRoad.h"
#include "PropDeckLibrary.h"
#include "SampleHost.h"
#include "SampleJobs.h"
#include "ServerDataSummary.h"
#include "ServerRoad.h"

#include <clocale>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::cerr << "usage: deckrun --samples <folder> | --printsim <scenario> [--module <path>]\n"
                 "       deckrun --bridge 1.1|1.0 --printsim <scenario> [--module <path>]\n";
    return 2;
}

int Run(const std::string& folder, const std::string& modulePath)
{
    std::string error;
    SampleHost host;
    SampleJobs jobs;
    if (!host.Load(folder, error) || !jobs.Load(folder + "/jobs.txt", error)) {
        std::cerr << "deckrun: " << error << '\n';
        return 1;
    }
    PrintServerDataSummary(host.Data(), std::cout);

    PropDeckLibrary module;
    if (!module.Open(modulePath, error)) {
        std::cerr << "deckrun: " << error << '\n';
        return 1;
    }
    std::cout << "\nModule: " << modulePath << '\n';
    const std::vector<std::string> unloadable = host.UnloadableDevices();
    const int status = RunHostRoad(module.Api(), host, jobs, std::cout);
    for (const std::string& problem : unloadable)
        std::cerr << "deckrun: " << problem << '\n';
    return status == 0 && !unloadable.empty() ? 3 : status;
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    std::string folder;
    std::string scenario;
    std::string modulePath = DECK_PROPDECK_MODULE;
    std::string bridge;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--samples") == 0)
            folder = argv[i + 1];
        else if (std::strcmp(argv[i], "--bridge") == 0)
            bridge = argv[i + 1];
        else if (std::strcmp(argv[i], "--printsim") == 0)
            scenario = argv[i + 1];
        else if (std::strcmp(argv[i], "--module") == 0)
            modulePath = argv[i + 1];
        else
            return Usage();
    }
    if (folder.empty() == scenario.empty() || argc % 2 == 0)
        return Usage();
    if (!bridge.empty()) {
        const int status = RunBridgeHost(bridge, scenario, modulePath, std::cout);
        return status == 2 ? Usage() : status;
    }
    return folder.empty() ? RunServerRoad(scenario, modulePath) : Run(folder, modulePath);
}
