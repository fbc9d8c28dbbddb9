#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <memory>

struct ConcordAttributes;

namespace quarn_ap_internal_framework {

class CHAttributes;

// One entry of an RPC attribute list as an object: wide name and value, the entry's flag, whether
// the list had a value at all, and the entry's nested list. Owns its nested list.
class CHAttribute
{
public:
    // From an RPC entry: name and value read through the default locale, a null value is an
    // absent one. `depth` is the depth of the entry's list; lists deeper than the RPC runtime
    // allows are not read.
    CHAttribute(const char* name, const char* value, bool flag, const ConcordAttributes* nested,
                int depth = 1);
    explicit CHAttribute(const KeyValue& pair);
    ~CHAttribute();
    CHAttribute(const CHAttribute&) = delete;
    CHAttribute& operator=(const CHAttribute&) = delete;

    const CStdStr<wchar_t>& GetName() const { return m_strName; }
    const CStdStr<wchar_t>& GetValue() const { return m_strValue; }
    bool GetFlag() const { return m_bFlag; }
    bool IsValueAbsent() const { return m_bValueAbsent; }
    // The nested list; null when the entry has none.
    const CHAttributes* GetChildren() const { return m_pChildren.get(); }

private:
    CStdStr<wchar_t> m_strName;
    CStdStr<wchar_t> m_strValue;  // empty when absent
    bool m_bFlag = false;
    bool m_bValueAbsent = false;
    std::unique_ptr<CHAttributes> m_pChildren;
};

} // namespace quarn_ap_internal_framework
