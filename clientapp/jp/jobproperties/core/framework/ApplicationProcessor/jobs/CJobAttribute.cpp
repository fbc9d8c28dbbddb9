/*
 * Takes over a newer value by pointer, so no text is copied or compared.
 */
#include "jobs/CJobAttribute.h"

namespace quarn_ap_internal_framework {

bool CJobAttribute::UpdateValue(const CJobAttribute& other)
{
    if (other.m_pContext != m_pContext || other.m_pKey != m_pKey)
        return false;
    m_pValue = other.m_pValue;
    return true;
}

} // namespace quarn_ap_internal_framework
