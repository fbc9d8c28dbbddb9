#pragma once

#include "CStdString.h"

#include <cstdint>

namespace quarn_ap_internal_framework {

// The imposition template a virtual printer carries: whether the imposition uses a template, the
// template's display name, its template file and imposition file. Copies carry those and the
// first flag; the second flag, the number and the last two texts stay the target's (nothing
// reads them).
class CDataImposeTemplate
{
public:
    CDataImposeTemplate() { InitializeData(); }
    CDataImposeTemplate(const CDataImposeTemplate& other) : CDataImposeTemplate() { *this = other; }
    CDataImposeTemplate& operator=(const CDataImposeTemplate& other);

    // Clears the flags, the number and the use of a template.
    void InitializeData();

    bool m_bFirstFlag = false;
    bool m_bSecondFlag = false;
    int32_t m_nNumber = 0;
    bool m_bUseTemplate = false;
    CStdStr<wchar_t> m_strDisplayName;
    CStdStr<wchar_t> m_strTemplateFile;
    CStdStr<wchar_t> m_strImposeFile;
    CStdStr<wchar_t> m_strFourthText;
    CStdStr<wchar_t> m_strFifthText;
};

} // namespace quarn_ap_internal_framework
