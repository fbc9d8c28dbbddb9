/*
 * Converts the caller's wide-character import list into UTF-8 texts and attribute objects, ready
 * to be sent file by file.
 */
#include "comm/requests/import/CImportJobsData.h"

#include "comm/requests/import/CDataImportFiles.h"
#include "StrFmt.h"

namespace quarn_ap_internal_framework {

CImportJobsData::CImportJobsData(const CDataImportFiles& files)
    : m_sJobText(StrFmt::String2string(files.m_strJobText, /*keepByteOrderMark=*/false))
{
    // If two paths convert to the same UTF-8 text, emplace keeps the first and drops the second.
    for (const auto& [path, pairs] : files.m_mapFiles)
        m_mapFiles.emplace(StrFmt::String2string(path, false),
                           std::make_unique<CHAttributes>(pairs));
    m_itCurrent = m_mapFiles.end();
}

} // namespace quarn_ap_internal_framework
