/*
 * Sorts reported column names into three lists by scope, holding pointers into the data manager's
 * string pool instead of text, so the entries are usable only while that singleton lives.
 */
#include "data/CColumnInfoSrv.h"

#include "data/CDataMgr.h"
#include "gateway/SingletonHolderMod.h"

namespace quarn_ap_internal_framework {

CColumnInfoSrv::Columns* CColumnInfoSrv::ListOf(const CStdStr<wchar_t>& scope)
{
    if (scope == L"column")
        return &m_vecScopeColumn;
    if (scope == L"static_sans_ppd_overlap")
        return &m_vecScopeSans;
    if (scope == L"joblog")
        return &m_vecScopeJobLog;
    return nullptr;
}

void CColumnInfoSrv::AddColumn(const CStdStr<wchar_t>& scope, const CStdStr<wchar_t>& column)
{
    Columns* columns = ListOf(scope);
    // Tested before pooling, so a name with an unknown scope never enters the pool.
    if (columns == nullptr)
        return;
    const CStdStr<wchar_t>* pooled = nullptr;
    SingletonHolderMod<CDataMgr>::GetInstance()->AddStringToDictionary(column, pooled);
    columns->push_back(pooled);
}

} // namespace quarn_ap_internal_framework
