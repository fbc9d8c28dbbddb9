// cipsec against the simulated print server, connected through c10: sessions and the
// credentials they send, the settings passed through as attribute lists, counted arrays of
// lists, the native command, and the version and fingerprint rules.
#include "AttributeListText.h"
#include "C10Connection.h"
#include "HandleCredentials.h"
#include "cipsec.h"
#include "cipsec_fingerprints.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char Zeros[] = "00000000000000000000000000000000";

// Builds the scenario in a function so that the users are known before the simulator starts in the
// fixture's member initialiser.
printsim::Scenario WithUsers()
{
    printsim::Scenario scenario;
    scenario.AddUser("operator", "secret");
    scenario.AddUser("", ""); // an empty pair is a user: only an absent name or password is not
    return scenario;
}

// A caller's list: flags (booleans on the wire), a null value and a nested list.
struct CallerList
{
    char* nestedNames[1] = {const_cast<char*>("mode")};
    char* nestedValues[1] = {const_cast<char*>("tunnel")};
    uint8_t nestedFlags[1] = {0};
    ConcordAttributes* nestedLists[1] = {nullptr};
    // Points at arrays inside this same object, so a copied CallerList would still refer to the
    // one it was copied from. The arrays are declared before the record that uses them.
    ConcordAttributes nested{nestedNames, nestedValues, nestedFlags, nestedLists, 1};

    char* names[3] = {const_cast<char*>("peer"), const_cast<char*>("identity"),
                      const_cast<char*>("policy")};
    char* values[3] = {const_cast<char*>("10.1.1.9"), nullptr, const_cast<char*>("esp")};
    uint8_t flags[3] = {1, 0, 1};
    // Only the third entry, policy, carries a nested list.
    ConcordAttributes* lists[3] = {nullptr, nullptr, &nested};
    ConcordAttributes list{names, values, flags, lists, 3};
};

// How AttributeListText shows the list: name=value/flag, "-" for a null value and braces around a
// nested list. The identity entry, with a null value and flag 0, reads identity=-/0.
constexpr char CallerListText[] = "{peer=10.1.1.9/1, identity=-/0, policy=esp/1{mode=tunnel/0}}";

// Starts a server with two users and puts valid credentials on the handle, but leaves opening the
// session to the tests, as several count the opens or expect them to fail.
class Ipsec : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(connection.result, 0);
        // IPSEC_openSession takes no user or password; it sends the ones kept on the handle.
        GiveCredentials(handle, "operator", "secret");
    }

    void TearDown() override
    {
        // Tests that never opened the fixture's session leave the server null, and closing such a
        // record would answer -12.
        if (session.server != nullptr) {
            EXPECT_EQ(IPSEC_closeSession(&session, nullptr), 0);
        }
    }

    void OpenSession() { ASSERT_EQ(IPSEC_openSession(handle, &session, nullptr), 0); }

    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    // The lists of a received array as text, each released, then the array.
    static std::vector<std::string> TakeLists(ConcordAttributes** lists, int32_t count)
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < count; ++i) {
            texts.push_back(AttributeListText(lists[i]));
            // Released only after its text is taken. A slot may be null, as the second list of
            // IPSEC_getAuthInfo is, and then reads "null".
            freeConcordAttributes(lists[i]);
        }
        // The array is a separate allocation and goes last, since the loop reads the lists from
        // it.
        concord_free(lists);
        return texts;
    }

    printsim::PrintSim sim{WithUsers()};
    C10Connection connection{sim.Port()};
    ConcordServerHandle* const& handle = connection.handle;
    ConcordSessionHandle session{};
};

TEST_F(Ipsec, VersionsOfTheClientAndOfTheServer)
{
    int32_t major = -1;
    int32_t minor = -1;
    IPSEC_client_api_version(&major, &minor, nullptr);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 1);

    major = minor = -1;
    IPSEC_query_api_version(handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 1);

    // Has its self pointer set but no open transport, so it differs from the null handle tried
    // next to it.
    ConcordServerHandle unconnected{};
    unconnected.self = &unconnected;
    unconnected.transport = -1;
    for (ConcordServerHandle* target : {&unconnected, static_cast<ConcordServerHandle*>(nullptr)}) {
        // The function returns no result, so numbers still at -1 are the sign that nothing was
        // answered.
        major = minor = -1;
        IPSEC_query_api_version(target, &major, &minor, nullptr);
        EXPECT_EQ(major, -1);
        EXPECT_EQ(minor, -1);
    }
    // Only the query on the connected handle reached the server; the other two sent nothing.
    EXPECT_EQ(Calls("IPSEC_query_api_version"), 1);
}

TEST_F(Ipsec, OpeningSendsTheHandlesCredentialsAbsentWhenNull)
{
    struct Case
    {
        const char* user;
        const char* password;
        bool withTicket;
        ConcordResult expected;
    };
    const Case cases[] = {
        {"operator", "secret", false, 0},
        {"operator", "secret", true, 0},
        {"", "", false, 0},
        {nullptr, "", false, -15},
        {"", nullptr, true, -15},
        {"operator", "wrong", false, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user ? c.user : "<null>") + "/" +
                     (c.password ? c.password : "<null>"));
        GiveCredentials(handle, c.user, c.password);
        ConcordNBTicket ticket{};
        // The -7 is a marker that lets the check below tell an untouched record from one written
        // with a failure.
        ConcordSessionHandle opened{-7, nullptr};
        ConcordResult result = IPSEC_openSession(handle, &opened, c.withTicket ? &ticket : nullptr);
        if (c.withTicket) {
            // Replaces the result of starting the call with the result of the operation itself, so
            // both ways of calling share the checks below.
            ASSERT_EQ(nb_wait_check_progress_and_destroy(&ticket, nullptr, nullptr, &result), 0);
        }
        EXPECT_EQ(result, c.expected);
        if (c.expected == 0) {
            EXPECT_GT(opened.sessionId, 0);
            EXPECT_EQ(opened.server, handle);
            EXPECT_EQ(IPSEC_closeSession(&opened, nullptr), 0);
        } else {
            EXPECT_EQ(opened.sessionId, -7) << "a refused open leaves the record";
            EXPECT_EQ(opened.server, nullptr);
        }
    }
    // All six cases count, the refused ones too: the -15 is the server's answer and not a check
    // made before sending.
    EXPECT_EQ(Calls("IPSEC_openSession"), 6);
}

TEST_F(Ipsec, ANullSessionRecordStillOpensTheServersSession)
{
    EXPECT_EQ(IPSEC_openSession(handle, nullptr, nullptr), 0);
    // Takes the credentials as arguments, where the call above reads them from the handle.
    EXPECT_EQ(trpc_physical_IPSEC_openSession(handle, "operator", "secret", nullptr, nullptr), 0);
    EXPECT_EQ(Calls("IPSEC_openSession"), 2);
    OpenSession();
    // The simulator numbers sessions from 1, so the two opens without a record used up 1 and 2.
    EXPECT_EQ(session.sessionId, 3) << "the server opened two sessions before";
}

TEST_F(Ipsec, MissingServersAreRefusedWithoutSending)
{
    // Has a session number but no server, so the refusals below depend on the server pointer
    // alone.
    ConcordSessionHandle serverless{3, nullptr};
    ConcordAttributes* list = nullptr;
    EXPECT_EQ(IPSEC_openSession(nullptr, &session, nullptr), -12);
    EXPECT_EQ(trpc_physical_IPSEC_openSession(nullptr, "operator", "secret", &session, nullptr),
              -12);
    EXPECT_EQ(IPSEC_closeSession(&serverless, nullptr), -12);
    EXPECT_EQ(IPSEC_closeSession(nullptr, nullptr), -12);
    EXPECT_EQ(IPSEC_commit(&serverless, nullptr), -12);
    EXPECT_EQ(IPSEC_getBasicConf(&serverless, &list, nullptr), -12);
    EXPECT_EQ(Calls("IPSEC_openSession") + Calls("IPSEC_closeSession") + Calls("IPSEC_commit") +
                  Calls("IPSEC_getBasicConf"),
              0);
    // The refused calls leave the caller's output pointer and session record as they were.
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(serverless.sessionId, 3);
}

TEST_F(Ipsec, SingleListsTravelUnchangedAndMayBeNull)
{
    OpenSession();
    ConcordAttributes* list = nullptr;
    ASSERT_EQ(IPSEC_getSupportedAuthMethods(&session, &list, nullptr), 0);
    EXPECT_EQ(AttributeListText(list),
              "{PSK=Pre-shared key/0, CERT=Certificate/0{keyLength=2048/0}}");
    freeConcordAttributes(list);

    ASSERT_EQ(IPSEC_getBasicConf(&session, &list, nullptr), 0);
    EXPECT_EQ(AttributeListText(list), "{enabled=false/0}");
    freeConcordAttributes(list);

    // Owns everything the sent list points to and is not released with freeConcordAttributes,
    // unlike the lists received.
    CallerList sent;
    ASSERT_EQ(IPSEC_setBasicConf(&session, &sent.list, nullptr), 0);
    ASSERT_EQ(IPSEC_getBasicConf(&session, &list, nullptr), 0);
    EXPECT_EQ(AttributeListText(list), CallerListText);
    freeConcordAttributes(list);

    ASSERT_EQ(IPSEC_setBasicConf(&session, nullptr, nullptr), 0);
    // Starts from a pointer that is not null, so the null found afterwards must have been written
    // by the call.
    list = &sent.list;
    ASSERT_EQ(IPSEC_getBasicConf(&session, &list, nullptr), 0);
    EXPECT_EQ(list, nullptr) << "the null list travelled both ways";
}

TEST_F(Ipsec, CountedArraysOfListsBothWays)
{
    OpenSession();
    ConcordAttributes** lists = nullptr;
    int32_t count = -1;
    ASSERT_EQ(IPSEC_getAuthInfo(&session, &lists, &count, nullptr), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(TakeLists(lists, count),
              (std::vector<std::string>{"{peer=10.0.0.1/0, identity=-/0}", "null"}));

    CallerList records[2];
    records[1].flags[0] = 0;
    struct Case
    {
        int32_t count;
        ConcordResult expected;
        std::vector<std::string> stored;
    };
    // The order matters: the count of -1 is refused and must leave the two lists stored by the
    // first case, while 0 is a valid count that empties them.
    const Case cases[] = {
        {2, 0, {CallerListText, "{peer=10.1.1.9/0, identity=-/0, policy=esp/1{mode=tunnel/0}}"}},
        {-1, -1, {CallerListText, "{peer=10.1.1.9/0, identity=-/0, policy=esp/1{mode=tunnel/0}}"}},
        {0, 0, {}},
    };
    // Records lie end to end: copy the two lists into one array.
    ConcordAttributes array[2] = {records[0].list, records[1].list};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const int32_t callsBefore = Calls("IPSEC_setFilters");
        EXPECT_EQ(IPSEC_setFilters(&session, array, c.count, nullptr), c.expected);
        // A negative count is refused before anything is sent, so the server sees no call.
        EXPECT_EQ(Calls("IPSEC_setFilters") - callsBefore, c.count < 0 ? 0 : 1);
        lists = nullptr;
        count = -1;
        ASSERT_EQ(IPSEC_getFilters(&session, &lists, &count, nullptr), 0);
        EXPECT_EQ(count, static_cast<int32_t>(c.stored.size()));
        EXPECT_EQ(TakeLists(lists, count), c.stored);
    }

    // Sends one of the two lists in the array, so the count decides what travels. The single list
    // read back has replaced the two that the server started with.
    ASSERT_EQ(IPSEC_setAuthInfo(&session, array, 1, nullptr), 0);
    ASSERT_EQ(IPSEC_getAuthInfo(&session, &lists, &count, nullptr), 0);
    EXPECT_EQ(TakeLists(lists, count), std::vector<std::string>{CallerListText});
}

TEST_F(Ipsec, NativeCommandsAnswerATextAndANumber)
{
    OpenSession();
    struct Case
    {
        const char* command;
        int32_t argument;
        const char* text;
        int32_t number;
    };
    // The simulator answers "ran " and the command, with twice the argument: 21 gives 42. A null
    // command gives a null text and 0, not 10 for the argument 5.
    const Case cases[] = {{"ipsec status", 21, "ran ipsec status", 42}, {nullptr, 5, nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command != nullptr ? c.command : "<null>");
        // Points at a literal that must not be freed, so the ASSERT below leaves the test on a
        // failed call before concord_free is reached.
        char* text = const_cast<char*>("untouched");
        int32_t number = -1;
        ASSERT_EQ(IPSEC_nativeOSCommand(&session, c.command, c.argument, &text, &number, nullptr),
                  0);
        EXPECT_EQ(number, c.number);
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            EXPECT_STREQ(text, c.text);
        }
        concord_free(text);
    }
}

TEST_F(Ipsec, TheVersionQueryNeverLooksItsFingerprintsUp)
{
    // The server lists the query under another first fingerprint: a lookup would answer
    // "incompatible", but the query sends its second fingerprint, which the server knows.
    const std::string second = [] {
        // Takes the second fingerprint from the client's own table, so the server is given exactly
        // the value that the query will send.
        for (const auto& entry : g_cipsec_fingerprints)
            if (std::string(entry.name) == "IPSEC_query_api_version")
                return std::string(entry.second);
        return std::string();
    }();
    sim.Server().SetFingerprints("IPSEC_query_api_version", Zeros, second);
    // A new connection, made after the server's fingerprints were changed; the fixture's was made
    // before.
    C10Connection other(sim.Port());
    ASSERT_EQ(other.result, 0);
    int32_t major = -1;
    int32_t minor = -1;
    IPSEC_query_api_version(other.handle, &major, &minor, nullptr);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 1);
}

// The only test that commits first: the fingerprint answer holds for the process.
TEST_F(Ipsec, AnIncompatibleCommitStaysRefusedForTheProcess)
{
    sim.Server().SetFingerprints("IPSEC_commit", Zeros, Zeros);
    C10Connection stale(sim.Port());
    ASSERT_EQ(stale.result, 0);
    // The fixture gave credentials only to its own handle, so this one needs them before it can
    // open a session.
    GiveCredentials(stale.handle, "operator", "secret");
    ConcordSessionHandle staleSession{};
    ASSERT_EQ(IPSEC_openSession(stale.handle, &staleSession, nullptr), 0);
    EXPECT_EQ(IPSEC_commit(&staleSession, nullptr), -99);
    // Only the commit is incompatible; the same session can still be closed.
    EXPECT_EQ(IPSEC_closeSession(&staleSession, nullptr), 0);

    // This session uses the fixture's connection, made before the fingerprints were changed, so
    // its -99 shows that the answer is not kept per connection.
    OpenSession();
    EXPECT_EQ(IPSEC_commit(&session, nullptr), -99) << "on every handle";
    // Both commits were refused on the client's side, and neither reached the server.
    EXPECT_EQ(Calls("IPSEC_commit"), 0);
}

} // namespace
