#pragma once
// The caller's records of the archive requests: they must live until the request has finished;
// the requests fill the C-string views and the outputs.

#include "CStdString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// "ArchiveFiles": the job, the archive path and three options passed to the server unchanged.
class ArchiveJobInfo
{
public:
    std::string m_sJobID;
    std::string m_sArchivePath;
    bool m_bOption1 = false;
    bool m_bOption2 = false;
    bool m_bOption3 = false;
    const char* m_pszJobID = nullptr;
    const char* m_pszArchivePath = nullptr;
};

// "UnarchiveJob": by the archived id, or from the archive path when the id is empty.
class UnarchiveJobInfo
{
public:
    CStdStr<wchar_t> m_sJobID;
    CStdStr<wchar_t> m_sJobName; // not read by the request
    CStdStr<wchar_t> m_sArchivePath;
    bool m_bFlag = false;
    std::string m_sNarrowPath;
    std::string m_sNarrowJobID;
    const char* m_pszJobID = nullptr;
    // The unarchived job's id as the server returns it; whoever reads it releases it with
    // concord_free (the record does not).
    char* m_pszNewJobID = nullptr;
    const char* m_pszArchivePath = nullptr;
    bool m_bFlagCopy = false; // what is sent
};

// One listed archive.
class CArchiveInfo
{
public:
    CStdStr<wchar_t> m_sName;
    int64_t m_nValue = 0; // 0 when the server sends no numbers
    CStdStr<wchar_t> m_sText;
    int32_t m_nFlags = 0;
};

// "GetLocalArchivedFiles" and "RemoteArchivedFiles": the archives of a location, appended.
class CDataImportArchiveJob
{
public:
    std::string m_sLocation;
    const char* m_pszLocation = nullptr;
    std::vector<CArchiveInfo> m_vArchives;
};

} // namespace quarn_ap_internal_framework
