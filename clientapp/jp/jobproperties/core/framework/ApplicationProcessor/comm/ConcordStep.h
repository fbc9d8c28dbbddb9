#pragma once

#include "comm/CComm_Concord.h"

namespace quarn_ap_internal_framework {

// A step functor bound to one member of a server-communication object, which must outlive it.
// Held in a StepFunctor, it tells which member it runs (StepFunctor::target<ConcordStep>()).
struct ConcordStep
{
    using Member = int32_t (CComm_Concord::*)(CUserRequest&);

    CComm_Concord* m_pComm;
    Member m_member;

    int32_t operator()(CUserRequest& request) const { return (m_pComm->*m_member)(request); }
};

} // namespace quarn_ap_internal_framework
