#pragma once

#include <string>
#include <utility>
#include <vector>

// The jobs of a samples folder ("jobs.txt"): "[job]" sections of "key = value" lines, one per
// job in order, a "[locked]" section of keys and a "[watermarks]" section of watermark settings
// strings, one a line. '#' starts a comment line.
struct SampleJobs
{
    using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

    // False, with a message, for a file that is missing, unreadable or not a regular file, a
    // line outside a section, a job line without '=' or a line that is not UTF-8.
    bool Load(const std::string& path, std::string& error);

    std::vector<Pairs> jobs;
    std::vector<std::wstring> lockedKeys;
    std::vector<std::wstring> watermarks;
};
