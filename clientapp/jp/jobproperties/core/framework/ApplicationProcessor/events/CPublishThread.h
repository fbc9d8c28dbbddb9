#pragma once

#include "events/CEvent.h"
#include "events/CSubscriber.h"
#include "processing/CWorkingThread.h"

#include <vector>

namespace quarn_ap_internal_framework {

class CApplicationProcessor;

// One delivery of an update event: calls the collected callbacks in order with its own copy of
// the event, on a thread of its own that owns the delivery and deletes it at the end. A callback
// that throws ends the delivery. The application processor counts the delivery as a running
// thread from its start until it has ended (EndDelivery), and outlives it.
class CPublishThread : public CWorkingThread<CPublishThread>
{
public:
    CPublishThread(CApplicationProcessor& processor, const CEvent& event,
                   std::vector<const SubscriberCallback*> callbacks);

    void operator()();

    // The callback the calling thread's delivery is running now, or null.
    static const SubscriberCallback* RunningCallback();

private:
    CApplicationProcessor& m_processor;
    CEvent m_event;
    const std::vector<const SubscriberCallback*> m_vCallbacks;
};

} // namespace quarn_ap_internal_framework
