#pragma once

#include "processing/CUserRequest.h"

#include <memory>

namespace quarn_ap_internal_framework {

// One entry of the request-name table: the functors a request of that name runs. A queued
// request keeps copies of the three pointers, so the table outlives every request that can
// still run.
struct CUserRequestFunctors
{
    std::unique_ptr<StepFunctor> m_pTransaction;    // owned by the entry
    const StepFunctor* m_pCheckProgress = nullptr;  // shared by every entry, not owned
    const StepFunctor* m_pCalcProgress = nullptr;   // shared by every entry, not owned
};

} // namespace quarn_ap_internal_framework
