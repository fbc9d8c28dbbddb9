#pragma once
// How a transaction's steps reach the caller's record (the generic payload's data pointer), a
// payload of their own kind and their own action data; each null when the request has none.

#include "processing/CDataTransaction.h"
#include "processing/CUserRequest.h"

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
