#pragma once

#include "comm/CHAttributes.h"

#include <map>
#include <memory>
#include <string>

namespace quarn_ap_internal_framework {

struct CDataImportFiles;

// The record of "ImportJobs": the job's text, two texts of the import steps (the second the
// path of the file being sent), the files by UTF-8 path with their attributes, and the cursor
// on the file being sent (the map's end: not started).
struct CImportJobsData
{
    using Files = std::map<std::string, std::unique_ptr<CHAttributes>>;

    explicit CImportJobsData(const CDataImportFiles& files);
    CImportJobsData(const CImportJobsData&) = delete;
    CImportJobsData& operator=(const CImportJobsData&) = delete;

    std::string m_sJobText;
    std::string m_sStepText;
    std::string m_sCurrentFile;
    Files m_mapFiles;
    Files::iterator m_itCurrent;
};

} // namespace quarn_ap_internal_framework
