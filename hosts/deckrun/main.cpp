// deckrun: the host stand-in. Loads the propdeck module as a host application does, serves it
// the server data of a samples folder through a callback table, and drives the job-properties
// API in the documented order, printing what it does and the settings it reads back (never the
// password). With --printsim it runs the simulated print server on a scenario instead and takes
// the table from the module's own server-data session (ServerRoad.h).
//
//   deckrun --samples <folder> [--window] [--locale <code>] [--module <path of propdeck.so>]
//   deckrun --printsim <scenario.xml> [--window] [--locale <code>] [--module <path>]
//   deckrun --bridge 1.1|1.0 --printsim <scenario.xml> [--locale <code>] [--module <path>]
//   deckrun --help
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
// Exit status: 0 when the road ran to its end (and for --help), 1 when the samples, the jobs
// ("jobs.txt" beside the server data or the scenario) or the module cannot be used or the
// server session never became ready (a bridge road: when the window was not accepted), 2 for a
// wrong command line (--window without a display among them; the message names what was
// refused), 3 when the road ran but the module did not load a device's description file (the
// other devices still are), 4 when the simulated print server does not start on the scenario
// (missing or refused) or the scenario names no user, 5 when the module's server-data session
// does not load the server's data, 6 when the server's timeline does not end within a minute,
// 7 when the simulated print server ends before its timeline does. Stopped by SIGINT, SIGTERM
// or SIGHUP, deckrun removes the temporary folders it made and ends as that signal ends it.
#include "BridgeRoad.h"
#include "HostRoad.h"
#include "ModuleMessages.h"
#include "PropDeckLibrary.h"
#include "SampleHost.h"
#include "SampleJobs.h"
#include "ServerDataSummary.h"
#include "ServerRoad.h"
#include "StopSignals.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int DescriptionFileNotLoaded = 3;

constexpr char UsageText[] =
    "usage: deckrun --samples <folder> | --printsim <scenario> [--window] [--locale <code>]"
    " [--module <path>]\n"
    "       deckrun --bridge 1.1|1.0 --printsim <scenario> [--locale <code>] [--module <path>]\n"
    "       deckrun --help\n";

struct CommandLine
{
    std::string folder;   // --samples
    std::string scenario; // --printsim
    std::string modulePath = DECK_PROPDECK_MODULE;
    std::string bridge; // "1.1" or "1.0"; empty for the headless roads
    std::string locale = "en";
    bool withWindow = false;
    bool wantsHelp = false;
};

// A locale code as hosts hand it in: "de", "zh_CN", "en_gb".
bool IsLocaleCode(const std::string& code)
{
    return !code.empty() && code.size() <= 15 &&
           std::all_of(code.begin(), code.end(), [](unsigned char c) {
               return std::isalnum(c) != 0 || c == '_' || c == '-';
           });
}

// The command line; nothing, with what was refused in `error`, for a wrong one.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error)
{
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            line.wantsHelp = true;
            return line;
        }
        if (option == "--window") {
            line.withWindow = true;
            continue;
        }
        std::string* value = option == "--samples"    ? &line.folder
                             : option == "--printsim" ? &line.scenario
                             : option == "--bridge"   ? &line.bridge
                             : option == "--module"   ? &line.modulePath
                             : option == "--locale"   ? &line.locale
                                                      : nullptr;
        if (value == nullptr) {
            error = "unknown option " + option;
            return std::nullopt;
        }
        if (i + 1 == argc) {
            error = "missing value after " + option;
            return std::nullopt;
        }
        *value = argv[++i];
        if (value->empty() && value != &line.locale) {
            error = "empty value after " + option;
            return std::nullopt;
        }
    }
    if (!IsLocaleCode(line.locale))
        error = "not a locale code: \"" + line.locale + "\"";
    else if (!line.folder.empty() && !line.scenario.empty())
        error = "--samples and --printsim both given: give one road";
    else if (line.folder.empty() && line.scenario.empty())
        error = "no road given: --samples <folder> or --printsim <scenario>";
    else if (!line.bridge.empty() && line.bridge != "1.1" && line.bridge != "1.0")
        error = "--bridge takes 1.1 or 1.0, not " + line.bridge;
    else if (!line.bridge.empty() && line.scenario.empty())
        error = "--bridge runs against the simulated print server: give --printsim <scenario>";
    if (!error.empty())
        return std::nullopt;
    return line;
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
    ModuleMessages messages;
    const int status = RunHostRoad(module.Api(), host, jobs, withWindow, std::cout);
    messages.End();
    const std::vector<std::string> unloaded = messages.UnloadedFiles();
    for (const std::string& problem : unloaded)
        std::cerr << "deckrun: " << problem << '\n';
    return status == 0 && !unloaded.empty() ? DescriptionFileNotLoaded : status;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::setlocale(LC_ALL, "");
    std::string error;
    const std::optional<CommandLine> line = ParseCommandLine(argc, argv, error);
    if (!line) {
        std::cerr << "deckrun: " << error << '\n' << UsageText;
        return 2;
    }
    if (line->wantsHelp) {
        std::cout << UsageText;
        return 0;
    }
    // The module built beside us reads its language tables from the build tree's library folder
    // unless the caller names another.
    setenv("DECK_LIBRARY_DIR", DECK_BUILD_LIBRARY_DIR, /*overwrite=*/0);
    const bool isBridgeRoad = !line->bridge.empty();
    if (!isBridgeRoad && line->withWindow && !HasDisplay()) {
        std::cerr << "deckrun: --window needs a display (DISPLAY or WAYLAND_DISPLAY)\n";
        return 2;
    }
    if (!isBridgeRoad && !line->withWindow)
        HideDisplay();
    // Its thread starts once the environment is set.
    const StopSignals stopSignals;
    if (isBridgeRoad)
        return RunBridgeHost(line->bridge, line->scenario, line->modulePath, line->locale,
                             std::cout);
    return line->folder.empty()
               ? RunServerRoad(line->scenario, line->modulePath, line->withWindow, line->locale)
               : Run(line->folder, line->modulePath, line->withWindow, line->locale);
}
