/*
 * Ends a user-list request by releasing its ticket before closing any open session.
 */
#include "comm/requests/directory/CDataActionUserList.h"

namespace quarn_ap_internal_framework {

CDataActionUserList::~CDataActionUserList()
{
    ReleaseTicket();
    if (m_Session.server != nullptr)
        AUTH_closeSession(&m_Session, nullptr);
}

} // namespace quarn_ap_internal_framework
