#pragma once

#include "CStdString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

class CDiscoveredDataSrcInfo;

// Job action codes, passed to the server unchanged (4 is not used). Resuming suspended jobs and
// cancelling a job's processing have codes of their own, 8 and 10: sent as hold (7) and cancel
// printing (6), a resume would hold the jobs again and a cancel of processing would cancel their
// printing instead. These two codes are our own and no earlier client sent them, so what a real
// server does with them is not known (it may refuse them); printsim takes them.
enum enumJobAction : int32_t
{
    kJobActionRipHold = 0,
    kJobActionPrint = 1,
    kJobActionDelete = 2,
    kJobActionDuplicate = 3,
    kJobActionRemoveRasterData = 5,
    kJobActionCancel = 6,
    kJobActionHold = 7,
    kJobActionResumeSuspended = 8,
    kJobActionPrintHold = 9,
    kJobActionCancelProcessing = 10,
    kJobActionPrintNext = 11,
    kJobActionPrintRush = 12,
};

// Base of every request payload: the caller's arguments travelling into a transaction and, for
// some requests, its results travelling back. A request owns its payload; a payload never
// deletes what its pointers point to.
class CDataTransaction
{
public:
    CDataTransaction() = default;
    virtual ~CDataTransaction() = default;

    CStdStr<wchar_t> m_strDataSrc;
    std::string m_sDataSrc;  // UTF-8 form of the name, or the server address the request uses
};

// The payload of most requests: the caller's own record, which stays the caller's and must
// outlive the request; null for requests without data.
class CDataTransGeneric : public CDataTransaction
{
public:
    void* m_pData = nullptr;
    // Set when the request shares the record (one the gateway made): it lives while either
    // holds it.
    std::shared_ptr<void> m_pSharedData;
};

class CDataTransDevice : public CDataTransaction
{
public:
    int32_t m_nDevice = 0;
};

class CDataTransJobs : public CDataTransaction
{
public:
    std::vector<std::string> m_vJobIDs;  // UTF-8
    enumJobAction m_eAction = kJobActionRipHold;
};

// A file fetched for a device. The transaction points the views at the strings right before
// its call, so they stay valid while the call runs.
class CDataTransFileTransfer : public CDataTransaction
{
public:
    std::string m_sLocalPath;
    std::string m_sRemotePath;  // no request fills it
    int32_t m_nDevice = 0;
    std::string m_sPDL;         // "postscript" or "pcl"
    std::string m_sLocale;
    const char* m_pszLocalPath = nullptr;
    const char* m_pszRemotePath = nullptr;
    const char* m_pszPDL = nullptr;
    const char* m_pszLocale = nullptr;
};

class CDataTransVerifyDataSrc : public CDataTransaction
{
public:
    int32_t m_nDiscoverMethods = 12;
    const char* m_pszAddress = nullptr;               // the resolved address, set by the transaction
    CDiscoveredDataSrcInfo* m_pDiscovered = nullptr;  // the caller's record to fill
};

class CDataTransAddDataSrc : public CDataTransaction
{
};

// Receives each server a discovery finds; the caller's, valid until its request has ended.
using DiscoveryCallback = std::function<void(const CDiscoveredDataSrcInfo&)>;

// The data-source name a discovery is queued under; no data source has it.
inline const wchar_t* const DATA_SRC_ALL = L"";

// Discovery: m_pData points to the caller's DiscoveryCallback, which receives each server found.
class CDataTransDiscover : public CDataTransGeneric
{
public:
    int32_t m_nDiscoverMethods = 0;
    std::string m_sAddressFrom;  // empty for no range
    std::string m_sAddressTo;
};

} // namespace quarn_ap_internal_framework
