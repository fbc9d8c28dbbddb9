#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A medium's values per catalog column: at most one value per column, kept in column order. All
// texts live in one buffer of the record's own, so a medium costs a couple of allocations however
// many columns it has; the views it hands out stay valid until it next changes or moves.
class PCColumnValues
{
    struct Slot
    {
        uint32_t columnAt;
        uint32_t columnLength;
        uint32_t valueAt;
        uint32_t valueLength;
    };

public:
    struct Entry
    {
        std::wstring_view column;
        std::wstring_view value;
    };

    class const_iterator
    {
    public:
        const_iterator(const PCColumnValues& owner, std::vector<Slot>::const_iterator slot)
            : m_owner(&owner), m_slot(slot)
        {}
        Entry operator*() const { return m_owner->EntryOf(*m_slot); }
        const_iterator& operator++()
        {
            ++m_slot;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_slot == other.m_slot; }
        bool operator!=(const const_iterator& other) const { return m_slot != other.m_slot; }

    private:
        const PCColumnValues* m_owner;
        std::vector<Slot>::const_iterator m_slot;
    };

    // Gives the column its value unless it has one; returns whether the value was added. Columns
    // added in order go at the end without a search.
    bool Add(std::wstring_view column, std::wstring_view value);
    // Gives the column this value, replacing the one it had.
    void Set(std::wstring_view column, std::wstring_view value);
    // The column's value; nullopt when the column has none.
    std::optional<std::wstring_view> Find(std::wstring_view column) const;

    std::size_t size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }
    const_iterator begin() const { return {*this, m_slots.begin()}; }
    const_iterator end() const { return {*this, m_slots.end()}; }

    // Equal when both hold the same columns with the same values.
    bool operator==(const PCColumnValues& other) const;
    bool operator!=(const PCColumnValues& other) const { return !(*this == other); }

private:
    std::wstring_view ColumnOf(const Slot& slot) const
    {
        return {m_texts.data() + slot.columnAt, slot.columnLength};
    }
    std::wstring_view ValueOf(const Slot& slot) const
    {
        return {m_texts.data() + slot.valueAt, slot.valueLength};
    }
    Entry EntryOf(const Slot& slot) const { return {ColumnOf(slot), ValueOf(slot)}; }
    // The index of the first slot whose column is not less than `column`.
    std::size_t LowerIndex(std::wstring_view column) const;
    Slot NewSlot(std::wstring_view column, std::wstring_view value);
    // Appends the text to the buffer and returns where it starts.
    uint32_t Store(std::wstring_view text);

    std::vector<Slot> m_slots; // sorted by column
    std::wstring m_texts;      // the columns' and values' texts; replaced values stay unused
};
