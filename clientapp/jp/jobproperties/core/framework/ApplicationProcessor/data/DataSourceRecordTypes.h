#pragma once

#include "data/CColumnInfoSrv.h"
#include "data/CMediaTypeInfo.h"
#include "CStdString.h"
#include "comm/requests/fonts/FontRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

// The small records a data-source record and a connect payload hold. Texts are narrow, as the
// server sent them; every type copies member by member.

enum enumDataSourceConnectionState : int32_t
{
    kDataSourceNotConnected = 0,
    kDataSourceConnecting = 1,
    kDataSourceConnected = 2,
    kDataSourceDisconnecting = 3,
    kDataSourceDisconnected = 4,
};

// An ordered list of records with the operations of a vector.
template <class T> class CDataList : public std::vector<T>
{
};

// One RIP; the name is the key by which RIP events find it.
struct stRipInfo
{
    int32_t m_nIndex = 0;   // the server record's first field
    int32_t m_nKind = 0;    // 0, 1 or 2
    int32_t m_nState = 0;   // the server record's fourth field
    std::string m_sName;
    std::string m_sStatus;  // the server record's fifth field
};

// One device; the name is the key by which device events find it.
struct stDevInfo
{
    int32_t m_nIndex = 0;
    int32_t m_nKind = 0;           // 0, 1 or 2
    int32_t m_nQueuedJobs = 0;     // the device record's ninth field
    int32_t m_nState = 0;          // its seventh field
    int32_t m_nSpeedPpm = 0;       // its eighth field
    std::string m_sName;
    std::string m_sPrettyName;     // the device record's sixth field
    std::string m_sMessage1;
    std::string m_sMessage2;
    std::string m_sSupportPhone;
    CMediaTypeInfo m_MediaType;
    CColumnInfoSrv m_Columns;
    std::vector<stFontInfo> m_vFonts;
    int32_t m_nMessageFlag = 0;    // 1 while the second message is present
};

// One installed option of the server.
struct stOptionsInfo
{
    std::string m_sName;
    std::string m_sValue;
};

// One drive of the server's file-transfer root.
struct CCalderDriveInfo
{
    static constexpr int32_t DefaultKind = 7;  // no attribute bit applies

    CStdStr<wchar_t> m_strName;
    int32_t m_nKind = DefaultKind;
};

// The output text of one device ("???" after a connect).
struct CDeviceOutputCounters
{
    std::string m_sText;
};

} // namespace quarn_ap_internal_framework
