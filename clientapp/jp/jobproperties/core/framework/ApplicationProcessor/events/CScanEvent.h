#pragma once

#include "events/CEvent.h"

#include <cstdint>
#include <string>

struct ConcordAttributes;
struct ConcordScanEventEx;

namespace quarn_ap_internal_framework {

class CDictionary;

// The data manager's current scan event: each scan event of the server overwrites it, and the
// scan update events are copies of it. Written and copied on the scan library's event thread.
class CScanEvent : public CEvent
{
public:
    ~CScanEvent() override = default;

    // Replaces source ID (the server's name; empty when the event names none), subject ID (the
    // event number in decimal) and update data (the event's attributes) from a scan event; a
    // code from 0 to 9 becomes the scan event type, any other keeps it. A copy of the new source
    // ID; nothing changes, and the empty text comes back, without an event.
    CStdStr<wchar_t> UpdateFromConcordEvent(const ConcordScanEventEx* event);

    // Appends an add-key and an add-value entry per named entry, numbered by its place in its
    // list, each followed by those of its nested list; keys and values are pooled in the
    // dictionary. kApNullParameter for no list, else 0.
    int32_t AddAttributes(CDictionary& dictionary, const ConcordAttributes* list,
                          const std::string* context);

    int32_t GetScanEventType() const { return m_nScanEventType; }

private:
    void AddEntries(CDictionary& dictionary, const ConcordAttributes& list, int depth);

    int32_t m_nScanEventType = 0;
};

} // namespace quarn_ap_internal_framework
