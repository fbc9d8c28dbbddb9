/*
 * Builds up an event's list of changes: each method appends one entry, tagged with its operation,
 * so the list keeps the order of the calls. Fields that an operation does not use stay at their
 * defaults, so read m_eOperation before the rest.
 */
#include "CEvent.h"

namespace quarn_ap_internal_framework {

void CEvent::AddKey(int16_t index, const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& context)
{
    CUpdateEventData entry;
    entry.m_strKey = key;
    entry.m_strKeyContext = context;
    entry.m_nKeyIndex = index;
    entry.m_eOperation = CUpdateEventData::kAddKey;
    m_vUpdateData.push_back(std::move(entry));
}

void CEvent::AddValue(int16_t index, const CStdStr<wchar_t>& value,
                      const CStdStr<wchar_t>& context)
{
    CUpdateEventData entry;
    entry.m_strValue = value;
    entry.m_strValueContext = context;
    entry.m_nValueIndex = index;
    entry.m_eOperation = CUpdateEventData::kAddValue;
    m_vUpdateData.push_back(std::move(entry));
}

// The key is named by its index alone; the entry carries the new value's text and context but no
// key text.
void CEvent::UpdateKeyValue(int16_t keyIndex, const CStdStr<wchar_t>& value,
                            const CStdStr<wchar_t>& context)
{
    CUpdateEventData entry;
    entry.m_strValue = value;
    entry.m_strValueContext = context;
    entry.m_nKeyIndex = keyIndex;
    entry.m_eOperation = CUpdateEventData::kUpdateKeyValue;
    m_vUpdateData.push_back(std::move(entry));
}

// Carries two indexes and no text.
void CEvent::UpdateKeyValueByIndex(int16_t keyIndex, int16_t valueIndex)
{
    CUpdateEventData entry;
    entry.m_nKeyIndex = keyIndex;
    entry.m_nValueIndex = valueIndex;
    entry.m_eOperation = CUpdateEventData::kUpdateKeyValueByIndex;
    m_vUpdateData.push_back(std::move(entry));
}

} // namespace quarn_ap_internal_framework
