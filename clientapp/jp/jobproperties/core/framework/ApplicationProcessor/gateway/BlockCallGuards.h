#pragma once
// The guards of the gateway's block calls: a call runs its forwarding body with the
// server-communication object only when the guard lets it through.

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"

namespace quarn_ap_internal_framework {

template <typename Forward> int32_t CApplicationProcessor::WhenInitialized(Forward forward)
{
    if (!m_pComm)
        return kApNotInitialized;
    return forward(*m_pComm);
}

// A connected data source implies an initialised gateway; the initialisation check stays so a
// forwarding body never sees a missing object.
template <typename Forward>
int32_t CApplicationProcessor::WhenConnected(const CStdStr<wchar_t>& dataSource, Forward forward)
{
    if (!IsDataSurceConnected(dataSource))
        return kApDataSourceNotFound;
    return WhenInitialized(forward);
}

} // namespace quarn_ap_internal_framework
