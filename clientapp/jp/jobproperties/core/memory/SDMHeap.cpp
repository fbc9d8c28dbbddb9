#include "SDMHeap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_set>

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

// Sits right before every block, so that the block is aligned for any field; its last two bytes
// are the tag.
struct BlockHeader
{
    std::size_t sizeBytes; // the block's size as requested
    unsigned char unused[alignof(std::max_align_t) - sizeof(std::size_t) - 2];
    char typeLetter;
    char marker;
};
static_assert(sizeof(BlockHeader) == alignof(std::max_align_t), "the header keeps blocks aligned");

// The blocks handed out and not yet released. SDMFree consults it before it reads a tag, so a
// foreign pointer or a block released twice is refused without touching memory that is not ours.
// Addresses are kept complemented: a leak checker must not take the set for an owner, or a block
// that the host never gives back would not show as leaked.
struct LiveBlocks
{
    std::mutex mutex;
    std::unordered_set<uintptr_t> blocks; // guarded by mutex
};

uintptr_t Disguised(const void* block)
{
    return ~reinterpret_cast<uintptr_t>(block);
}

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

bool ForgetLiveBlock(void* block)
{
    LiveBlocks& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    return live.blocks.erase(Disguised(block)) == 1;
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

} // namespace

void* SDMAlloc(std::size_t size, sdmMemType type)
{
    const auto typeIndex = static_cast<std::size_t>(type);
    if (typeIndex >= sizeof(TypeLetters) || size > SIZE_MAX - sizeof(BlockHeader))
        return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (header == nullptr)
        return nullptr;
    *header = BlockHeader{size, {}, TypeLetters[typeIndex], TagMarker};
    void* block = BlockOf(header);
    try {
        LiveBlocks& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        live.blocks.insert(Disguised(block));
    } catch (const std::bad_alloc&) {
        std::free(header);
        return nullptr;
    }
    return block;
}

void* SDMRealloc(void* block, std::size_t size)
{
    if (block == nullptr || size > SIZE_MAX - sizeof(BlockHeader))
        return nullptr;
    LiveBlocks& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    if (live.blocks.count(Disguised(block)) == 0)
        return nullptr;
    auto* header =
        static_cast<BlockHeader*>(std::realloc(HeaderOf(block), sizeof(BlockHeader) + size));
    if (header == nullptr)
        return nullptr;
    header->sizeBytes = size;
    void* resized = BlockOf(header);
    auto entry = live.blocks.extract(Disguised(block)); // reusing the entry cannot fail
    entry.value() = Disguised(resized);
    live.blocks.insert(std::move(entry));
    return resized;
}

void SDMFree(void* block)
{
    if (block == nullptr || !ForgetLiveBlock(block))
        return;
    BlockHeader* header = HeaderOf(block);
    if (header->marker == TagMarker)
        ReleaseMembers(block, *header);
    std::free(header);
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
    for (int32_t i = 0; keyValues->pKeyValues != nullptr && i < keyValues->nCount; ++i)
        SDMFreeKeyValue(&keyValues->pKeyValues[i]);
    FreeAndClear(keyValues->pKeyValues);
    keyValues->nCount = 0;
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
