#pragma once

#include "processing/CDataAction.h"
#include "processing/CDataTransaction.h"
#include "CStdString.h"
#include "processing/CWakeSignal.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace quarn_ap_internal_framework {

class CUserRequest;

// A transaction, progress check or progress calculation: runs one step of a request and answers
// 0 or an error code.
using StepFunctor = std::function<int32_t(CUserRequest&)>;
// Called once when the progress check meets a cancelled request.
using CancelFunctor = std::function<void(CUserRequest&)>;

enum enumRequestState : int32_t
{
    kRequestStateNew = 0,
    kRequestStateInTransaction = 1,
    kRequestStateCallIssued = 2,
    kRequestStateDone = 3,
    kRequestStateCancel = 4,
    kRequestStateError = 5,
};

// One server operation, run step by step by the request thread through the functors of its
// request name. Shared (CUserRequestPtr) by the application processor's request map, the request
// queue and the caller. It owns its payload and its action data; the functors are shared and
// never deleted by a request.
//
// Threads: the caller's thread creates it and reads state, progress and result; the request
// thread runs the steps. The fields both touch are atomics; the others belong to the request
// thread once the request is queued.
class CUserRequest
{
public:
    CUserRequest() = default;
    CUserRequest(const CUserRequest&) = delete;
    CUserRequest& operator=(const CUserRequest&) = delete;

    // Deletes the action data, if any.
    void ReleaseActionData() { m_pActionData.reset(); }
    CStdStr<wchar_t> GetDataSrcName() const { return m_strDataSrcName; }

    int32_t m_nKind = 0;  // 0: the ordinary queue; 1: the queue served first in every cycle
    std::atomic<int32_t> m_nState{kRequestStateNew};
    CStdStr<wchar_t> m_strDataSrcName;
    const StepFunctor* m_pTransaction = nullptr;
    const StepFunctor* m_pCheckProgress = nullptr;
    const StepFunctor* m_pCalcProgress = nullptr;
    const CancelFunctor* m_pCancel = nullptr;
    std::atomic<int32_t> m_nProgress{0};      // 0 to 100; 100 means finished
    std::atomic<int32_t> m_nStepProgress{0};  // 0 to 100
    int32_t m_nStep = 0;                      // -1 is the error step
    int32_t m_nStepCount = 1;                 // never 0: the overall progress divides by it
    bool m_bStepDone = false;
    // Declared before the payload, so the payload goes first when the request ends.
    std::unique_ptr<CDataAction> m_pActionData;
    std::unique_ptr<CDataTransaction> m_pTransData;
    std::atomic<int32_t> m_nResult{0};
    // Set by the request worker once the request has left its queue, after its last step wrote
    // its result: a failing step writes its state or progress before its result, so only then
    // is the outcome whole.
    std::atomic<bool> m_bLeftQueue{false};
    // Notified when the request leaves the queue, is cancelled or its processor stops, and
    // marked when its first step has run: what a blocking wait for its result sleeps on.
    CWakeSignal m_waiters;
    // Queued without waking the request worker, since the thread that queued it continues it
    // itself; that thread wakes the worker before it sleeps or leaves the request.
    std::atomic<bool> m_bWorkerUnrung{false};
};

using CUserRequestPtr = std::shared_ptr<CUserRequest>;

} // namespace quarn_ap_internal_framework
