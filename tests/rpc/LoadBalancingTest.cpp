// The BALANCE load-balancing client against the loopback server: the group list's two parallel
// arrays, and the caller's outputs left alone by a call that fails.
#include "ServedHandle.h"
#include "cbalance.h"
#include "cbasic.h"

#include <atomic>

namespace {

using LoadBalancing = ServedHandle;

TEST_F(LoadBalancing, GroupsComeAsTwoParallelArrays)
{
    // The handler runs on the server's side of the connection while the test reads the value here,
    // hence the atomic. The start value of -1 cannot pass for the 4 that is sent.
    std::atomic<int32_t> selector{-1};
    server.Handle("BALANCE_getGroupList", [&selector](loopback::ServerCall& call) {
        int32_t sent = 0;
        // Each %O takes two pointers, null here because only the number behind them matters. A
        // failed read answers -10, which the test sees as the call's result.
        if (call.Read("%O%O%O%n", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &sent) != 0)
            return -10;
        selector = sent;
        const char* names[] = {"front desk", "plant"};
        const int32_t values[] = {3, 8};
        const int32_t count = 2;
        // The outputs go out in reverse of the parameter order: count, values, then names, each
        // array with its own length.
        call.Reply("%n%0n%0n@n%0n@0*s", 0, &count, values, 1, count, names, 1, count);
        return 0;
    });
    char** names = nullptr;
    int32_t* values = nullptr;
    int32_t count = 0;
    ASSERT_EQ(BALANCE_getGroupList(&handle, 4, &names, &values, &count, nullptr), 0);
    EXPECT_EQ(selector, 4);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(names[1], "plant");
    EXPECT_EQ(values[1], 8);
    // The caller owns both arrays. The names need the count, because each string is freed as well
    // as the array.
    freeStringList(names, count);
    concord_free(values);
}

TEST_F(LoadBalancing, AFailedCallLeavesTheCallersOutputs)
{
    server.Handle("BALANCE_getGroupList", [](loopback::ServerCall&) { return -15; });
    struct Case
    {
        const char* what;
        void (*spoil)(ConcordServerHandle& handle);
        ConcordResult result;
    };
    const Case cases[] = {
        {"the server fails the call", [](ConcordServerHandle&) {}, -15},
        {"a stale handle", [](ConcordServerHandle& h) { h.self = nullptr; }, -12},
        {"a closed connection",
         [](ConcordServerHandle& h) { h.transport = CONCORD_CORE_TRANSPORT_CLOSED; }, -9},
    };
    // Put back after each call and before the checks, so one case's damage never reaches the next.
    const ConcordServerHandle intact = handle;
    // The addresses of these slots serve as recognisable non-null outputs: a call that stored null
    // or a new array would change them.
    char* nameSlot = nullptr;
    int32_t valueSlot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char** names = &nameSlot;
        int32_t* values = &valueSlot;
        int32_t count = 17;
        c.spoil(handle);
        const ConcordResult result =
            BALANCE_getGroupList(&handle, 1, &names, &values, &count, nullptr);
        handle = intact;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(names, &nameSlot);
        EXPECT_EQ(values, &valueSlot);
        EXPECT_EQ(count, 17);
    }
}

} // namespace
