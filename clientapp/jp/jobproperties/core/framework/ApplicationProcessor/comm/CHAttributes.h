#pragma once

#include "comm/CHAttribute.h"
#include "KeyValue.h"

#include <memory>
#include <vector>

struct ConcordAttributes;

namespace quarn_ap_internal_framework {

// An RPC attribute list as objects (CHAttribute), read from an RPC list or made from key/value
// pairs, and its RPC form built on request. Names and values read from an RPC list go through
// the default locale; those sent are UTF-8. Owns its attributes and the RPC form it built, which
// lives as long as this object and does not follow later changes. One thread at a time.
class CHAttributes
{
public:
    using Attributes = std::vector<std::unique_ptr<CHAttribute>>;

    // One attribute per named entry, in order; the list stays the caller's. `depth` as for
    // CHAttribute.
    explicit CHAttributes(const ConcordAttributes& list, int depth = 1);
    explicit CHAttributes(const std::vector<KeyValue>& pairs);
    ~CHAttributes();
    CHAttributes(const CHAttributes&) = delete;
    CHAttributes& operator=(const CHAttributes&) = delete;

    // The RPC form, built on the first call; owned by this object.
    ConcordAttributes* GetHAttributes();
    const Attributes& GetCHAttributes() const { return m_vecAttributes; }
    // Appends (name, value) of each top-level attribute; their number.
    int32_t GetKeyValSet(std::vector<KeyValue>& pairs) const;

    // Builds an RPC list of new[] blocks from the attributes, nested lists included; freed only
    // by ReleaseConcordAttrs, never by an RPC library's release.
    static void AllocateConcordAttrs(const Attributes& attributes, ConcordAttributes*& list);
    // Frees a list AllocateConcordAttrs built and nulls the pointer.
    static void ReleaseConcordAttrs(ConcordAttributes*& list);

private:
    Attributes m_vecAttributes;
    ConcordAttributes* m_pConcordAttrs = nullptr;  // owned; built by GetHAttributes
};

} // namespace quarn_ap_internal_framework
