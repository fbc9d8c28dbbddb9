#pragma once

#include "concord/ConcordAttributes.h"

namespace quarn_ap_internal_framework {

// The filter of a Looseleaf master-job event stream: one entry "status" = "looseleaf master" of
// type 1, in an attribute list made with the C allocator. The texts are constants; the list and
// its arrays are owned and freed with the object.
class CLooseleafEventData
{
public:
    // Check IsValid(): the list may be missing when memory ran out.
    CLooseleafEventData();
    virtual ~CLooseleafEventData();
    CLooseleafEventData(const CLooseleafEventData&) = delete;
    CLooseleafEventData& operator=(const CLooseleafEventData&) = delete;

    bool IsValid() const { return m_pAttributes != nullptr; }
    const ConcordAttributes* GetAttributes() const { return m_pAttributes; }

private:
    ConcordAttributes* m_pAttributes = nullptr;
};

} // namespace quarn_ap_internal_framework
