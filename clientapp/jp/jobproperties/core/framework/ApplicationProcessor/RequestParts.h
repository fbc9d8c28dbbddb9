#pragma once

#include "CDataTransaction.h"
#include "CUserRequest.h"

namespace quarn_ap_internal_framework {

// The record a request's generic payload points to, taken as `Record`; null without one.
template <typename Record> Record* RecordOf(CUserRequest& request)
{
    const auto* payload = dynamic_cast<const CDataTransGeneric*>(request.m_pTransData.get());
    return payload != nullptr ? static_cast<Record*>(payload->m_pData) : nullptr;
}

// The request's action data when it is an `Action`; null otherwise.
template <typename Action> Action* ActionOf(CUserRequest& request)
{
    return dynamic_cast<Action*>(request.m_pActionData.get());
}

} // namespace quarn_ap_internal_framework
