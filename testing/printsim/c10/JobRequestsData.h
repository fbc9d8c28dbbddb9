#pragma once
// What the simulated server keeps of the requests on its jobs and on itself: archives, the
// values of attribute keys, job order and actions, server control, downloaded jobs and the job
// log's paging. Tests set the answers and read what clients sent through ServerState::With.

#include "printsim/Scenario.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace printsim {

struct ArchiveEntry
{
    std::string name;
    int64_t value = 0;
    std::string text;
};

// One archive or unarchive call as it came: the operation, the job id or path, and the
// numbers it carried (the archive's three options, the unarchive's flag).
struct ArchiveCall
{
    std::string operation;
    std::string jobId;
    std::string path;
    std::vector<int32_t> numbers;
};

struct JobAction
{
    std::vector<std::string> jobIds;
    int32_t action = 0;
};

// A job that came through a download session: its contents (DL_write) or the path the server
// read it from (DL_writeRemoteFile).
struct DownloadedJob
{
    int32_t sessionId = 0;
    std::string jobId;
    std::string contents;
    std::optional<std::string> remotePath;
};

struct JobRequestsData
{
    std::map<std::string, std::vector<ArchiveEntry>> archives; // by location
    std::vector<ArchiveCall> archiveCalls;
    int32_t archiveOutput = 0; // JOBM_archiveJob's output word
    // ATTR_getAttributeValues: (value, flag) by device index and key; a key not listed answers
    // -18.
    std::map<std::pair<int32_t, std::string>, std::vector<std::pair<std::string, int32_t>>>
        attributeValues;
    std::vector<std::vector<Attribute>> deleteSelections;
    std::vector<std::vector<std::string>> jobOrdersSent;
    std::vector<int32_t> jobOrderParams; // of every get and set, in order
    std::vector<JobAction> jobActions;
    // SERVER_restart, SERVER_reboot, DEV_pause and DEV_resume in order, with the device index
    // (-1 for the server's).
    std::vector<std::pair<std::string, int32_t>> controlCalls;
    std::map<int32_t, int32_t> failingDevices; // DEV_pause / DEV_resume answer by index
    std::vector<DownloadedJob> downloads;
    int32_t nextDownloadedJob = 1;
    int64_t jobLogFirstIndex = 1;
    std::optional<int32_t> jobLogPortionRecords; // at most this many records a portion
    std::vector<std::pair<int64_t, int32_t>> jobLogPortionCalls; // (first index, wanted)
};

} // namespace printsim
