/*
 * Prepares the parameters of mailbox calls and releases the memory those calls return. The
 * constructors copy a caller's record into an action, turning object kind and sort order into the
 * values sent to the server. The actions that receive objects release their ticket first and then
 * the objects, attribute strings before the arrays and structures that hold them. Users are kept
 * as converted texts owned by the action, whereas the identifier lists for joining jobs remain the
 * caller's memory and are only pointed to.
 */
#include "comm/requests/mailbox/CDataActionMailBox.h"

#include "comm/requests/mailbox/CDataMailBox.h"
#include "StrFmt.h"

#include "ccore/ccore.h"

namespace quarn_ap_internal_framework {

namespace {

constexpr int32_t KindAll = 4;
constexpr int32_t KindSentForAll = 5; // MAILBOX_MAX
constexpr int32_t SortByTypeAscending = 6;
constexpr int32_t SortByTypeDescending = 7;
constexpr int32_t SortBySizeAscending = 4;
constexpr int32_t SortBySizeDescending = 5;

// Keys and values are checked separately, so one array may be missing while the other is still
// freed. The structure itself is not freed, as it lies inside its object.
void FreeAttributes(MBObjAttributes& attributes)
{
    for (int32_t i = 0; i < attributes.count; ++i) {
        if (attributes.keys != nullptr)
            concord_core_free(attributes.keys[i]);
        if (attributes.values != nullptr)
            concord_core_free(attributes.values[i]);
    }
    concord_core_free(attributes.keys);
    concord_core_free(attributes.values);
}

} // namespace

void FreeMailboxObject(MailboxObject*& object)
{
    if (object == nullptr)
        return;
    FreeAttributes(object->attributes[0]);
    concord_core_free(object);
    object = nullptr;
}

void FreeMailboxObjectList(MailboxObjectList*& list)
{
    if (list == nullptr)
        return;
    // The objects are elements of one array: their attributes are freed one by one, the array
    // itself in a single call.
    for (int32_t i = 0; list->objects != nullptr && i < list->count; ++i)
        FreeAttributes(list->objects[i].attributes[0]);
    concord_core_free(list->objects);
    concord_core_free(list);
    list = nullptr;
}

int32_t MailboxKindSent(int32_t kind)
{
    // A record's 4 means all kinds, but the server uses 4 for imported jobs, so 4 is sent as 5.
    // Other values pass unchanged.
    return kind == KindAll ? KindSentForAll : kind;
}

// Sends 6 as 4 and 7 as 5 and passes the rest unchanged, so a record's 4 and 6 reach the server as
// the same order.
int32_t MailboxSortSent(int32_t order)
{
    if (order == SortByTypeAscending)
        return SortBySizeAscending;
    if (order == SortByTypeDescending)
        return SortBySizeDescending;
    return order;
}

CDataActionMailBoxObjectList::CDataActionMailBoxObjectList(const CStdStr<wchar_t>& dataSource,
                                                           const CDataMailBoxObjectList& record)
    : CDataActionScan(dataSource, false), m_nFirst(record.m_nFirst), m_nSecond(record.m_nSecond),
      m_nThird(record.m_nThird), m_nKind(MailboxKindSent(record.m_nKind)),
      m_nSortOrder(MailboxSortSent(record.m_nSortOrder)), m_bFirstFlag(record.m_bFirstFlag),
      m_bSecondFlag(record.m_bSecondFlag)
{}

CDataActionMailBoxObjectList::~CDataActionMailBoxObjectList()
{
    ReleaseTicket();
    FreeMailboxObjectList(m_pObjects);
}

CDataActionObjectAttributes::~CDataActionObjectAttributes()
{
    ReleaseTicket();
    FreeMailboxObject(m_pObject);
}

void CDataActionShareUnShareObject::SetUsers(const std::vector<CStdStr<wchar_t>>& users)
{
    m_vUsers.clear();
    for (const CStdStr<wchar_t>& user : users)
        m_vUsers.push_back(StrFmt::String2string(user, false));
    // Pointers are collected in a second pass, because growing m_vUsers can move its strings and
    // leave earlier c_str() results dangling.
    m_vUserPointers.clear();
    for (const std::string& user : m_vUsers)
        m_vUserPointers.push_back(user.c_str());
}

CDataActionConcatenateJobs::CDataActionConcatenateJobs(const CStdStr<wchar_t>& dataSource,
                                                       const CDataConcatenateJobs& record)
    : CDataActionScan(dataSource, false), m_nFirst(record.m_nFirst), m_nSecond(record.m_nSecond),
      m_nFirstCount(record.m_nFirstCount), m_nSecondCount(record.m_nSecondCount),
      m_pFirstJobs(record.m_pFirstJobs), m_pSecondJobs(record.m_pSecondJobs)
{}

} // namespace quarn_ap_internal_framework
