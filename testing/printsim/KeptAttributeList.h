#pragma once
// An attribute list the server keeps as it was sent: names, values, flags and nested lists, a
// null list included. The copy goes through the marshaller, so it holds exactly what travels.
// Not locked: its owner's lock guards it.

#include <concord/ConcordAttributes.h>

namespace printsim {

class KeptAttributeList
{
public:
    KeptAttributeList() = default;
    ~KeptAttributeList();
    KeptAttributeList(const KeptAttributeList&) = delete;
    KeptAttributeList& operator=(const KeptAttributeList&) = delete;

    // Replaces the kept list with a copy of `list` (null: no list); 0, or the marshaller's code
    // with the old list kept.
    int32_t Keep(const ConcordAttributes* list);
    // The kept list, null when none was kept; valid until the next Keep.
    ConcordAttributes* Get() const { return m_list; }

private:
    ConcordAttributes* m_list = nullptr;
    void* m_allocations = nullptr;
};

} // namespace printsim
