// Leaks are caught by the sanitizer build (LeakSanitizer), misaligned records by UBSan.
#include "SDMHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define DECK_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define DECK_LEAK_CHECKS 1
#endif
#endif

namespace {

wchar_t* NewText(const wchar_t* text)
{
    const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    auto* block = static_cast<wchar_t*>(SDMAlloc(bytes, sdmMemPlain));
    std::memcpy(block, text, bytes);
    return block;
}

template <typename Record> Record* NewRecord(sdmMemType type)
{
    auto* record = static_cast<Record*>(SDMAlloc(sizeof(Record), type));
    std::memset(static_cast<void*>(record), 0, sizeof(Record));
    return record;
}

template <typename Entry> Entry* NewArray(int32_t count)
{
    const std::size_t bytes = sizeof(Entry) * static_cast<std::size_t>(count);
    auto* entries = static_cast<Entry*>(SDMAlloc(bytes, sdmMemPlain));
    std::memset(static_cast<void*>(entries), 0, bytes);
    return entries;
}

// A list whose last pair has no value and whose middle pair has neither key nor value.
SDMKeyValueList* NewKeyValueList()
{
    auto* list = NewRecord<SDMKeyValueList>(sdmMemKeyValueList);
    list->nCount = 3;
    list->pKeyValues = NewArray<SDMKeyValue>(3);
    list->pKeyValues[0] = {NewText(L"*PageSize"), NewText(L"A4")};
    list->pKeyValues[2] = {NewText(L"*Duplex"), nullptr};
    return list;
}

SDMFontInfoArray* NewFontList(sdmMemType recordArrayType)
{
    auto* fonts = NewRecord<SDMFontInfoArray>(sdmMemFontList);
    fonts->nCount = 2;
    fonts->pFonts = static_cast<SDMFontInfo*>(SDMAlloc(2 * sizeof(SDMFontInfo), recordArrayType));
    for (int i = 0; i < 2; ++i)
        fonts->pFonts[i] = {NewText(L"Courier"), NewKeyValueList()};
    return fonts;
}

SDMTrayInfoArray* NewTrayList()
{
    auto* trays = NewRecord<SDMTrayInfoArray>(sdmMemTrayList);
    trays->nCount = 2;
    trays->pTrays = NewArray<SDMTrayInfo>(2);
    trays->pTrays[0] = {NewText(L"Tray1"),
                        NewText(L"Tray 1"),
                        NewText(L"Plain"),
                        NewText(L"Plain paper"),
                        NewText(L"plain"),
                        80,
                        100,
                        0};
    trays->pTrays[1] = {NewText(L"Bypass"), nullptr, nullptr, nullptr, nullptr, -2, 100, 1};
    return trays;
}

SDMTonerInfoArray* NewTonerList()
{
    auto* toners = NewRecord<SDMTonerInfoArray>(sdmMemTonerList);
    toners->nCount = 2;
    toners->pToners = NewArray<SDMTonerInfo>(2);
    toners->pToners[0] = {NewText(L"Cyan"), 40, 100};
    toners->pToners[1] = {NewText(L"Black"), 5, 100};
    return toners;
}

_SDMJobDataList* NewJobList()
{
    constexpr std::size_t JobRecordBytes = 3220;
    auto* jobs = NewRecord<_SDMJobDataList>(sdmMemJobList);
    jobs->nCount = 3;
    jobs->pJobs = static_cast<_SDMJobData*>(SDMAlloc(3 * JobRecordBytes, sdmMemPlain));
    std::memset(static_cast<void*>(jobs->pJobs), 0x7F, 3 * JobRecordBytes); // no pointers inside
    return jobs;
}

JPPropertyArrays* NewPropertyArrays()
{
    auto* properties = NewRecord<JPPropertyArrays>(sdmMemProperties);
    properties->nCount = 2;
    properties->ppFirst = NewArray<void*>(2);
    properties->ppSecond = NewArray<void*>(2);
    properties->ppFirst[0] = NewText(L"key");
    properties->ppSecond[0] = NewKeyValueList();
    properties->ppFirst[1] = NewText(L"other");
    return properties;
}

char TagLetter(const void* block)
{
    return static_cast<const char*>(block)[-2];
}

char TagMarker(const void* block)
{
    return static_cast<const char*>(block)[-1];
}

} // namespace

TEST(SDMHeap, BlocksAreTaggedAndAlignedForAnyField)
{
    const char letters[] = {'V', 'F', 'K', 'Y', 'T', 'W', 'P', 'Z', 'J'};
    for (int type = 0; type < 9; ++type) {
        SCOPED_TRACE(type);
        for (std::size_t size : {0, 1, 7, 24, 1000}) {
            void* block = SDMAlloc(size, static_cast<sdmMemType>(type));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
            EXPECT_EQ(TagLetter(block), letters[type]);
            EXPECT_EQ(TagMarker(block), 'R');
            std::memset(block, 0, size); // a typed block of any size releases cleanly
            SDMFree(block);
        }
    }
    EXPECT_EQ(SDMAlloc(8, static_cast<sdmMemType>(9)), nullptr);
    SDMFree(nullptr);
}

TEST(SDMHeap, ReleasesEveryRecordTypeWithAllItsBlocks)
{
    auto* pair = NewRecord<SDMKeyValue>(sdmMemKeyValue);
    *pair = {NewText(L"key"), NewText(L"value")};
    auto* emptyList = NewRecord<SDMKeyValueList>(sdmMemKeyValueList);
    emptyList->pKeyValues = NewArray<SDMKeyValue>(0);

    const std::vector<void*> roots = {
        NewText(L"text"),
        NewKeyValueList(),
        emptyList,
        pair,
        NewRecord<SDMKeyValue>(sdmMemKeyValue),
        NewFontList(sdmMemPlain),
        NewFontList(sdmMemFontList), // the server-data manager tags the record array too
        NewTrayList(),
        NewTonerList(),
        NewJobList(),
        NewPropertyArrays(),
        SDMAlloc(16, sdmMemWArray),
    };
    for (void* root : roots)
        SDMFree(root);
}

TEST(SDMHeap, TypedReleaseClearsTheRecordButKeepsItsBlock)
{
    SDMKeyValueList* list = NewKeyValueList();
    SDMFreeKeyValueList(list);
    EXPECT_EQ(list->pKeyValues, nullptr);
    EXPECT_EQ(list->nCount, 0);
    SDMFreeKeyValueList(list); // nothing left to release

    auto* pair = NewRecord<SDMKeyValue>(sdmMemKeyValue);
    *pair = {NewText(L"key"), NewText(L"value")};
    SDMFreeKeyValue(pair);
    EXPECT_EQ(pair->szKey, nullptr);
    EXPECT_EQ(pair->szValue, nullptr);

    SDMFree(list);
    SDMFree(pair);
}

TEST(SDMHeap, RefusesForeignAndReleasedPointers)
{
    alignas(std::max_align_t) char foreign[64] = {};
    foreign[14] = 'K'; // looks like a tag, but the block is not ours
    foreign[15] = 'R';
    SDMFree(foreign + 16);

    void* plainHeap = std::malloc(32);
    SDMFree(plainHeap);
    EXPECT_EQ(SDMRealloc(plainHeap, 64), nullptr);
    std::free(plainHeap);

    SDMKeyValueList* list = NewKeyValueList();
    SDMFree(reinterpret_cast<char*>(list) + 16); // inside a block
    SDMFree(list);
    SDMFree(list);
    EXPECT_EQ(SDMRealloc(list, 64), nullptr);
}

TEST(SDMHeap, ReallocKeepsTypeAndContents)
{
    auto* text = static_cast<wchar_t*>(SDMAlloc(3 * sizeof(wchar_t), sdmMemPlain));
    std::wcscpy(text, L"ab");
    auto* longer = static_cast<wchar_t*>(SDMRealloc(text, 1000 * sizeof(wchar_t)));
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(std::wstring(longer), L"ab");
    EXPECT_EQ(TagLetter(longer), 'V');
    EXPECT_EQ(TagMarker(longer), 'R');

    SDMKeyValueList* list = NewKeyValueList();
    auto* moved = static_cast<SDMKeyValueList*>(SDMRealloc(list, 4096));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(TagLetter(moved), 'K');
    EXPECT_EQ(moved->nCount, 3);
    SDMFree(moved); // releases the pairs through the kept tag
    SDMFree(longer);
    EXPECT_EQ(SDMRealloc(nullptr, 8), nullptr);
}

TEST(SDMHeap, ThreadsAllocateAndReleaseIndependently)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i)
                SDMFree(NewKeyValueList());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

TEST(SDMHeap, BlocksMadeTogetherAreLiveAndReleasedOneByOneOrByTheirList)
{
    const std::size_t sizes[] = {0, 8, 100, 3};
    void* blocks[4] = {};
    ASSERT_TRUE(SDMAllocBlocks(sizes, 4, sdmMemPlain, blocks));
    for (void* block : blocks) {
        EXPECT_EQ(TagLetter(block), 'V');
        EXPECT_EQ(TagMarker(block), 'R');
    }
    void* grown = SDMRealloc(blocks[1], 4096); // live, so it may be resized
    ASSERT_NE(grown, nullptr);
    SDMFree(grown);
    SDMFree(blocks[0]);

    // A list over the other two, one named twice and one already released: each goes once.
    auto* list = NewRecord<SDMKeyValueList>(sdmMemKeyValueList);
    list->nCount = 3;
    list->pKeyValues = NewArray<SDMKeyValue>(3);
    list->pKeyValues[0] = {static_cast<wchar_t*>(blocks[2]), static_cast<wchar_t*>(blocks[3])};
    list->pKeyValues[1] = {static_cast<wchar_t*>(blocks[3]), static_cast<wchar_t*>(blocks[0])};
    list->pKeyValues[2] = {NewText(L"key"), nullptr};
    SDMFree(list);
    EXPECT_EQ(SDMRealloc(blocks[2], 8), nullptr);

    void* none[1] = {};
    EXPECT_FALSE(SDMAllocBlocks(sizes, 1, static_cast<sdmMemType>(9), none));
    EXPECT_EQ(none[0], nullptr);
    EXPECT_TRUE(SDMAllocBlocks(sizes, 0, sdmMemPlain, none));
}

// Blocks made together share their room until the last of them goes: a text the host takes out
// of its list before releasing the list stays its own, readable and writable, and is released
// alone; the others go in any order, resized ones too.
TEST(SDMHeap, ABlockMadeTogetherOutlivesTheOthersWhenTakenOutOfItsList)
{
    const std::size_t sizes[] = {4 * sizeof(wchar_t), 6 * sizeof(wchar_t), 2 * sizeof(wchar_t), 17};
    void* blocks[4] = {};
    ASSERT_TRUE(SDMAllocBlocks(sizes, 4, sdmMemPlain, blocks));
    std::wcscpy(static_cast<wchar_t*>(blocks[0]), L"key");
    std::wcscpy(static_cast<wchar_t*>(blocks[1]), L"value");
    std::wcscpy(static_cast<wchar_t*>(blocks[2]), L"k");
    auto* list = NewRecord<SDMKeyValueList>(sdmMemKeyValueList);
    list->nCount = 2;
    list->pKeyValues = NewArray<SDMKeyValue>(2);
    list->pKeyValues[0] = {static_cast<wchar_t*>(blocks[0]), static_cast<wchar_t*>(blocks[1])};
    list->pKeyValues[1] = {static_cast<wchar_t*>(blocks[2]), nullptr};
    wchar_t* kept = list->pKeyValues[0].szValue;
    list->pKeyValues[0].szValue = nullptr; // the host keeps the value
    SDMFree(list);
    EXPECT_EQ(SDMRealloc(blocks[0], 8), nullptr);
    EXPECT_STREQ(kept, L"value");
    kept[0] = L'V';
    EXPECT_STREQ(kept, L"Value");
    void* grown = SDMRealloc(blocks[3], 4096); // the last but one moves out
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(TagLetter(grown), 'V');
    EXPECT_EQ(TagMarker(grown), 'R');
    EXPECT_STREQ(kept, L"Value");
    SDMFree(kept);
    SDMFree(kept); // released already: refused
    SDMFree(grown);
}

// Many live blocks at once, released in an order unlike their making, some twice: every block
// stays known until its release and none after it, as the set grows and gives back its room.
TEST(SDMHeap, KnowsEveryLiveBlockAmongMany)
{
    constexpr std::size_t Count = 20000;
    std::vector<std::size_t> sizes(Count);
    for (std::size_t i = 0; i < Count; ++i)
        sizes[i] = i * 37 % 500; // addresses in no even steps, so that some share a home
    std::vector<void*> blocks(Count);
    ASSERT_TRUE(SDMAllocBlocks(sizes.data(), Count, sdmMemPlain, blocks.data()));
    std::vector<void*> released;
    for (std::size_t i = 0; i < Count; i += 3) {
        SDMFree(blocks[i]);
        released.push_back(blocks[i]);
    }
    const std::set<void*> gone(released.begin(), released.end());
    blocks.erase(std::remove_if(blocks.begin(), blocks.end(),
                                [&gone](void* block) { return gone.count(block) != 0; }),
                 blocks.end());
    for (void*& block : blocks) {
        void* resized = SDMRealloc(block, 8); // may move, and take a released block's place
        ASSERT_NE(resized, nullptr);
        block = resized;
    }
    const std::set<void*> live(blocks.begin(), blocks.end());
    for (void* block : released) {
        if (live.count(block) == 0) {
            EXPECT_EQ(SDMRealloc(block, 8), nullptr);
        }
    }
    for (std::size_t i = blocks.size(); i-- > 0;) {
        SDMFree(blocks[i]);
        SDMFree(blocks[i]); // released already: refused
    }
    for (void* block : blocks)
        EXPECT_EQ(SDMRealloc(block, 8), nullptr);
}

// Blocks made together are known by their one allocation: a pointer into it that is no block's
// start (inside a text, at a header, at the allocation's own start or end) is refused and leaves
// every block live; a block of no bytes at the allocation's end is one of them.
TEST(SDMHeap, RefusesPointersIntoBlocksMadeTogetherThatAreNoneOfThem)
{
    const std::size_t sizes[] = {40, 0, 100, 0};
    void* blocks[4] = {};
    ASSERT_TRUE(SDMAllocBlocks(sizes, 4, sdmMemPlain, blocks));
    std::memset(blocks[0], 0x41, 40);
    std::memset(blocks[2], 0x42, 100);
    constexpr std::ptrdiff_t Unit = alignof(std::max_align_t);
    auto* first = static_cast<char*>(blocks[0]);
    auto* third = static_cast<char*>(blocks[2]);
    char* const notBlocks[] = {
        first - Unit,         // the first block's header
        first - 2 * Unit,     // the allocation's start
        first + 4,            // inside a text
        first + Unit,         // inside a text, at a unit's step
        third + 2 * Unit,     // inside the longer text
        third + 7 * Unit + 1, // past the last text's end
    };
    for (char* pointer : notBlocks) {
        SCOPED_TRACE(pointer - first);
        EXPECT_EQ(SDMRealloc(pointer, 8), nullptr);
        SDMFree(pointer);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        void* resized = SDMRealloc(blocks[i], sizes[i]); // still live: moves out
        ASSERT_NE(resized, nullptr);
        blocks[i] = resized;
    }
    EXPECT_EQ(std::string(static_cast<char*>(blocks[2]), 100), std::string(100, 'B'));
    for (void* block : blocks)
        SDMFree(block);

    // Released in their order through a list and the last alone, twice.
    const std::size_t texts[] = {8, 8, 0};
    ASSERT_TRUE(SDMAllocBlocks(texts, 3, sdmMemPlain, blocks));
    auto* list = NewRecord<SDMKeyValueList>(sdmMemKeyValueList);
    list->nCount = 1;
    list->pKeyValues = NewArray<SDMKeyValue>(1);
    list->pKeyValues[0] = {static_cast<wchar_t*>(blocks[0]), static_cast<wchar_t*>(blocks[1])};
    SDMFree(list);
    EXPECT_EQ(SDMRealloc(blocks[0], 8), nullptr);
    EXPECT_EQ(SDMRealloc(blocks[1], 8), nullptr);
    SDMFree(blocks[2]);
    SDMFree(blocks[2]);
    EXPECT_EQ(SDMRealloc(blocks[2], 8), nullptr);
}

namespace {

// A list of three pairs whose texts are made together, as the module hands a job's settings out.
SDMKeyValueList* NewListMadeTogether()
{
    auto* list = NewRecord<SDMKeyValueList>(sdmMemKeyValueList);
    list->nCount = 3;
    list->pKeyValues = NewArray<SDMKeyValue>(3);
    const std::wstring_view texts[] = {L"PageSize", L"A4", L"Duplex", L"", L"note", L"long note"};
    EXPECT_TRUE(SDMAllocKeyValueTexts(texts, 3, list->pKeyValues));
    return list;
}

// What a host does to a list's texts before it gives the list back.
enum class HostStep
{
    Nothing,
    TakesOutAndKeeps,       // a value leaves the list (its entry cleared) and stays the host's
    TakesOutAndFrees,       // a key leaves the list and goes back alone first
    FreesAloneInTheList,    // a key goes back alone but still stands in the list
    SwapsTwo,               // two texts change places
    ReplacesWithItsOwnText, // an entry holds a text of its own allocation instead
    ResizesOne,             // a value is resized (it moves) and the entry follows it
    ShortensTheList,        // the count leaves the last pair out
};

struct HostStepCase
{
    HostStep step;
    // Which of the six texts (key, value, ...) the host still holds after giving the list back.
    std::vector<int> kept;
};

} // namespace

// A list whose texts were made together goes back whole when it still holds them all, and text
// by text otherwise: whatever the host did to its texts first, each text is released once, those
// the host still holds stay live and readable, and a text released already is refused.
TEST(SDMHeap, ListsOfTextsMadeTogetherReleaseEachTextOnceWhateverTheHostDid)
{
    const std::wstring made[] = {L"PageSize", L"A4", L"Duplex", L"", L"note", L"long note"};
    const HostStepCase cases[] = {
        {HostStep::Nothing, {}},
        {HostStep::TakesOutAndKeeps, {3}},
        {HostStep::TakesOutAndFrees, {}},
        {HostStep::FreesAloneInTheList, {}},
        {HostStep::SwapsTwo, {}},
        {HostStep::ReplacesWithItsOwnText, {2}},
        {HostStep::ResizesOne, {}},
        {HostStep::ShortensTheList, {4, 5}},
    };
    for (const HostStepCase& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.step));
        SDMKeyValueList* list = NewListMadeTogether();
        SDMKeyValue* pairs = list->pKeyValues;
        std::vector<wchar_t*> texts;
        for (int i = 0; i < 3; ++i) {
            texts.push_back(pairs[i].szKey);
            texts.push_back(pairs[i].szValue);
        }
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(std::wstring(texts[i]), made[i]);
            EXPECT_EQ(TagLetter(texts[i]), 'V');
            EXPECT_EQ(TagMarker(texts[i]), 'R');
        }
        switch (test.step) {
        case HostStep::Nothing:
            break;
        case HostStep::TakesOutAndKeeps:
            pairs[1].szValue = nullptr;
            break;
        case HostStep::TakesOutAndFrees:
            pairs[0].szKey = nullptr;
            SDMFree(texts[0]);
            break;
        case HostStep::FreesAloneInTheList:
            SDMFree(texts[2]);
            break;
        case HostStep::SwapsTwo:
            std::swap(pairs[0].szValue, pairs[2].szKey);
            break;
        case HostStep::ReplacesWithItsOwnText:
            pairs[1].szKey = NewText(L"own");
            break;
        case HostStep::ResizesOne:
            pairs[2].szValue = static_cast<wchar_t*>(SDMRealloc(pairs[2].szValue, 400));
            ASSERT_NE(pairs[2].szValue, nullptr);
            texts[5] = pairs[2].szValue;
            break;
        case HostStep::ShortensTheList:
            list->nCount = 2;
            break;
        }
        SDMFree(list);
        SDMFree(list); // released already: refused
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const bool kept =
                std::find(test.kept.begin(), test.kept.end(), i) != test.kept.end();
            if (!kept) {
                EXPECT_EQ(SDMRealloc(texts[i], 8), nullptr);
                SDMFree(texts[i]); // through the list already: refused
                continue;
            }
            EXPECT_EQ(std::wstring(texts[i]), made[i]);
            auto* moved = static_cast<wchar_t*>(SDMRealloc(texts[i], 64 * sizeof(wchar_t)));
            ASSERT_NE(moved, nullptr); // still live
            EXPECT_EQ(std::wstring(moved), made[i]);
            SDMFree(moved);
            SDMFree(moved);
            EXPECT_EQ(SDMRealloc(texts[i], 8), nullptr);
        }
    }
}

// Texts too long for any allocation make no list: every pair is left empty and nothing is kept.
TEST(SDMHeap, TextsMadeTogetherFailWholeAndLeaveThePairsEmpty)
{
    const wchar_t room[] = L"x";
    const std::wstring_view texts[] = {L"key", std::wstring_view(room, SIZE_MAX / 8), L"k", L"v"};
    wchar_t marker[] = L"m";
    SDMKeyValue pairs[2] = {{marker, marker}, {marker, marker}};
    EXPECT_FALSE(SDMAllocKeyValueTexts(texts, 2, pairs));
    for (const SDMKeyValue& pair : pairs) {
        EXPECT_EQ(pair.szKey, nullptr);
        EXPECT_EQ(pair.szValue, nullptr);
    }
    EXPECT_TRUE(SDMAllocKeyValueTexts(texts, 0, pairs));
}

// Lists made together on one thread go back on others, whole or with one text taken out, and
// the taken texts go back on a third thread meanwhile.
TEST(SDMHeap, ThreadsReleaseListsMadeTogetherAndTheirTakenTexts)
{
    constexpr int Lists = 400;
    std::vector<SDMKeyValueList*> lists;
    std::vector<wchar_t*> taken;
    for (int i = 0; i < Lists; ++i) {
        lists.push_back(NewListMadeTogether());
        if (i % 4 < 2)
            continue;
        taken.push_back(lists.back()->pKeyValues[i % 3].szValue);
        lists.back()->pKeyValues[i % 3].szValue = nullptr;
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&lists, t] {
            for (int i = t; i < Lists; i += 2)
                SDMFree(lists[static_cast<std::size_t>(i)]);
        });
    }
    threads.emplace_back([&taken] {
        for (wchar_t* text : taken)
            SDMFree(text);
    });
    for (std::thread& thread : threads)
        thread.join();
    for (wchar_t* text : taken)
        EXPECT_EQ(SDMRealloc(text, 8), nullptr);
}

#ifdef DECK_LEAK_CHECKS
// The heap keeps no pointer a leak checker would follow: texts made together show as leaked while
// the host holds them nowhere, and not once they are given back.
TEST(SDMHeap, TextsTheHostNeverGivesBackShowAsLeaked)
{
    uintptr_t hidden[4] = {}; // disguised, so that this frame does not hold the texts
    std::thread([&hidden] {
        const std::wstring_view texts[] = {L"PageSize", L"A4", L"Duplex", L"None"};
        SDMKeyValue pairs[2] = {};
        ASSERT_TRUE(SDMAllocKeyValueTexts(texts, 2, pairs));
        for (int i = 0; i < 2; ++i) {
            hidden[2 * i] = ~reinterpret_cast<uintptr_t>(pairs[i].szKey);
            hidden[2 * i + 1] = ~reinterpret_cast<uintptr_t>(pairs[i].szValue);
        }
    }).join();
    EXPECT_NE(__lsan_do_recoverable_leak_check(), 0);
    for (uintptr_t text : hidden)
        SDMFree(reinterpret_cast<void*>(~text));
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}
#endif
