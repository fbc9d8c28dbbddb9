#pragma once
// The records a caller hands to the scan requests and reads back once they have ended.

#include "KeyValue.h"

#include <cstdint>
#include <vector>

namespace quarn_ap_internal_framework {

// Scan settings, sent as the scan attribute list of the request's calls.
class CDataScan
{
public:
    std::vector<KeyValue> m_vSettings;
};

class CDataScanInitiation : public CDataScan
{
public:
    int32_t m_nResult = -1; // what the server returned for the scan, -1 for nothing
};

class CDataScanRetrieval : public CDataScan
{
public:
    int32_t m_nJobNumber = 0;
    CStdStr<wchar_t> m_strLocalFile; // the file the image is copied into
};

// One scan job of the server.
class CScanJob
{
public:
    int32_t m_nId = 0;
    CStdStr<wchar_t> m_strText1;
    CStdStr<wchar_t> m_strText2;
    CStdStr<wchar_t> m_strText3;
    int32_t m_nNumber = 0;
    std::vector<KeyValue> m_vAttributes;
};

class CDataScanJobList
{
public:
    // Set from the server's attributes when it reports them; else left as the caller set them.
    bool m_bMailboxNamesSupported = false;
    bool m_bMailboxPasswordsSupported = false;
    bool m_bMailboxNamesEnabled = false;
    bool m_bMailboxPasswordsEnabled = false;
    std::vector<CScanJob> m_vJobs; // appended to
};

class CDataScanServerAttributes
{
public:
    std::vector<KeyValue> m_vAttributes; // appended to
};

} // namespace quarn_ap_internal_framework
