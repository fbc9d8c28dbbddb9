/*
 * Runs the callbacks for one event and notes the current one in a thread-local pointer, so
 * RunningCallback answers for the calling thread alone. EndDelivery follows whether the callbacks
 * ran, were skipped or threw.
 */
#include "events/CPublishThread.h"

#include "gateway/CApplicationProcessor.h"

namespace quarn_ap_internal_framework {

namespace {

thread_local const SubscriberCallback* t_runningCallback = nullptr;

} // namespace

CPublishThread::CPublishThread(CApplicationProcessor& processor, const CEvent& event,
                               std::vector<const SubscriberCallback*> callbacks)
    : m_processor(processor), m_event(event), m_vCallbacks(std::move(callbacks))
{}

void CPublishThread::operator()()
{
    // Checked once, before the first callback; a stop requested later does not cut off the
    // remaining ones.
    if (!m_processor.IsExiting() && !IsStopRequested()) {
        try {
            for (const SubscriberCallback* callback : m_vCallbacks) {
                // Set before the call, so that code inside the callback can find out which one it
                // runs in.
                t_runningCallback = callback;
                (*callback)(m_event);
            }
        } catch (...) {
            // A failing subscriber ends this delivery only.
        }
    }
    t_runningCallback = nullptr;
    m_processor.EndDelivery(m_vCallbacks);  // the last use of the processor
}

const SubscriberCallback* CPublishThread::RunningCallback()
{
    return t_runningCallback;
}

} // namespace quarn_ap_internal_framework
