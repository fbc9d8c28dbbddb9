/*
 * Converts a connect's credentials to UTF-8 once, so that the getters can hand out pointers into
 * the stored strings.
 */
#include "comm/CDataTransConnect.h"

#include "StrFmt.h"

namespace quarn_ap_internal_framework {

void CDataTransConnect::SetUserPswd(const CStdStr<wchar_t>& user,
                                    const CStdStr<wchar_t>& password)
{
    m_sUser = StrFmt::String2string(user, /*keepByteOrderMark=*/false);
    m_sPswd = StrFmt::String2string(password, /*keepByteOrderMark=*/false);
}

} // namespace quarn_ap_internal_framework
