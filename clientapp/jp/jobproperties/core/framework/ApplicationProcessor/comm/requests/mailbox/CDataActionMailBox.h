#pragma once

#include "comm/requests/scan/CDataActionScan.h"
#include "comm/requests/mailbox/MailboxName.h"

#include <string>
#include <vector>

namespace quarn_ap_internal_framework {

class CDataMailBoxObjectList;
class CDataConcatenateJobs;
class CMailBoxObject;

// Releases what a mailbox call allocated: every key and value, the arrays, the object (or each
// object, the object array and the list); null afterwards.
void FreeMailboxObject(MailboxObject*& object);
void FreeMailboxObjectList(MailboxObjectList*& list);

// Fills the record from the server's object: identifier, kind (the imported-job kind 4 leaves
// the record's), attributes appended in order.
void CopyMailBoxObject(CMailBoxObject& object, const MailboxObject& server);

// The object kind and sort order a record's values are sent as.
int32_t MailboxKindSent(int32_t kind);
int32_t MailboxSortSent(int32_t order);

class CDataActionMailBoxObjectList : public CDataActionScan
{
public:
    CDataActionMailBoxObjectList(const CStdStr<wchar_t>& dataSource,
                                 const CDataMailBoxObjectList& record);
    ~CDataActionMailBoxObjectList() override;

    int32_t m_nFirst;
    int32_t m_nSecond;
    int32_t m_nThird;
    int32_t m_nKind;
    int32_t m_nSortOrder;
    bool m_bFirstFlag;
    bool m_bSecondFlag;
    MailboxObjectList* m_pObjects = nullptr;
};

class CDataActionObjectAttributes : public CDataActionScan
{
public:
    using CDataActionScan::CDataActionScan;
    ~CDataActionObjectAttributes() override;

    int32_t m_nObjectId = 0;
    bool m_bFlag = false;
    MailboxObject* m_pObject = nullptr;
};

class CDataActionDeleteObject : public CDataActionScan
{
public:
    using CDataActionScan::CDataActionScan;
    ~CDataActionDeleteObject() override { ReleaseTicket(); }

    int32_t m_nObjectId = 0;
    bool m_bFirstFlag = false;
    bool m_bSecondFlag = false;
};

class CDataActionRenameObject : public CDataActionScan
{
public:
    using CDataActionScan::CDataActionScan;
    ~CDataActionRenameObject() override { ReleaseTicket(); }

    int32_t m_nObjectId = 0;
    MailboxName m_NewName; // none for an empty name
};

class CDataActionShareUnShareObject : public CDataActionScan
{
public:
    using CDataActionScan::CDataActionScan;
    ~CDataActionShareUnShareObject() override { ReleaseTicket(); }

    void SetUsers(const std::vector<CStdStr<wchar_t>>& users);
    const char** Users() { return m_vUserPointers.empty() ? nullptr : m_vUserPointers.data(); }
    int32_t UserCount() const { return static_cast<int32_t>(m_vUserPointers.size()); }

    int32_t m_nObjectId = 0;

private:
    std::vector<std::string> m_vUsers;
    std::vector<const char*> m_vUserPointers;
};

class CDataActionConcatenateJobs : public CDataActionScan
{
public:
    CDataActionConcatenateJobs(const CStdStr<wchar_t>& dataSource,
                               const CDataConcatenateJobs& record);
    ~CDataActionConcatenateJobs() override { ReleaseTicket(); }

    int32_t m_nFirst;
    int32_t m_nSecond;
    int32_t m_nFirstCount;
    int32_t m_nSecondCount;
    const int32_t* m_pFirstJobs;
    const int32_t* m_pSecondJobs;
    MailboxName m_Name; // none for an empty name: sent as 512 zero bytes
    int32_t m_nResult = -1;
};

} // namespace quarn_ap_internal_framework
