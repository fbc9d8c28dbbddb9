// Scan control and the scan server's attributes against the simulated print server: the
// bounded attribute buffer, a scan from start to finish, and which operations a bridged handle
// still sends over its transport.
#include "ScanConnection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

// Checks how scan control calls on one open session behave over three routes: the simulated
// server's transport, the bridge and the in-process path. The fixture opens a new connection for
// each test, which then compares result codes with what the simulator received or now holds. The
// two exported functions answer for the bridge and the in-process path with values that the
// scenario does not contain, 555 and "in process", so a test can tell which route replied. Tests
// that change the handle's routing fields set them back to 0 before they end.
extern "C" __attribute__((visibility("default"))) ConcordResult
NEW_BRIDGE_SCAN_initiateScan(ConcordSessionHandle*, ScanAttributes*, int32_t* output,
                             ConcordNBTicket*)
{
    *output = 555;
    return 0;
}

extern "C" __attribute__((visibility("default"))) ConcordResult
trpc_actual_SCAN_getServerAttribute(int32_t, const char*, char* value)
{
    // The copy has no bound of its own, so the text must stay shorter than the caller's buffer;
    // this one takes 11 bytes with its NUL.
    std::strcpy(value, "in process");
    return 0;
}

namespace {

const std::string LongValue(SCAN_SERVER_ATTRIBUTE_BYTES, 'x'); // one byte too many with its NUL

// One value that fits and one that does not. The listing test counts on there being exactly these
// two attributes.
printsim::Scenario ControlScenario()
{
    printsim::Scenario scenario;
    scenario.scan.WithServerAttribute("SCAN_DPI", "600")
        .WithServerAttribute("SCAN_NOTE", LongValue);
    return scenario;
}

class ScanControl : public testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body, so no test runs on a session that
    // did not open.
    void SetUp() override { ASSERT_EQ(scan.Open(), 0); }

    ScanConnection scan{ControlScenario()};
    // Points into scan, so it has to be declared after it: members are initialised in declaration
    // order.
    ConcordSessionHandle* const session = &scan.session;
};

TEST_F(ScanControl, AnAttributeValueLandsInTheCallersBoundedBuffer)
{
    struct Case
    {
        const char* key;
        ConcordResult result;
        const char* value; // what the buffer holds afterwards
    };
    // A value that does not fit gives -10; an unknown name gives -18, and so does a null one.
    const Case cases[] = {
        {"SCAN_DPI", 0, "600"},
        {"SCAN_NOTE", -10, "before"},
        {"SCAN_UNKNOWN", -18, "before"},
        {nullptr, -18, "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key != nullptr ? c.key : "<null>");
        // Refilled on every pass, so a refused call that wrote even one character would no longer
        // compare equal to "before".
        char value[SCAN_SERVER_ATTRIBUTE_BYTES] = "before";
        EXPECT_EQ(SCAN_getServerAttribute(session, c.key, value, nullptr), c.result);
        EXPECT_STREQ(value, c.value);
        // The refused keys reach the server too, and a null key arrives as an absent string, not
        // as an empty one.
        const std::vector<std::optional<std::string>> sent = {
            c.key != nullptr ? std::optional<std::string>(c.key) : std::nullopt};
        EXPECT_EQ(scan.LastStrings(), sent);
    }
}

TEST_F(ScanControl, SetAttributesAreReadBackAndListed)
{
    EXPECT_EQ(SCAN_setServerAttribute(session, "SCAN_DPI", "1200", nullptr), 0);
    // The null name is refused with -1, yet the request went out: its two strings are the last
    // ones the simulator saw.
    EXPECT_EQ(SCAN_setServerAttribute(session, nullptr, "1", nullptr), -1);
    const std::vector<std::optional<std::string>> sent = {std::nullopt, "1"};
    EXPECT_EQ(scan.LastStrings(), sent);
    char value[SCAN_SERVER_ATTRIBUTE_BYTES] = {};
    EXPECT_EQ(SCAN_getServerAttribute(session, "SCAN_DPI", value, nullptr), 0);
    EXPECT_STREQ(value, "1200");

    ScanAttributes* attributes = nullptr;
    ASSERT_EQ(SCAN_serverAttributes(session, &attributes, nullptr), 0);
    ASSERT_NE(attributes, nullptr);
    // Still two: setting SCAN_DPI replaced its 600, and the refused null name added nothing.
    EXPECT_EQ(attributes->count, 2);
    ReleaseScanAttributes(attributes, /*releaseRecord=*/true);

    scan.WithScan([](printsim::ScanScenario& s) { s.serverAttributes.clear(); });
    // A non-null start value, never dereferenced, so the null found below must have been written
    // by the call.
    attributes = reinterpret_cast<ScanAttributes*>(&value);
    EXPECT_EQ(SCAN_serverAttributes(session, &attributes, nullptr), 0);
    EXPECT_EQ(attributes, nullptr) << "a server without attributes sends none";
}

TEST_F(ScanControl, AScanRunsFromInitiateToFinishOrCancel)
{
    EXPECT_EQ(SCAN_finish(session, 1, nullptr), -203) << "no scan is running";
    ASSERT_EQ(SCAN_initiateScan(session, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(scan.Calls("SCAN_initiateScan"), 1);
    // Yields -1 if the new job carries any settings, so the one comparison with 1000 checks both
    // the number and the empty list.
    const int32_t started = scan.WithScan([](printsim::ScanScenario& s) {
        return s.jobs.back().attributes.empty() ? s.jobs.back().number : -1;
    });
    ASSERT_EQ(started, 1000) << "an absent list starts a scan without settings";
    EXPECT_EQ(SCAN_suspend(session, nullptr), 0);
    EXPECT_EQ(SCAN_resume(session, nullptr), 0);
    // The 5 is stored as the job's page count, which the next line reads back from the simulator.
    EXPECT_EQ(SCAN_finish(session, 5, nullptr), 0);
    EXPECT_EQ(scan.WithScan([](printsim::ScanScenario& s) { return s.FindJob(1000)->pages; }), 5);
    // Finishing ends the running scan, so suspend now gets the same -203 that finish got before
    // any scan had started.
    EXPECT_EQ(SCAN_suspend(session, nullptr), -203);

    int32_t output = 0;
    ASSERT_EQ(SCAN_initiateScan(session, nullptr, &output, nullptr), 0);
    EXPECT_EQ(output, 1001);
    EXPECT_EQ(SCAN_cancelScan(session, 1, 0, nullptr), 0);
    // A cancelled job is gone from the server, while the finished job 1000 could still be found
    // above.
    EXPECT_EQ(scan.WithScan([](printsim::ScanScenario& s) { return s.FindJob(1001); }), nullptr);
}

TEST_F(ScanControl, ABridgedHandleStillSendsFinishSuspendAndResume)
{
    char value[SCAN_SERVER_ATTRIBUTE_BYTES] = {};
    ScanAttributes* attributes = nullptr;
    int32_t output = 0;
    struct Case
    {
        const char* name;
        std::function<ConcordResult()> call;
        bool sent;             // over the transport, bridged or not
        ConcordResult bridged; // on a bridged handle without a sent call
    };
    // The sent calls get -203 from the server because no scan is running. SCAN_initiateScan finds
    // the bridge function defined above and returns its 0; the other unsent calls find none and
    // get -100.
    const Case cases[] = {
        {"SCAN_finish", [&] { return SCAN_finish(session, 1, nullptr); }, true, -203},
        {"SCAN_suspend", [&] { return SCAN_suspend(session, nullptr); }, true, -203},
        {"SCAN_resume", [&] { return SCAN_resume(session, nullptr); }, true, -203},
        {"SCAN_initiateScan", [&] { return SCAN_initiateScan(session, nullptr, &output, nullptr); },
         false, 0},
        {"SCAN_getServerAttribute",
         [&] { return SCAN_getServerAttribute(session, "SCAN_DPI", value, nullptr); }, false, -100},
        {"SCAN_serverAttributes",
         [&] { return SCAN_serverAttributes(session, &attributes, nullptr); }, false, -100},
        {"SCAN_setServerAttribute",
         [&] { return SCAN_setServerAttribute(session, "a", "b", nullptr); }, false, -100},
        {"SCAN_cancelScan", [&] { return SCAN_cancelScan(session, 1, 2, nullptr); }, false, -100},
    };
    ConcordServerHandle* handle = scan.Handle();
    handle->bridgeLookup = 1;
    for (const int32_t bridge : {1, -1}) {
        handle->bridge = bridge;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bridge > 0 ? " bridged" : " failed bridge"));
            const int32_t before = scan.Calls(c.name);
            // With bridge at -1 an unsent call fails with -9: SCAN_initiateScan gives 0 on the
            // first pass and -9 on the second, while SCAN_finish gives -203 on both.
            EXPECT_EQ(c.call(), c.sent || bridge > 0 ? c.bridged : -9);
            // Compared with the count taken just before, since each sent operation runs once per
            // bridge value and its total keeps growing.
            EXPECT_EQ(scan.Calls(c.name), before + (c.sent ? 1 : 0));
        }
    }
    EXPECT_EQ(output, 555) << "the bridge function answered";
    handle->bridge = 0;
    handle->bridgeLookup = 0;
}

TEST_F(ScanControl, TheInProcessPathFillsTheCallersBuffer)
{
    // With lpc set the call goes to the exported function, so the buffer receives its text and not
    // the scenario's "600".
    scan.Handle()->lpc = 1;
    char value[SCAN_SERVER_ATTRIBUTE_BYTES] = {};
    EXPECT_EQ(SCAN_getServerAttribute(session, "SCAN_DPI", value, nullptr), 0);
    EXPECT_STREQ(value, "in process");
    scan.Handle()->lpc = 0;
}

} // namespace
