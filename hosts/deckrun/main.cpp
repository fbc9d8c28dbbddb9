// deckrun: the host stand-in. Loads the propdeck module as a host application does, serves it
// the server data of a samples folder through a callback table, and drives the job-properties
// API in the documented order, printing what it does and the settings it reads back (never the
// password). With --printsim it runs the simulated print server on a scenario instead and takes
// the table from the module's own server-data session (ServerRoad.h).
//
//   deckrun --samples <folder> [--window] [--locale <code>] [--module <path of propdeck.so>]
//   deckrun --printsim <scenario.xml> [--window] [--locale <code>] [--module <path>]
//   deckrun --bridge 1.1|1.0 --printsim <scenario.xml> [--locale <code>] [--module <path>]
//
// --locale hands the module that locale ("de", "ja", "zh_CN", ...) in place of "en": the
// server-data document's locale, from which the module takes the language of its window.
//
// The first two forms run headless, display or not, and end on their own; with --window (a
// display is needed) the module opens its window, which waits for the user. The last form
// drives the host bridge of that version against printsimd serving the scenario, always
// opening the window, and prints the XML it returns.
//
// Standard output is line-buffered, so a run that is killed keeps every line it printed.
//
// Exit status: 0 when the road ran to its end, 1 when the samples, the jobs or the module cannot
// be used or the server session never became ready (a bridge road: when the window was not
// accepted), 2 for a wrong command line (--window without a display among them), 3 when the
// road ran but a device's description file could not be loaded (the other devices still are),
// 4 when the simulated print server does not start on the scenario (missing or refused) or the
// scenario names no user, 5 when the module's server-data session does not load the server's
// data, 6 when the server's timeline does not end within a minute, 7 when the simulated print
// server ends before its timeline does.
#include "BridgeRoad.h"
#include "HostRoad.h"
#include "PropDeckLibrary.h"
#include "SampleHost.h"
#include "SampleJobs.h"
#include "ServerDataSummary.h"
#include "ServerRoad.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::cerr << "usage: deckrun --samples <folder> | --printsim <scenario> [--window]"
                 " [--locale <code>] [--module <path>]\n"
                 "       deckrun --bridge 1.1|1.0 --printsim <scenario> [--locale <code>]"
                 " [--module <path>]\n";
    return 2;
}

// A locale code as hosts hand it in: "de", "zh_CN", "en_gb".
bool IsLocaleCode(const std::string& code)
{
    return !code.empty() && code.size() <= 15 &&
           std::all_of(code.begin(), code.end(), [](unsigned char c) {
               return std::isalnum(c) != 0 || c == '_' || c == '-';
           });
}

bool HasDisplay()
{
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// The module opens its window whenever the toolkit finds a display: without one it runs
// headless. Called before the module is loaded and before any thread starts.
void HideDisplay()
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

int Run(const std::string& folder, const std::string& modulePath, bool withWindow,
        const std::string& locale)
{
    std::string error;
    SampleHost host;
    SampleJobs jobs;
    if (!host.Load(folder, locale, error) || !jobs.Load(folder + "/jobs.txt", error)) {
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
    const int status = RunHostRoad(module.Api(), host, jobs, withWindow, std::cout);
    for (const std::string& problem : unloadable)
        std::cerr << "deckrun: " << problem << '\n';
    return status == 0 && !unloadable.empty() ? 3 : status;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::setlocale(LC_ALL, "");
    // The module built beside us reads its language tables from the build tree's library folder
    // unless the caller names another.
    setenv("DECK_LIBRARY_DIR", DECK_BUILD_LIBRARY_DIR, /*overwrite=*/0);
    std::string folder;
    std::string scenario;
    std::string modulePath = DECK_PROPDECK_MODULE;
    std::string bridge;
    std::string locale = "en";
    bool withWindow = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            withWindow = true;
            continue;
        }
        if (i + 1 == argc)
            return Usage();
        if (std::strcmp(argv[i], "--samples") == 0)
            folder = argv[i + 1];
        else if (std::strcmp(argv[i], "--bridge") == 0)
            bridge = argv[i + 1];
        else if (std::strcmp(argv[i], "--printsim") == 0)
            scenario = argv[i + 1];
        else if (std::strcmp(argv[i], "--module") == 0)
            modulePath = argv[i + 1];
        else if (std::strcmp(argv[i], "--locale") == 0 && IsLocaleCode(argv[i + 1]))
            locale = argv[i + 1];
        else
            return Usage();
        ++i;
    }
    if (folder.empty() == scenario.empty())
        return Usage();
    if (!bridge.empty()) {
        const int status = RunBridgeHost(bridge, scenario, modulePath, locale, std::cout);
        return status == 2 ? Usage() : status;
    }
    if (withWindow && !HasDisplay()) {
        std::cerr << "deckrun: --window needs a display (DISPLAY or WAYLAND_DISPLAY)\n";
        return 2;
    }
    if (!withWindow)
        HideDisplay();
    return folder.empty() ? RunServerRoad(scenario, modulePath, withWindow, locale)
                          : Run(folder, modulePath, withWindow, locale);
}
