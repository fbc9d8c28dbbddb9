#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// How many of this process's threads bear `name` (as a library names its own threads), so a
// test counts a library's threads and none of the rest of the process. A thread that ends while
// it is listed has no name left to read and is not counted.
inline int CountThreadsNamed(const std::string& name)
{
    int count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::string taskName;
        std::getline(std::ifstream(task.path() / "comm"), taskName);
        count += taskName == name ? 1 : 0;
    }
    return count;
}
