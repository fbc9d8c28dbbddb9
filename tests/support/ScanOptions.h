#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// The command line of the robustness scans over PPD files:
//   [--time-limit-ms N] [--require N] [--verbose] (--list FILE | PPD...)
// A list file names one PPD a line.
struct ScanOptions
{
    std::chrono::milliseconds timeLimit{10000}; // per file
    int required = 0;                           // fewer files scanned fail the scan
    bool verbose = false;
    std::vector<std::string> paths;

    static ScanOptions Parse(int argc, char** argv)
    {
        ScanOptions options;
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            if (argument == "--time-limit-ms" && i + 1 < argc) {
                options.timeLimit = std::chrono::milliseconds(std::atoll(argv[++i]));
            } else if (argument == "--require" && i + 1 < argc) {
                options.required = std::atoi(argv[++i]);
            } else if (argument == "--verbose") {
                options.verbose = true;
            } else if (argument == "--list" && i + 1 < argc) {
                std::ifstream list(argv[++i]);
                for (std::string line; std::getline(list, line);)
                    if (!line.empty())
                        options.paths.push_back(line);
            } else {
                options.paths.push_back(argument);
            }
        }
        return options;
    }
};
