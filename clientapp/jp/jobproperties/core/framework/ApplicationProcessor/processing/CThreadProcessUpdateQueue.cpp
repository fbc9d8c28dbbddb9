#include "processing/CThreadProcessUpdateQueue.h"

#include "gateway/CApplicationProcessor.h"
#include "processing/CRequestProcessor.h"

namespace quarn_ap_internal_framework {

void CThreadProcessUpdateQueue::operator()()
{
    CApplicationProcessor& gateway = m_processor.GetApplicationProcessor();
    try {
        while (!m_processor.IsDone() && !gateway.IsExiting() && !IsStopRequested())
            m_processor.ProcessUpdateQueue();
    } catch (...) {
        // A publication that throws ends the publishing; the events stay queued.
    }
    gateway.DecreaseThreadProcCounter();
}

} // namespace quarn_ap_internal_framework
