// The PPD lookup against a server that stops answering at one call of the search: every call of
// the search counts towards the connection's two time-outs, and after the second no call goes to
// the connection, the close of the file-transfer session included. This program exports its own
// trpc_call (TimedOutCalls.h), which notes the calls that timed out.
#include "PpdLookupServer.h"
#include "TimedOutCalls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ppdlookup;

constexpr int32_t Hold = -101; // the server keeps the call unanswered, and the calls behind it
constexpr int32_t TimedOut = -102;

// The device's mapping files name "Mapped.ppd" for each language, so that the search checks
// that the server has it; a call held at the check, or at the session the English locale opens
// to ask for the English swap, holds every later call of the connection (1 s each).
TEST(PpdLookupStall, AStalledServerCostsTheSearchTwoTimeOuts)
{
    struct Case
    {
        const char* name;
        const char* stalls;
        const char* locale;
        std::vector<std::string> timedOut;
    };
    const Case cases[] = {
        {"at the check that the mapped file exists",
         "FT_fileExists",
         "fr",
         {"FT_fileExists", "FT_read"}},
        {"at the session of the English swap",
         "ATTR_openSession",
         "en",
         {"ATTR_openSession", "FT_read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string french = Described("ps", "*LanguageVersion: French\n");
        const std::string english = Described("ps", "*LanguageVersion: English\n");
        LookupServer server(DeviceWith("Printer", "Pretty",
                                       {{"lang.French", "Mapped.ppd=Printer.ppd\n"},
                                        {"lang.English", "Mapped.ppd=Printer.ppd\n"},
                                        {"Mapped.ppd", french},
                                        {"Printer.ppd", english}}));
        ASSERT_TRUE(server.IsConnected());
        ASSERT_EQ(INIT_setTimeout(server.Handle(), 1, nullptr), 0);
        server.Sim().SetSwitch(c.stalls, Hold);
        ForgetTimeOuts();
        const Outcome outcome = server.Fetch(0, "ps", c.locale);
        const std::vector<std::string> timedOut = TimedOutCalls();
        server.Sim().SetSwitch(c.stalls, std::nullopt);

        EXPECT_EQ(outcome.result, TimedOut);
        EXPECT_EQ(outcome.contents, "");
        EXPECT_EQ(timedOut, c.timedOut);
    }
}

} // namespace
