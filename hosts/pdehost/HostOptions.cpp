/*
 * Turns the command line into a HostOptions in one pass from left to right, then checks what only
 * the whole line can show. The first problem ends the parse with its reason in `error`. An option
 * given twice keeps its last value.
 */
#include "HostOptions.h"

#include <cstring>

const char HostUsage[] =
    "usage: pdehost --bundle <CalderFeaturesPDE.plugin> --ppd <file> [--address <uri>]\n"
    "               [--name <printer>] [--make-and-model <text>] [--settings <plist>] "
    "[--headless]\n"
    "       pdehost --help\n"
    "Loads the print-dialog extension, makes a printer and asks for its pane. With a display\n"
    "the pane sits in a small print dialog (Print saves and prints the settings and the decoded\n"
    "injection entries, Cancel releases); --headless creates the pane, saves it and prints the\n"
    "same. The pane's files for the printing system go into $TMPDIR (else /tmp); the injection\n"
    "file is removed at the end.\n"
    "Exit status: 0; 1 when the extension cannot be loaded, has no pane for the printer or\n"
    "could not write its injection file; 2 for a wrong command line or settings file.\n";

std::optional<HostOptions> ParseHostOptions(int argc, char** argv, std::string& error)
{
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Returns at once, so --help works without --bundle and --ppd, and whatever follows it is
        // not looked at.
        if (option == "--help") {
            options.wantsHelp = true;
            return options;
        }
        if (option == "--headless") {
            options.headless = true;
            continue;
        }
        // Checked before the value is fetched, so an unknown option in last place is reported as
        // unknown rather than as missing its value.
        const bool takesValue = option == "--bundle" || option == "--ppd" ||
                                option == "--address" || option == "--name" ||
                                option == "--make-and-model" || option == "--settings";
        if (!takesValue) {
            error = "unknown option " + option;
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = "missing value after " + option;
            return std::nullopt;
        }
        // The next argument is taken as it stands, even if it looks like an option: "--name
        // --headless" names the printer "--headless" and leaves headless false.
        const std::string value = argv[++i];
        if (option == "--bundle")
            options.bundle = value;
        else if (option == "--ppd")
            options.ppd = value;
        else if (option == "--address")
            options.address = value;
        else if (option == "--name")
            options.printerName = value;
        else if (option == "--make-and-model")
            options.makeAndModel = value;
        else
            options.settings = value;
    }
    // Also catches an empty value given explicitly, as in --ppd "", since the loop lets it
    // through.
    if (options.bundle.empty() || options.ppd.empty()) {
        error = "--bundle and --ppd are required";
        return std::nullopt;
    }
    return options;
}
