#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Measures of the process that the application processor's benchmarks report.
inline double TaskCount()
{
    return static_cast<double>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                             std::filesystem::directory_iterator()));
}

// The resident set's high-water mark, in MiB.
inline double PeakRssMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// The value below which `share` (0 to 1) of the samples lie, in milliseconds.
inline double PercentileMs(std::vector<std::chrono::steady_clock::duration> samples, double share)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1));
    return std::chrono::duration<double, std::milli>(samples[at]).count();
}
