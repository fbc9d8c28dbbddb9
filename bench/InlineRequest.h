#pragma once

#include "gateway/ApResultCodes.h"
#include "ApplicationProcessorTestAccess.h"
#include "comm/CDataActionConcord.h"

// The floor of a request: its own steps run on the calling thread in the request thread's
// order, each waiting for its call's end with NB_block: the same RPC calls made blocking in
// sequence, with no queue, no wake-up and no result wait between them. Answers the request's
// result.
inline int32_t RunRequestInline(quarn_ap_internal_framework::CApplicationProcessor& gateway,
                                const wchar_t* name,
                                quarn_ap_internal_framework::CUserRequest& request,
                                const CStdStr<wchar_t>& dataSource)
{
    using namespace quarn_ap_internal_framework;
    const CUserRequestFunctors& functors =
        CApplicationProcessorTestAccess::RequestNames(gateway).at(name);
    request.m_strDataSrcName = dataSource;
    int32_t result = (*functors.m_pTransaction)(request);
    while (result == kApOk && request.m_nProgress < 100) {
        result = (*functors.m_pCheckProgress)(request);
        if (result == kApOk)
            result = (*functors.m_pCalcProgress)(request);
        if (result != kApOk)
            break;
        if (request.m_nStepProgress > 99) {
            request.m_nStepProgress = 0;
            result = (*functors.m_pTransaction)(request);
            continue;
        }
        auto* action = dynamic_cast<CDataActionConcord*>(request.m_pActionData.get());
        if (action != nullptr && action->Ticket() != nullptr)
            NB_block(action->Ticket());
    }
    return result;
}
