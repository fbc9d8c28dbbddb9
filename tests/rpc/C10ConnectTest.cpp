// c10's connections, tickets, memory functions and result table, which it builds from cbasic's
// tables and sources, through c10 against the simulated print server; and its own
// INIT_connect_auto, which connects where cbasic's answers -100.
#include "C10Connection.h"
#include "printsim/PrintSim.h"
#include "support/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr const char* Host = "127.0.0.1";

// Builds the scenario as a value, because the fixture's initialiser list needs it complete when
// the server is constructed.
printsim::Scenario OneDevice()
{
    printsim::Scenario scenario;
    scenario.AddDevice("Printer", "Printer");
    return scenario;
}

// The server is a member, so each test talks to its own instance and a switch set on it ends with
// that test.
class C10Connect : public testing::Test
{
protected:
    C10Connect() : sim(OneDevice()) {}

    printsim::PrintSim sim;
};

TEST_F(C10Connect, ConnectAutoConnectsWithTheArgumentsGiven)
{
    ConcordServerHandle* handle = nullptr;
    ASSERT_EQ(INIT_connect_auto(Host, nullptr, nullptr, "summary", "key", "trpc", sim.Port(), 16,
                                -1, 1, false, true, &handle, nullptr),
              0);
    ASSERT_NE(handle, nullptr);
    // The record holds its own address in self, so a record copied to another place no longer
    // satisfies this check.
    EXPECT_EQ(handle->self, handle);
    EXPECT_EQ(handle->protocolLevel, 16);
    EXPECT_EQ(INIT_serverIsReady(handle, nullptr), 0);
    EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);

    // Cleared first, so that the null check after the failing call shows that it handed out no
    // record, rather than finding the old pointer.
    handle = nullptr;
    EXPECT_EQ(INIT_connect_auto(Host, nullptr, nullptr, nullptr, nullptr, "trpc", sim.Port() + 1,
                                16, 1, 1, false, false, &handle, nullptr),
              -9)
        << "nobody listens on the next port";
    EXPECT_EQ(handle, nullptr);
}

TEST_F(C10Connect, ARecordsConnectionWithItsTimeOutAndReadiness)
{
    // This record is the test's own storage, filled in by the connect and ended with
    // INIT_disconnectFromServer. The handles that the auto and UTF-8 connects hand out are ended
    // with INIT_disconnect instead.
    ConcordServerHandle record{};
    ASSERT_EQ(INIT_connectToNonStandardServer(Host, nullptr, nullptr, "trpc", sim.Port(), -1, 5,
                                              &record, nullptr),
              0);
    EXPECT_EQ(INIT_setTimeout(&record, 30, nullptr), 0);
    int32_t timeout = 0;
    EXPECT_EQ(INIT_getTimeout(&record, &timeout, nullptr), 0);
    EXPECT_EQ(timeout, 30);
    EXPECT_EQ(INIT_serverIsReady(&record, nullptr), 0);
    // The switch changes the server's answer while the connection stays up: readiness now gives
    // -6, yet the disconnect below still succeeds.
    sim.SetSwitch("are_all_services_ready", ServicesNotReady);
    EXPECT_EQ(INIT_serverIsReady(&record, nullptr), -6);
    INIT_usePipe(&record, nullptr);
    EXPECT_EQ(INIT_disconnectFromServer(&record, nullptr), 0);
    // A record already disconnected is refused with -12. The repeated call can be made because the
    // record lives on the test's stack and is still there.
    EXPECT_EQ(INIT_disconnectFromServer(&record, nullptr), -12);
}

TEST_F(C10Connect, AUtf8ConnectAndAMonitorEndedByItsTicket)
{
    ConcordServerHandle* handle = nullptr;
    ASSERT_EQ(INIT_connectUTF8(Host, nullptr, nullptr, nullptr, nullptr, "trpc", sim.Port(), -1, 5,
                               1, false, &handle, nullptr),
              0);
    ConcordNBTicket monitor{};
    // The monitor runs on its ticket until NB_cancel_block_destroy, which comes before the
    // disconnect so that the monitor does not outlast its connection.
    ASSERT_EQ(INIT_monitorServer(handle, 1, 1, &monitor), 0);
    EXPECT_EQ(NB_cancel_block_destroy(&monitor), 0);
    EXPECT_EQ(INIT_disconnect(handle, nullptr), 0);
}

TEST_F(C10Connect, AServiceCallOnATicket)
{
    C10Connection connection(sim.Port());
    char** names = nullptr;
    int32_t count = 0;
    ConcordNBTicket ticket{};
    // With a ticket, the 0 returned here only says that the call was started. The names and the
    // count must not be read before NB_block has returned, and the outcome of the work itself
    // comes from NB_checkTicket.
    ASSERT_EQ(DEV_getDeviceNameList(connection.handle, &names, &count, &ticket), 0);
    EXPECT_EQ(NB_block(&ticket), 0);
    // Starts at -1 so that the 0 expected below must have been written by NB_checkTicket.
    int32_t result = -1;
    float progress = 0;
    EXPECT_EQ(NB_checkTicket(&ticket, &progress, nullptr, &result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(NB_destroy(&ticket), 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(names[0], "Printer");
    freeStringList(names, count);
}

TEST(C10Library, MemoryListsAndTheResultTable)
{
    // Zeroed memory matters here: only the first of the two entries is filled, so freeStringList
    // also meets a null entry. The next call gives it a null list with a count of 3, which it must
    // accept too.
    auto** list = static_cast<char**>(concord_calloc(2, sizeof(char*)));
    ASSERT_NE(list, nullptr);
    list[0] = concord_core_strdup("one");
    freeStringList(list, 2);
    freeStringList(nullptr, 3);
    concord_free(nullptr);

    char* names[] = {const_cast<char*>("title")};
    char* values[] = {const_cast<char*>("Report")};
    uint8_t flags[] = {1};
    ConcordAttributes* nested[] = {nullptr};
    // A set of one attribute held in parallel arrays, where index 0 of each array belongs to the
    // same attribute. The nested entry is null, so the copy has to cope with an attribute without
    // a nested set.
    const ConcordAttributes original{names, values, flags, nested, 1};
    ConcordAttributes* copy = nullptr;
    duplicateConcordAttributes(&copy, &original);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->values[0], "Report");
    // The text is equal but the pointer differs: the copy owns its strings. Freeing it must not
    // touch the original, whose strings are literals.
    EXPECT_NE(copy->values[0], values[0]);
    freeConcordAttributes(copy);

    EXPECT_STREQ(trpc_enum_ConcordResult_get_name(-15), "CONCORD_RESULT_ITEM_NOT_FOUND");
    EXPECT_STREQ(trpc_enum_ConcordResult_get_name(-100), "CONCORD_RESULT_FUNCTION_NOT_AVAILABLE");
}

} // namespace
