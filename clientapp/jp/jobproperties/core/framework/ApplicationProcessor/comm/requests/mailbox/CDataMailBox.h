#pragma once
// The records a caller hands to the mailbox requests and reads back once they have ended.

#include "KeyValue.h"

#include <cstdint>
#include <vector>

namespace quarn_ap_internal_framework {

// Object kinds of a mailbox: 0 mailbox, 1 folder, 2 job, 3 folder or job, 4 all kinds.
class CMailBoxObject
{
public:
    int32_t m_nId = -1;
    int32_t m_nKind = 2;
    std::vector<KeyValue> m_vAttributes;
};

class CDataMailBoxObjectList
{
public:
    int32_t m_nFirst = 0;
    int32_t m_nSecond = 0;
    int32_t m_nThird = 0;
    int32_t m_nKind = 2;
    int32_t m_nSortOrder = 0; // 0-10; 6 and 7 sort by size
    bool m_bFirstFlag = false;
    bool m_bSecondFlag = false;
    std::vector<CMailBoxObject> m_vObjects; // appended to
};

class CDataObjectAttributes
{
public:
    std::vector<KeyValue> m_vAttributes; // appended to
    int32_t m_nObjectId = 0;
    bool m_bFlag = false;
};

class CDataDeleteObject
{
public:
    int32_t m_nObjectId = 0;
    bool m_bFirstFlag = false;
    bool m_bSecondFlag = false;
};

class CDataRenameObject
{
public:
    int32_t m_nObjectId = 0;
    CStdStr<wchar_t> m_strNewName;
};

class CDataShareUnShareObject
{
public:
    int32_t m_nObjectId = 0;
    std::vector<CStdStr<wchar_t>> m_vUsers;
};

// Joins scan jobs into one. The identifier lists stay the caller's and must outlive the request.
class CDataConcatenateJobs
{
public:
    int32_t m_nFirst = 0;
    int32_t m_nSecond = 0;
    int32_t m_nResult = -1; // set by the request
    const int32_t* m_pFirstJobs = nullptr;
    const int32_t* m_pSecondJobs = nullptr;
    int32_t m_nFirstCount = 0;
    int32_t m_nSecondCount = 0;
    CStdStr<wchar_t> m_strName;
};

} // namespace quarn_ap_internal_framework
