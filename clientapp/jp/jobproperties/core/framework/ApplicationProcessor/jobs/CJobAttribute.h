#pragma once

#include <string>

namespace quarn_ap_internal_framework {

// One attribute of a job record: context, key and value, each a pointer to a text pooled in the
// dictionary (never owned, never freed). Equal pooled texts share one pointer, so comparing
// pointers compares texts.
class CJobAttribute
{
public:
    // `context` is null for a top-level attribute, else the pooled key of the attribute whose
    // nested list held this one.
    CJobAttribute(const std::string* context, const std::string* key, const std::string* value)
        : m_pContext(context), m_pKey(key), m_pValue(value)
    {}

    // Takes over the other's value when its context and key are this one's.
    bool UpdateValue(const CJobAttribute& other);

    // Copies of the texts; the empty text for a null pointer.
    std::string GetContext() const { return TextOf(m_pContext); }
    std::string GetKey() const { return TextOf(m_pKey); }
    std::string GetValue() const { return TextOf(m_pValue); }

    // The pooled texts themselves; null where the attribute has none.
    const std::string* ContextText() const { return m_pContext; }
    const std::string* KeyText() const { return m_pKey; }
    const std::string* ValueText() const { return m_pValue; }

private:
    static std::string TextOf(const std::string* text) { return text ? *text : std::string(); }

    const std::string* m_pContext;
    const std::string* m_pKey;
    const std::string* m_pValue;
};

} // namespace quarn_ap_internal_framework
