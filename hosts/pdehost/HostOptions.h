#pragma once

#include <filesystem>
#include <optional>
#include <string>

// What pdehost is asked to do: the extension's bundle, the printer (PPD, device address, name,
// make and model), the print settings to start from and whether to run without a display.
struct HostOptions
{
    std::filesystem::path bundle;
    std::filesystem::path ppd;
    std::string address = "lpd://127.0.0.1/queue";
    std::string printerName = "Calder";
    std::optional<std::string> makeAndModel;
    std::optional<std::filesystem::path> settings; // an XML property list
    bool headless = false;
    bool wantsHelp = false; // --help: the usage alone, nothing else is asked
};

// The options of the command line; nothing (and the reason in error) for a bad one.
std::optional<HostOptions> ParseHostOptions(int argc, char** argv, std::string& error);
extern const char HostUsage[];
