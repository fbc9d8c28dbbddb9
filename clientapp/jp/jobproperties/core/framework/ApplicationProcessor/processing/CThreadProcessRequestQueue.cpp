#include "processing/CThreadProcessRequestQueue.h"

#include "gateway/CApplicationProcessor.h"
#include "processing/CRequestProcessor.h"

namespace quarn_ap_internal_framework {

void CThreadProcessRequestQueue::operator()()
{
    CApplicationProcessor& gateway = m_processor.GetApplicationProcessor();
    try {
        while (!m_processor.IsDone() && !gateway.IsExiting() && !IsStopRequested())
            m_processor.ProcessRequestQueue();
    } catch (...) {
        // Ends the loop; what is still queued is cancelled below.
    }
    m_processor.RunExitProc();
    gateway.DecreaseThreadProcCounter();
}

} // namespace quarn_ap_internal_framework
