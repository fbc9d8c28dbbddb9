// The runtime's record of server handles: a handle is known while the host block that a
// duplicate (or a connect) registered lives, and the allocator's releases keep that record.
#include <ccore/ccore.h>

#include <gtest/gtest.h>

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
    // is no host; the hosts beside it in the record stay known.
    for (int i = 1; i < Duplicates; i += 2) {
        concord_core_free(copies[i]->host);
        copies[i]->host = concord_core_strdup(host);
        EXPECT_EQ(concord_handle_is_known(copies[i]), 0);
    }
    for (int i = 0; i < Duplicates; i += 2)
        EXPECT_EQ(concord_handle_is_known(copies[i]), 1);
    for (ConcordServerHandle* copy : copies)
        concord_freeConcordServerHandle(copy);
}

} // namespace
