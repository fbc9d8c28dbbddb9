#pragma once

#include "CStdString.h"

#include <vector>

namespace quarn_ap_internal_framework {

// The column names a server reports for one device's job lists, one list per scope. Names are
// pooled in the data manager's string pool and shared by copies; a null entry stands for an
// empty name. Part of a device record; one thread at a time.
class CColumnInfoSrv
{
public:
    using Columns = std::vector<const CStdStr<wchar_t>*>;

    virtual ~CColumnInfoSrv() = default;

    // Appends the pooled name to the list of the scope "column", "static_sans_ppd_overlap" or
    // "joblog" (compared exactly); another scope adds nothing.
    void AddColumn(const CStdStr<wchar_t>& scope, const CStdStr<wchar_t>& column);

    const Columns& GetColumnsScopeColumn() const { return m_vecScopeColumn; }
    const Columns& GetColumnsScopeSans() const { return m_vecScopeSans; }
    const Columns& GetColumnsScopeJobLog() const { return m_vecScopeJobLog; }

    void DBG_OUT_DUMP() const {}

private:
    Columns* ListOf(const CStdStr<wchar_t>& scope);

    Columns m_vecScopeColumn;
    Columns m_vecScopeSans;
    Columns m_vecScopeJobLog;
};

} // namespace quarn_ap_internal_framework
