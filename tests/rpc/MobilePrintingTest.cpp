// The POSTLY mobile-printing client against the loopback server, and the service's codes in
// the result table.
#include "ServedHandle.h"
#include "cbasic.h"
#include "cpostly.h"

#include <mutex>
#include <string>

namespace {

using MobilePrinting = ServedHandle;

// Calls the client with null strings and the number 3, then checks both what the server decoded
// and that the code in its reply becomes the client's return value.
TEST_F(MobilePrinting, NullStringsTravelAbsentBesideTheNumber)
{
    // The handler may run on a server thread, so the mutex guards seen. Both are captured by
    // reference and must outlive the call.
    std::mutex seenMutex;
    std::string seen;
    server.Handle("POSTLY_RequestDocumentByDRN", [&](loopback::ServerCall& call) {
        int32_t number = 0;
        char* second = nullptr;
        char* first = nullptr;
        // The number comes first on the wire, although the client function takes it after two of
        // its strings. A string still null after a successful read counts as absent.
        if (call.Read("%n%08s%08s", &number, &second, &first) != 0)
            return -10;
        std::lock_guard<std::mutex> lock(seenMutex);
        seen = std::to_string(number) + (second == nullptr ? " absent" : " present") +
               (first == nullptr ? " absent" : " present");
        // The service's result travels inside the reply, while the handler's own return of 0
        // reports that the call itself was handled.
        call.Reply("%n", -303);
        return 0;
    });
    EXPECT_EQ(POSTLY_RequestDocumentByDRN(&handle, nullptr, nullptr, 3, nullptr), -303);
    // Locked only after the client call has returned; holding the mutex across that call would
    // block the handler, which needs it before it can reply.
    std::lock_guard<std::mutex> lock(seenMutex);
    EXPECT_EQ(seen, "3 absent absent");
}

TEST(MobilePrintingResults, CarryTheServicesMessages)
{
    struct Case
    {
        ConcordResult code;
        const char* name;
        const char* message;
    };
    // Names and messages are compared character for character, so wording, spelling and
    // punctuation must match the result table exactly.
    const Case cases[] = {
        {-300, "CONCORD_RESULT_POSTLY_NOT_CONNECTED",
         "Postly is not ready (has not yet recieved the product id)."},
        {-301, "CONCORD_RESULT_POSTLY_SPAM_LIMIT",
         "Exceeded the maximum amount of pages per hour allowed to the target printer."},
        {-302, "CONCORD_RESULT_POSTLY_DOCID_INVALID", "The document id is invalid."},
        {-303, "CONCORD_RESULT_POSTLY_DOCID_EXPIRED", "The document id has expired."},
        {-304, "CONCORD_RESULT_POSTLY_PRINTER_DENIED",
         "Not permitted to print document to the specified printer."},
        {-305, "CONCORD_RESULT_POSTLY_COPIES_DENIED",
         "The number of copies specified is not allowed for this document."},
    };
    for (const Case& c : cases) {
        // Adds the numeric code to any failure message, showing which row did not match.
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(trpc_enum_ConcordResult_get_name(c.code), c.name);
        EXPECT_STREQ(trpc_enum_ConcordResult_get_description(c.code), c.message);
    }
}

} // namespace
