/*
 * Collects the changes of an update event as a list of entries in call order; nothing is applied
 * here. The public methods go through AppendEntry, which sets the operation and both indexes, and
 * then fill in just the texts that the operation carries. An index without a meaning for the
 * operation is -1.
 */
#include "events/CEvent.h"

namespace quarn_ap_internal_framework {

CEvent::CUpdateEventData& CEvent::AppendEntry(CUpdateEventData::Operation operation,
                                              int16_t keyIndex, int16_t valueIndex)
{
    // The reference is good only until the next append, which may move the entries, so callers
    // fill it at once.
    CUpdateEventData& entry = m_vUpdateData.emplace_back();
    entry.m_eOperation = operation;
    entry.m_nKeyIndex = keyIndex;
    entry.m_nValueIndex = valueIndex;
    return entry;
}

void CEvent::AddKey(int16_t index, const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& context)
{
    CUpdateEventData& entry = AppendEntry(CUpdateEventData::kAddKey, index, -1);
    entry.m_strKey = key;
    entry.m_strKeyContext = context;
}

void CEvent::AddValue(int16_t index, const CStdStr<wchar_t>& value,
                      const CStdStr<wchar_t>& context)
{
    CUpdateEventData& entry = AppendEntry(CUpdateEventData::kAddValue, -1, index);
    entry.m_strValue = value;
    entry.m_strValueContext = context;
}

void CEvent::UpdateKeyValue(int16_t keyIndex, const CStdStr<wchar_t>& value,
                            const CStdStr<wchar_t>& context)
{
    // The new value travels as text, so there is no value index; UpdateKeyValueByIndex sends both
    // indexes and no text.
    CUpdateEventData& entry = AppendEntry(CUpdateEventData::kUpdateKeyValue, keyIndex, -1);
    entry.m_strValue = value;
    entry.m_strValueContext = context;
}

void CEvent::UpdateKeyValueByIndex(int16_t keyIndex, int16_t valueIndex)
{
    AppendEntry(CUpdateEventData::kUpdateKeyValueByIndex, keyIndex, valueIndex);
}

} // namespace quarn_ap_internal_framework
