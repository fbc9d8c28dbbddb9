/*
 * Collects events and hands them to the application processor in arrival order. The list and the
 * key set change together under one mutex, so a key is in the set just as long as its event waits.
 */
#include "events/CEventQueue.h"

#include "gateway/ApResultCodes.h"
#include "gateway/CApplicationProcessor.h"

namespace quarn_ap_internal_framework {

int32_t CEventQueue::Add(const CEvent& event)
{
    // Built before the lock is taken, which keeps these string copies outside it.
    ChangeKey key(event.GetType(), event.GetSourceID(), event.GetSubjectID());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_setWaiting.insert(std::move(key)).second)
        m_vEvents.push_back(event);
    return kApOk;
}

int32_t CEventQueue::Process(CApplicationProcessor& processor)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const CEvent& event : m_vEvents)
        processor.PublishUpdate(event);
    // Cleared only after the whole loop, so that a throw leaves the list and its keys in step.
    m_vEvents.clear();
    m_setWaiting.clear();
    return kApOk;
}

std::size_t CEventQueue::Size() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_vEvents.size();
}

} // namespace quarn_ap_internal_framework
