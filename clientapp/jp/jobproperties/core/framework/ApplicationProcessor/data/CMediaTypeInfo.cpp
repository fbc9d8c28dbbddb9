/*
 * Keeps the media choices as two parallel lists of pointers into the data manager's string
 * dictionary and looks them up by index, display value or position. Texts become pointers in Pool
 * and are read back through TextOf, while Find compares the texts themselves, not the addresses. A
 * position is matched by its decimal text, so a lookup by position needs values spelled the way
 * std::to_wstring writes them.
 */
#include "data/CMediaTypeInfo.h"

#include "data/CDataMgr.h"
#include "jobs/JobValueNumbers.h"
#include "gateway/SingletonHolderMod.h"

#include <algorithm>
#include <limits>
#include <string>

namespace quarn_ap_internal_framework {

CMediaTypeInfo::Pooled CMediaTypeInfo::Pool(const CStdStr<wchar_t>& text)
{
    // Null unless the dictionary call sets it; TextOf turns a null back into the empty text.
    Pooled pooled = nullptr;
    SingletonHolderMod<CDataMgr>::GetInstance()->AddStringToDictionary(text, pooled);
    return pooled;
}

const CStdStr<wchar_t>& CMediaTypeInfo::TextOf(Pooled text)
{
    // Static, so that the returned reference stays valid after the call.
    static const CStdStr<wchar_t> Empty;
    return text != nullptr ? *text : Empty;
}

std::size_t CMediaTypeInfo::Find(const std::vector<Pooled>& list, const CStdStr<wchar_t>& text)
{
    std::size_t index = 0;
    while (index < list.size() && TextOf(list[index]) != text)
        ++index;
    return index;
}

void CMediaTypeInfo::AddValue(const CStdStr<wchar_t>& displayValue, const CStdStr<wchar_t>& value)
{
    const Pooled display = Pool(displayValue);
    const Pooled pooledValue = Pool(value);
    // Checked before either push, so that the two lists keep the same length: other methods use an
    // index found in one list to read the other.
    if (display == nullptr || pooledValue == nullptr)
        return;
    m_vDisplayValues.push_back(display);
    m_vValues.push_back(pooledValue);
}

void CMediaTypeInfo::SetDefaultValue(const CStdStr<wchar_t>& displayValue,
                                     const CStdStr<wchar_t>& value)
{
    m_pDefaultDisplay = Pool(displayValue);
    m_pDefaultValue = Pool(value);
}

void CMediaTypeInfo::SetDefaultValue(const CStdStr<wchar_t>& value)
{
    m_pDefaultValue = Pool(value);
    const std::size_t index = Find(m_vValues, value);
    if (index < m_vValues.size())
        m_pDefaultDisplay = m_vDisplayValues[index];
}

void CMediaTypeInfo::SetDefaultValue(int32_t position)
{
    // Position 3 looks for exactly "3"; a stored "03" is not found.
    const std::size_t index = Find(m_vValues, std::to_wstring(position));
    if (index == m_vValues.size())
        return;
    m_pDefaultDisplay = m_vDisplayValues[index];
    m_pDefaultValue = m_vValues[index];
}

const CStdStr<wchar_t>& CMediaTypeInfo::GetDisplayValue(std::size_t index) const
{
    return index < m_vDisplayValues.size() ? TextOf(m_vDisplayValues[index]) : TextOf(nullptr);
}

const CStdStr<wchar_t>& CMediaTypeInfo::GetValue(const CStdStr<wchar_t>& displayValue) const
{
    const std::size_t index = Find(m_vDisplayValues, displayValue);
    return index < m_vValues.size() ? TextOf(m_vValues[index]) : TextOf(nullptr);
}

int32_t CMediaTypeInfo::GetMediaPositon(std::size_t index) const
{
    if (index >= m_vDisplayValues.size())
        return -1;
    // The check against the display list also covers this list, as both have the same length.
    return ReadLeadingInt32(TextOf(m_vValues[index])).value_or(-1);
}

uint32_t CMediaTypeInfo::GetDefaultValuePos() const
{
    if (m_pDefaultDisplay == nullptr)
        return 0;
    // Goes by the default display text, not by m_pDefaultValue; when two pairs share that display
    // value, the first one's value counts.
    const std::size_t index = Find(m_vDisplayValues, *m_pDefaultDisplay);
    if (index == m_vDisplayValues.size())
        return 0;
    // Read in 64 bits so that the clamp sees the real number: -5 becomes 0 and 5000000000 becomes
    // 4294967295 instead of wrapping around.
    const int64_t position = ReadLeadingInt64(TextOf(m_vValues[index])).value_or(0);
    return static_cast<uint32_t>(
        std::clamp<int64_t>(position, 0, std::numeric_limits<uint32_t>::max()));
}

const CStdStr<wchar_t>& CMediaTypeInfo::GetDisplayValFromMediaPositon(int32_t position) const
{
    const std::size_t index = Find(m_vValues, std::to_wstring(position));
    return index < m_vDisplayValues.size() ? TextOf(m_vDisplayValues[index]) : TextOf(nullptr);
}

} // namespace quarn_ap_internal_framework
