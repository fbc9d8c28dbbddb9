/*
 * Keeps a sorted column-to-value table whose slots hold offsets and lengths into one shared text
 * buffer. Add and Set find their place through LowerIndex and put new texts at the buffer's end
 * through Store. Offsets rather than pointers are kept because the buffer may move as it grows.
 */
#include "PCColumnValues.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// Code-unit order, as std::wstring orders; compared in line, since columns are short and the
// library's compare is a call.
bool IsBefore(std::wstring_view left, std::wstring_view right)
{
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (left[i] != right[i])
            return left[i] < right[i];
    }
    return left.size() < right.size();
}

} // namespace

bool PCColumnValues::Add(std::wstring_view column, std::wstring_view value)
{
    // Input already in column order takes this path each time: after "a" and "c", "d" is appended
    // at once, while "b" goes on to the search and is inserted at index 1.
    if (m_slots.empty() || IsBefore(ColumnOf(m_slots.back()), column)) {
        m_slots.push_back(NewSlot(column, value));
        return true;
    }
    const std::size_t index = LowerIndex(column);
    if (index < m_slots.size() && ColumnOf(m_slots[index]) == column)
        return false;
    m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(index), NewSlot(column, value));
    return true;
}

void PCColumnValues::Set(std::wstring_view column, std::wstring_view value)
{
    if (Add(column, value))
        return;
    // Add returned false, so the column exists and LowerIndex gives exactly its slot.
    Slot& slot = m_slots[LowerIndex(column)];
    // A value that fits goes in place of the old one, so setting a column over and over does
    // not grow the buffer.
    if (value.size() <= slot.valueLength)
        value.copy(m_texts.data() + slot.valueAt, value.size());
    else
        slot.valueAt = Store(value);
    // The shorter length becomes the new limit for reuse: "A4" over "Letter" leaves length 2, so a
    // later "Legal" (5) is appended although six characters were once reserved.
    slot.valueLength = static_cast<uint32_t>(value.size());
}

std::optional<std::wstring_view> PCColumnValues::Find(std::wstring_view column) const
{
    const std::size_t index = LowerIndex(column);
    // The index may be one past the last slot, so the bound is tested before the slot is read.
    if (index == m_slots.size() || ColumnOf(m_slots[index]) != column)
        return std::nullopt;
    return ValueOf(m_slots[index]);
}

bool PCColumnValues::operator==(const PCColumnValues& other) const
{
    // Compares texts, not slots: equal records can have different offsets, depending on the order
    // of their additions and replacements.
    return std::equal(m_slots.begin(), m_slots.end(), other.m_slots.begin(), other.m_slots.end(),
                      [&other, this](const Slot& left, const Slot& right) {
                          return ColumnOf(left) == other.ColumnOf(right) &&
                                 ValueOf(left) == other.ValueOf(right);
                      });
}

std::size_t PCColumnValues::LowerIndex(std::wstring_view column) const
{
    const auto place = std::lower_bound(m_slots.begin(), m_slots.end(), column,
                                        [this](const Slot& slot, std::wstring_view wanted) {
                                            return IsBefore(ColumnOf(slot), wanted);
                                        });
    return static_cast<std::size_t>(place - m_slots.begin());
}

PCColumnValues::Slot PCColumnValues::NewSlot(std::wstring_view column, std::wstring_view value)
{
    const uint32_t columnAt = Store(column);
    const uint32_t valueAt = Store(value);
    return {columnAt, static_cast<uint32_t>(column.size()), valueAt,
            static_cast<uint32_t>(value.size())};
}

uint32_t PCColumnValues::Store(std::wstring_view text)
{
    // The buffer never exceeds the uint32_t maximum, so this subtraction cannot wrap, and offsets
    // and lengths fit their 32-bit fields.
    if (text.size() > std::numeric_limits<uint32_t>::max() - m_texts.size())
        throw std::length_error("paper catalog record texts too long");
    const auto at = static_cast<uint32_t>(m_texts.size());
    m_texts.append(text);
    return at;
}
