#pragma once
// A request's caller record (the data pointer of its generic payload) and its action data, as
// the transaction's steps read them; null when the request has none of that type.

#include "CDataTransaction.h"
#include "CUserRequest.h"

namespace quarn_ap_internal_framework {

template <typename Record> Record* RecordOf(CUserRequest& request)
{
    const auto* payload = dynamic_cast<const CDataTransGeneric*>(request.m_pTransData.get());
    return payload != nullptr ? static_cast<Record*>(payload->m_pData) : nullptr;
}

template <typename Action> Action* ActionOf(CUserRequest& request)
{
    return dynamic_cast<Action*>(request.m_pActionData.get());
}

} // namespace quarn_ap_internal_framework
