#include "SDMHeap.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string_view>
#include <vector>

// Hosts rely on these layouts (see propdeck.h).
static_assert(sizeof(void*) != 8 ||
                  (sizeof(SDMKeyValue) == 16 && sizeof(SDMKeyValueList) == 16 &&
                   sizeof(SDMTonerInfo) == 16 && sizeof(SDMTrayInfo) == 56 &&
                   offsetof(SDMTrayInfo, nLevel) == 40 && offsetof(SDMTrayInfo, bBypass) == 48 &&
                   sizeof(JPPropertyArrays) == 24),
              "record layout of 64-bit hosts");

namespace {

constexpr char TagMarker = 'R';
// Indexed by sdmMemType.
constexpr char TypeLetters[] = {'V', 'F', 'K', 'Y', 'T', 'W', 'P', 'Z', 'J'};

constexpr std::size_t Unit = alignof(std::max_align_t);

// Sits right before every block, so that the block is aligned for any field; its last two bytes
// are the tag.
struct BlockHeader
{
    std::size_t sizeBytes; // the block's size as requested
    // For a block carved from a shared allocation (SDMAllocBlocks), the header's distance from the
    // allocation's start in units; 0 for a block of its own allocation.
    uint32_t carvedAt;
    unsigned char unused[Unit - sizeof(std::size_t) - sizeof(uint32_t) - 2];
    char typeLetter;
    char marker;
};
static_assert(sizeof(BlockHeader) == Unit, "the header keeps blocks aligned");

// The start of an allocation that SDMAllocBlocks carves blocks from: how many of them are not yet
// released. The last release frees the allocation, so that a block taken out of its list outlives
// the others.
struct alignas(Unit) CarvedStart
{
    std::atomic<std::size_t> live;
};
static_assert(sizeof(CarvedStart) == Unit, "carved blocks stay aligned");

// The disguised addresses of the blocks handed out and not yet released: open addressing over a
// power-of-two table with linear probing, so that registering a block allocates nothing past the
// table's growth. An empty slot holds 0, which no disguised address is. The table is kept between
// an eighth and a half full (past a small size), so a host that gives back many blocks also gives
// back their room.
class BlockSet
{
public:
    // Throws std::bad_alloc when the table cannot grow; the set is then unchanged.
    void Reserve(std::size_t more)
    {
        if (2 * (m_count + more) > m_slots.size())
            Rehash(TableFor(m_count + more));
    }
    // The key must not be in the set; room for it must have been reserved.
    void Insert(uintptr_t key)
    {
        std::size_t slot = Home(key);
        while (m_slots[slot] != 0)
            slot = (slot + 1) & Mask();
        m_slots[slot] = key;
        ++m_count;
    }
    bool Contains(uintptr_t key) const { return Find(key) != NotFound; }
    // Whether the key was in the set.
    bool Erase(uintptr_t key)
    {
        std::size_t hole = Find(key);
        if (hole == NotFound)
            return false;
        m_slots[hole] = 0;
        --m_count;
        // Moves back each key after the hole that may not be found past it any more.
        for (std::size_t next = (hole + 1) & Mask(); m_slots[next] != 0;
             next = (next + 1) & Mask()) {
            const std::size_t home = Home(m_slots[next]);
            const bool reachable =
                hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (reachable)
                continue;
            m_slots[hole] = m_slots[next];
            m_slots[next] = 0;
            hole = next;
        }
        return true;
    }
    // Gives back room after many releases; keeps the table as it is when memory runs out.
    void Shrink()
    {
        if (m_slots.size() <= MinimumTable || 8 * m_count >= m_slots.size())
            return;
        try {
            Rehash(TableFor(m_count));
        } catch (const std::bad_alloc&) {
        }
    }

private:
    static constexpr std::size_t NotFound = SIZE_MAX;
    static constexpr std::size_t MinimumTable = 1024;

    // A table a quarter full with `count` keys.
    static std::size_t TableFor(std::size_t count)
    {
        std::size_t size = MinimumTable;
        while (size < 4 * count)
            size *= 2;
        return size;
    }
    std::size_t Mask() const { return m_slots.size() - 1; }
    std::size_t Home(uintptr_t key) const
    {
        return static_cast<std::size_t>((uint64_t{key} * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    std::size_t Find(uintptr_t key) const
    {
        if (m_slots.empty())
            return NotFound;
        for (std::size_t slot = Home(key);; slot = (slot + 1) & Mask()) {
            if (m_slots[slot] == key)
                return slot;
            if (m_slots[slot] == 0)
                return NotFound;
        }
    }
    void Rehash(std::size_t size)
    {
        std::vector<uintptr_t> old(size, 0); // the only step that may throw
        old.swap(m_slots);
        m_shift = 64;
        for (std::size_t bits = size; bits > 1; bits /= 2)
            --m_shift;
        m_count = 0;
        for (uintptr_t key : old) {
            if (key != 0)
                Insert(key);
        }
    }

    std::vector<uintptr_t> m_slots;
    std::size_t m_count = 0;
    unsigned m_shift = 64; // 64 minus log2 of the table's size
};

uintptr_t Disguised(const void* block)
{
    return ~reinterpret_cast<uintptr_t>(block);
}

// The blocks SDMAllocBlocks carved from one allocation, registered as one range. The allocation
// ends with the range's directory: each block header's distance from the start in units
// (ascending), then a byte per block, nonzero while it is live. The directory is read and written
// under the heap's lock only; the allocation lives while the range has a live block. The start is
// kept disguised, as in BlockSet, and the directory found from it.
struct CarvedRange
{
    std::size_t directoryAt = 0; // the directory's distance from the start, past every block
    std::size_t count = 0;
    std::size_t liveCount = 0;
    std::size_t next = 0; // blocks are mostly released in their order: the one looked at next
};

// The directory's length for `count` blocks, a multiple of the unit.
std::size_t DirectoryBytes(std::size_t count)
{
    return (count * (sizeof(uint32_t) + 1) + Unit - 1) / Unit * Unit;
}

class CarvedRanges
{
public:
    using Ranges = std::map<uintptr_t, CarvedRange>; // by disguised start

    // Registers an allocation whose directory at `directoryAt` names `count` live blocks.
    // Throws std::bad_alloc when memory runs out; the ranges are then unchanged.
    void Add(const void* start, std::size_t directoryAt, std::size_t count)
    {
        m_ranges.emplace(Disguised(start), CarvedRange{directoryAt, count, count, 0});
    }

    // Whether `block` is a live block of a range; with `forget`, it is no longer live (and a
    // range without live blocks goes). `cached` names the range found last, and is kept.
    bool Find(const void* block, bool forget, Ranges::iterator* cached = nullptr)
    {
        Ranges::iterator found = m_ranges.end();
        if (cached != nullptr && *cached != m_ranges.end() && Holds(**cached, block))
            found = *cached;
        else
            found = RangeOf(block);
        if (found == m_ranges.end())
            return false;
        CarvedRange& range = found->second;
        const uint32_t* units = Units(*found);
        const uintptr_t offset = HeaderAddress(block) - ~found->first;
        if (offset % Unit != 0)
            return false;
        const auto unit = static_cast<uint32_t>(offset / Unit);
        std::size_t index = range.next;
        if (index >= range.count || units[index] != unit) {
            const uint32_t* at = std::lower_bound(units, units + range.count, unit);
            if (at == units + range.count || *at != unit)
                return false;
            index = static_cast<std::size_t>(at - units);
        }
        unsigned char* live = LiveFlags(*found);
        if (live[index] == 0)
            return false;
        if (!forget)
            return true;
        live[index] = 0;
        range.next = index + 1;
        if (--range.liveCount == 0) {
            m_ranges.erase(found);
            found = m_ranges.end();
        }
        if (cached != nullptr)
            *cached = found;
        return true;
    }

    // When the texts of the `count` pairs are every block of one range, all live, in their order
    // (key, value, key, ...), as a list's texts are made: forgets the range and gives its start.
    // Null, with nothing forgotten, otherwise.
    void* ForgetPairs(const SDMKeyValue* pairs, std::size_t count)
    {
        if (count == 0 || pairs[0].szKey == nullptr)
            return nullptr;
        const Ranges::iterator found = RangeOf(pairs[0].szKey);
        if (found == m_ranges.end())
            return nullptr;
        const CarvedRange& range = found->second;
        if (range.count / 2 != count || range.count % 2 != 0 || range.liveCount != range.count)
            return nullptr;
        char* start = reinterpret_cast<char*>(~found->first);
        const uint32_t* units = Units(*found);
        for (std::size_t i = 0; i < count; ++i) {
            if (pairs[i].szKey != reinterpret_cast<wchar_t*>(start + (units[2 * i] + 1) * Unit) ||
                pairs[i].szValue !=
                    reinterpret_cast<wchar_t*>(start + (units[2 * i + 1] + 1) * Unit))
                return nullptr;
        }
        m_ranges.erase(found);
        return start;
    }

    Ranges::iterator None() { return m_ranges.end(); }

private:
    // Looked up by the header's address: a block of no bytes may end the blocks.
    static uintptr_t HeaderAddress(const void* block)
    {
        return reinterpret_cast<uintptr_t>(block) - Unit;
    }
    static bool Holds(const Ranges::value_type& range, const void* block)
    {
        if (reinterpret_cast<uintptr_t>(block) < Unit)
            return false;
        const uintptr_t start = ~range.first;
        const uintptr_t address = HeaderAddress(block);
        return address >= start && address - start < range.second.directoryAt;
    }
    static const uint32_t* Units(const Ranges::value_type& range)
    {
        return reinterpret_cast<const uint32_t*>(~range.first + range.second.directoryAt);
    }
    static unsigned char* LiveFlags(const Ranges::value_type& range)
    {
        return reinterpret_cast<unsigned char*>(~range.first + range.second.directoryAt +
                                                range.second.count * sizeof(uint32_t));
    }
    // The range holding `block`'s header among its blocks, or the end.
    Ranges::iterator RangeOf(const void* block)
    {
        if (reinterpret_cast<uintptr_t>(block) < Unit)
            return m_ranges.end();
        const auto found = m_ranges.lower_bound(~HeaderAddress(block)); // the nearest start below
        return found != m_ranges.end() && Holds(*found, block) ? found : m_ranges.end();
    }

    Ranges m_ranges;
};

// The blocks handed out and not yet released. SDMFree consults it before it reads a tag, so a
// foreign pointer or a block released twice is refused without touching memory that is not ours.
// Addresses are kept complemented: a leak checker must not take the set for an owner, or a block
// that the host never gives back would not show as leaked.
struct LiveBlocks
{
    std::mutex mutex;
    BlockSet blocks;     // guarded by mutex: blocks of their own allocation, and moved ones
    CarvedRanges carved; // guarded by mutex
};

LiveBlocks& Live()
{
    static auto* live = new LiveBlocks; // never destroyed: hosts free blocks up to their exit
    return *live;
}

BlockHeader* HeaderOf(void* block)
{
    return static_cast<BlockHeader*>(block) - 1;
}

void* BlockOf(BlockHeader* header)
{
    return header + 1;
}

// Gives back `released` blocks' share of a carved allocation; the last share frees it.
void ReleaseCarved(void* start, std::size_t released)
{
    auto* carved = static_cast<CarvedStart*>(start);
    if (carved->live.fetch_sub(released, std::memory_order_acq_rel) == released) {
        carved->~CarvedStart();
        std::free(carved);
    }
}

// Gives a released block's room back: its own allocation, or its share of a carved one.
void FreeStorage(BlockHeader* header)
{
    if (header->carvedAt == 0) {
        std::free(header);
        return;
    }
    ReleaseCarved(reinterpret_cast<char*>(header) - std::size_t{header->carvedAt} * Unit, 1);
}

// Forgets a live block (the lock held); false for any other pointer.
bool Forget(LiveBlocks& live, void* block, CarvedRanges::Ranges::iterator& cached)
{
    return live.carved.Find(block, /*forget=*/true, &cached) || live.blocks.Erase(Disguised(block));
}

bool ForgetLiveBlock(void* block)
{
    LiveBlocks& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    auto cached = live.carved.None();
    const bool forgotten = Forget(live, block, cached);
    live.blocks.Shrink();
    return forgotten;
}

// Forgets the live blocks among `blocks` under one lock, and nulls the others (foreign, released
// before, or named twice).
void ForgetLiveBlocks(std::vector<void*>& blocks)
{
    LiveBlocks& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    auto cached = live.carved.None();
    for (void*& block : blocks) {
        if (block != nullptr && !Forget(live, block, cached))
            block = nullptr;
    }
    live.blocks.Shrink();
}

struct TypedRelease
{
    char typeLetter;
    void (*release)(void* record);
    std::size_t recordBytes;
};

constexpr TypedRelease TypedReleases[] = {
    {'F', SDMFreeFontInfo, sizeof(SDMFontInfoArray)},
    {'J', SDMFreeJobList, sizeof(_SDMJobDataList)},
    {'K', SDMFreeKeyValueList, sizeof(SDMKeyValueList)},
    {'P', JPFreeProperties, sizeof(JPPropertyArrays)},
    {'T', SDMFreeTonerInfo, sizeof(SDMTonerInfoArray)},
    {'Y', SDMFreeTrayInfo, sizeof(SDMTrayInfoArray)},
    {'Z', SDMFreeKeyValue, sizeof(SDMKeyValue)},
};

// Releases what the block's record refers to. A block too small for its record holds none.
void ReleaseMembers(void* block, const BlockHeader& header)
{
    for (const TypedRelease& typed : TypedReleases) {
        if (typed.typeLetter == header.typeLetter && header.sizeBytes >= typed.recordBytes)
            typed.release(block);
    }
}

template <typename Text> void FreeAndClear(Text*& member)
{
    SDMFree(member);
    member = nullptr;
}

// Releases a block that was forgotten as live: what its record refers to, then the block.
void ReleaseForgotten(void* block)
{
    BlockHeader* header = HeaderOf(block);
    if (header->marker == TagMarker && header->typeLetter != TypeLetters[sdmMemPlain])
        ReleaseMembers(block, *header);
    FreeStorage(header);
}

// Releases a list's pairs and their array in one step when the pairs' texts are every block of
// one carved range, live and in their order, as a list is made; false, with nothing released,
// otherwise. The entries are cleared when the array is not a live block (it is then not ours to
// release).
bool ReleaseCarvedPairs(SDMKeyValue* pairs, std::size_t count)
{
    if (count == 0)
        return false;
    void* start = nullptr;
    bool arrayForgotten = false;
    {
        LiveBlocks& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        start = live.carved.ForgetPairs(pairs, count);
        if (start == nullptr)
            return false;
        auto cached = live.carved.None();
        arrayForgotten = Forget(live, pairs, cached);
        live.blocks.Shrink();
    }
    if (arrayForgotten)
        ReleaseForgotten(pairs);
    else
        std::fill(pairs, pairs + count, SDMKeyValue{nullptr, nullptr});
    ReleaseCarved(start, 2 * count);
    return true;
}

// Makes `count` blocks of one type carved from one allocation and registers them as one range:
// `sizeOf(index)` gives a block's size, `made(index, block)` fills it in before the blocks are
// registered. False, with nothing made or kept, when a size is too large or memory runs out;
// blocks `made` saw are then gone.
template <typename SizeOf, typename Made>
bool Carve(std::size_t count, char typeLetter, SizeOf sizeOf, Made made)
{
    if (count == 0)
        return true;
    // Each block with its header at a multiple of the unit, then the directory.
    constexpr std::size_t Limit = SIZE_MAX / 4; // no sum below can overflow
    if (count > Limit / Unit)
        return false;
    std::size_t directoryAt = sizeof(CarvedStart);
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t size = sizeOf(index);
        if (size > Limit || directoryAt > Limit)
            return false;
        directoryAt += sizeof(BlockHeader) + (size + Unit - 1) / Unit * Unit;
    }
    const std::size_t total = directoryAt + DirectoryBytes(count);
    if (total / Unit > UINT32_MAX) // a header's distance must fit its field
        return false;
    char* storage = static_cast<char*>(std::malloc(total));
    if (storage == nullptr)
        return false;
    new (storage) CarvedStart{{count}};
    auto* units = reinterpret_cast<uint32_t*>(storage + directoryAt);
    std::memset(storage + directoryAt + count * sizeof(uint32_t), 1, count); // all live
    std::size_t offset = sizeof(CarvedStart);
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t size = sizeOf(index);
        auto* header = reinterpret_cast<BlockHeader*>(storage + offset);
        const auto unit = static_cast<uint32_t>(offset / Unit);
        *header = BlockHeader{size, unit, {}, typeLetter, TagMarker};
        units[index] = unit;
        made(index, BlockOf(header));
        offset += sizeof(BlockHeader) + (size + Unit - 1) / Unit * Unit;
    }
    try {
        LiveBlocks& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        live.carved.Add(storage, directoryAt, count);
        return true;
    } catch (const std::bad_alloc&) {
    }
    reinterpret_cast<CarvedStart*>(storage)->~CarvedStart();
    std::free(storage);
    return false;
}

} // namespace

void* SDMAlloc(std::size_t size, sdmMemType type)
{
    const auto typeIndex = static_cast<std::size_t>(type);
    if (typeIndex >= sizeof(TypeLetters) || size > SIZE_MAX - sizeof(BlockHeader))
        return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (header == nullptr)
        return nullptr;
    *header = BlockHeader{size, 0, {}, TypeLetters[typeIndex], TagMarker};
    void* block = BlockOf(header);
    try {
        LiveBlocks& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        live.blocks.Reserve(1);
        live.blocks.Insert(Disguised(block));
    } catch (const std::bad_alloc&) {
        std::free(header);
        return nullptr;
    }
    return block;
}

bool SDMAllocBlocks(const std::size_t* sizes, std::size_t count, sdmMemType type, void** blocks)
{
    const auto typeIndex = static_cast<std::size_t>(type);
    if (typeIndex >= sizeof(TypeLetters))
        return false;
    const bool made = Carve(
        count, TypeLetters[typeIndex], [sizes](std::size_t index) { return sizes[index]; },
        [blocks](std::size_t index, void* block) { blocks[index] = block; });
    if (!made)
        std::fill(blocks, blocks + count, nullptr);
    return made;
}

bool SDMAllocKeyValueTexts(const std::wstring_view* texts, std::size_t count, SDMKeyValue* pairs)
{
    if (count > SIZE_MAX / 4)
        return false;
    const bool made = Carve(
        2 * count, TypeLetters[sdmMemPlain],
        [texts](std::size_t index) {
            return texts[index].size() < SIZE_MAX / sizeof(wchar_t) - 1
                       ? (texts[index].size() + 1) * sizeof(wchar_t)
                       : SIZE_MAX;
        },
        [texts, pairs](std::size_t index, void* block) {
            const std::wstring_view text = texts[index];
            auto* made = static_cast<wchar_t*>(block);
            std::memcpy(made, text.data(), text.size() * sizeof(wchar_t));
            made[text.size()] = L'\0';
            (index % 2 == 0 ? pairs[index / 2].szKey : pairs[index / 2].szValue) = made;
        });
    if (!made) {
        for (std::size_t i = 0; i < count; ++i)
            pairs[i] = {nullptr, nullptr};
    }
    return made;
}

void* SDMRealloc(void* block, std::size_t size)
{
    if (block == nullptr || size > SIZE_MAX - sizeof(BlockHeader))
        return nullptr;
    LiveBlocks& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    if (live.carved.Find(block, /*forget=*/false)) {
        // A carved block moves to an allocation of its own.
        try {
            live.blocks.Reserve(1);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        BlockHeader* header = HeaderOf(block);
        auto* moved = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
        if (moved == nullptr)
            return nullptr;
        *moved = *header;
        moved->carvedAt = 0;
        moved->sizeBytes = size;
        std::memcpy(BlockOf(moved), block, std::min(size, header->sizeBytes));
        live.carved.Find(block, /*forget=*/true);
        FreeStorage(header);
        live.blocks.Insert(Disguised(BlockOf(moved)));
        return BlockOf(moved);
    }
    if (!live.blocks.Contains(Disguised(block)))
        return nullptr;
    BlockHeader* header = HeaderOf(block);
    header = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
    if (header == nullptr)
        return nullptr;
    header->sizeBytes = size;
    void* resized = BlockOf(header);
    // The erased key's slot stays free for the new one: no growth, nothing to fail.
    live.blocks.Erase(Disguised(block));
    live.blocks.Insert(Disguised(resized));
    return resized;
}

void SDMFree(void* block)
{
    if (block == nullptr || !ForgetLiveBlock(block))
        return;
    ReleaseForgotten(block);
}

void SDMFreeWArray(void*) {}

void SDMFreeKeyValue(void* pair)
{
    auto* keyValue = static_cast<SDMKeyValue*>(pair);
    if (keyValue == nullptr)
        return;
    FreeAndClear(keyValue->szKey);
    FreeAndClear(keyValue->szValue);
}

void SDMFreeKeyValueList(void* list)
{
    auto* keyValues = static_cast<SDMKeyValueList*>(list);
    if (keyValues == nullptr)
        return;
    SDMKeyValue* pairs = keyValues->pKeyValues;
    const std::size_t count =
        pairs != nullptr && keyValues->nCount > 0 ? static_cast<std::size_t>(keyValues->nCount) : 0;
    keyValues->pKeyValues = nullptr;
    keyValues->nCount = 0;
    if (ReleaseCarvedPairs(pairs, count))
        return;
    // The pairs' texts and the array are forgotten under one lock, then released.
    std::vector<void*> blocks;
    try {
        blocks.reserve(2 * count + 1);
    } catch (const std::bad_alloc&) {
        for (std::size_t i = 0; i < count; ++i)
            SDMFreeKeyValue(&pairs[i]);
        SDMFree(pairs);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        blocks.push_back(pairs[i].szKey);
        blocks.push_back(pairs[i].szValue);
        pairs[i] = {nullptr, nullptr};
    }
    blocks.push_back(pairs);
    ForgetLiveBlocks(blocks);
    for (void* block : blocks) {
        if (block != nullptr)
            ReleaseForgotten(block);
    }
}

void SDMFreeFontInfo(void* list)
{
    auto* fonts = static_cast<SDMFontInfoArray*>(list);
    if (fonts == nullptr)
        return;
    for (int32_t i = 0; fonts->pFonts != nullptr && i < fonts->nCount; ++i) {
        FreeAndClear(fonts->pFonts[i].szFontName);
        FreeAndClear(fonts->pFonts[i].pSizeList);
    }
    FreeAndClear(fonts->pFonts);
    fonts->nCount = 0;
}

void SDMFreeTonerInfo(void* list)
{
    auto* toners = static_cast<SDMTonerInfoArray*>(list);
    if (toners == nullptr)
        return;
    for (int32_t i = 0; toners->pToners != nullptr && i < toners->nCount; ++i) {
        SDMTonerInfo& toner = toners->pToners[i];
        FreeAndClear(toner.szColorant);
        toner.nLevel = 0;
        toner.nMaximum = 0;
    }
    FreeAndClear(toners->pToners);
    toners->nCount = 0;
}

void SDMFreeTrayInfo(void* list)
{
    auto* trays = static_cast<SDMTrayInfoArray*>(list);
    if (trays == nullptr)
        return;
    for (int32_t i = 0; trays->pTrays != nullptr && i < trays->nCount; ++i) {
        SDMTrayInfo& tray = trays->pTrays[i];
        FreeAndClear(tray.szTrayName);
        FreeAndClear(tray.szTrayDisplayName);
        FreeAndClear(tray.szMediaName);
        FreeAndClear(tray.szMediaDisplayName);
        FreeAndClear(tray.szMediaType);
        tray.nLevel = 0;
        tray.nMaximum = 0;
        tray.bBypass = 0;
    }
    FreeAndClear(trays->pTrays);
    trays->nCount = 0;
}

void SDMFreeJobList(void* list)
{
    auto* jobs = static_cast<_SDMJobDataList*>(list);
    if (jobs == nullptr)
        return;
    FreeAndClear(jobs->pJobs);
    jobs->nCount = 0;
}

void JPFreeProperties(void* arrays)
{
    auto* properties = static_cast<JPPropertyArrays*>(arrays);
    if (properties == nullptr)
        return;
    for (int32_t i = 0; i < properties->nCount; ++i) {
        if (properties->ppFirst != nullptr)
            FreeAndClear(properties->ppFirst[i]);
        if (properties->ppSecond != nullptr)
            FreeAndClear(properties->ppSecond[i]);
    }
    FreeAndClear(properties->ppFirst);
    FreeAndClear(properties->ppSecond);
    properties->nCount = 0;
}
