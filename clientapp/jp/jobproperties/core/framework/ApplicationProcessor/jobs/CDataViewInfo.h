#pragma once

#include "CStdString.h"

namespace quarn_ap_internal_framework {

// What a job list asks of a view: which jobs (view type), sorted by which column in which
// direction. The caller's; a view reads it while it is built.
struct CDataViewInfo
{
    CStdStr<wchar_t> m_strSortColumn;  // must not be empty when two or more jobs are shown
    CStdStr<wchar_t> m_strViewType;
    bool m_bAscending = true;
};

} // namespace quarn_ap_internal_framework
