/*
 * Collects update events until Process publishes them in the order they were added, then empties
 * the list.
 */
#include "CEventQueue.h"

#include "ApResultCodes.h"
#include "CApplicationProcessor.h"

#include <algorithm>

namespace quarn_ap_internal_framework {

namespace {

// Only these three fields count: a second event that matches a waiting one is dropped, whatever
// else it carries.
bool IsSameChange(const CEvent& queued, const CEvent& event)
{
    return queued.GetType() == event.GetType() && queued.GetSourceID() == event.GetSourceID() &&
           queued.GetSubjectID() == event.GetSubjectID();
}

} // namespace

int32_t CEventQueue::Add(const CEvent& event)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const bool waiting =
        std::any_of(m_vEvents.begin(), m_vEvents.end(),
                    [&event](const CEvent& queued) { return IsSameChange(queued, event); });
    if (!waiting)
        m_vEvents.push_back(event);
    return kApOk;
}

int32_t CEventQueue::Process(CApplicationProcessor& processor)
{
    // Held until the list is cleared, so an event added by another thread waits and is not cleared
    // unpublished.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const CEvent& event : m_vEvents)
        processor.PublishUpdate(event);
    m_vEvents.clear();
    return kApOk;
}

std::size_t CEventQueue::Size() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_vEvents.size();
}

} // namespace quarn_ap_internal_framework
