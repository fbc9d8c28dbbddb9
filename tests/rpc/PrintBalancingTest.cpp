// The relay operations of the print-balancing interface against the loopback server: the toner
// values' fixed array and in/out integer, parallel arrays, empty and counted requests, the
// order in which replies fill the outputs, and concurrent first calls of one operation.
#include "Gate.h"
#include "ServedHandle.h"
#include "cbasic.h"
#include "cquarn.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using PrintBalancing = ServedHandle;

// The caller's toner array between two guards that no call may touch.
struct GuardedToner
{
    // The floats lie next to each other, so a fifth value written to the array would land in
    // after. The -1 appears in no reply, which makes any stray write visible.
    float before = -1.0f;
    float values[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float after = -1.0f;
};

// Makes the same call with and without the in/out integer. The server's reply is the same both
// times, so any difference comes from how the client handles the null pointer.
TEST_F(PrintBalancing, TonerValuesFillExactlyTheCallersFourFloats)
{
    struct Seen
    {
        // The handler fills this record and the test reads it, each under the mutex.
        std::mutex mutex;
        std::string job, text;
        int32_t selector = 0, flag = 0;
        // Tells an integer that was not sent from one that was sent as 0.
        bool inOutSent = false;
        int32_t inOut = 0;
    } seen;
    server.Handle("relayGetTonerValuesForJob", [&seen](loopback::ServerCall& call) {
        int32_t flag = 0;
        int32_t* inOut = nullptr;
        char* text = nullptr;
        int32_t selector = 0;
        char* job = nullptr;
        // Arguments arrive last first: 4 goes to flag, then the in/out integer, "text", 3 to
        // selector and "job-1". The in/out integer is read through a pointer that stays null when
        // the caller passed null.
        if (call.Read("%n%08n%08s%n%08s", &flag, &inOut, &text, &selector, &job) != 0)
            return -10;
        {
            std::lock_guard<std::mutex> lock(seen.mutex);
            seen.job = job != nullptr ? job : "<null>";
            seen.text = text != nullptr ? text : "<null>";
            seen.selector = selector;
            seen.flag = flag;
            seen.inOutSent = inOut != nullptr;
            seen.inOut = inOut != nullptr ? *inOut : 0;
        }
        const float toner[4] = {0.25f, 0.5f, 0.75f, 1.0f};
        const int32_t newInOut = 99;
        // The toner values go out as one dimension of four floats, the size of the caller's array.
        // The new integer is sent even when the caller passed null, and the client must then drop
        // it.
        call.Reply("%n%0n%&f", 0, &newInOut, toner, 1, 4);
        return 0;
    });

    struct Case
    {
        const char* what;
        bool passesInOut;
    };
    for (const Case& c :
         {Case{"with the in/out integer", true}, Case{"with a null in/out", false}}) {
        SCOPED_TRACE(c.what);
        GuardedToner toner;
        // With the pointer passed, 12 goes out and 99 comes back. Without it, the variable has to
        // keep its 12.
        int32_t inOut = 12;
        ASSERT_EQ(relayGetTonerValuesForJob(&handle, "job-1", toner.values, 3, "text",
                                            c.passesInOut ? &inOut : nullptr, 4, nullptr),
                  0);
        EXPECT_EQ(toner.before, -1.0f);
        EXPECT_EQ(toner.after, -1.0f);
        EXPECT_EQ(toner.values[0], 0.25f);
        EXPECT_EQ(toner.values[3], 1.0f);
        EXPECT_EQ(inOut, c.passesInOut ? 99 : 12);

        std::lock_guard<std::mutex> lock(seen.mutex);
        EXPECT_EQ(seen.job, "job-1");
        EXPECT_EQ(seen.text, "text");
        EXPECT_EQ(seen.selector, 3);
        EXPECT_EQ(seen.flag, 4);
        EXPECT_EQ(seen.inOutSent, c.passesInOut);
        if (c.passesInOut) {
            EXPECT_EQ(seen.inOut, 12);
        }
    }
}

// The names, their first values and their second values share one count and belong together by
// position.
TEST_F(PrintBalancing, ReachablePrintersComeAsThreeParallelArrays)
{
    server.Handle("relayGetReachablePrintersListAndPPMRate", [](loopback::ServerCall& call) {
        const char* printers[] = {"north", nullptr, "south"};
        const int32_t firstValues[] = {10, 20, 30};
        const int32_t secondValues[] = {1, 2, 3};
        const int32_t count = 3;
        // Sent from the last output to the first: the count, the second values, the first values,
        // then the names. Each array carries its own size besides the separate count.
        call.Reply("%n%0n%0n@n%0n@n%0n@0*s", 0, &count, secondValues, 1, count, firstValues, 1,
                   count, printers, 1, count);
        return 0;
    });
    char** printers = nullptr;
    int32_t* firstValues = nullptr;
    int32_t* secondValues = nullptr;
    int32_t count = 0;
    ASSERT_EQ(relayGetReachablePrintersListAndPPMRate(&handle, &printers, &firstValues,
                                                      &secondValues, &count, nullptr),
              0);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(printers[0], "north");
    // A null name stays null and keeps its place. If it were dropped, "south" would move up and no
    // longer match 30 and 3.
    EXPECT_EQ(printers[1], nullptr);
    EXPECT_STREQ(printers[2], "south");
    EXPECT_EQ(firstValues[2], 30);
    EXPECT_EQ(secondValues[2], 3);
    // The list of names is released with its count, the two plain integer arrays with
    // concord_free; all three belong to the caller.
    freeStringList(printers, count);
    concord_free(firstValues);
    concord_free(secondValues);
}

// Runs the request with no names and with two, and has the server send the same list back.
TEST_F(PrintBalancing, ExactMatchesSendTheCountedList)
{
    std::atomic<int32_t> sentCount{-1};
    server.Handle("relayGetExactMatchPrintersList", [&sentCount](loopback::ServerCall& call) {
        int32_t count = 0;
        char** printers = nullptr;
        // The size that travels with the array, read apart from the count argument, so the test
        // sees what the client really attached.
        int32_t arrayCount = -1;
        if (call.Read("%O%O%n%0n@08s", nullptr, nullptr, nullptr, nullptr, &count, &printers, 1,
                      &arrayCount) != 0)
            return -10;
        // An absent array is recorded as -1 and an empty one as 0, so the comparison with count
        // fails if the client leaves out an empty list.
        sentCount = printers != nullptr ? arrayCount : -1;
        call.Reply("%n%0n%0n@0*s", 0, &count, printers, 1, count);
        return 0;
    });
    struct Case
    {
        std::vector<const char*> printers;
    };
    for (const Case& c : {Case{{}}, Case{{"east", "west"}}}) {
        const int32_t count = static_cast<int32_t>(c.printers.size());
        SCOPED_TRACE(count);
        // The data pointer of an empty vector may be null, which would look like an absent array.
        // This one-element array gives the empty case a real pointer.
        const char* none[1] = {nullptr};
        char** matches = nullptr;
        int32_t matchCount = -1;
        ASSERT_EQ(relayGetExactMatchPrintersList(
                      &handle, count != 0 ? const_cast<const char**>(c.printers.data()) : none,
                      count, &matches, &matchCount, nullptr),
                  0);
        EXPECT_EQ(sentCount, count) << "an empty array, not an absent one";
        EXPECT_EQ(matchCount, count);
        // Only the case with two names has an element at index 1.
        if (count != 0) {
            EXPECT_STREQ(matches[1], "west");
        }
        freeStringList(matches, matchCount);
    }
}

// The reply sends 1, 2, 3, and the caller finds 1 in its third output, 2 in its second and 3 in
// its first. Handlers must therefore write their outputs in reverse.
TEST_F(PrintBalancing, RepliesFillTheOutputsFromTheLastArgument)
{
    server.Handle("relayGetTotalPagesForJob", [](loopback::ServerCall& call) {
        const int32_t first = 1;
        const int32_t second = 2;
        const int32_t third = 3;
        call.Reply("%n%0n%0n%0n", 0, &first, &second, &third);
        return 0;
    });
    int32_t firstTotal = 0;
    int32_t secondTotal = 0;
    int32_t thirdTotal = 0;
    ASSERT_EQ(
        relayGetTotalPagesForJob(&handle, "job", &firstTotal, &secondTotal, &thirdTotal, nullptr),
        0);
    EXPECT_EQ(thirdTotal, 1);
    EXPECT_EQ(secondTotal, 2);
    EXPECT_EQ(firstTotal, 3);

    server.Handle("relayCreateThumbnails", [](loopback::ServerCall& call) {
        int32_t last = 0;
        int32_t first = 0;
        char* job = nullptr;
        // Requests follow the same rule: 10 is read before 3, which gives 10 - 3 = 7. Reading them
        // in the caller's order would give -7.
        call.Read("%n%n%O%08s", &last, &first, nullptr, nullptr, &job);
        const int32_t created = last - first;
        call.Reply("%n%0n", 0, &created);
        return 0;
    });
    int32_t created = 0;
    ASSERT_EQ(relayCreateThumbnails(&handle, "job", &created, 3, 10, nullptr), 0);
    EXPECT_EQ(created, 7);
}

// The first handler fails without a reply, and the caller's pointer has to stay as it was. The
// second handler then succeeds with the same variable.
TEST_F(PrintBalancing, AFailedCallLeavesTheOutputs)
{
    server.Handle("relayGetDynamicPpdFileForAllPrinters",
                  [](loopback::ServerCall&) { return -15; });
    // Points to a literal, which must not be released. Only the successful call below replaces it
    // with memory that the caller has to free.
    char* ppdFile = const_cast<char*>("untouched");
    EXPECT_EQ(relayGetDynamicPpdFileForAllPrinters(&handle, &ppdFile, nullptr), -15);
    EXPECT_STREQ(ppdFile, "untouched");

    server.Handle("relayGetDynamicPpdFileForAllPrinters", [](loopback::ServerCall& call) {
        call.Reply("%n%0s", 0, "*PPD-Adobe");
        return 0;
    });
    ASSERT_EQ(relayGetDynamicPpdFileForAllPrinters(&handle, &ppdFile, nullptr), 0);
    EXPECT_STREQ(ppdFile, "*PPD-Adobe");
    concord_free(ppdFile);
}

// The fingerprint answer of an operation is kept once for the process: threads that make the
// operation's first calls at once share it without a race (run under ThreadSanitizer).
TEST_F(PrintBalancing, ConcurrentFirstCallsShareOneFingerprintAnswer)
{
    // Gives the server two fingerprints for this operation. They have to be set before the table
    // is fetched, because the client learns them from that table.
    server.SetFingerprints("relayDeleteThumbnailRange", "4ae0244d2ad5b60856aff254c1be2698",
                           "90d676fe1b867be4d6d02bff8462578f");
    char* table = nullptr;
    // These two calls report success with 1, unlike the relay operations, which return 0.
    ASSERT_EQ(trpc_call(handle.transport, "trpc_get_fingerprints", nullptr, 0, 0, &table,
                        handle.protocolLevel, 0, 0, 64, 0, 0, nullptr, nullptr, "phrase"),
              1);
    ASSERT_EQ(trpc_client_add_fingerprints(&handle, table), 1);
    concord_free(table);

    std::mutex seenMutex;
    std::vector<std::string> fingerprints;
    // Eight calls may be handled at the same time, so the shared list is changed only under its
    // mutex.
    server.Handle("relayDeleteThumbnailRange", [&](loopback::ServerCall& call) {
        std::lock_guard<std::mutex> lock(seenMutex);
        fingerprints.push_back(call.fingerprint);
        call.Reply("%n", 0);
        return 0;
    });
    constexpr int Callers = 8;
    // Holds every caller until all eight threads exist. Without it the first thread could finish
    // before the last one starts, and no first calls would overlap.
    Gate start;
    std::atomic<int> failures{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < Callers; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        callers.emplace_back([&, i] {
            start.Wait();
            if (relayDeleteThumbnailRange(&handle, i, i + 1, nullptr) != 0)
                ++failures;
        });
    }
    start.Open();
    // The threads use the gate, the counter and the handle by reference, so all of them must end
    // before these are read or go out of scope.
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(failures, 0);
    std::lock_guard<std::mutex> lock(seenMutex);
    // All eight calls have to arrive with "match"; one thread that saw a half-written answer would
    // show up as another text.
    EXPECT_EQ(fingerprints, std::vector<std::string>(Callers, "match"));
}

} // namespace
