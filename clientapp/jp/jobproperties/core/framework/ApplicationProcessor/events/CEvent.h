/*
 * Implements the event interface on top of the fields inherited from IEvent: a type, a source, a
 * subject, a specific code and a list of change entries. The setters overwrite their field, while
 * the Add and Update methods append to the list. The type, source and subject should be set before
 * the event is queued, because CEventQueue::Add builds its duplicate key from them at that moment.
 */
#pragma once

#include "events/IEvent.h"

namespace quarn_ap_internal_framework {

// The update event the data manager makes, the update queue holds and every delivery copies.
// One object is used by one thread at a time; each holder keeps its own copy.
class CEvent : public IEvent
{
public:
    CEvent() = default;
    CEvent(const CEvent&) = default;
    CEvent& operator=(const CEvent&) = default;

    // Writes nothing, so the activity monitor shows just its heading lines for a plain CEvent.
    void Dump() const override {}
    bool IsType(enumSubscription type) const override { return m_eType == type; }
    void AddKey(int16_t index, const CStdStr<wchar_t>& key,
                const CStdStr<wchar_t>& context) override;
    void AddValue(int16_t index, const CStdStr<wchar_t>& value,
                  const CStdStr<wchar_t>& context) override;
    void UpdateKeyValue(int16_t keyIndex, const CStdStr<wchar_t>& value,
                        const CStdStr<wchar_t>& context) override;
    void UpdateKeyValueByIndex(int16_t keyIndex, int16_t valueIndex) override;
    CStdStr<wchar_t> GetSourceID() const override { return m_strSourceID; }
    void SetSourceID(const CStdStr<wchar_t>& source) override { m_strSourceID = source; }
    CStdStr<wchar_t> GetSubjectID() const override { return m_strSubjectID; }
    void SetSubjectID(const CStdStr<wchar_t>& subject) override { m_strSubjectID = subject; }
    enumSubscription GetType() const override { return m_eType; }
    void SetType(enumSubscription type) override { m_eType = type; }
    // Not part of the queue's duplicate key: of two events that differ only in this code or in
    // their entries, the second is not queued while the first waits.
    void SetSpecificEventType(int32_t code) override { m_nSpecificEventType = code; }
    int32_t GetSpecificEventType() const override { return m_nSpecificEventType; }

    const std::vector<CUpdateEventData>& GetUpdateData() const { return m_vUpdateData; }
    // Lets the caller change the entries in place; a later Add or Update call may move them and so
    // invalidate references into the list.
    std::vector<CUpdateEventData>& GetUpdateData() { return m_vUpdateData; }

private:
    CUpdateEventData& AppendEntry(CUpdateEventData::Operation operation, int16_t keyIndex,
                                  int16_t valueIndex);
};

} // namespace quarn_ap_internal_framework
