// The RELAYJM job-redirect requests against the loopback server: each sends its arguments
// from the last to the first, strings absent when null.
#include "ServedHandle.h"
#include "cquarn.h"

#include <functional>
#include <mutex>
#include <string>

namespace {

using JobRedirect = ServedHandle;

// A null pointer gets a text of its own, so an absent string cannot pass for an empty one in the
// expected text.
std::string Show(const char* text)
{
    return text != nullptr ? text : "<null>";
}

TEST_F(JobRedirect, RequestsSendTheArgumentsFromTheLast)
{
    // The handlers write seen and the test body reads it, so both sides hold this lock.
    std::mutex seenMutex;
    std::string seen;
    auto remember = [&](std::string text) {
        std::lock_guard<std::mutex> lock(seenMutex);
        seen = std::move(text);
    };
    server.Handle("RELAYJM_Redirect_Now", [&](loopback::ServerCall& call) {
        char *f = nullptr, *e = nullptr, *a = nullptr;
        int32_t d = 0, c = 0, b = 0;
        // The reads run against the parameter order, f first and a last. A failed read answers -10
        // and leaves seen as it was.
        if (call.Read("%08s%08s%n%n%n%08s", &f, &e, &d, &c, &b, &a) != 0)
            return -10;
        remember(Show(f) + " " + Show(e) + " " + std::to_string(d) + " " + std::to_string(c) + " " +
                 std::to_string(b) + " " + Show(a));
        call.Reply("%n", 0);
        return 0;
    });
    server.Handle("RELAYJM_Set_Redirect_Params", [&](loopback::ServerCall& call) {
        char *f = nullptr, *e = nullptr, *a = nullptr;
        int32_t g = 0, d = 0, c = 0, b = 0;
        // g, the number behind f in the call, travels first: the case below passes "f", 7 and
        // expects "7 f" at the front.
        if (call.Read("%n%08s%08s%n%n%n%08s", &g, &f, &e, &d, &c, &b, &a) != 0)
            return -10;
        remember(std::to_string(g) + " " + Show(f) + " " + Show(e) + " " + std::to_string(d) + " " +
                 std::to_string(c) + " " + std::to_string(b) + " " + Show(a));
        call.Reply("%n", 0);
        return 0;
    });
    server.Handle("RELAYJM_Cancel_Job_Portion", [&](loopback::ServerCall& call) {
        char *c = nullptr, *a = nullptr;
        int32_t b = 0;
        // The number b lies between the two strings here, so "c 2 <null>" also shows that the
        // strings were not swapped.
        if (call.Read("%08s%n%08s", &c, &b, &a) != 0)
            return -10;
        remember(Show(c) + " " + std::to_string(b) + " " + Show(a));
        call.Reply("%n", 0);
        return 0;
    });

    struct Case
    {
        const char* operation;
        std::function<ConcordResult()> call;
        const char* sent;
    };
    // The last nullptr of each call has no place in the expected text. In the first case the
    // nullptr before it is f and must arrive as "<null>".
    const Case cases[] = {
        {"RELAYJM_Redirect_Now",
         [&] { return RELAYJM_Redirect_Now(&handle, "a", 2, 3, 4, "e", nullptr, nullptr); },
         "<null> e 4 3 2 a"},
        {"RELAYJM_Set_Redirect_Params",
         [&] { return RELAYJM_Set_Redirect_Params(&handle, "a", 2, 3, 4, "e", "f", 7, nullptr); },
         "7 f e 4 3 2 a"},
        {"RELAYJM_Cancel_Job_Portion",
         [&] { return RELAYJM_Cancel_Job_Portion(&handle, nullptr, 2, "c", nullptr); },
         "c 2 <null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.call(), 0);
        // seen keeps its text from case to case. The three expected texts differ, so one left over
        // from the case before fails here.
        std::lock_guard<std::mutex> lock(seenMutex);
        EXPECT_EQ(seen, c.sent);
    }
}

} // namespace
