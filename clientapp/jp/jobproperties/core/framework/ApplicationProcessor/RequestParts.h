#pragma once
// What a transaction's steps find on their request: the caller's record of a generic payload,
// the payload itself and the step's action data, each null when the request has no such part.

#include "CDataTransaction.h"
#include "CUserRequest.h"

namespace quarn_ap_internal_framework {

template <typename Record> Record* RecordOf(CUserRequest& request)
{
    const auto* payload = dynamic_cast<const CDataTransGeneric*>(request.m_pTransData.get());
    return payload != nullptr ? static_cast<Record*>(payload->m_pData) : nullptr;
}

template <typename Payload> Payload* PayloadOf(CUserRequest& request)
{
    return dynamic_cast<Payload*>(request.m_pTransData.get());
}

template <typename Action> Action* ActionOf(CUserRequest& request)
{
    return dynamic_cast<Action*>(request.m_pActionData.get());
}

} // namespace quarn_ap_internal_framework
