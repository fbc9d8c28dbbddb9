/*
 * Implements the copy and the reset of a plain value. The copy constructor resets through the
 * default constructor before assigning, so members the assignment skips start cleared in a copy.
 */
#include "comm/requests/virtualprinters/CDataImposeTemplate.h"

namespace quarn_ap_internal_framework {

CDataImposeTemplate& CDataImposeTemplate::operator=(const CDataImposeTemplate& other)
{
    m_strDisplayName = other.m_strDisplayName;
    m_bFirstFlag = other.m_bFirstFlag;
    m_bUseTemplate = other.m_bUseTemplate;
    m_strTemplateFile = other.m_strTemplateFile;
    m_strImposeFile = other.m_strImposeFile;
    return *this;
}

void CDataImposeTemplate::InitializeData()
{
    m_bFirstFlag = false;
    m_bSecondFlag = false;
    m_nNumber = 0;
    m_bUseTemplate = false;
}

} // namespace quarn_ap_internal_framework
