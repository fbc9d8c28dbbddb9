#pragma once
// What the global-objects service (globobj/GlobObjFamily.cpp) keeps: its objects by path, the
// titles of its sub-paths, the zip names it answers and what clients asked of it. Part of the
// server's state, reached under its lock.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace printsim {

struct GlobalObject
{
    std::string name;
    int64_t values[3] = {0, 0, 0};
    uint8_t flags[4] = {0, 0, 0, 0};
};

// A GlobObjPath as a request carried it.
struct SentPath
{
    bool hasArray = false; // false: a null elements array
    int32_t count = 0;
    std::vector<std::optional<std::string>> elements;
};

struct GlobalObjectData
{
    std::set<int32_t> sessions;
    int32_t nextSessionId = 1;
    // Objects under each path, by its elements joined with "/" ("" is the path of no elements).
    std::map<std::string, std::vector<GlobalObject>> objects;
    std::map<std::string, std::vector<std::string>> subPathTitles; // by sub-path name
    // The zip name GLOBOBJ_ZipElement answers (nullopt: the element's last name and ".zip", its
    // file then made in the transfer directory).
    std::optional<std::string> zipName;
    std::vector<SentPath> listedPaths;               // GLOBOBJ_GetObjList
    std::vector<std::string> titledPaths;            // GLOBOBJ_GetGlobObjSubPathTitles
    std::vector<std::vector<std::string>> deletions; // object names per deletion
    std::vector<std::string> unzipped;               // GLOBOBJ_UnzipElement
    std::vector<std::string> removed;                // GLOBOBJ_RemoveZip
};

} // namespace printsim
