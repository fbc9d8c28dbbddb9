#pragma once

#include "comm/CDataActionConcord.h"
#include "comm/requests/scan/CDataScan.h"

#include "cscan.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// Releases a scan attribute list a call allocated: each text, the arrays, the record; null
// afterwards.
void FreeScanAttributes(ScanAttributes*& list);

// The action data every scan and mailbox request builds on: the data source's user name and
// password as UTF-8 (none for an empty data-source name) and the scan attribute list its calls
// send, built from the request's settings.
class CDataActionScan : public CDataActionConcord
{
public:
    CDataActionScan(const CStdStr<wchar_t>& dataSource, bool blocking);
    ~CDataActionScan() override;

    // The attribute list from the settings, in their order, keys and values as UTF-8.
    void CopyAttributes(const CDataScan* record);
    const char* User() const { return m_bCredentials ? m_strUser.c_str() : nullptr; }
    const char* Password() const { return m_bCredentials ? m_strPassword.c_str() : nullptr; }
    ScanAttributes* Attributes() { return &m_Attributes; }
    // The list SCAN_serverAttributes fills; the action data releases it.
    ScanAttributes* m_pServerAttributes = nullptr;

private:
    bool m_bCredentials = false;
    std::string m_strUser;
    std::string m_strPassword;
    std::vector<std::string> m_vTexts; // keys and values of m_Attributes, pairwise
    std::vector<char*> m_vKeys;
    std::vector<char*> m_vValues;
    ScanAttributes m_Attributes{};
};

class CDataActionScanInitiation : public CDataActionScan
{
public:
    using CDataActionScan::CDataActionScan;
    ~CDataActionScanInitiation() override { ReleaseTicket(); }

    int32_t m_nScanResult = -1;
};

// One chunk of a scan job's data at a time, written to the local file.
class CDataActionScanRetrieval : public CDataActionScan
{
public:
    static constexpr int32_t ChunkBytes = 65536;

    using CDataActionScan::CDataActionScan;
    ~CDataActionScanRetrieval() override;

    // The attribute list a mailbox read sends; the reply may put its own list into it.
    ScanAttributes* MailboxSettings();
    // Releases what a mailbox read's reply put into its settings.
    void ReleaseMailboxSettings();
    // Closes the local file, so that its bytes are on disk before the request reports its
    // result; false when they could not be written. True without a file.
    bool CloseFile();

    int32_t m_nByteCount = 0;
    int32_t m_nOffset = 0;
    std::FILE* m_pFile = nullptr;
    bool m_bMailbox = false;
    std::array<char, ChunkBytes> m_Buffer{};

private:
    ScanAttributes m_MailboxSettings{};
};

class CDataActionScanJobList : public CDataActionScan
{
public:
    using CDataActionScan::CDataActionScan;
    ~CDataActionScanJobList() override;

    ScanJobList* m_pJobList = nullptr;
};

class CDataActionScanServerAttributes : public CDataActionScan
{
public:
    using CDataActionScan::CDataActionScan;
    ~CDataActionScanServerAttributes() override { ReleaseTicket(); }
};

} // namespace quarn_ap_internal_framework
