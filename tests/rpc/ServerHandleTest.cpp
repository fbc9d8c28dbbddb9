// The runtime's record of server handles: a handle is known while the host block that a
// duplicate (or a connect) registered lives, and the allocator's releases keep that record.
#include <ccore/ccore.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// More duplicates than the record has hash slots, so that slots are shared.
constexpr int Duplicates = 3000;

TEST(ServerHandles, AHostIsKnownUntilItsBlockIsFreed)
{
    char host[] = "printhost";
    ConcordServerHandle original{};
    original.host = host;
    original.self = &original;
    std::vector<ConcordServerHandle*> copies(Duplicates, nullptr);
    for (ConcordServerHandle*& copy : copies) {
        ASSERT_EQ(concord_duplicateConcordServerHandle(&copy, &original), 0);
        ASSERT_EQ(concord_handle_is_known(copy), 1);
    }
    // Releases of blocks that are no host leave every host known.
    for (int i = 0; i < Duplicates; ++i)
        concord_core_free(concord_core_strdup(host));
    for (const ConcordServerHandle* copy : copies)
        EXPECT_EQ(concord_handle_is_known(copy), 1);

    // A block made where a freed host was (the allocator hands the same address back at once)
    // is no host, though that address was just asked about; the hosts beside it stay known.
    for (int i = 1; i < Duplicates; i += 2) {
        ASSERT_EQ(concord_handle_is_known(copies[i]), 1);
        concord_core_free(copies[i]->host);
        copies[i]->host = concord_core_strdup(host);
        EXPECT_EQ(concord_handle_is_known(copies[i]), 0);
    }
    for (int i = 0; i < Duplicates; i += 2)
        EXPECT_EQ(concord_handle_is_known(copies[i]), 1);
    for (ConcordServerHandle* copy : copies)
        concord_freeConcordServerHandle(copy);
}

// The reverse: a host made where a plain block was, just after that block was asked about.
TEST(ServerHandles, AHostMadeWhereAPlainBlockWasIsKnown)
{
    char host[] = "printhost";
    ConcordServerHandle original{};
    original.host = host;
    original.self = &original;
    for (int round = 0; round < 100; ++round) {
        ConcordServerHandle plain{};
        plain.host = concord_core_strdup(host);
        ASSERT_EQ(concord_handle_is_known(&plain), 0);
        concord_core_free(plain.host);
        ConcordServerHandle* copy = nullptr;
        ASSERT_EQ(concord_duplicateConcordServerHandle(&copy, &original), 0);
        EXPECT_EQ(concord_handle_is_known(copy), 1);
        concord_freeConcordServerHandle(copy);
    }
}

// Threads that release blocks while others duplicate and release handles: every host stays
// known exactly while its block lives (the sanitizer build sees the record's races).
TEST(ServerHandles, HostsOfSeveralThreadsStayExact)
{
    constexpr int Threads = 4;
    constexpr int Rounds = 500;
    char host[] = "printhost";
    ConcordServerHandle original{};
    original.host = host;
    original.self = &original;
    std::vector<int> unknownWhileAlive(Threads, 0);
    std::vector<int> knownAfterRelease(Threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < Rounds; ++round) {
                ConcordServerHandle* copy = nullptr;
                if (concord_duplicateConcordServerHandle(&copy, &original) != 0)
                    return;
                concord_core_free(concord_core_strdup(host));
                unknownWhileAlive[t] += concord_handle_is_known(copy) == 0;
                concord_core_free(copy->host);
                copy->host = concord_core_strdup(host);
                knownAfterRelease[t] += concord_handle_is_known(copy) == 1;
                concord_freeConcordServerHandle(copy);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < Threads; ++t) {
        EXPECT_EQ(unknownWhileAlive[t], 0);
        EXPECT_EQ(knownAfterRelease[t], 0);
    }
}

} // namespace
