#pragma once

#include "CStdString.h"

#include <concord/ConcordAttributes.h>

#include <cstdint>
#include <map>
#include <vector>

namespace quarn_ap_internal_framework {

// An RPC attribute list as an ordered list of wide entries read and written by key, and the flat
// list built back from them. Keys need not be unique: reads by key take the first entry.
// Nested lists are neither read nor built. The object owns the flat list it builds, every array
// and text in it; the list it was made from stays its caller's. Not for use from two threads.
class CConcordAttributes
{
public:
    struct ATTR
    {
        CStdStr<wchar_t> key;
        CStdStr<wchar_t> value; // empty when the list carried none
        bool flag = false;
        bool noValue = false; // the built list carries a null value for this entry
    };

    // Keys and values are decoded as UTF-8; a null list or a count below 1 gives no entries.
    explicit CConcordAttributes(const ConcordAttributes* list);
    ~CConcordAttributes();
    CConcordAttributes(const CConcordAttributes&) = delete;
    CConcordAttributes& operator=(const CConcordAttributes&) = delete;

    // The first entry whose key equals `key` exactly; -1 when none.
    int GetIndex(const CStdStr<wchar_t>& key) const;
    // The first entry of the key; a missing key is appended first with an empty value.
    ATTR& operator[](const CStdStr<wchar_t>& key);
    void SetAt(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value, bool flag);
    // The value in plain decimal.
    void SetAt(const CStdStr<wchar_t>& key, int32_t value, bool flag);

    const std::vector<ATTR>& Entries() const { return m_vAttributes; }

    // The flat list of the entries, keys and values in UTF-8. Valid until a conversion that has
    // to grow it, Cleanup, or the object's end; a conversion that needs no more room refills the
    // same arrays.
    operator ConcordAttributes*();
    // Releases the flat list.
    void Cleanup();

private:
    std::vector<ATTR> m_vAttributes;
    ConcordAttributes m_list{};
};

// Inserts the pair, or replaces the value of a key the map holds.
void AddReplaceValue(std::map<CStdStr<wchar_t>, CStdStr<wchar_t>>& map, const CStdStr<wchar_t>& key,
                     const CStdStr<wchar_t>& value);

} // namespace quarn_ap_internal_framework
