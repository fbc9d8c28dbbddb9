/*
 * Builds the record an add sends and releases what a tab-template request holds. AddRecord copies
 * the caller's template and points the C record into its own copies, so the record is valid only
 * as long as the AddRecord lives. The destructor ends the call first, because a running call could
 * still write the template array and its count.
 */
#include "comm/requests/tabs/CDataActionConcordTabTemplates.h"

#include "comm/requests/tabs/CDataTabTemplates.h"

namespace quarn_ap_internal_framework {

CDataActionConcordTabTemplates::AddRecord::AddRecord(const CDataTabTemplate& tabTemplate)
    : m_sText1(tabTemplate.m_sText1), m_sText2(tabTemplate.m_sText2),
      m_vValues(tabTemplate.m_vValueList)
{
    m_Record.string1 = m_sText1.data();
    m_Record.string2 = m_sText2.data();
    int32_t* fields[] = {&m_Record.value1, &m_Record.value2,  &m_Record.value3,
                         &m_Record.value4, &m_Record.value5,  &m_Record.value6,
                         &m_Record.value7, &m_Record.value8,  &m_Record.value9,
                         &m_Record.value10, &m_Record.value11, &m_Record.value12};
    // Entry i lands in value i + 1, so the pointer table needs one field for each of the twelve
    // entries.
    for (std::size_t i = 0; i < tabTemplate.m_nValues.size(); ++i)
        *fields[i] = tabTemplate.m_nValues[i];
    m_Record.valueList = m_vValues.empty() ? nullptr : m_vValues.data();
    m_Record.valueCount = static_cast<int32_t>(m_vValues.size());
}

CDataActionConcordTabTemplates::~CDataActionConcordTabTemplates()
{
    ReleaseTicket();
    ReleaseTemplates();
}

void CDataActionConcordTabTemplates::ReleaseTemplates()
{
    if (m_ppTemplates != nullptr) {
        for (int32_t i = 0; i < m_nTemplates; ++i) {
            if (m_ppTemplates[i] == nullptr)
                continue;
            TAB_freeConcordTabTemplateEx(m_ppTemplates[i], nullptr);
            concord_free(m_ppTemplates[i]);
        }
        concord_free(m_ppTemplates);
    }
    // Cleared so that a second release, such as the destructor's after the read's, finds nothing
    // to free.
    m_ppTemplates = nullptr;
    m_nTemplates = 0;
}

} // namespace quarn_ap_internal_framework
