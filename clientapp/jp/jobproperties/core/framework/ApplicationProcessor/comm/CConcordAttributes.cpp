/*
 * Keeps an ordered list of wide-character attributes and converts it to and from the C-style
 * ConcordAttributes struct with narrow texts. The constructor copies an incoming list into the
 * vector, lookups and setters work on that vector, and the conversion operator rebuilds the struct
 * held in m_list from it. That struct belongs to the object, so callers must not free it.
 */
#include "comm/CConcordAttributes.h"

#include "gateway/AllocateStringCopy.h"
#include "comm/AttributeListEntries.h"
#include "text/ServerText.h"

#include <string>

namespace quarn_ap_internal_framework {

namespace {

// A null text becomes an empty string, so the two cannot be told apart afterwards.
CStdStr<wchar_t> WideOf(const char* text)
{
    return text != nullptr ? ServerTextToWide(text) : CStdStr<wchar_t>();
}

char* NarrowCopyOf(const CStdStr<wchar_t>& text)
{
    char* copy = nullptr;
    AllocateUtf8Copy(copy, text);
    return copy;
}

void ReleaseTexts(char** texts, int32_t count)
{
    if (texts == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        delete[] texts[i];
    delete[] texts;
}

} // namespace

CConcordAttributes::CConcordAttributes(const ConcordAttributes* list)
{
    if (list == nullptr || list->count < 1)
        return;
    m_vAttributes.reserve(static_cast<std::size_t>(list->count));
    // Names are not checked for duplicates: A, B, A yields three entries, and a lookup of A finds
    // index 0.
    for (int32_t i = 0; i < list->count; ++i)
        m_vAttributes.push_back(
            {WideOf(NameAt(*list, i)), WideOf(ValueAt(*list, i)), FlagAt(*list, i), false});
}

CConcordAttributes::~CConcordAttributes()
{
    Cleanup();
}

int CConcordAttributes::GetIndex(const CStdStr<wchar_t>& key) const
{
    for (std::size_t i = 0; i < m_vAttributes.size(); ++i)
        if (m_vAttributes[i].key == key)
            return static_cast<int>(i);
    return -1;
}

// A missing key is appended with an empty value. The reference points into the vector, so a later
// insertion may invalidate it.
CConcordAttributes::ATTR& CConcordAttributes::operator[](const CStdStr<wchar_t>& key)
{
    const int index = GetIndex(key);
    if (index >= 0)
        return m_vAttributes[static_cast<std::size_t>(index)];
    m_vAttributes.push_back({key, CStdStr<wchar_t>(), false, false});
    return m_vAttributes.back();
}

void CConcordAttributes::SetAt(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value,
                               bool flag)
{
    ATTR& entry = (*this)[key];
    entry.value = value;
    entry.flag = flag;
}

void CConcordAttributes::SetAt(const CStdStr<wchar_t>& key, int32_t value, bool flag)
{
    SetAt(key, CStdStr<wchar_t>(std::to_wstring(value)), flag);
}

CConcordAttributes::operator ConcordAttributes*()
{
    const auto count = static_cast<int32_t>(m_vAttributes.size());
    // Arrays are reallocated only on growth: going from 3 to 5 entries rebuilds them, while
    // converting 5 again reuses them and replaces the texts. Pointers taken from an earlier
    // conversion are stale either way.
    if (m_list.count < count) {
        Cleanup();
        m_list.count = count;
        // The trailing parentheses zero the array, so the first delete[] in the loop below acts on
        // null.
        m_list.names = new char*[count]();
        m_list.values = new char*[count]();
        m_list.flags = new uint8_t[count]();
        m_list.subAttributes = new ConcordAttributes*[count]();
    }
    // Entries are never removed, so a refill covers every element; the texts of the previous
    // conversion go first.
    for (int32_t i = 0; i < count; ++i) {
        const ATTR& entry = m_vAttributes[static_cast<std::size_t>(i)];
        delete[] m_list.names[i];
        delete[] m_list.values[i];
        m_list.names[i] = NarrowCopyOf(entry.key);
        m_list.values[i] = entry.noValue ? nullptr : NarrowCopyOf(entry.value);
        m_list.flags[i] = entry.flag ? 1 : 0;
        m_list.subAttributes[i] = nullptr;
    }
    return &m_list;
}

void CConcordAttributes::Cleanup()
{
    ReleaseTexts(m_list.names, m_list.count);
    ReleaseTexts(m_list.values, m_list.count);
    delete[] m_list.flags;
    delete[] m_list.subAttributes;
    // Resetting comes last because the releases need the old count; the nulled pointers make a
    // repeated call harmless.
    m_list = ConcordAttributes{};
}

void AddReplaceValue(std::map<CStdStr<wchar_t>, CStdStr<wchar_t>>& map, const CStdStr<wchar_t>& key,
                     const CStdStr<wchar_t>& value)
{
    map[key] = value;
}

} // namespace quarn_ap_internal_framework
