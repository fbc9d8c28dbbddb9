/*
 * Keeps the inputs of a text lookup and, once its call has ended, frees an answer nobody took.
 */
#include "comm/CDataActionConcordLocalString.h"

#include "c10.h"

#include <utility>

namespace quarn_ap_internal_framework {

CDataActionConcordLocalString::CDataActionConcordLocalString(uint32_t device, std::string context,
                                                             std::string key)
    : CDataActionConcord(false), m_nDevice(device), m_sContext(std::move(context)),
      m_sKey(std::move(key))
{}

CDataActionConcordLocalString::~CDataActionConcordLocalString()
{
    ReleaseTicket();
    concord_free(m_pszResult);
}

char* CDataActionConcordLocalString::TakeResult()
{
    // Nulling the field keeps the destructor from freeing a text the caller now owns.
    return std::exchange(m_pszResult, nullptr);
}

} // namespace quarn_ap_internal_framework
