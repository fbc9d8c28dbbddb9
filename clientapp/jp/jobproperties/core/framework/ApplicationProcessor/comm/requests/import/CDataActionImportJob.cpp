/*
 * Prepares the paths of a mailbox import and cleans up after it. The constructor sets the local
 * path and file name and records whether both fit. FormServerPath can run once the server has
 * given an import number, and the destructor closes a session still open.
 */
#include "comm/requests/import/CDataActionImportJob.h"

#include "comm/requests/import/CDataImportJob.h"

#include <string>

namespace quarn_ap_internal_framework {

CStdStr<wchar_t> ImportFileName(const CStdStr<wchar_t>& localPath)
{
    // For C:\jobs/a.prn the last separator is at 7 and the result is a.prn. A path that ends in a
    // separator gives an empty name.
    const std::size_t separator = localPath.find_last_of(L"/\\");
    return separator == std::wstring::npos ? localPath
                                           : CStdStr<wchar_t>(localPath.substr(separator + 1));
}

CDataActionImportJob::CDataActionImportJob(const CStdStr<wchar_t>& dataSource,
                                           const CDataImportJob& record)
    : CDataActionScan(dataSource, false), m_nFirst(record.m_nFirst), m_nSecond(record.m_nSecond)
{
    m_bFits = m_LocalPath.Set(record.m_strLocalFile) &&
              m_FileName.Set(ImportFileName(record.m_strLocalFile));
}

CDataActionImportJob::~CDataActionImportJob()
{
    // A running call may still use the session and the fields, so it is ended before the session
    // is closed.
    ReleaseTicket();
    if (m_FTSession.server != nullptr)
        FT_closeSession(&m_FTSession, nullptr);
}

bool CDataActionImportJob::FormServerPath()
{
    // Import number 42 and file a.prn give \scsi0\spool\concord_user\ImportJob\42\a.prn.
    const std::string path = std::string(FILEIMPORT_SERVERPATH) + std::to_string(m_nImportNumber) +
                             "\\" + m_FileName.Field();
    return m_ServerPath.SetUtf8(path);
}

} // namespace quarn_ap_internal_framework
