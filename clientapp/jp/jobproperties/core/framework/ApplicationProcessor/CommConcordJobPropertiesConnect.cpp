// The job-properties connects: the connect sequence on the caller's thread.
#include "CComm_Concord.h"

namespace quarn_ap_internal_framework {

int32_t CComm_Concord::BlockConnectJP(CUserRequest& request, int32_t& /*deviceCount*/,
                                      const CStdStr<wchar_t>& /*locale*/)
{
    return NotImplemented(request);
}

int32_t CComm_Concord::BlockConnectJPLight(CUserRequest& request, int32_t /*timeOut*/)
{
    return NotImplemented(request);
}

} // namespace quarn_ap_internal_framework
