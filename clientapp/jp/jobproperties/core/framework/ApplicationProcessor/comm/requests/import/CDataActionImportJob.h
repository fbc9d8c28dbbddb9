#pragma once

#include "comm/requests/scan/CDataActionScan.h"
#include "comm/requests/mailbox/MailboxName.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

class CDataImportJob;

// The import's spool folder on the server; a job's file goes below it into a folder named after
// its import number.
inline constexpr const char FILEIMPORT_SERVERPATH[] = "\\scsi0\\spool\\concord_user\\ImportJob\\";

// The part of a local path after its last "/" or "\" (the whole path without either).
CStdStr<wchar_t> ImportFileName(const CStdStr<wchar_t>& localPath);

class CDataActionImportJob : public CDataActionScan
{
public:
    CDataActionImportJob(const CStdStr<wchar_t>& dataSource, const CDataImportJob& record);
    // Closes a file-transfer session a failed request left open.
    ~CDataActionImportJob() override;

    // False when the local path or the file name does not fit its field.
    bool Fits() const { return m_bFits; }
    // The server path for the import number; false when it does not fit its field.
    bool FormServerPath();

    int32_t m_nFirst;
    MailboxName m_LocalPath;
    MailboxName m_FileName;
    MailboxName m_ServerPath;
    int32_t m_nSecond;
    int32_t m_nImportNumber = -1;
    ConcordSessionHandle m_FTSession{}; // open while its server word is set

private:
    bool m_bFits = false;
};

} // namespace quarn_ap_internal_framework
