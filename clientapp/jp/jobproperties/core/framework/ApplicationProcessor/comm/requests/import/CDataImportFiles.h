#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <map>
#include <vector>

namespace quarn_ap_internal_framework {

// The files of a job to import, each with its attributes, and the job's text.
struct CDataImportFiles
{
    std::map<CStdStr<wchar_t>, std::vector<KeyValue>> m_mapFiles;
    CStdStr<wchar_t> m_strJobText;
};

} // namespace quarn_ap_internal_framework
