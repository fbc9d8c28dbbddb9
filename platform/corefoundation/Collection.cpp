/*
 * Keeps tagged items in a vector, in order of first addition, and a hash map from the packed (tag,
 * id) key to the vector index, so a lookup needs no scan. The two must change together: a new item
 * is appended to the vector and entered in the map, while a removal shifts later items and
 * rebuilds the map. Flatten writes the vector out as little-endian words and raw data, and
 * Unflatten parses such a form completely before it merges any item.
 */
#include "Collection.h"

#include "MacStatus.h"

#include <cstring>

namespace {

constexpr char FlatMagic[4] = {'D', 'K', 'C', 'L'};
constexpr uint32_t FlatVersion = 1;
constexpr std::size_t FlatHeaderBytes = 12;
constexpr std::size_t FlatItemHeaderBytes = 16;

void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t WordAt(const uint8_t* bytes)
{
    // The top byte is widened to unsigned before its shift, because as a promoted int a value of
    // 0x80 or more would reach the sign bit.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

} // namespace

int16_t Collection::Add(uint32_t tag, int32_t id, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    auto found = m_positions.find(KeyOf(tag, id));
    if (found != m_positions.end()) {
        Item& item = m_items[found->second];
        if (item.attributes & LockAttribute)
            return MacStatus::CollectionItemLockedErr;
        // The item keeps its position and attributes; null data empties it whatever size says.
        item.data.assign(bytes, bytes + (bytes ? size : 0));
        return MacStatus::NoErr;
    }
    Item item;
    item.tag = tag;
    item.id = id;
    item.data.assign(bytes, bytes + (bytes ? size : 0));
    m_items.push_back(std::move(item));
    m_positions.emplace(KeyOf(tag, id), m_items.size() - 1);
    return MacStatus::NoErr;
}

int16_t Collection::Replace(uint32_t tag, int32_t id, const void* data, std::size_t size)
{
    // Once the item is known to exist, Add can only take its replacing branch, which also applies
    // the lock.
    if (Find(tag, id) == nullptr)
        return MacStatus::CollectionItemNotFoundErr;
    return Add(tag, id, data, size);
}

int16_t Collection::Remove(uint32_t tag, int32_t id)
{
    auto found = m_positions.find(KeyOf(tag, id));
    if (found == m_positions.end())
        return MacStatus::CollectionItemNotFoundErr;
    if (m_items[found->second].attributes & LockAttribute)
        return MacStatus::CollectionItemLockedErr;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Removing the first of three items moves the others from 1 and 2 to 0 and 1, so their map
    // entries are stale until this runs.
    Reindex();
    return MacStatus::NoErr;
}

int16_t Collection::ChangeAttributes(uint32_t tag, int32_t id, uint32_t bits, bool set)
{
    auto found = m_positions.find(KeyOf(tag, id));
    if (found == m_positions.end())
        return MacStatus::CollectionItemNotFoundErr;
    // The lock is not consulted here, so a locked item can have LockAttribute cleared and become
    // changeable again.
    uint32_t& attributes = m_items[found->second].attributes;
    attributes = set ? (attributes | bits) : (attributes & ~bits);
    return MacStatus::NoErr;
}

// The pointer refers into m_items, so it holds only until items are next added or removed.
const Collection::Item* Collection::Find(uint32_t tag, int32_t id) const
{
    auto found = m_positions.find(KeyOf(tag, id));
    return found == m_positions.end() ? nullptr : &m_items[found->second];
}

const Collection::Item* Collection::At(std::size_t index) const
{
    // Index 0 has to be turned away here, since index - 1 would wrap round.
    if (index < 1 || index > m_items.size())
        return nullptr;
    return &m_items[index - 1];
}

std::vector<uint8_t> Collection::Flatten() const
{
    // One item with 5 data bytes takes 12 + 16 + 5 = 33 bytes.
    std::size_t total = FlatHeaderBytes;
    for (const Item& item : m_items)
        total += FlatItemHeaderBytes + item.data.size();
    std::vector<uint8_t> out;
    out.reserve(total);
    for (char c : FlatMagic)
        out.push_back(static_cast<uint8_t>(c));
    PutWord(out, FlatVersion);
    PutWord(out, static_cast<uint32_t>(m_items.size()));
    for (const Item& item : m_items) {
        PutWord(out, item.tag);
        PutWord(out, static_cast<uint32_t>(item.id));
        PutWord(out, item.attributes);
        PutWord(out, static_cast<uint32_t>(item.data.size()));
        out.insert(out.end(), item.data.begin(), item.data.end());
    }
    return out;
}

int16_t Collection::Unflatten(const uint8_t* bytes, std::size_t length)
{
    if (bytes == nullptr || length < FlatHeaderBytes ||
        std::memcmp(bytes, FlatMagic, sizeof FlatMagic) != 0 || WordAt(bytes + 4) != FlatVersion)
        return MacStatus::CollectionFormatErr;
    const uint32_t count = WordAt(bytes + 8);
    // Read into a copy first: a form cut off halfway must not change this collection.
    std::vector<Item> items;
    std::size_t at = FlatHeaderBytes;
    for (uint32_t n = 0; n < count; ++n) {
        // at never exceeds length, so the subtraction cannot wrap; comparing what is left also
        // avoids an overflowing at + size.
        if (length - at < FlatItemHeaderBytes)
            return MacStatus::CollectionFormatErr;
        Item item;
        item.tag = WordAt(bytes + at);
        item.id = static_cast<int32_t>(WordAt(bytes + at + 4));
        item.attributes = WordAt(bytes + at + 8);
        const uint32_t size = WordAt(bytes + at + 12);
        at += FlatItemHeaderBytes;
        if (length - at < size)
            return MacStatus::CollectionFormatErr;
        item.data.assign(bytes + at, bytes + at + size);
        at += size;
        items.push_back(std::move(item));
    }
    // Bytes after the last item make the form unreadable too.
    if (at != length)
        return MacStatus::CollectionFormatErr;

    Collection merged = *this;
    for (Item& item : items) {
        auto found = merged.m_positions.find(KeyOf(item.tag, item.id));
        if (found == merged.m_positions.end()) {
            merged.m_positions.emplace(KeyOf(item.tag, item.id), merged.m_items.size());
            merged.m_items.push_back(std::move(item));
        } else {
            merged.m_items[found->second] = std::move(item);
        }
    }
    *this = std::move(merged);
    return MacStatus::NoErr;
}

void Collection::Reindex()
{
    m_positions.clear();
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_positions.emplace(KeyOf(m_items[i].tag, m_items[i].id), i);
}
