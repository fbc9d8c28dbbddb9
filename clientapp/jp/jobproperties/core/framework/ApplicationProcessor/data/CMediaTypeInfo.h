#pragma once

#include "CStdString.h"

#include <cstdint>
#include <vector>

namespace quarn_ap_internal_framework {

// The media-type option of one device: a name, pairs of display value and value (the decimal
// text of a media position) and a default pair. The texts live in the data manager's string
// pool; this object and its copies only point at them (an empty text is a null pointer, read
// back as the empty string). One thread at a time, like the device record that holds it.
class CMediaTypeInfo
{
public:
    CMediaTypeInfo() = default;
    CMediaTypeInfo(const CMediaTypeInfo&) = default;
    CMediaTypeInfo& operator=(const CMediaTypeInfo&) = default;
    virtual ~CMediaTypeInfo() = default;

    void SetName(const CStdStr<wchar_t>& name) { m_strName = name; }
    const CStdStr<wchar_t>& GetName() const { return m_strName; }

    // Appends the pair when both texts are non-empty.
    void AddValue(const CStdStr<wchar_t>& displayValue, const CStdStr<wchar_t>& value);
    void SetDefaultValue(const CStdStr<wchar_t>& displayValue, const CStdStr<wchar_t>& value);
    // Sets the default value; the default display becomes the display value paired with the
    // first equal value, or stays as it was when no value is equal.
    void SetDefaultValue(const CStdStr<wchar_t>& value);
    // Makes the pair whose value is the position's decimal text the default; nothing without one.
    void SetDefaultValue(int32_t position);
    const CStdStr<wchar_t>& GetDefaultVal() const { return TextOf(m_pDefaultValue); }
    const CStdStr<wchar_t>& GetDefaultDisplayValue() const { return TextOf(m_pDefaultDisplay); }

    std::size_t GetNumValues() const { return m_vValues.size(); }
    // The display value at `index`; empty past the end.
    const CStdStr<wchar_t>& GetDisplayValue(std::size_t index) const;
    // The value paired with the first equal display value; empty without one.
    const CStdStr<wchar_t>& GetValue(const CStdStr<wchar_t>& displayValue) const;
    // The value at `index` read as a signed decimal number; -1 past the end or for a value that
    // does not begin with a number.
    int32_t GetMediaPositon(std::size_t index) const;
    // The default pair's value read as an unsigned decimal number; 0 without a default display,
    // without an equal display value or for a value that does not begin with a number.
    uint32_t GetDefaultValuePos() const;
    // The display value paired with the position's decimal text; empty without one.
    const CStdStr<wchar_t>& GetDisplayValFromMediaPositon(int32_t position) const;
    void DBG_OUT_DUMP() const {}

private:
    using Pooled = const CStdStr<wchar_t>*;

    static Pooled Pool(const CStdStr<wchar_t>& text);
    static const CStdStr<wchar_t>& TextOf(Pooled text);
    // The index of the first entry equal to `text`, or the list's size.
    static std::size_t Find(const std::vector<Pooled>& list, const CStdStr<wchar_t>& text);

    CStdStr<wchar_t> m_strName;
    Pooled m_pDefaultDisplay = nullptr;
    Pooled m_pDefaultValue = nullptr;
    std::vector<Pooled> m_vDisplayValues;
    std::vector<Pooled> m_vValues;
};

} // namespace quarn_ap_internal_framework
