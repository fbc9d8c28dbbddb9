// The blocks a decode hands out. A refused buffer leaves no block behind and writes no variable,
// though its first items were read into new blocks before the fault; a reply that goes on into
// the caller's own memory after such items comes back whole, with exactly its own blocks.
//
// This program replaces malloc and its kin with counting wrappers of the C library's own, so
// that the live blocks can be counted; the sanitizer builds keep their own allocator and see
// leaks themselves.
#include <ccore/ccore.h>
#include "support/RawBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DECODE_BLOCKS_COUNTED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define DECODE_BLOCKS_COUNTED 0
#endif
#endif
#ifndef DECODE_BLOCKS_COUNTED
#define DECODE_BLOCKS_COUNTED 1
#endif

namespace {

std::atomic<int64_t> g_liveBlocks{0};

// Live blocks made minus freed since the program started; 0 where they are not counted.
int64_t LiveBlocks()
{
    return g_liveBlocks.load();
}

} // namespace

#if DECODE_BLOCKS_COUNTED
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size)
{
    void* block = __libc_malloc(size);
    g_liveBlocks += block != nullptr;
    return block;
}

void* calloc(std::size_t count, std::size_t size)
{
    void* block = __libc_calloc(count, size);
    g_liveBlocks += block != nullptr;
    return block;
}

void* realloc(void* block, std::size_t size)
{
    void* moved = __libc_realloc(block, size);
    if (block == nullptr)
        g_liveBlocks += moved != nullptr;
    else if (size == 0)
        g_liveBlocks -= 1;
    return moved;
}

void free(void* block)
{
    g_liveBlocks -= block != nullptr;
    __libc_free(block);
}
} // extern "C"
#endif

namespace {

struct Pair
{
    int32_t first;
    int32_t second;
};

extern "C" const char g_Pair_fmt[];
extern "C" const ConcordOffset g_Pair_offsets[];
const char g_Pair_fmt[] = "%n%n";
const ConcordOffset g_Pair_offsets[] = {sizeof(Pair), offsetof(Pair, second),
                                        offsetof(Pair, first)};

TEST(DecodeBlocks, ARefusedBufferLeavesNoBlockAndNoVariableWritten)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> payload;
    };
    // "%n%0n@08s": a result, then a counted array of strings the decode allocates.
    const Case cases[] = {
        {"bytes left over", {7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'x', 0, 0}},
        {"second string cut short", {7, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 'x', 9, 0, 0, 0, 'y'}},
        {"presence byte of a later item", {7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'x', 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<char> buffer = RawBuffer(c.payload);
        for (int round = 0; round < 2; ++round) { // the first round may grow working lists
            int32_t result = 1234;
            int32_t count = 55;
            char** names = nullptr;
            int32_t tail = 66;
            const int64_t before = LiveBlocks();
            EXPECT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer.data(), "%n%0n@08s%0n", &result,
                                              &names, 1, &count, &tail),
                      -10);
            if (round == 1) {
                EXPECT_EQ(LiveBlocks(), before);
            }
            EXPECT_EQ(result, 1234);
            EXPECT_EQ(count, 55);
            EXPECT_EQ(names, nullptr);
            EXPECT_EQ(tail, 66);
        }
    }
}

TEST(DecodeBlocks, AReplyIntoTheCallersRecordAfterNewBlocksComesBackWhole)
{
    char* label = nullptr;
    const Pair sent{3, 4};
    char* buffer = nullptr;
    ASSERT_GT(trpc_client_trpc_sprintf(0, 0, nullptr, &buffer, "%0s%0{", "label", &sent, g_Pair_fmt,
                                       g_Pair_offsets),
              0);
    for (int round = 0; round < 2; ++round) {
        Pair received{0, 0};
        const int64_t before = LiveBlocks();
        ASSERT_EQ(trpc_client_trpc_sscanf(0, 0, nullptr, buffer, "%08s%0{", &label, &received,
                                          g_Pair_fmt, g_Pair_offsets),
                  0);
        EXPECT_STREQ(label, "label");
        EXPECT_EQ(received.first, 3);
        EXPECT_EQ(received.second, 4);
        concord_core_free(label);
        if (round == 1) {
            EXPECT_EQ(LiveBlocks(), before) << "only the label's block was handed out";
        }
    }
    concord_core_free(buffer);
}

TEST(DecodeBlocks, AListTakesTheBlocksOfAnAcceptedBufferOnly)
{
    const std::vector<char> refused = RawBuffer({7, 0, 0, 0, 1, 0, 0, 0, 'x', 0});
    const std::vector<char> accepted = RawBuffer({7, 0, 0, 0, 1, 0, 0, 0, 'x'});
    for (int round = 0; round < 2; ++round) {
        const int64_t before = LiveBlocks();
        void* allocations = nullptr;
        int32_t* result = nullptr;
        char* text = nullptr;
        EXPECT_EQ(trpc_client_trpc_sscanf_with_alloc_tail(&allocations, 0, 0, nullptr,
                                                          refused.data(), "%8n%08s", &result, &text),
                  -10);
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(text, nullptr);
        trpc_client_trpc_sscanf_free_allocs(allocations);
        if (round == 1) {
            EXPECT_EQ(LiveBlocks(), before);
        }

        ASSERT_EQ(trpc_client_trpc_sscanf_with_alloc_tail(&allocations, 0, 0, nullptr,
                                                          accepted.data(), "%8n%08s", &result,
                                                          &text),
                  0);
        EXPECT_EQ(*result, 7);
        EXPECT_STREQ(text, "x");
        trpc_client_trpc_sscanf_free_allocs(allocations);
        if (round == 1) {
            EXPECT_EQ(LiveBlocks(), before) << "the list held both blocks";
        }
    }
}

} // namespace
