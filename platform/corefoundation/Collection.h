#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// A collection of tagged byte items, standing in for the platform's Collection Manager. An item
// is addressed by (tag, id), keeps its position in the order of first addition (1-based index)
// and carries 32 attribute bits; a locked item (LockAttribute) refuses to be replaced or removed.
// Status values are those of MacStatus.h. Not thread-safe.
class Collection
{
public:
    static constexpr uint32_t LockAttribute = 0x80000000;

    struct Item
    {
        uint32_t tag = 0;
        int32_t id = 0;
        uint32_t attributes = 0;
        std::vector<uint8_t> data;
    };

    // Adds the item, or replaces the data of the item with the same tag and id in its place.
    int16_t Add(uint32_t tag, int32_t id, const void* data, std::size_t size);
    // Replaces the data of an existing item; CollectionItemNotFoundErr when there is none.
    int16_t Replace(uint32_t tag, int32_t id, const void* data, std::size_t size);
    int16_t Remove(uint32_t tag, int32_t id);
    // Sets (set true) or clears the given attribute bits of an item.
    int16_t ChangeAttributes(uint32_t tag, int32_t id, uint32_t bits, bool set);

    const Item* Find(uint32_t tag, int32_t id) const;
    const Item* At(std::size_t index) const;  // 1-based; nullptr outside 1..Count()
    std::size_t Count() const { return m_items.size(); }

    // The flattened form, a self-contained byte stream of every item in order:
    //   "DKCL", version 1, item count, then per item: tag, id, attributes, size, data bytes
    // (every number 32-bit little-endian).
    std::vector<uint8_t> Flatten() const;
    // Adds the items of a flattened form as Add does. A form that cannot be read leaves the
    // collection as it was and gives CollectionFormatErr.
    int16_t Unflatten(const uint8_t* bytes, std::size_t length);

private:
    static uint64_t KeyOf(uint32_t tag, int32_t id)
    {
        return (static_cast<uint64_t>(tag) << 32) | static_cast<uint32_t>(id);
    }
    void Reindex();

    std::vector<Item> m_items;
    std::unordered_map<uint64_t, std::size_t> m_positions;  // key -> index into m_items
};
