// The two network-configuration operations whose wire form the client library chose itself are
// served by printsim in that form and in the server's own, and its log tells which one came.
#include "C10Connection.h"
#include "RecordSlots.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"

#include <ccore/ccore.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Handle = ConcordServerHandle*;

class NetcfgServerForms : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(connection.result, 0); }

    // Calls `operation` with a request the test marshalled, as a client of the server's own
    // form would; the reply buffer goes to `reply` (release with concord_free).
    int32_t CallInTheServersForm(const char* operation, char* request, int32_t length,
                                 char** reply)
    {
        const int32_t status = trpc_call(handle->transport, operation, request, length, 0, reply,
                                         handle->protocolLevel, 0, 0, 10, 0, 0, "match", nullptr,
                                         "phrase");
        concord_core_free(request);
        return status;
    }

    bool Logged(const std::string& line)
    {
        const std::vector<std::string> log = sim.State().Log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    printsim::PrintSim sim{printsim::Scenario{}};
    C10Connection connection{sim.Port()};
    const Handle& handle = connection.handle;
};

TEST_F(NetcfgServerForms, SetLogicalNetInEitherForm)
{
    const std::vector<RecordSlot> slots =
        RecordSlots(g_CONCORD_NETCFG_LOGNET_CFG_fmt, g_CONCORD_NETCFG_LOGNET_CFG_offsets);
    std::vector<std::string> texts;
    CONCORD_NETCFG_LOGNET_CFG settings{};
    FillRecord(&settings, slots, 3, texts);
    ASSERT_EQ(CONCORD_NETCFG_netcfgSetLogicalNet(handle, 4, &settings, nullptr), 0);
    EXPECT_TRUE(Logged("CONCORD_NETCFG_netcfgSetLogicalNet 4: our form, the record sent"));

    // The server's form sends the net alone and reads the server's record back.
    char* request = nullptr;
    const int32_t length =
        trpc_client_trpc_sprintf(handle->protocolLevel, 0, nullptr, &request, "%n", 4);
    ASSERT_GT(length, 0);
    char* reply = nullptr;
    ASSERT_EQ(CallInTheServersForm("CONCORD_NETCFG_netcfgSetLogicalNet", request, length, &reply),
              0);
    int32_t result = -1;
    CONCORD_NETCFG_LOGNET_CFG answered{};
    ASSERT_EQ(trpc_client_trpc_sscanf(handle->protocolLevel, 0, nullptr, reply, "%n%0{", &result,
                                      &answered, g_CONCORD_NETCFG_LOGNET_CFG_fmt,
                                      g_CONCORD_NETCFG_LOGNET_CFG_offsets),
              0);
    concord_free(reply);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FirstDifference(&settings, &answered, slots), "") << "the record kept, unchanged";
    ReleaseStrings(&answered, slots);
    EXPECT_TRUE(
        Logged("CONCORD_NETCFG_netcfgSetLogicalNet 4: the server's form, the selector alone"));
}

TEST_F(NetcfgServerForms, GetSntpInEitherForm)
{
    CONCORD_NETCFG_SNTP_CFG settings{};
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetSNTP(handle, &settings, nullptr), 0);
    EXPECT_TRUE(Logged("CONCORD_NETCFG_netcfgGetSNTP: our form, the record answered"));

    // The server's form sends the caller's record and reads the result alone.
    char* request = nullptr;
    const int32_t length =
        trpc_client_trpc_sprintf(handle->protocolLevel, 0, nullptr, &request, "%0*{", &settings,
                                 g_CONCORD_NETCFG_SNTP_CFG_fmt, g_CONCORD_NETCFG_SNTP_CFG_offsets);
    ASSERT_GT(length, 0);
    char* reply = nullptr;
    ASSERT_EQ(CallInTheServersForm("CONCORD_NETCFG_netcfgGetSNTP", request, length, &reply), 0);
    int32_t result = -1;
    ASSERT_EQ(trpc_client_trpc_sscanf(handle->protocolLevel, 0, nullptr, reply, "%n", &result),
              0);
    concord_free(reply);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Logged("CONCORD_NETCFG_netcfgGetSNTP: the server's form, a record sent"));
}

} // namespace
