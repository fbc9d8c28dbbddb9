// The PMAP service registry against the loopback server: the order of request items, records
// the reply allocates one by one, the record sent for withdrawal and its pre-copy.
#include "Gate.h"
#include "ServedHandle.h"
#include "cbasic.h"
#include "cquarn.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using ServiceRegistry = ServedHandle;

// Text of what a handler read, for comparisons on the test's thread.
class Seen
{
public:
    // Takes the text by value and moves it in under the lock, so a handler builds its string
    // before locking and holds the mutex only for the move.
    void Set(std::string text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text = std::move(text);
    }
    // Returns a copy made under the lock; a reference would let the caller read the string while
    // another thread replaces it.
    std::string Get()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    std::mutex m_mutex;
    std::string m_text; // guarded by m_mutex
};

// A std::string must not be built from a null pointer, so null becomes a visible marker. A text
// that really reads "<null>" would look the same.
std::string ShowText(const char* text)
{
    return text != nullptr ? text : "<null>";
}

// Joins the fields in a fixed order: a record with "printing", null, 515 and 9 gives
// "printing|<null>|515|9". The record itself must not be null; callers test that first.
std::string ShowService(const ConcordServiceObj* service)
{
    return ShowText(service->firstText) + "|" + ShowText(service->secondText) + "|" +
           std::to_string(service->firstNumber) + "|" + std::to_string(service->secondNumber);
}

// Gate and text are globals because the bridge function below has a fixed C signature with no
// argument through which a test could hand them over.
Gate g_bridgeGate;
Seen g_bridgeSaw;

} // namespace

// Found by name over the process: the test executable exports it.
extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_PMAP_unregisterService(ConcordServerHandle*, const ConcordServiceObj* service,
                                  ConcordNBTicket*)
{
    // The record is read only after the gate opens, so any change the caller made in the meantime
    // shows up unless the function was given a copy.
    g_bridgeGate.Wait();
    g_bridgeSaw.Set(service != nullptr ? ShowService(service) : "<null>");
    return 0;
}

namespace {

// The strings go before the record because their pointers are read from it; for the same reason a
// null record returns early.
void FreeService(ConcordServiceObj* service)
{
    if (service == nullptr)
        return;
    concord_free(service->firstText);
    concord_free(service->secondText);
    concord_free(service);
}

TEST_F(ServiceRegistry, RequestsNameTheArgumentsFromTheLast)
{
    Seen seen;
    // Builds a handler for one request format. The format pointer is captured by value, since the
    // parameter is gone once this lambda returns, and `seen` by reference, since the test outlives
    // the calls.
    auto readTextNumberText = [&seen](const char* format) {
        return [&seen, format](loopback::ServerCall& call) {
            char* first = nullptr;
            int32_t number = 0;
            char* second = nullptr;
            // The two leading nulls belong to %O, which stands for an output argument and takes
            // two pointers; the items after it fill one variable each.
            if (call.Read(format, nullptr, nullptr, &first, &number, &second) != 0)
                return -10;
            seen.Set(ShowText(first) + "|" + std::to_string(number) + "|" + ShowText(second));
            call.Reply("%n%0n", 0, nullptr);
            return 0;
        };
    };
    auto readNumberTextText = [&seen](loopback::ServerCall& call) {
        int32_t number = 0;
        char* first = nullptr;
        char* second = nullptr;
        if (call.Read("%O%n%08s%08s", nullptr, nullptr, &number, &first, &second) != 0)
            return -10;
        seen.Set(std::to_string(number) + "|" + ShowText(first) + "|" + ShowText(second));
        // Both operations send the same request items but expect different replies, a number or a
        // record, so the format is chosen by name. With the number format the two trailing layout
        // arguments are simply not consumed.
        call.Reply(call.Name() == "PMAP_numInstance" ? "%n%0n" : "%n%08*{", 0, nullptr,
                   g_ConcordServiceObj_fmt, g_ConcordServiceObj_offsets);
        return 0;
    };
    server.Handle("PMAP_registerService", readNumberTextText);
    server.Handle("PMAP_numInstance", readNumberTextText);
    server.Handle("PMAP_lookupService", readTextNumberText("%O%08s%n%08s"));

    struct Case
    {
        const char* operation;
        std::function<ConcordResult()> call;
        // For the arguments "a", "b", 7 the expected text is "7|b|a": the last input comes first.
        // The lookup's null string shows as "<null>" ahead of 7 and "a".
        const char* sent; // items in the order they travel
    };
    ConcordServiceObj* service = nullptr;
    int32_t instances = 0;
    const Case cases[] = {
        {"PMAP_registerService",
         [&] { return PMAP_registerService(&handle, "a", "b", 7, &service, nullptr); }, "7|b|a"},
        {"PMAP_numInstance",
         [&] { return PMAP_numInstance(&handle, "a", "b", 7, &instances, nullptr); }, "7|b|a"},
        {"PMAP_lookupService",
         [&] { return PMAP_lookupService(&handle, "a", 7, nullptr, &service, nullptr); },
         "<null>|7|a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(seen.Get(), c.sent);
    }
}

TEST_F(ServiceRegistry, LookupHandsOutANewRecordWithItsOwnStrings)
{
    server.Handle("PMAP_lookupService", [](loopback::ServerCall& call) {
        // This record lives only inside the handler, so what the test checks afterwards must be
        // the client's own allocation. The const_cast only satisfies the field's type.
        ConcordServiceObj found{const_cast<char*>("printing"), nullptr, 515, 2};
        call.Reply("%n%0*{", 0, &found, g_ConcordServiceObj_fmt, g_ConcordServiceObj_offsets);
        return 0;
    });
    ConcordServiceObj* service = nullptr;
    ASSERT_EQ(PMAP_lookupService(&handle, "printing", 1, "tcp", &service, nullptr), 0);
    ASSERT_NE(service, nullptr);
    EXPECT_STREQ(service->firstText, "printing");
    EXPECT_EQ(service->secondText, nullptr) << "a null field stays null";
    EXPECT_EQ(service->firstNumber, 515);
    EXPECT_EQ(service->secondNumber, 2);
    FreeService(service);
}

TEST_F(ServiceRegistry, LookupAllGivesOneSeparateRecordPerEntry)
{
    server.Handle("PMAP_lookupAllService", [](loopback::ServerCall& call) {
        int32_t entries = 0;
        // The number argument tells the handler how many records to send. The four nulls skip the
        // two outputs, and the strings are skipped as well.
        call.Read("%O%O%n%08s%08s", nullptr, nullptr, nullptr, nullptr, &entries, nullptr, nullptr);
        std::vector<std::string> names;
        std::vector<ConcordServiceObj> records;
        for (int32_t i = 0; i < entries; ++i)
            names.push_back("service-" + std::to_string(i));
        // A second loop, because pointers into the names are valid only once that vector has
        // stopped growing. The pointers to the records are likewise collected after the last
        // record was added.
        for (int32_t i = 0; i < entries; ++i)
            records.push_back({names[i].data(), nullptr, i, 0});
        std::vector<ConcordServiceObj*> pointers;
        for (ConcordServiceObj& record : records)
            pointers.push_back(&record);
        // The count goes out twice: through a pointer as an output of its own, and by value as the
        // length of the record array.
        call.Reply("%n%0n%0n@0*{", 0, &entries, pointers.data(), 1, entries,
                   g_ConcordServiceObj_fmt, g_ConcordServiceObj_offsets);
        return 0;
    });
    // Covers no record, one and several. The count starts at -1, so even the result 0 has to be
    // written by the call.
    for (int32_t entries : {0, 1, 3}) {
        SCOPED_TRACE(entries);
        ConcordServiceObj** services = nullptr;
        int32_t count = -1;
        ASSERT_EQ(PMAP_lookupAllService(&handle, "a", "b", entries, &services, &count, nullptr), 0);
        EXPECT_EQ(count, entries);
        for (int32_t i = 0; i < count; ++i) {
            ASSERT_NE(services[i], nullptr);
            EXPECT_EQ(services[i]->firstNumber, i);
            EXPECT_EQ(services[i]->firstText, std::string("service-") + std::to_string(i));
            // Compares each record with the earlier ones; with three entries that makes three
            // pairs.
            for (int32_t j = 0; j < i; ++j)
                EXPECT_NE(services[i], services[j]);
        }
        for (int32_t i = 0; i < count; ++i)
            FreeService(services[i]);
        concord_free(services);
    }
}

TEST_F(ServiceRegistry, UnregisterSendsTheRecordOrANullItem)
{
    Seen seen;
    server.Handle("PMAP_unregisterService", [&seen](loopback::ServerCall& call) {
        ConcordServiceObj* service = nullptr;
        if (call.Read("%08*{", &service, g_ConcordServiceObj_fmt, g_ConcordServiceObj_offsets) != 0)
            return -10;
        seen.Set(service == nullptr ? "<null>" : ShowService(service));
        call.Reply("%n", 0);
        return 0;
    });
    char text[] = "printing";
    ConcordServiceObj service{text, nullptr, 515, 9};
    ASSERT_EQ(PMAP_unregisterService(&handle, &service, nullptr), 0);
    EXPECT_EQ(seen.Get(), "printing|<null>|515|9");
    // The second call replaces the text of the first, so "<null>" can only come from a null item
    // in this request.
    ASSERT_EQ(PMAP_unregisterService(&handle, nullptr, nullptr), 0);
    EXPECT_EQ(seen.Get(), "<null>");
}

TEST_F(ServiceRegistry, WithCopiedInputsTheCallWorksOnItsOwnRecord)
{
    // The bridge function runs on the ticket's thread and holds there until the caller has
    // changed its record, so it sees the caller's record unless the entry copied it.
    char text[] = "printing";
    ConcordServiceObj service{text, nullptr, 515, 9};
    handle.bridge = 1;
    handle.bridgeLookup = 1;
    connection.extension->copyInputs = 1;
    ConcordNBTicket ticket{};
    // The ticket lets the call return while the bridge waits at the gate. Without it this thread
    // would be stuck before it could open the gate.
    ASSERT_EQ(PMAP_unregisterService(&handle, &service, &ticket), 0);
    // One change goes through the string pointer and one into the record, to tell the depth of the
    // copy. No copy would show "Printing|<null>|515|10", a copy of the record alone
    // "Printing|<null>|515|9".
    text[0] = 'P';
    service.secondNumber = 10;
    g_bridgeGate.Open();
    // The bridge has to finish before its text is read and before the flags are put back for the
    // connection's further use.
    EXPECT_EQ(NB_block(&ticket), 0);
    EXPECT_EQ(NB_destroy(&ticket), 0);
    connection.extension->copyInputs = 0;
    handle.bridge = 0;
    handle.bridgeLookup = 0;
    EXPECT_EQ(g_bridgeSaw.Get(), "printing|<null>|515|9");
    // With the bridge in place the operation ends there, so nothing arrives at the server.
    EXPECT_EQ(server.CallCount("PMAP_unregisterService"), 0);
}

} // namespace
