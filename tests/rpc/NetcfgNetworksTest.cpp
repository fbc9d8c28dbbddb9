// The network, protocol, TCP/IP and network-library operations of cquarn's network
// configuration against the simulated print server, whose handlers read each request with the
// operation's own formats and keep what the Set, Save and Enable operations send.
#include "C10Connection.h"
#include "RecordRoundTrip.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The widths the interface fixes, on which the records' wire form depends.
static_assert(sizeof(CONCORD_NETCFG_ETHERNET_CFG::address1) == 6 &&
              sizeof(CONCORD_NETCFG_ETHERNET_CFG::address2) == 6 &&
              sizeof(CONCORD_NETCFG_TOKENRING_CFG::address) == 6);
// The text is a fixed array inside the record, and the TCP/IP settings test below fills all 32
// bytes of it.
static_assert(sizeof(CONCORD_NETCFG_TCPIP_STR31_OBJ::text) == 32);
// The TCP/IP settings test loops over exactly 100 entries of each of these arrays, so another
// extent would make it skip entries or run past the end.
static_assert(std::size(CONCORD_NETCFG_OTHERPORTS{}.entries) == 100 &&
              std::size(CONCORD_NETCFG_MACFILTER_INFO{}.addresses) == 100);

using Handle = ConcordServerHandle*;

// Gives each test a simulated server of its own with a connected handle, so the call counts and
// the settings the server keeps start afresh every time.
class NetcfgNetworks : public testing::Test
{
protected:
    // A failed connection ends the test here, before its body can use the handle.
    void SetUp() override { ASSERT_EQ(connection.result, 0); }

    // Number of times the simulated server received the named operation, which tells a call that
    // was sent from one that the client answered by itself.
    int32_t Calls(const std::string& operation) { return sim.Server().CallCount(operation); }

    // Must be declared before the connection, whose initializer asks it for the port. Members are
    // destroyed in reverse order, so the connection is also gone before the server.
    printsim::PrintSim sim{printsim::Scenario{}};
    C10Connection connection{sim.Port()};
    // A reference to the connection's own member, so it has to come after the connection in this
    // class.
    const Handle& handle = connection.handle;
};

// Calls each operation once with arguments that only need to be well formed. What is tested is
// that the client's request has the items the handler reads, and that it arrives under the right
// name; the tests further down look at the values.
TEST_F(NetcfgNetworks, EveryOperationReachesItsHandlerOnce)
{
    struct Row
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and
        // receive the handle as their argument.
        int32_t (*call)(Handle handle);
    };
    // Static because a lambda without captures can still name static locals. The rows share these
    // records, so a Set row passes the same object that the Get row before it was given to fill.
    static CONCORD_NETCFG_PHYSNET_CFG physicalNet{};
    static CONCORD_NETCFG_LOGNET_CFG logicalNet{};
    static CONCORD_NETCFG_ETHERNET_CFG ethernet{};
    static CONCORD_NETCFG_TOKENRING_CFG tokenRing{};
    static CONCORD_NETCFG_PROTOCOL_CFG protocol{};
    static CONCORD_NETCFG_TCPIP_CFG tcpip{};
    static CONCORD_NETCFG_TCPIP_CFG_DYN tcpipState{};
    static CONCORD_NETCFG_APPLETALK_CFG appleTalk{};
    static CONCORD_NETCFG_IPX_CFG ipx{};
    static CONCORD_NETCFG_NETLIB_CFG library{};
    static int32_t number = 0;
    static int64_t identifier = 0;
    static uint8_t flag = 0;
    const Row rows[] = {
        {"CONCORD_NETCFG_netcfgGetPhysicalNet",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetPhysicalNet(h, 1, &physicalNet, nullptr); }},
        {"CONCORD_NETCFG_netcfgSetPhysicalNet",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetPhysicalNet(h, 1, &physicalNet, nullptr); }},
        {"CONCORD_NETCFG_netcfgSavePhysicalNet",
         [](Handle h) { return CONCORD_NETCFG_netcfgSavePhysicalNet(h, 1, nullptr); }},
        {"CONCORD_NETCFG_netcfgEnablePhysicalNet",
         [](Handle h) { return CONCORD_NETCFG_netcfgEnablePhysicalNet(h, 1, 1, nullptr); }},
        {"CONCORD_NETCFG_netcfgPhysicalNetIsEnabled",
         [](Handle h) { return CONCORD_NETCFG_netcfgPhysicalNetIsEnabled(h, 1, &flag, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetEthernet",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetEthernet(h, &ethernet, &number, nullptr); }},
        {"CONCORD_NETCFG_netcfgSetEthernet",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetEthernet(h, &ethernet, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveEthernet",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveEthernet(h, 3, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetTokenRing",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetTokenRing(h, &tokenRing, &number, nullptr); }},
        {"CONCORD_NETCFG_netcfgSetTokenRing",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetTokenRing(h, &tokenRing, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveTokenRing",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveTokenRing(h, 4, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetLogicalNet",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetLogicalNet(h, 1, &logicalNet, nullptr); }},
        {"CONCORD_NETCFG_netcfgSetLogicalNet",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetLogicalNet(h, 1, &logicalNet, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveLogicalNet",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveLogicalNet(h, 1, nullptr); }},
        {"CONCORD_NETCFG_netcfgLogicalNetIsEnabled",
         [](Handle h) { return CONCORD_NETCFG_netcfgLogicalNetIsEnabled(h, 1, &flag, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetNetwork",
         [](Handle h) {
             // The one operation in the table that takes two records, so it reuses those of the
             // physical and the logical net rows.
             return CONCORD_NETCFG_netcfgGetNetwork(h, 1, &physicalNet, &logicalNet, nullptr);
         }},
        {"CONCORD_NETCFG_netcfgGetProtocol",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetProtocol(h, 3, &protocol, nullptr); }},
        {"CONCORD_NETCFG_netcfgSetProtocol",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetProtocol(h, 3, &protocol, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveProtocol",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveProtocol(h, 3, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetProtocolID",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetProtocolID(h, 3, 0, &identifier, nullptr); }},
        {"CONCORD_NETCFG_netcfgBindProtocol",
         [](Handle h) { return CONCORD_NETCFG_netcfgBindProtocol(h, 3, 1, nullptr); }},
        {"CONCORD_NETCFG_netcfgUnbindProtocol",
         [](Handle h) { return CONCORD_NETCFG_netcfgUnbindProtocol(h, 3, 1, nullptr); }},
        {"CONCORD_NETCFG_netcfgProtocolIsNESTBindable",
         [](Handle h) { return CONCORD_NETCFG_netcfgProtocolIsNESTBindable(h, 3, &flag, nullptr); }},
        {"CONCORD_NETCFG_netcfgProtocolGetNetsWillBind",
         [](Handle h) { return CONCORD_NETCFG_netcfgProtocolGetNetsWillBind(h, 3, &number, nullptr); }},
        {"CONCORD_NETCFG_netcfgProtocolGetNetsToBind",
         [](Handle h) { return CONCORD_NETCFG_netcfgProtocolGetNetsToBind(h, 3, &number, nullptr); }},
        {"CONCORD_NETCFG_netcfgProtocolSetNetsToBind",
         [](Handle h) { return CONCORD_NETCFG_netcfgProtocolSetNetsToBind(h, 3, 6, nullptr); }},
        {"CONCORD_NETCFG_netcfgProtocolGetNetsBound",
         [](Handle h) { return CONCORD_NETCFG_netcfgProtocolGetNetsBound(h, 3, &number, nullptr); }},
        {"CONCORD_NETCFG_netcfgProtocolMustBindTo",
         [](Handle h) { return CONCORD_NETCFG_netcfgProtocolMustBindTo(h, 3, 1, &flag, nullptr); }},
        {"CONCORD_NETCFG_netcfgProtocolIsBoundTo",
         [](Handle h) { return CONCORD_NETCFG_netcfgProtocolIsBoundTo(h, 3, 1, &flag, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetTCPIP",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetTCPIP(h, &tcpip, nullptr); }},
        {"CONCORD_NETCFG_netcfgReadTCPIP",
         [](Handle h) { return CONCORD_NETCFG_netcfgReadTCPIP(h, &tcpip, nullptr); }},
        {"CONCORD_NETCFG_netcfgSetTCPIP",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetTCPIP(h, &tcpip, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveTCPIP",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveTCPIP(h, &tcpip, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetTCPIPState",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetTCPIPState(h, &tcpipState, nullptr); }},
        {"CONCORD_NETCFG_netcfgSetTCPIPState",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetTCPIPState(h, &tcpipState, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetAppleTalk",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetAppleTalk(h, &appleTalk, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveAppleTalk",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveAppleTalk(h, &appleTalk, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetIPX",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetIPX(h, &ipx, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveIPX",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveIPX(h, &ipx, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetLib",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetLib(h, 5, &library, nullptr); }},
        {"CONCORD_NETCFG_netcfgSetLib",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetLib(h, 5, &library, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveLib",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveLib(h, 5, nullptr); }},
        {"CONCORD_NETCFG_netcfgEnableLib",
         [](Handle h) { return CONCORD_NETCFG_netcfgEnableLib(h, 5, 1, nullptr); }},
        {"CONCORD_NETCFG_netcfgLibIsEnabled",
         [](Handle h) { return CONCORD_NETCFG_netcfgLibIsEnabled(h, 5, &flag, nullptr); }},
    };
    // Fails when a row is added or lost without thought, since the loop alone would pass with any
    // number of rows.
    EXPECT_EQ(std::size(rows), 44u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.call(handle), 0) << "a request of other items gets -10 from the handler";
        // Exactly one call: zero would mean that the client answered without the server, and two
        // that the request was sent again.
        EXPECT_EQ(Calls(row.name), 1);
    }
}

// Each row names a record's format and offsets with one operation that stores the record and one
// that fetches it again. The records differ in type, so both lambdas take a void pointer and cast
// it back with As. A row is only right when its two operations address the same entry on the
// server.
const RoundTrip RoundTrips[] = {
    {"physical net", g_CONCORD_NETCFG_PHYSNET_CFG_fmt, g_CONCORD_NETCFG_PHYSNET_CFG_offsets,
     [](Handle h, const void* r) {
         // Stored and fetched under the same number, 2, as the read would otherwise return a
         // different entry.
         return CONCORD_NETCFG_netcfgSetPhysicalNet(h, 2, As<CONCORD_NETCFG_PHYSNET_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetPhysicalNet(h, 2, As<CONCORD_NETCFG_PHYSNET_CFG>(r), nullptr);
     }},
    {"logical net", g_CONCORD_NETCFG_LOGNET_CFG_fmt, g_CONCORD_NETCFG_LOGNET_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSetLogicalNet(h, 2, As<CONCORD_NETCFG_LOGNET_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetLogicalNet(h, 2, As<CONCORD_NETCFG_LOGNET_CFG>(r), nullptr);
     }},
    {"Ethernet", g_CONCORD_NETCFG_ETHERNET_CFG_fmt, g_CONCORD_NETCFG_ETHERNET_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSetEthernet(h, As<CONCORD_NETCFG_ETHERNET_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         // The null stands for the separate number this operation can also return. It is not part
         // of the record, and EthernetAndTokenRingKeepTheirSavedValues covers it.
         return CONCORD_NETCFG_netcfgGetEthernet(h, As<CONCORD_NETCFG_ETHERNET_CFG>(r), nullptr,
                                                 nullptr);
     }},
    {"token ring", g_CONCORD_NETCFG_TOKENRING_CFG_fmt, g_CONCORD_NETCFG_TOKENRING_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSetTokenRing(h, As<CONCORD_NETCFG_TOKENRING_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         // As for Ethernet, the number that comes with the record is left out.
         return CONCORD_NETCFG_netcfgGetTokenRing(h, As<CONCORD_NETCFG_TOKENRING_CFG>(r), nullptr,
                                                  nullptr);
     }},
    {"protocol", g_CONCORD_NETCFG_PROTOCOL_CFG_fmt, g_CONCORD_NETCFG_PROTOCOL_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSetProtocol(h, 7, As<CONCORD_NETCFG_PROTOCOL_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetProtocol(h, 7, As<CONCORD_NETCFG_PROTOCOL_CFG>(r), nullptr);
     }},
    {"TCP/IP set and get", g_CONCORD_NETCFG_TCPIP_CFG_fmt, g_CONCORD_NETCFG_TCPIP_CFG_offsets,
     [](Handle h, const void* r) {
         // The TCP/IP settings have two pairs of operations for the same record type, Set with Get
         // and Save with Read. Both pairs have a row, because an error in one pair's formats would
         // not show in the other.
         return CONCORD_NETCFG_netcfgSetTCPIP(h, As<CONCORD_NETCFG_TCPIP_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetTCPIP(h, As<CONCORD_NETCFG_TCPIP_CFG>(r), nullptr);
     }},
    {"TCP/IP save and read", g_CONCORD_NETCFG_TCPIP_CFG_fmt, g_CONCORD_NETCFG_TCPIP_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveTCPIP(h, As<CONCORD_NETCFG_TCPIP_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgReadTCPIP(h, As<CONCORD_NETCFG_TCPIP_CFG>(r), nullptr);
     }},
    {"TCP/IP state", g_CONCORD_NETCFG_TCPIP_CFG_DYN_fmt, g_CONCORD_NETCFG_TCPIP_CFG_DYN_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSetTCPIPState(h, As<CONCORD_NETCFG_TCPIP_CFG_DYN>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetTCPIPState(h, As<CONCORD_NETCFG_TCPIP_CFG_DYN>(r), nullptr);
     }},
    {"AppleTalk", g_CONCORD_NETCFG_APPLETALK_CFG_fmt, g_CONCORD_NETCFG_APPLETALK_CFG_offsets,
     [](Handle h, const void* r) {
         // AppleTalk and IPX have no Set among the operations used here, so Save is the one that
         // sends the record.
         return CONCORD_NETCFG_netcfgSaveAppleTalk(h, As<CONCORD_NETCFG_APPLETALK_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetAppleTalk(h, As<CONCORD_NETCFG_APPLETALK_CFG>(r), nullptr);
     }},
    {"IPX", g_CONCORD_NETCFG_IPX_CFG_fmt, g_CONCORD_NETCFG_IPX_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveIPX(h, As<CONCORD_NETCFG_IPX_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetIPX(h, As<CONCORD_NETCFG_IPX_CFG>(r), nullptr);
     }},
    {"network library", g_CONCORD_NETCFG_NETLIB_CFG_fmt, g_CONCORD_NETCFG_NETLIB_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSetLib(h, 9, As<CONCORD_NETCFG_NETLIB_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetLib(h, 9, As<CONCORD_NETCFG_NETLIB_CFG>(r), nullptr);
     }},
};

// ExpectRoundTrip does the work for each row; since all rows run against the same server, no two
// of them may depend on the same entry holding a particular value.
TEST_F(NetcfgNetworks, EveryRecordComesBackAsItWasSent)
{
    for (const RoundTrip& trip : RoundTrips)
        ExpectRoundTrip(handle, trip);
}

// None of the operations called in this file takes an IP filter record, so the record is written
// and read by the runtime's own formatting functions, without a server in between.
TEST_F(NetcfgNetworks, TheUnsentRecordTravelsWholeThroughTheRuntime)
{
    // The list of slots is worked out from the format and offsets, and then drives the filling,
    // the comparison and the release, so all three cover the same fields.
    const std::vector<RecordSlot> slots =
        RecordSlots(g_CONCORD_NETCFG_IPFILTER_CFG_fmt, g_CONCORD_NETCFG_IPFILTER_CFG_offsets);
    // Two seeds give two different fillings, which makes it less likely that a wrong field agrees
    // by chance.
    for (int32_t seed : {1, 2}) {
        // Passed to FillRecord with the record and declared outside that call, so it lives until
        // the comparison at the end of the pass is over.
        std::vector<std::string> texts;
        CONCORD_NETCFG_IPFILTER_CFG sent{};
        CONCORD_NETCFG_IPFILTER_CFG read{};
        FillRecord(&sent, slots, seed, texts);
        char* buffer = nullptr;
        // Writes the record into a buffer that the call allocates. A result above 0 is needed
        // before the buffer may be read, so this check is fatal.
        ASSERT_GT(trpc_client_trpc_sprintf(16, 0, nullptr, &buffer, "%0*{", &sent,
                                           g_CONCORD_NETCFG_IPFILTER_CFG_fmt,
                                           g_CONCORD_NETCFG_IPFILTER_CFG_offsets),
                  0);
        EXPECT_EQ(trpc_client_trpc_sscanf(16, 0, nullptr, buffer, "%0{", &read,
                                          g_CONCORD_NETCFG_IPFILTER_CFG_fmt,
                                          g_CONCORD_NETCFG_IPFILTER_CFG_offsets),
                  0);
        // Freed before the comparison, so the strings of the record just read cannot be ones that
        // lie inside the buffer.
        concord_core_free(buffer);
        EXPECT_EQ(FirstDifference(&sent, &read, slots), "");
        // Only the record that was read is released; the sent one still refers to texts it does
        // not own.
        ReleaseStrings(&read, slots);
    }
}

// The form that read the server's record into the caller's one never sent the settings.
TEST_F(NetcfgNetworks, SetLogicalNetSendsTheRecordAndLeavesItAsItWas)
{
    // The test fills a whole record, sends it, and checks two separate things: that the caller's
    // copy did not change, and that the server now has the same settings.
    const std::vector<RecordSlot> slots =
        RecordSlots(g_CONCORD_NETCFG_LOGNET_CFG_fmt, g_CONCORD_NETCFG_LOGNET_CFG_offsets);
    std::vector<std::string> texts;
    CONCORD_NETCFG_LOGNET_CFG settings{};
    FillRecord(&settings, slots, 2, texts);
    // A shallow copy, so the string pointers are copied and not the strings. The byte comparison
    // after the call therefore notices a replaced pointer as well as a changed number.
    const CONCORD_NETCFG_LOGNET_CFG before = settings;

    ASSERT_EQ(CONCORD_NETCFG_netcfgSetLogicalNet(handle, 4, &settings, nullptr), 0);
    EXPECT_EQ(std::memcmp(&settings, &before, sizeof settings), 0);

    // Read into a fresh, zeroed record from the same net, 4. A Set that sent nothing would leave
    // the server without these settings and the comparison would fail.
    CONCORD_NETCFG_LOGNET_CFG read{};
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetLogicalNet(handle, 4, &read, nullptr), 0);
    EXPECT_EQ(FirstDifference(&settings, &read, slots), "");
    ReleaseStrings(&read, slots);
}

// A null record must not make the client refuse the call by itself. Get operations succeed without
// storing anything, while the operations that send a record pass its absence on to the server and
// return the server's -1.
TEST_F(NetcfgNetworks, NullRecordsStillMakeTheCall)
{
    struct Row
    {
        const char* name;
        int32_t (*call)(Handle handle);
        // Part of each row because the same null is harmless for a Get and refused for a Set or a
        // Save.
        int32_t result; // the server's: it refuses a Set without its record
    };
    const Row rows[] = {
        {"CONCORD_NETCFG_netcfgGetEthernet",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetEthernet(h, nullptr, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetTokenRing",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetTokenRing(h, nullptr, nullptr, nullptr); },
         0},
        {"CONCORD_NETCFG_netcfgGetNetwork",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetNetwork(h, 1, nullptr, nullptr, nullptr); },
         0},
        {"CONCORD_NETCFG_netcfgGetTCPIP",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetTCPIP(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetProtocolID",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetProtocolID(h, 1, 2, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgSetEthernet",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetEthernet(h, nullptr, nullptr); }, -1},
        {"CONCORD_NETCFG_netcfgSetTokenRing",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetTokenRing(h, nullptr, nullptr); }, -1},
        {"CONCORD_NETCFG_netcfgSetPhysicalNet",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetPhysicalNet(h, 1, nullptr, nullptr); }, -1},
        {"CONCORD_NETCFG_netcfgSetLogicalNet",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetLogicalNet(h, 1, nullptr, nullptr); }, -1},
        {"CONCORD_NETCFG_netcfgSetProtocol",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetProtocol(h, 1, nullptr, nullptr); }, -1},
        {"CONCORD_NETCFG_netcfgSetTCPIPState",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetTCPIPState(h, nullptr, nullptr); }, -1},
        {"CONCORD_NETCFG_netcfgSaveAppleTalk",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveAppleTalk(h, nullptr, nullptr); }, -1},
        {"CONCORD_NETCFG_netcfgSetLib",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetLib(h, 1, nullptr, nullptr); }, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The result alone could also come from a check in the client, so the call count on the
        // next line is what shows that the server gave it.
        EXPECT_EQ(row.call(handle), row.result);
        EXPECT_EQ(Calls(row.name), 1);
    }
}

TEST_F(NetcfgNetworks, FlagsTravelAndLandAsOneByte)
{
    // Prepares the state the rows below ask about: physical net 2 on and 3 off, library 6 on,
    // protocol 3 bound to net 5. The nets to bind are a bit mask, and 0x22 has bits 1 and 5 set.
    ASSERT_EQ(CONCORD_NETCFG_netcfgEnablePhysicalNet(handle, 2, 1, nullptr), 0);
    ASSERT_EQ(CONCORD_NETCFG_netcfgEnablePhysicalNet(handle, 3, 0, nullptr), 0);
    ASSERT_EQ(CONCORD_NETCFG_netcfgEnableLib(handle, 6, 1, nullptr), 0);
    ASSERT_EQ(CONCORD_NETCFG_netcfgBindProtocol(handle, 3, 5, nullptr), 0);
    ASSERT_EQ(CONCORD_NETCFG_netcfgProtocolSetNetsToBind(handle, 3, 0x22, nullptr), 0);
    struct Row
    {
        const char* what;
        int32_t (*ask)(Handle handle, uint8_t* answer);
        uint8_t answer;
    };
    // Every yes for a net or library set up above is paired with a no from a neighbour. With the
    // mask 0x22, net 5 is to be bound and net 4 is not; net 5 is bound and net 1 is not.
    const Row rows[] = {
        {"an enabled physical net",
         [](Handle h, uint8_t* a) { return CONCORD_NETCFG_netcfgPhysicalNetIsEnabled(h, 2, a, nullptr); }, 1},
        {"a disabled physical net",
         [](Handle h, uint8_t* a) { return CONCORD_NETCFG_netcfgPhysicalNetIsEnabled(h, 3, a, nullptr); }, 0},
        {"a logical net",
         [](Handle h, uint8_t* a) { return CONCORD_NETCFG_netcfgLogicalNetIsEnabled(h, 3, a, nullptr); }, 1},
        {"an enabled library",
         [](Handle h, uint8_t* a) { return CONCORD_NETCFG_netcfgLibIsEnabled(h, 6, a, nullptr); }, 1},
        {"a library never enabled",
         [](Handle h, uint8_t* a) { return CONCORD_NETCFG_netcfgLibIsEnabled(h, 7, a, nullptr); }, 0},
        {"a NEST-bindable protocol",
         [](Handle h, uint8_t* a) { return CONCORD_NETCFG_netcfgProtocolIsNESTBindable(h, 3, a, nullptr); }, 1},
        {"a bound net",
         [](Handle h, uint8_t* a) { return CONCORD_NETCFG_netcfgProtocolIsBoundTo(h, 3, 5, a, nullptr); }, 1},
        {"an unbound net",
         [](Handle h, uint8_t* a) { return CONCORD_NETCFG_netcfgProtocolIsBoundTo(h, 3, 1, a, nullptr); }, 0},
        {"a net to bind",
         [](Handle h, uint8_t* a) { return CONCORD_NETCFG_netcfgProtocolMustBindTo(h, 3, 5, a, nullptr); }, 1},
        {"a net not to bind",
         [](Handle h, uint8_t* a) { return CONCORD_NETCFG_netcfgProtocolMustBindTo(h, 3, 4, a, nullptr); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The answer goes into the first of four marked bytes. A client that stored the flag as a
        // 32-bit integer would overwrite the other three, which a single uint8_t variable could
        // not reveal.
        uint8_t answer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        ASSERT_EQ(row.ask(handle, answer), 0);
        EXPECT_EQ(answer[0], row.answer);
        EXPECT_EQ(answer[1], 0xAA);
        EXPECT_EQ(answer[2], 0xAA);
        EXPECT_EQ(answer[3], 0xAA);
    }
}

TEST_F(NetcfgNetworks, NetsAndIdentifiersArriveWhole)
{
    // Binding nets 31 and 0 sets the top and bottom bits of the mask, giving 0x80000001. That is a
    // negative int32_t, hence the cast to unsigned in the check.
    ASSERT_EQ(CONCORD_NETCFG_netcfgBindProtocol(handle, 4, 31, nullptr), 0);
    ASSERT_EQ(CONCORD_NETCFG_netcfgBindProtocol(handle, 4, 0, nullptr), 0);
    // A mask that differs from the bound one, to show that the nets to bind and the nets bound are
    // kept apart.
    ASSERT_EQ(CONCORD_NETCFG_netcfgProtocolSetNetsToBind(handle, 4, 0x7ffe0001, nullptr), 0);
    int32_t nets = 0;
    ASSERT_EQ(CONCORD_NETCFG_netcfgProtocolGetNetsBound(handle, 4, &nets, nullptr), 0);
    EXPECT_EQ(static_cast<uint32_t>(nets), 0x80000001u);
    ASSERT_EQ(CONCORD_NETCFG_netcfgProtocolGetNetsToBind(handle, 4, &nets, nullptr), 0);
    EXPECT_EQ(nets, 0x7ffe0001);
    // Takes away only bit 31, so the mask falls from 0x80000001 to 1 and net 0 stays bound.
    ASSERT_EQ(CONCORD_NETCFG_netcfgUnbindProtocol(handle, 4, 31, nullptr), 0);
    ASSERT_EQ(CONCORD_NETCFG_netcfgProtocolGetNetsBound(handle, 4, &nets, nullptr), 0);
    EXPECT_EQ(nets, 1);

    struct Case
    {
        int32_t protocol;
        int32_t selector;
        uint64_t identifier;
    };
    // The identifier expected has the protocol in its upper 32 bits and the selector in its lower
    // 32. Protocol 3 with selector 5 gives 0x0000000300000005, and -1 with -2 gives
    // 0xfffffffffffffffe. Either one would be damaged if the value passed through 32 bits on the
    // way.
    const Case cases[] = {{3, 5, 0x0000000300000005u}, {-1, -2, 0xfffffffffffffffeu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        int64_t identifier = 0;
        ASSERT_EQ(CONCORD_NETCFG_netcfgGetProtocolID(handle, c.protocol, c.selector, &identifier,
                                                     nullptr),
                  0);
        EXPECT_EQ(static_cast<uint64_t>(identifier), c.identifier);
    }
}

// Each of the two Save operations sends a single number, and the matching Get returns it beside
// the record. The records are null here, so only the number is fetched. Two unlike values, one
// negative and one with just bit 30 set, show that the two networks do not share one.
TEST_F(NetcfgNetworks, EthernetAndTokenRingKeepTheirSavedValues)
{
    ASSERT_EQ(CONCORD_NETCFG_netcfgSaveEthernet(handle, -77, nullptr), 0);
    ASSERT_EQ(CONCORD_NETCFG_netcfgSaveTokenRing(handle, 1 << 30, nullptr), 0);
    int32_t value = 0;
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetEthernet(handle, nullptr, &value, nullptr), 0);
    EXPECT_EQ(value, -77);
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetTokenRing(handle, nullptr, &value, nullptr), 0);
    EXPECT_EQ(value, 1 << 30);
}

TEST_F(NetcfgNetworks, APhysicalNetCarriesFiveStringsAnyOfThemNull)
{
    // Mirrors the record: three strings in its nested module information and two of its own, five
    // in all.
    struct Texts
    {
        const char* module[3];
        const char* first;
        const char* second;
    };
    // All five set, all five null, and a mixture, so a null in one place cannot shift or hide the
    // string after it.
    const Texts cases[] = {
        {{"module", "version", "vendor"}, "name", "description"},
        {{nullptr, nullptr, nullptr}, nullptr, nullptr},
        {{"", nullptr, "vendor"}, nullptr, ""},
    };
    for (const Texts& texts : cases) {
        CONCORD_NETCFG_PHYSNET_CFG sent{};
        sent.moduleInfo = {const_cast<char*>(texts.module[0]), const_cast<char*>(texts.module[1]),
                           const_cast<char*>(texts.module[2])};
        sent.text1 = const_cast<char*>(texts.first);
        sent.text2 = const_cast<char*>(texts.second);
        ASSERT_EQ(CONCORD_NETCFG_netcfgSetPhysicalNet(handle, 0, &sent, nullptr), 0);
        CONCORD_NETCFG_PHYSNET_CFG physical{};
        CONCORD_NETCFG_LOGNET_CFG logical{};
        // Fetched through GetNetwork and not GetPhysicalNet, which also shows that the combined
        // operation returns what was set for the physical net alone.
        ASSERT_EQ(CONCORD_NETCFG_netcfgGetNetwork(handle, 0, &physical, &logical, nullptr), 0);
        const char* const expected[] = {texts.module[0], texts.module[1], texts.module[2],
                                        texts.first, texts.second};
        // Listed in the same order as the expected texts, so one index serves both arrays;
        // changing one list means changing the other.
        char* const read[] = {physical.moduleInfo.text1, physical.moduleInfo.text2,
                              physical.moduleInfo.text3, physical.text1, physical.text2};
        for (std::size_t i = 0; i < std::size(read); ++i) {
            SCOPED_TRACE(i);
            if (expected[i] == nullptr)
                EXPECT_EQ(read[i], nullptr);
            else
                EXPECT_STREQ(read[i], expected[i]);
            // The client allocated each string separately, so each is released by itself. Null
            // entries take the same path.
            concord_core_free(read[i]);
        }
    }
}

TEST_F(NetcfgNetworks, TcpipSettingsKeepEveryPortEntryMacStringAndTextByte)
{
    // On the heap because the record is large, with 100 port entries in each port filter and 100
    // address pointers. make_unique zeroes it, so everything not set below is zero or null.
    auto settings = std::make_unique<CONCORD_NETCFG_TCPIP_CFG>();
    CONCORD_NETCFG_OTHERPORTS& ports = settings->physical[1].portFilter.otherPorts;
    // Every number tells its entry and its field: the thousands name the field, the rest is the
    // entry's index. An index stays below 100, so no two values in the table are the same, and a
    // shifted or swapped entry cannot pass.
    for (int32_t i = 0; i < 100; ++i) {
        CONCORD_NETCFG_IPPORTSENTRY& entry = ports.entries[i];
        entry.kind = i % 4;
        entry.info = {1000 + i, {2000 + i, 3000 + i}, {4000 + i, 5000 + i},
                      {{6000 + i, 7000 + i}, {8000 + i, 9000 + i}}};
    }
    std::vector<std::string> macs;
    // The record keeps pointers into these strings. Without the reserve, a growing vector would
    // move its strings, and the pointers of short ones, whose characters sit inside the string
    // object, would dangle.
    macs.reserve(100);
    for (int32_t i = 0; i < 100; ++i) {
        // Only even entries get an address and the odd ones stay null, so the array travels with
        // present and absent strings in turn.
        if (i % 2 == 0) {
            macs.push_back(i == 50 ? "" : "00:11:22:33:44:" + std::to_string(i));
            settings->macFilter.addresses[i] = macs.back().data();
        }
    }
    char text[32] = "net-7";
    // Fills what lies behind the terminator of "net-7" with non-zero bytes, starting at index 6
    // with 'G'. Were the field sent as a string, these bytes would be lost and the comparison of
    // all 32 would fail.
    for (std::size_t i = 6; i < sizeof text; ++i)
        text[i] = static_cast<char>('A' + i);
    std::memcpy(settings->state.text2.text, text, sizeof text);

    ASSERT_EQ(CONCORD_NETCFG_netcfgSetTCPIP(handle, settings.get(), nullptr), 0);
    auto read = std::make_unique<CONCORD_NETCFG_TCPIP_CFG>();
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetTCPIP(handle, read.get(), nullptr), 0);

    // Looks at the last entry by hand: 99 % 4 is 3, and the fields hold their thousands plus 99,
    // such as 1099 and 9099. The byte comparison below covers all entries, but these lines name
    // the field that went wrong.
    const CONCORD_NETCFG_IPPORTSENTRY& last = read->physical[1].portFilter.otherPorts.entries[99];
    EXPECT_EQ(last.kind, 3);
    EXPECT_EQ(last.info.port, 1099);
    EXPECT_EQ(last.info.range.number2, 3099);
    EXPECT_EQ(last.info.map.number1, 4099);
    EXPECT_EQ(last.info.rangeMap.range2.number2, 9099);
    EXPECT_EQ(std::memcmp(&read->physical[1].portFilter.otherPorts, &ports, sizeof ports), 0);
    for (int32_t i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        if (i % 2 != 0)
            EXPECT_EQ(read->macFilter.addresses[i], nullptr);
        else
            EXPECT_STREQ(read->macFilter.addresses[i], settings->macFilter.addresses[i]);
        // The addresses read back are the client's allocations and now belong to the caller. Those
        // in settings belong to the vector and must not be freed.
        concord_core_free(read->macFilter.addresses[i]);
    }
    EXPECT_EQ(std::memcmp(read->state.text2.text, text, sizeof text), 0);

    // The state alone is the settings' state field.
    CONCORD_NETCFG_TCPIP_CFG_DYN state{};
    // No state was sent by itself in this test, so what arrives here can only be the state that
    // came with the whole settings.
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetTCPIPState(handle, &state, nullptr), 0);
    EXPECT_EQ(std::memcmp(&state, &settings->state, sizeof state), 0);
}

TEST_F(NetcfgNetworks, LibrariesOutsideTheirEnumAreSentAsTheyStand)
{
    // One past the type's highest member, 113, then a value far beyond it, then a negative one.
    // Each works as a library number of its own for all four operations.
    for (int32_t library : {114, 100000, -3}) {
        SCOPED_TRACE(library);
        CONCORD_NETCFG_NETLIB_CFG sent{};
        // The last field has only 16 bits, so 100000 does not fit and is cut there. The check
        // below uses the 32-bit number, which has to come back whole.
        sent.dynamic = {1, library, static_cast<int16_t>(library)};
        ASSERT_EQ(CONCORD_NETCFG_netcfgSetLib(handle, library, &sent, nullptr), 0);
        ASSERT_EQ(CONCORD_NETCFG_netcfgEnableLib(handle, library, 1, nullptr), 0);
        CONCORD_NETCFG_NETLIB_CFG read{};
        ASSERT_EQ(CONCORD_NETCFG_netcfgGetLib(handle, library, &read, nullptr), 0);
        EXPECT_EQ(read.dynamic.number, library);
        uint8_t enabled = 0;
        ASSERT_EQ(CONCORD_NETCFG_netcfgLibIsEnabled(handle, library, &enabled, nullptr), 0);
        EXPECT_EQ(enabled, 1);
    }
    // Starts at 1, so the 0 expected must have been written by the call. Library 113 was never
    // enabled here; a client that forced 114 or 100000 into the type's range would have switched
    // it on.
    uint8_t enabled = 1;
    ASSERT_EQ(CONCORD_NETCFG_netcfgLibIsEnabled(handle, 113, &enabled, nullptr), 0);
    EXPECT_EQ(enabled, 0) << "the flag went to the library it was sent for";
}

} // namespace
