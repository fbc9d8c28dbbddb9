// The print-service, SNMP, MIB, print-server, network-base, SNTP and IPv6 operations of
// cquarn's network configuration against the simulated print server, whose handlers read each
// request with the operation's own formats and keep what the storing operations send.
#include "C10Connection.h"
#include "FakeClock.h"
#include "RecordRoundTrip.h"
#include "TicketResult.h"
#include "TraceLog.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The widths the interface fixes, on which the records' wire form depends.
static_assert(sizeof(CONCORD_NETCFG_SNMP_UNSECURE_USER::user) == 33 &&
              sizeof(CONCORD_NETCFG_SNMP_SECURE_USER::user) == 33 &&
              sizeof(CONCORD_NETCFG_SNMP_SECURE_USER::secret1) == 33 &&
              sizeof(CONCORD_NETCFG_SNMP_SECURE_USER::secret2) == 33);
// sizeof counts the whole member whatever its dimensions: the SNTP bytes are declared 5 by 5 and
// still give 25 here. A changed extent in either dimension therefore stops the build instead of
// shifting what follows on the wire.
static_assert(sizeof(CONCORD_NETCFG_DNS::bytes) == 32 &&
              sizeof(CONCORD_NETCFG_SNMP_TARSELMIB_CFG::bytes) == 10 &&
              sizeof(CONCORD_NETCFG_SNTP_CFG::bytes) == 25);
// These are extents in elements, not bytes. std::size takes an object rather than a type, hence
// the braces that make a temporary record; only its type matters, so the check still runs at
// compile time.
static_assert(std::size(CONCORD_NETCFG_SNMP_TRAP_CFG{}.entries) == 6 &&
              std::size(CONCORD_NETCFG_SNMP_V3_CFG{}.names1) == 3 &&
              std::size(CONCORD_NETCFG_SNMP_COMM_NAME_CFG{}.names2) == 2);
// The maker's MIB record is one embedded record; Orvan's has its number before its strings.
static_assert(std::string_view(g_CONCORD_NETCFG_SNMP_QUARNMIB_CFG_fmt) == "%{");
// substr without a length runs to the end, so this fixes the format at 35 characters with "%n" as
// the last two. A format shorter than 33 characters would not compile either, because substr would
// throw inside a constant expression.
static_assert(std::string_view(g_CONCORD_NETCFG_SNMP_ORVANMIB_CFG_fmt).substr(33) == "%n");

using Handle = ConcordServerHandle*;

// GoogleTest builds a new fixture for each test, so each one starts with its own simulated server,
// its own connection and call counts at zero. That is why tests may leave a failure switch set or
// a handler replaced when they end.
class NetcfgServices : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the bodies can use the handle and
    // the extension without checking them again.
    void SetUp() override
    {
        ASSERT_EQ(connection.result, 0);
        // Asked for only after the connection result has been checked, since it is looked up from
        // the handle that the connection produced.
        extension = concord_get_cshx(handle);
        ASSERT_NE(extension, nullptr);
    }

    // Counts what arrived at the server, not what the client was asked to do. That lets a test
    // tell a call refused in the client (count 0) from one the server answered with an error
    // (count 1).
    int32_t Calls(const std::string& operation) { return sim.Server().CallCount(operation); }

    // The order of these members matters: the server must exist before the connection can ask for
    // its port, and members are destroyed in reverse, so the connection goes before the server
    // does.
    printsim::PrintSim sim{printsim::Scenario{}};
    C10Connection connection{sim.Port()};
    // A reference to the connection's own member, not a second handle, so it must stay declared
    // after the connection and is not to be released here.
    const Handle& handle = connection.handle;
    // Filled in by SetUp. Tests write its fields to steer the client (input copies, connection
    // state, reconnect ticket) and put them back before they end.
    cshx* extension = nullptr;
};

// Each row makes one call and then looks up the count under the name in the same row, so a client
// function that sent another operation's name would show as 0 and a repeated request as 2. The
// values read are not looked at here; the round-trip tests do that.
TEST_F(NetcfgServices, EveryOperationReachesItsHandlerOnce)
{
    // The call is a plain function pointer, so a row can hold only a lambda without captures.
    struct Row
    {
        const char* name;
        int32_t (*call)(Handle handle);
    };
    // The records are static because a lambda without captures cannot name the function's
    // automatic variables. A Get row stands before its Save row, so the Save sends back what the
    // Get has just put in the shared record.
    static CONCORD_NETCFG_SROUTE_CFG sourceRoute{};
    static CONCORD_NETCFG_NB_CFG netbios{};
    static CONCORD_NETCFG_NB_CFG_DYN netbiosDynamic{};
    static CONCORD_NETCFG_SMB_CFG smb{};
    static CONCORD_NETCFG_PORT9100_CFG port9100{};
    static CONCORD_NETCFG_LPD_CFG lpd{};
    static CONCORD_NETCFG_DNSRESOLVER_CFG dns{};
    static CONCORD_NETCFG_SNMP_CFG snmp{};
    static CONCORD_NETCFG_SNMP_V3_CFG snmpV3{};
    static CONCORD_NETCFG_SNMP_NAMES_CFG names{};
    static CONCORD_NETCFG_SNMP_PRTMIB_CFG printerMib{};
    static CONCORD_NETCFG_SNMP_QUARNMIB_CFG quarnMib{};
    static CONCORD_NETCFG_SNMP_ORVANMIB_CFG orvanMib{};
    static CONCORD_NETCFG_SNMP_TARSELMIB_CFG tarselMib{};
    static CONCORD_NETCFG_SNMP_BELVARMIB_CFG belvarMib{};
    static CONCORD_NETCFG_PSRV_CFG printServer{};
    static CONCORD_NETCFG_PSRV_CFG_NDS nds{};
    static CONCORD_NETCFG_PSRV_CFG_BINDERY bindery{};
    static CONCORD_NETCFG_SNTP_CFG sntp{};
    static CONCORD_NETCFG_IPV6_CFG_DYN ipv6{};
    static uint8_t mac[6] = {};
    // Shared by the language and the interface-speed rows, which is harmless because neither row
    // checks the value.
    static int32_t number = 0;
    // One answer byte serves the three existence queries; here only the call matters, not the
    // answer.
    static uint8_t flag = 0;
    const Row rows[] = {
        {"CONCORD_NETCFG_netcfgGetSourceRoute",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSourceRoute(h, &sourceRoute, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveSourceRoute",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveSourceRoute(h, &sourceRoute, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetNB",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetNB(h, &netbios, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveNB",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveNB(h, &netbios, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetNBDyn",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetNBDyn(h, &netbiosDynamic, nullptr); }},
        {"CONCORD_NETCFG_netcfgSetNBDyn",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetNBDyn(h, &netbiosDynamic, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetSMB",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSMB(h, &smb, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveSMB",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveSMB(h, &smb, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetPort9100",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetPort9100(h, &port9100, nullptr); }},
        {"CONCORD_NETCFG_netcfgSavePort9100",
         [](Handle h) { return CONCORD_NETCFG_netcfgSavePort9100(h, &port9100, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetLPD",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetLPD(h, &lpd, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveLPD",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveLPD(h, &lpd, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetDNSResolverCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetDNSResolverCfg(h, &dns, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveDNSResolverCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveDNSResolverCfg(h, &dns, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetLanguage",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetLanguage(h, &number, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveLanguage",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveLanguage(h, 2, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetSnmpCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpCfg(h, &snmp, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveSnmpCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveSnmpCfg(h, &snmp, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetSnmpV3Cfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpV3Cfg(h, &snmpV3, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveSnmpV3Cfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveSnmpV3Cfg(h, &snmpV3, nullptr); }},
        {"CONCORD_NETCFG_netcfgResetSnmpV3Cfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgResetSnmpV3Cfg(h, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetSnmpCommunities",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpCommunities(h, &names, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveSnmpCommunities",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveSnmpCommunities(h, &names, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetSnmpPrtMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpPrtMibCfg(h, &printerMib, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveSnmpPrtMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveSnmpPrtMibCfg(h, &printerMib, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetSnmpQuarnMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpQuarnMibCfg(h, &quarnMib, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveSnmpQuarnMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveSnmpQuarnMibCfg(h, &quarnMib, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetSnmpOrvanMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpOrvanMibCfg(h, &orvanMib, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveSnmpOrvanMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveSnmpOrvanMibCfg(h, &orvanMib, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetSnmpTarselMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpTarselMibCfg(h, &tarselMib, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveSnmpTarselMibCfg",
         [](Handle h) {
             return CONCORD_NETCFG_netcfgSaveSnmpTarselMibCfg(h, &tarselMib, nullptr);
         }},
        {"CONCORD_NETCFG_netcfgGetSnmpBelvarMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpBelvarMibCfg(h, &belvarMib, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveSnmpBelvarMibCfg",
         [](Handle h) {
             return CONCORD_NETCFG_netcfgSaveSnmpBelvarMibCfg(h, &belvarMib, nullptr);
         }},
        {"CONCORD_NETCFG_netcfgProtocolExists",
         [](Handle h) { return CONCORD_NETCFG_netcfgProtocolExists(h, 3, &flag, nullptr); }},
        {"CONCORD_NETCFG_netcfgServiceExists",
         [](Handle h) { return CONCORD_NETCFG_netcfgServiceExists(h, 6, &flag, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetPServer",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetPServer(h, &printServer, nullptr); }},
        {"CONCORD_NETCFG_netcfgSavePServer",
         [](Handle h) { return CONCORD_NETCFG_netcfgSavePServer(h, &printServer, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetPServerNDS",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetPServerNDS(h, &nds, nullptr); }},
        {"CONCORD_NETCFG_netcfgSavePServerNDS",
         [](Handle h) { return CONCORD_NETCFG_netcfgSavePServerNDS(h, &nds, nullptr); }},
        {"CONCORD_NETCFG_netcfgCheckPServerNDS",
         [](Handle h) { return CONCORD_NETCFG_netcfgCheckPServerNDS(h, &nds, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetPServerBindery",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetPServerBindery(h, 2, &bindery, nullptr); }},
        {"CONCORD_NETCFG_netcfgSavePServerBindery",
         [](Handle h) { return CONCORD_NETCFG_netcfgSavePServerBindery(h, 2, &bindery, nullptr); }},
        {"CONCORD_NETCFG_netbasePhysicalNetExists",
         [](Handle h) { return CONCORD_NETCFG_netbasePhysicalNetExists(h, 0, &flag, nullptr); }},
        {"CONCORD_NETCFG_netbaseGetMacAddress",
         [](Handle h) { return CONCORD_NETCFG_netbaseGetMacAddress(h, 1, mac, nullptr); }},
        {"CONCORD_NETCFG_netbaseGetInterfaceSpeed",
         [](Handle h) { return CONCORD_NETCFG_netbaseGetInterfaceSpeed(h, 1, &number, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetSNTP",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSNTP(h, &sntp, nullptr); }},
        {"CONCORD_NETCFG_netcfgSaveSNTP",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveSNTP(h, &sntp, nullptr); }},
        {"CONCORD_NETCFG_netcfgGetIPV6State",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetIPV6State(h, &ipv6, nullptr); }},
    };
    // Guards against a row being lost in an edit. A new operation needs both its row and this
    // number raised.
    EXPECT_EQ(std::size(rows), 48u);
    // EXPECT rather than ASSERT inside the loop lets the remaining operations run after a failure,
    // and the trace says which row failed.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.call(handle), 0) << "a request of other items gets -10 from the handler";
        EXPECT_EQ(Calls(row.name), 1);
    }
}

// Each entry gives a name for messages, the record's format and offsets, and the pair of calls
// that store and read it. The calls take void pointers so that one helper can serve all record
// types; the compiler therefore cannot check that the type named in As matches the format beside
// it, and a new entry must keep the two in step. Operations without a store and a read of a
// record, such as the language, have tests of their own.
const RoundTrip RoundTrips[] = {
    {"source routing", g_CONCORD_NETCFG_SROUTE_CFG_fmt, g_CONCORD_NETCFG_SROUTE_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveSourceRoute(h, As<CONCORD_NETCFG_SROUTE_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetSourceRoute(h, As<CONCORD_NETCFG_SROUTE_CFG>(r), nullptr);
     }},
    {"NetBIOS", g_CONCORD_NETCFG_NB_CFG_fmt, g_CONCORD_NETCFG_NB_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveNB(h, As<CONCORD_NETCFG_NB_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetNB(h, As<CONCORD_NETCFG_NB_CFG>(r), nullptr);
     }},
    {"dynamic NetBIOS", g_CONCORD_NETCFG_NB_CFG_DYN_fmt, g_CONCORD_NETCFG_NB_CFG_DYN_offsets,
     [](Handle h, const void* r) {
         // The dynamic part is stored with a Set operation; the other entries store with a Save.
         return CONCORD_NETCFG_netcfgSetNBDyn(h, As<CONCORD_NETCFG_NB_CFG_DYN>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetNBDyn(h, As<CONCORD_NETCFG_NB_CFG_DYN>(r), nullptr);
     }},
    {"SMB", g_CONCORD_NETCFG_SMB_CFG_fmt, g_CONCORD_NETCFG_SMB_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveSMB(h, As<CONCORD_NETCFG_SMB_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetSMB(h, As<CONCORD_NETCFG_SMB_CFG>(r), nullptr);
     }},
    {"port 9100", g_CONCORD_NETCFG_PORT9100_CFG_fmt, g_CONCORD_NETCFG_PORT9100_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSavePort9100(h, As<CONCORD_NETCFG_PORT9100_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetPort9100(h, As<CONCORD_NETCFG_PORT9100_CFG>(r), nullptr);
     }},
    {"LPD", g_CONCORD_NETCFG_LPD_CFG_fmt, g_CONCORD_NETCFG_LPD_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveLPD(h, As<CONCORD_NETCFG_LPD_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetLPD(h, As<CONCORD_NETCFG_LPD_CFG>(r), nullptr);
     }},
    {"DNS resolver", g_CONCORD_NETCFG_DNSRESOLVER_CFG_fmt, g_CONCORD_NETCFG_DNSRESOLVER_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveDNSResolverCfg(h, As<CONCORD_NETCFG_DNSRESOLVER_CFG>(r),
                                                        nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetDNSResolverCfg(h, As<CONCORD_NETCFG_DNSRESOLVER_CFG>(r),
                                                       nullptr);
     }},
    {"SNMP", g_CONCORD_NETCFG_SNMP_CFG_fmt, g_CONCORD_NETCFG_SNMP_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveSnmpCfg(h, As<CONCORD_NETCFG_SNMP_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetSnmpCfg(h, As<CONCORD_NETCFG_SNMP_CFG>(r), nullptr);
     }},
    {"SNMP version 3", g_CONCORD_NETCFG_SNMP_V3_CFG_fmt, g_CONCORD_NETCFG_SNMP_V3_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveSnmpV3Cfg(h, As<CONCORD_NETCFG_SNMP_V3_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetSnmpV3Cfg(h, As<CONCORD_NETCFG_SNMP_V3_CFG>(r), nullptr);
     }},
    {"SNMP communities", g_CONCORD_NETCFG_SNMP_NAMES_CFG_fmt,
     g_CONCORD_NETCFG_SNMP_NAMES_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveSnmpCommunities(h, As<CONCORD_NETCFG_SNMP_NAMES_CFG>(r),
                                                         nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetSnmpCommunities(h, As<CONCORD_NETCFG_SNMP_NAMES_CFG>(r),
                                                        nullptr);
     }},
    {"printer MIB", g_CONCORD_NETCFG_SNMP_PRTMIB_CFG_fmt, g_CONCORD_NETCFG_SNMP_PRTMIB_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveSnmpPrtMibCfg(h, As<CONCORD_NETCFG_SNMP_PRTMIB_CFG>(r),
                                                       nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetSnmpPrtMibCfg(h, As<CONCORD_NETCFG_SNMP_PRTMIB_CFG>(r),
                                                      nullptr);
     }},
    {"maker's MIB", g_CONCORD_NETCFG_SNMP_QUARNMIB_CFG_fmt,
     g_CONCORD_NETCFG_SNMP_QUARNMIB_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveSnmpQuarnMibCfg(h, As<CONCORD_NETCFG_SNMP_QUARNMIB_CFG>(r),
                                                         nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetSnmpQuarnMibCfg(h, As<CONCORD_NETCFG_SNMP_QUARNMIB_CFG>(r),
                                                        nullptr);
     }},
    {"Orvan's MIB", g_CONCORD_NETCFG_SNMP_ORVANMIB_CFG_fmt,
     g_CONCORD_NETCFG_SNMP_ORVANMIB_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveSnmpOrvanMibCfg(h, As<CONCORD_NETCFG_SNMP_ORVANMIB_CFG>(r),
                                                         nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetSnmpOrvanMibCfg(h, As<CONCORD_NETCFG_SNMP_ORVANMIB_CFG>(r),
                                                        nullptr);
     }},
    {"Tarsel's MIB", g_CONCORD_NETCFG_SNMP_TARSELMIB_CFG_fmt,
     g_CONCORD_NETCFG_SNMP_TARSELMIB_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveSnmpTarselMibCfg(
             h, As<CONCORD_NETCFG_SNMP_TARSELMIB_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetSnmpTarselMibCfg(
             h, As<CONCORD_NETCFG_SNMP_TARSELMIB_CFG>(r), nullptr);
     }},
    {"Belvar's MIB", g_CONCORD_NETCFG_SNMP_BELVARMIB_CFG_fmt,
     g_CONCORD_NETCFG_SNMP_BELVARMIB_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveSnmpBelvarMibCfg(
             h, As<CONCORD_NETCFG_SNMP_BELVARMIB_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetSnmpBelvarMibCfg(
             h, As<CONCORD_NETCFG_SNMP_BELVARMIB_CFG>(r), nullptr);
     }},
    {"print server", g_CONCORD_NETCFG_PSRV_CFG_fmt, g_CONCORD_NETCFG_PSRV_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSavePServer(h, As<CONCORD_NETCFG_PSRV_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetPServer(h, As<CONCORD_NETCFG_PSRV_CFG>(r), nullptr);
     }},
    {"print server NDS", g_CONCORD_NETCFG_PSRV_CFG_NDS_fmt, g_CONCORD_NETCFG_PSRV_CFG_NDS_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSavePServerNDS(h, As<CONCORD_NETCFG_PSRV_CFG_NDS>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetPServerNDS(h, As<CONCORD_NETCFG_PSRV_CFG_NDS>(r), nullptr);
     }},
    {"print server bindery", g_CONCORD_NETCFG_PSRV_CFG_BINDERY_fmt,
     g_CONCORD_NETCFG_PSRV_CFG_BINDERY_offsets,
     [](Handle h, const void* r) {
         // The selector 9 must be the same here and in the read below, because it is part of both
         // requests and picks the entry that is stored and then read.
         return CONCORD_NETCFG_netcfgSavePServerBindery(
             h, 9, As<CONCORD_NETCFG_PSRV_CFG_BINDERY>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetPServerBindery(h, 9, As<CONCORD_NETCFG_PSRV_CFG_BINDERY>(r),
                                                       nullptr);
     }},
    {"SNTP", g_CONCORD_NETCFG_SNTP_CFG_fmt, g_CONCORD_NETCFG_SNTP_CFG_offsets,
     [](Handle h, const void* r) {
         return CONCORD_NETCFG_netcfgSaveSNTP(h, As<CONCORD_NETCFG_SNTP_CFG>(r), nullptr);
     },
     [](Handle h, void* r) {
         return CONCORD_NETCFG_netcfgGetSNTP(h, As<CONCORD_NETCFG_SNTP_CFG>(r), nullptr);
     }},
};

// Also with input copies: the stores then send the copy that the ticket's thread read back.
TEST_F(NetcfgServices, EveryRecordComesBackAsItWasSent)
{
    // Both passes use the same server, so the second pass stores over what the first one left.
    for (int32_t copyInputs : {0, 1}) {
        // Shows in a failure message whether the pass with input copies or the one without them
        // went wrong.
        SCOPED_TRACE(copyInputs);
        extension->copyInputs = copyInputs;
        for (const RoundTrip& trip : RoundTrips)
            ExpectRoundTrip(handle, trip);
    }
    // Back to no copies, the value the pass started from, before the fixture is taken down.
    extension->copyInputs = 0;
}

// No operation carries the IPv6 settings; the record holds every IPv6 record of the interface.
TEST_F(NetcfgServices, TheIpv6SettingsTravelWholeThroughTheRuntime)
{
    // The slots are the record's fields as worked out from its format and offsets. The same list
    // drives the filling and the comparison, so the test needs no field names.
    const std::vector<RecordSlot> slots =
        RecordSlots(g_CONCORD_NETCFG_IPV6_CFG_fmt, g_CONCORD_NETCFG_IPV6_CFG_offsets);
    // Declared before the records and kept to the end of the test, because FillRecord is given it
    // to hold the texts for the record's strings.
    std::vector<std::string> texts;
    // The record is kept off the stack, and make_unique value-initialises it, so fields that
    // nothing fills are zero and pointers null.
    auto sent = std::make_unique<CONCORD_NETCFG_IPV6_CFG>();
    auto read = std::make_unique<CONCORD_NETCFG_IPV6_CFG>();
    FillRecord(sent.get(), slots, 3, texts);
    char* buffer = nullptr;
    // The 16 stands where the connection's tests pass the handle's protocol level, so this packs
    // and unpacks without any server. The result is the length of the packed text, hence the check
    // for more than zero; "%0*{" takes a pointer to the record to be packed.
    ASSERT_GT(trpc_client_trpc_sprintf(16, 0, nullptr, &buffer, "%0*{", sent.get(),
                                       g_CONCORD_NETCFG_IPV6_CFG_fmt,
                                       g_CONCORD_NETCFG_IPV6_CFG_offsets),
              0);
    // Reads into the caller's record with "%0{", the counterpart of the "%0*{" above. Unlike the
    // packing call, this one returns 0 on success, not a length.
    EXPECT_EQ(trpc_client_trpc_sscanf(16, 0, nullptr, buffer, "%0{", read.get(),
                                      g_CONCORD_NETCFG_IPV6_CFG_fmt,
                                      g_CONCORD_NETCFG_IPV6_CFG_offsets),
              0);
    // The packing call allocated the buffer, so it is released here, once the reading is done with
    // it.
    concord_core_free(buffer);
    EXPECT_EQ(FirstDifference(sent.get(), read.get(), slots), "");
}

// A null record is not stopped in the client: both kinds of call reach the server. A read then has
// nowhere to put the answer and still returns 0, while a store arrives without its record and gets
// the server's -1.
TEST_F(NetcfgServices, ReadsWithoutARecordStillCallAndStoresWithoutOneAreRefused)
{
    // As in the table of operations above, but with an expected result, since reads and stores
    // differ here.
    struct Row
    {
        const char* name;
        int32_t (*call)(Handle handle);
        int32_t result; // the server's: it refuses a store without its record
    };
    const Row rows[] = {
        {"CONCORD_NETCFG_netcfgGetSourceRoute",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSourceRoute(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetNB",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetNB(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetNBDyn",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetNBDyn(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetSMB",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSMB(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetDNSResolverCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetDNSResolverCfg(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetLanguage",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetLanguage(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetSnmpCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpCfg(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetSnmpV3Cfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpV3Cfg(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetSnmpCommunities",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpCommunities(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetSnmpPrtMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpPrtMibCfg(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetSnmpQuarnMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpQuarnMibCfg(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetSnmpOrvanMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpOrvanMibCfg(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetSnmpTarselMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpTarselMibCfg(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetSnmpBelvarMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSnmpBelvarMibCfg(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetPServer",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetPServer(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgCheckPServerNDS",
         [](Handle h) { return CONCORD_NETCFG_netcfgCheckPServerNDS(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetPServerBindery",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetPServerBindery(h, 1, nullptr, nullptr); },
         0},
        {"CONCORD_NETCFG_netbaseGetInterfaceSpeed",
         [](Handle h) { return CONCORD_NETCFG_netbaseGetInterfaceSpeed(h, 1, nullptr, nullptr); },
         0},
        {"CONCORD_NETCFG_netcfgGetSNTP",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetSNTP(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgGetIPV6State",
         [](Handle h) { return CONCORD_NETCFG_netcfgGetIPV6State(h, nullptr, nullptr); }, 0},
        {"CONCORD_NETCFG_netcfgSaveNB",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveNB(h, nullptr, nullptr); }, -1},
        {"CONCORD_NETCFG_netcfgSetNBDyn",
         [](Handle h) { return CONCORD_NETCFG_netcfgSetNBDyn(h, nullptr, nullptr); }, -1},
        {"CONCORD_NETCFG_netcfgSaveSnmpCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveSnmpCfg(h, nullptr, nullptr); }, -1},
        {"CONCORD_NETCFG_netcfgSaveSnmpTarselMibCfg",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveSnmpTarselMibCfg(h, nullptr, nullptr); },
         -1},
        {"CONCORD_NETCFG_netcfgSavePServerNDS",
         [](Handle h) { return CONCORD_NETCFG_netcfgSavePServerNDS(h, nullptr, nullptr); }, -1},
        {"CONCORD_NETCFG_netcfgSaveSNTP",
         [](Handle h) { return CONCORD_NETCFG_netcfgSaveSNTP(h, nullptr, nullptr); }, -1},
    };
    // Twenty reads expecting 0 come first, then six stores expecting -1.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.call(handle), row.result);
        // The count is 1 for the refused stores as well, which proves that the -1 came from the
        // server and not from a check in the client.
        EXPECT_EQ(Calls(row.name), 1);
    }
}

// The Save takes the number itself and the Get a pointer to one. Values outside the enumeration
// must come back untouched, so neither side may clamp or reject them: 77 is saved, and 77 is read.
TEST_F(NetcfgServices, TheLanguageIsSentByValueAndReadThroughThePointer)
{
    for (int32_t language : {3, 77, -1}) { // 77 and -1 lie outside CONCORD_NETCFG_NETLANGTYPE
        SCOPED_TRACE(language);
        ASSERT_EQ(CONCORD_NETCFG_netcfgSaveLanguage(handle, language, nullptr), 0);
        // Not one of the languages saved, so a Get that returned 0 without storing anything would
        // be noticed.
        int32_t read = 12345;
        ASSERT_EQ(CONCORD_NETCFG_netcfgGetLanguage(handle, &read, nullptr), 0);
        EXPECT_EQ(read, language);
    }
}

// The dynamic settings are the settings' field: each store shows through both reads, and the
// four objects of the 2 by 2 array and both WINS lists travel with their every field.
TEST_F(NetcfgServices, DynamicNetbiosSettingsTravelInsideAndOutsideTheSettings)
{
    // Two slot lists are needed: one walks the whole settings, the other only the dynamic record,
    // whether it stands alone or inside the settings.
    const std::vector<RecordSlot> settingsSlots =
        RecordSlots(g_CONCORD_NETCFG_NB_CFG_fmt, g_CONCORD_NETCFG_NB_CFG_offsets);
    const std::vector<RecordSlot> dynamicSlots =
        RecordSlots(g_CONCORD_NETCFG_NB_CFG_DYN_fmt, g_CONCORD_NETCFG_NB_CFG_DYN_offsets);
    std::vector<std::string> texts;
    CONCORD_NETCFG_NB_CFG settings{};
    FillRecord(&settings, settingsSlots, 5, texts);
    // First direction: the whole settings are stored, and the dynamic read must then return the
    // part embedded in them.
    ASSERT_EQ(CONCORD_NETCFG_netcfgSaveNB(handle, &settings, nullptr), 0);
    CONCORD_NETCFG_NB_CFG_DYN dynamic{};
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetNBDyn(handle, &dynamic, nullptr), 0);
    EXPECT_EQ(FirstDifference(&settings.dynamic, &dynamic, dynamicSlots), "");
    // Compares the four objects byte by byte, independently of the formats, so a field missing
    // from the format would show here too. This works only while the objects hold no string
    // pointers, as a read gets strings of its own at other addresses.
    EXPECT_EQ(
        std::memcmp(dynamic.objectPairs, settings.dynamic.objectPairs, sizeof dynamic.objectPairs),
        0);
    // The strings in this record were allocated by the read, so they are released here. The record
    // that was sent is not released this way: its texts belong to the vector.
    ReleaseStrings(&dynamic, dynamicSlots);

    // Second direction: only the dynamic part is stored, and it must show up inside the settings
    // read next.
    CONCORD_NETCFG_NB_CFG_DYN changed{};
    FillRecord(&changed, dynamicSlots, 1000, texts);
    ASSERT_EQ(CONCORD_NETCFG_netcfgSetNBDyn(handle, &changed, nullptr), 0);
    CONCORD_NETCFG_NB_CFG read{};
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetNB(handle, &read, nullptr), 0);
    EXPECT_EQ(FirstDifference(&changed, &read.dynamic, dynamicSlots), "");
    // The list outside the dynamic part must still be the one from the first store; a server or
    // client that replaced the whole settings on a dynamic Set would fail here.
    EXPECT_EQ(std::memcmp(read.winsServers, settings.winsServers, sizeof read.winsServers), 0);
    // The whole-settings slots also cover the embedded dynamic record, so this one call releases
    // both parts.
    ReleaseStrings(&read, settingsSlots);
}

// Null and empty are different values on the wire, and each of the three strings must keep its
// own, independently of its neighbours.
TEST_F(NetcfgServices, SmbStringsTravelNullOrEmptyOneByOne)
{
    struct Texts
    {
        const char* text[3];
    };
    // Null, empty and filled texts are mixed so that a shifted or swapped string is noticed: the
    // second case must come back as empty, null, "workgroup" in exactly that order.
    const Texts cases[] = {
        {{nullptr, nullptr, nullptr}}, {{"", nullptr, "workgroup"}}, {{"server", "", nullptr}}};
    for (const Texts& texts : cases) {
        CONCORD_NETCFG_SMB_CFG sent{};
        // The fields are plain char pointers, so the const of the literals has to be cast away.
        // Nothing may write through them or free them.
        sent.text1 = const_cast<char*>(texts.text[0]);
        sent.text2 = const_cast<char*>(texts.text[1]);
        sent.text3 = const_cast<char*>(texts.text[2]);
        ASSERT_EQ(CONCORD_NETCFG_netcfgSaveSMB(handle, &sent, nullptr), 0);
        CONCORD_NETCFG_SMB_CFG read{};
        ASSERT_EQ(CONCORD_NETCFG_netcfgGetSMB(handle, &read, nullptr), 0);
        // Collected in the order of the texts sent, so that one index serves both arrays.
        char* const readTexts[] = {read.text1, read.text2, read.text3};
        for (std::size_t i = 0; i < std::size(readTexts); ++i) {
            SCOPED_TRACE(i);
            // The null case is tested apart from the others. EXPECT_STREQ in the other branch
            // treats null and empty as different, so an empty text that came back as null fails
            // there.
            if (texts.text[i] == nullptr)
                EXPECT_EQ(readTexts[i], nullptr);
            else
                EXPECT_STREQ(readTexts[i], texts.text[i]);
            // Each string read is an allocation of its own. The loop variable walks the pointers
            // of this read only, never the literals that were sent.
            concord_core_free(readTexts[i]);
        }
    }
}

// With input copies on, the reset copies nothing and sends the empty request (the server
// refuses a request that carries anything).
TEST_F(NetcfgServices, ResetSnmpV3SendsNothingEvenWithInputCopies)
{
    // Settings other than zero are stored first; without them the zero record read at the end
    // would prove nothing.
    const std::vector<RecordSlot> slots =
        RecordSlots(g_CONCORD_NETCFG_SNMP_V3_CFG_fmt, g_CONCORD_NETCFG_SNMP_V3_CFG_offsets);
    std::vector<std::string> texts;
    CONCORD_NETCFG_SNMP_V3_CFG settings{};
    FillRecord(&settings, slots, 1, texts);
    ASSERT_EQ(CONCORD_NETCFG_netcfgSaveSnmpV3Cfg(handle, &settings, nullptr), 0);

    // The flag is on for the reset alone, so the Save before it and the Get after it run as usual.
    extension->copyInputs = 1;
    EXPECT_EQ(CONCORD_NETCFG_netcfgResetSnmpV3Cfg(handle, nullptr), 0);
    extension->copyInputs = 0;
    // Exactly one request arrived, so the zero record checked below is the outcome of a single
    // reset.
    EXPECT_EQ(Calls("CONCORD_NETCFG_netcfgResetSnmpV3Cfg"), 1);

    CONCORD_NETCFG_SNMP_V3_CFG read{};
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetSnmpV3Cfg(handle, &read, nullptr), 0);
    // A value-initialised record stands for the state after a reset: numbers zero, strings null.
    const CONCORD_NETCFG_SNMP_V3_CFG zero{};
    EXPECT_EQ(FirstDifference(&zero, &read, slots), "") << "the reset reached the server";
}

// The user fields are byte arrays: what follows their NUL travels too. Community names are
// strings, any of them null.
TEST_F(NetcfgServices, SnmpUsersKeepEveryByteAndCommunityNamesTheirNulls)
{
    // The records are value-initialised, so the users, secrets and names not set below are zero or
    // null and must come back that way.
    auto settings = std::make_unique<CONCORD_NETCFG_SNMP_CFG>();
    // "alice" and its NUL take bytes 0 to 5. The loop then fills bytes 6 to 32 with 0x86 to 0xA0,
    // none of them zero, so a transfer that stopped at the NUL would lose bytes that the
    // comparison looks at.
    uint8_t user[33] = "alice";
    for (std::size_t i = 6; i < sizeof user; ++i)
        user[i] = static_cast<uint8_t>(0x80 + i);
    for (CONCORD_NETCFG_SNMP_SECURE_USER& secure : settings->secureUsers) {
        std::memcpy(secure.user, user, sizeof user);
        std::memcpy(secure.secret2, user, sizeof user);
        // Makes the secret differ from the user in its last byte, 0xff against 0xA0, so that
        // mixing up the two fields shows. The other secret stays zero and sets itself apart from
        // both.
        secure.secret2[32] = 0xff;
    }
    // Only the second user is set; the first stays zero, so an answer shifted by one entry would
    // not pass.
    std::memcpy(settings->unsecureUsers[1].user, user, sizeof user);
    // Arrays rather than literals, because the name fields are pointers to non-const characters.
    char publicName[] = "public";
    char empty[] = "";
    // The two lists get one name each, at different positions, which leaves a null neighbour on
    // either side of the comparison below.
    settings->communities.names1[1].name = publicName;
    settings->communities.names2[0].name = empty;

    ASSERT_EQ(CONCORD_NETCFG_netcfgSaveSnmpCfg(handle, settings.get(), nullptr), 0);
    auto read = std::make_unique<CONCORD_NETCFG_SNMP_CFG>();
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetSnmpCfg(handle, read.get(), nullptr), 0);

    // Raw comparisons are right here because the users hold byte arrays; the community names below
    // are pointers and have to be compared as strings.
    EXPECT_EQ(std::memcmp(read->secureUsers, settings->secureUsers, sizeof read->secureUsers), 0);
    EXPECT_EQ(std::memcmp(read->unsecureUsers, settings->unsecureUsers, sizeof read->unsecureUsers),
              0);
    // The two names that were never set must come back as null, not as empty strings.
    EXPECT_EQ(read->communities.names1[0].name, nullptr);
    EXPECT_STREQ(read->communities.names1[1].name, "public");
    EXPECT_STREQ(read->communities.names2[0].name, "");
    EXPECT_EQ(read->communities.names2[1].name, nullptr);
    // Only the record that was read is released. The names in the one that was sent point at local
    // arrays, which must not be freed.
    ReleaseStrings(read.get(),
                   RecordSlots(g_CONCORD_NETCFG_SNMP_CFG_fmt, g_CONCORD_NETCFG_SNMP_CFG_offsets));
}

TEST_F(NetcfgServices, TarselBytesTravelWithTheirZeros)
{
    // The first byte is already zero, and zeros stand between and after the others. Sent as a
    // string, the field would arrive empty; as bytes, all ten arrive.
    const CONCORD_NETCFG_SNMP_TARSELMIB_CFG sent{{0, 1, 0, 0, 2, 0, 3, 0, 0, 0}};
    ASSERT_EQ(CONCORD_NETCFG_netcfgSaveSnmpTarselMibCfg(handle, &sent, nullptr), 0);
    // Filled with 9, which does not occur in the data sent, so a byte that the Get left alone
    // would differ, even where a zero is expected.
    CONCORD_NETCFG_SNMP_TARSELMIB_CFG read{{9, 9, 9, 9, 9, 9, 9, 9, 9, 9}};
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetSnmpTarselMibCfg(handle, &read, nullptr), 0);
    EXPECT_EQ(std::memcmp(read.bytes, sent.bytes, sizeof sent.bytes), 0);
}

// The answer is one byte wide. Each query is asked without an answer pointer first, then for a
// selector the server has and for one it lacks.
TEST_F(NetcfgServices, ExistenceQueriesStoreOneByteOnlyWhenAsked)
{
    // The last two numbers are selectors: one the simulated server reports as present, one it
    // reports as absent. For services the absent one is -1, so a negative selector has to travel
    // too.
    struct Row
    {
        const char* name;
        int32_t (*ask)(Handle handle, int32_t selector, uint8_t* answer);
        int32_t present;
        int32_t absent;
    };
    const Row rows[] = {
        {"CONCORD_NETCFG_netcfgProtocolExists",
         [](Handle h, int32_t s, uint8_t* a) {
             return CONCORD_NETCFG_netcfgProtocolExists(h, s, a, nullptr);
         },
         7, 8},
        {"CONCORD_NETCFG_netcfgServiceExists",
         [](Handle h, int32_t s, uint8_t* a) {
             return CONCORD_NETCFG_netcfgServiceExists(h, s, a, nullptr);
         },
         16, -1},
        {"CONCORD_NETCFG_netbasePhysicalNetExists",
         [](Handle h, int32_t s, uint8_t* a) {
             return CONCORD_NETCFG_netbasePhysicalNetExists(h, s, a, nullptr);
         },
         1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.ask(handle, row.present, nullptr), 0);
        // Checked before the loop below, whose two further calls raise the count.
        EXPECT_EQ(Calls(row.name), 1) << "the call is made without an answer pointer";
        const std::pair<int32_t, uint8_t> cases[] = {{row.present, 1}, {row.absent, 0}};
        for (const auto& [selector, answer] : cases) {
            // The marker bytes catch an answer written too wide. A four-byte store of 1 on a
            // little-endian machine would leave 01 00 00 00 and so fail on the second byte.
            uint8_t bytes[4] = {0xAA, 0xAA, 0xAA, 0xAA};
            ASSERT_EQ(row.ask(handle, selector, bytes), 0);
            EXPECT_EQ(bytes[0], answer);
            EXPECT_EQ(bytes[1], 0xAA);
            EXPECT_EQ(bytes[2], 0xAA);
            EXPECT_EQ(bytes[3], 0xAA);
        }
    }
}

// The address is written to the middle of a larger buffer, which leaves two marker bytes before it
// and two after it.
TEST_F(NetcfgServices, TheMacAddressFillsExactlySixBytes)
{
    uint8_t buffer[10];
    std::memset(buffer, 0xAA, sizeof buffer);
    ASSERT_EQ(CONCORD_NETCFG_netbaseGetMacAddress(handle, 0x01020304, buffer + 2, nullptr), 0);
    // The simulated server derives the address from the interface number: 02 00, then the number
    // with its high byte first, so 0x01020304 gives 02 00 01 02 03 04. The number's four different
    // bytes would show a wrong byte order.
    const uint8_t expected[10] = {0xAA, 0xAA, 0x02, 0x00, 0x01, 0x02, 0x03, 0x04, 0xAA, 0xAA};
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof buffer), 0);

    // From here on the server answers this operation with -15 instead of handling it.
    sim.SetSwitch("CONCORD_NETCFG_netbaseGetMacAddress", -15);
    // Another interface number on purpose: its address would end in 00 00 00 07, so a buffer that
    // still holds 01 02 03 04 was really not written.
    EXPECT_EQ(CONCORD_NETCFG_netbaseGetMacAddress(handle, 7, buffer + 2, nullptr), -15);
    EXPECT_EQ(std::memcmp(buffer, expected, sizeof buffer), 0) << "a failed call writes nothing";

    int32_t speed = 0;
    ASSERT_EQ(CONCORD_NETCFG_netbaseGetInterfaceSpeed(handle, 0, &speed, nullptr), 0);
    EXPECT_EQ(speed, 1000) << "interface 0 is the server's fast one";
}

// The Get reads what the Save stored; a Save leaves the caller's record as it was, and a
// failed Get writes nothing into it. The 5 by 5 bytes travel as 25.
TEST_F(NetcfgServices, SntpSettingsSavedAreReadBack)
{
    const std::vector<RecordSlot> slots =
        RecordSlots(g_CONCORD_NETCFG_SNTP_CFG_fmt, g_CONCORD_NETCFG_SNTP_CFG_offsets);
    std::vector<std::string> texts;
    CONCORD_NETCFG_SNTP_CFG settings{};
    FillRecord(&settings, slots, 2, texts);
    // Gives the bytes the values 200 to 224, which still fit in a byte, except for a zero at index
    // 12, which is row 2, column 2. The values differ by position, so swapped rows and columns
    // would show, and the zero in the middle catches a transfer that ends at the first NUL.
    for (std::size_t i = 0; i < sizeof settings.bytes; ++i)
        settings.bytes[i / 5][i % 5] = static_cast<uint8_t>(i == 12 ? 0 : 200 + i);
    // A raw copy of the record, string pointers included, so the comparison after the Save also
    // notices a pointer that was replaced by one to an equal text.
    uint8_t before[sizeof settings];
    std::memcpy(before, &settings, sizeof settings);
    ASSERT_EQ(CONCORD_NETCFG_netcfgSaveSNTP(handle, &settings, nullptr), 0);
    EXPECT_EQ(std::memcmp(&settings, before, sizeof settings), 0);

    CONCORD_NETCFG_SNTP_CFG read{};
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetSNTP(handle, &read, nullptr), 0);
    EXPECT_EQ(FirstDifference(&settings, &read, slots), "");
    // Checks the array directly, besides the slot-by-slot comparison, which relies on the same
    // format and offsets as the transfer itself.
    EXPECT_EQ(std::memcmp(read.bytes, settings.bytes, 25), 0);

    sim.SetSwitch("CONCORD_NETCFG_netcfgGetSNTP", -15);
    // Taken after the successful read, so the failing Get meets a record full of values and not
    // one of zeros, where clearing it would go unnoticed.
    uint8_t kept[sizeof read];
    std::memcpy(kept, &read, sizeof read);
    EXPECT_EQ(CONCORD_NETCFG_netcfgGetSNTP(handle, &read, nullptr), -15);
    EXPECT_EQ(std::memcmp(&read, kept, sizeof read), 0);
    // The failed Get left the pointers of the earlier read in place, so they are still owned here
    // and are released once.
    ReleaseStrings(&read, slots);
}

// A null record must not drop the argument that follows it: the request still has to hold two
// items, an absent record and then the selector.
TEST_F(NetcfgServices, BinderySaveWithoutARecordStillSendsTheSelector)
{
    // The initial values are the opposite of what is expected, so the checks below fail if the
    // handler never runs.
    struct Seen
    {
        int32_t selector = 0;
        bool hadRecord = true;
    };
    // Shared rather than captured by reference, because the server belongs to the fixture and
    // keeps the handler after this function's locals are gone.
    auto seen = std::make_shared<Seen>();
    // Replaces the simulator's own handler for this operation on this test's server only.
    sim.Server().Handle(
        "CONCORD_NETCFG_netcfgSavePServerBindery", [seen](loopback::ServerCall& call) {
            // The record pointer comes before the selector, in the order of the request. If the
            // request does not match this format, the handler returns -10, which the caller's
            // check for 0 would report.
            CONCORD_NETCFG_PSRV_CFG_BINDERY* entry = nullptr;
            if (call.Read("%08*{%n", &entry, g_CONCORD_NETCFG_PSRV_CFG_BINDERY_fmt,
                          g_CONCORD_NETCFG_PSRV_CFG_BINDERY_offsets, &seen->selector) != 0)
                return -10;
            seen->hadRecord = entry != nullptr;
            // The reply holds the operation's result alone, as a store has nothing else to return.
            call.Reply("%n", 0);
            return 0;
        });
    EXPECT_EQ(CONCORD_NETCFG_netcfgSavePServerBindery(handle, -77, nullptr, nullptr), 0);
    EXPECT_EQ(seen->selector, -77);
    EXPECT_FALSE(seen->hadRecord);
}

// The print server's failures come as the reply's result and reach the caller unchanged.
TEST_F(NetcfgServices, PrintServerFailuresArriveAsTheServerGaveThem)
{
    // The handler and the test share this number, so the loop changes the next answer without
    // installing a new handler.
    auto code = std::make_shared<int32_t>(0);
    sim.Server().Handle("CONCORD_NETCFG_netcfgCheckPServerNDS", [code](loopback::ServerCall& call) {
        // A null pointer of the record's type: the reply keeps its usual form of result and
        // record, with the record marked as absent.
        const CONCORD_NETCFG_PSRV_CFG_NDS* none = nullptr;
        call.Reply("%n%0{", *code, none, g_CONCORD_NETCFG_PSRV_CFG_NDS_fmt,
                   g_CONCORD_NETCFG_PSRV_CFG_NDS_offsets);
        // The handler itself succeeds; the failure travels inside the reply. The two must not be
        // confused, for this test is about the result in the reply.
        return 0;
    });
    // Runs through 15 codes, -900 down to -914 inclusive. The loop counter is the shared number
    // itself, so each step also sets what the server answers.
    for (*code = -900; *code >= -914; --*code) {
        SCOPED_TRACE(*code);
        CONCORD_NETCFG_PSRV_CFG_NDS nds{};
        EXPECT_EQ(CONCORD_NETCFG_netcfgCheckPServerNDS(handle, &nds, nullptr), *code);
    }
}

// The parameter is a reference to an array of exactly 16 bytes, so a field of another length would
// not compile. The set drops duplicates, which lets its size count distinct addresses.
void CollectAddress(std::set<std::vector<uint8_t>>& addresses, const uint8_t (&address)[16])
{
    addresses.insert(std::vector<uint8_t>(std::begin(address), std::end(address)));
}

// The server's state differs in every address: 40 distinct ones must arrive.
TEST_F(NetcfgServices, TheIpv6StateCarriesFortyAddresses)
{
    CONCORD_NETCFG_IPV6_CFG_DYN state{};
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetIPV6State(handle, &state, nullptr), 0);
    std::set<std::vector<uint8_t>> addresses;
    // The addresses sit in three places: the objects and the gateways of each physical entry, and
    // a list beside those entries. Leaving out one of them would bring the total below 40.
    for (const CONCORD_NETCFG_IPV6_CFG_DYN_PHYS& physical : state.physical) {
        for (const CONCORD_NETCFG_IPV6_OBJ& object : physical.addresses)
            CollectAddress(addresses, object.address);
        for (const CONCORD_NETCFG_IPV6_GW_OBJ& gateway : physical.gateways)
            CollectAddress(addresses, gateway.address);
    }
    for (const CONCORD_NETCFG_IPV6_ADDR_OBJ& address : state.addresses)
        CollectAddress(addresses, address.address);
    // The size alone proves that none was lost or repeated, since two equal addresses would count
    // as one. The next check rules out that one of the 40 is an entry left at zero.
    EXPECT_EQ(addresses.size(), 40u);
    EXPECT_EQ(addresses.count(std::vector<uint8_t>(16, 0)), 0u);
    // A field outside the address, read deep in the nested arrays, where a wrong entry size would
    // already have added up to a visible shift.
    EXPECT_EQ(state.physical[1].addresses[7].number, 23);
}

// Through its retry stage: a down connection is tried every 2 s while reconnecting, until more
// than the time-out has passed; failing calls alike.
TEST_F(NetcfgServices, TheIpv6StateIsTriedEveryTwoSecondsWithinTheTimeOut)
{
    // Stands in for the real waits and records them, so the test does not spend the seconds it
    // talks about.
    FakeClock clock;
    // The retry stage looks for this ticket to know that a reconnect is under way. It is a local,
    // so the extension has to let go of it before the test returns.
    ConcordNBTicket reconnect{};
    extension->reconnectTicket = &reconnect;
    handle->timeout = 3;
    CONCORD_NETCFG_IPV6_CFG_DYN state{};

    // Marks the connection as down, so the attempts below end before a request is sent.
    extension->state = 3333;
    // With a time-out of 3 s the attempts fall at 0, 2 and 4 s: after the first wait 2 s have
    // passed, not yet more than 3, and after the second 4 s have, so the third attempt is the last
    // and its -9 is returned. The retry stage is called directly here, not through the operation's
    // public entry.
    EXPECT_EQ(trpc_retry_trpc_blocking_CONCORD_NETCFG_netcfgGetIPV6State(handle, &state, nullptr),
              -9);
    // The connection counts as up again, so that the second half reaches the server and the
    // failure comes from there.
    extension->state = 0;
    EXPECT_EQ(clock.Slept(), (std::vector<int32_t>{2000, 2000}));
    EXPECT_EQ(Calls("CONCORD_NETCFG_netcfgGetIPV6State"), 0) << "a down connection is not called";

    sim.SetSwitch("CONCORD_NETCFG_netcfgGetIPV6State", -9);
    EXPECT_EQ(CONCORD_NETCFG_netcfgGetIPV6State(handle, &state, nullptr), -9);
    // The clock counts on from the first half: two waits there and two here.
    EXPECT_EQ(clock.Sleeps(), 4);
    EXPECT_EQ(Calls("CONCORD_NETCFG_netcfgGetIPV6State"), 3) << "at 0, 2 and 4 s";
    sim.SetSwitch("CONCORD_NETCFG_netcfgGetIPV6State", std::nullopt);
    // Must happen before the local ticket goes out of scope, or the extension would keep a
    // dangling pointer.
    extension->reconnectTicket = nullptr;
}

// Without a time-out the retries go on until the connection answers, or the ticket is
// cancelled.
TEST_F(NetcfgServices, TheIpv6StateWithoutATimeOutIsTriedUntilAnsweredOrCancelled)
{
    // The fake clock matters most here, since without a time-out nothing but an answer or a cancel
    // ends the waiting.
    FakeClock clock;
    ConcordNBTicket reconnect{};
    extension->reconnectTicket = &reconnect;
    handle->timeout = 0;
    const std::string name = "CONCORD_NETCFG_netcfgGetIPV6State";
    sim.SetSwitch(name, -9);
    // Runs after each wait with that wait's number. Calls 1 to 5 fail and are each followed by a
    // wait; the failure is lifted after the fifth, so call 6 succeeds, which is the count checked
    // below.
    clock.afterSleep = [this, &name](int number) {
        if (number == 5)
            sim.SetSwitch(name, std::nullopt);
    };
    CONCORD_NETCFG_IPV6_CFG_DYN state{};
    EXPECT_EQ(CONCORD_NETCFG_netcfgGetIPV6State(handle, &state, nullptr), 0);
    EXPECT_EQ(Calls(name), 6);
    // Looks at the last byte of a late address, so the answer must have been stored in full after
    // the failed attempts.
    EXPECT_EQ(state.addresses[7].address[15], 39) << "the answer was stored";

    // Second half: the server fails again, this time for a call with a ticket.
    sim.SetSwitch(name, -9);
    ConcordNBTicket ticket{};
    // Set before the call starts, because the retries then run apart from this function. The
    // numbers go on from the first half's five waits, so the cancel comes after the third wait of
    // this call.
    clock.afterSleep = [&ticket](int number) {
        if (number == 8)
            nb_cancel(&ticket);
    };
    // With a ticket the return value says only that the call was started; its outcome is taken
    // from the ticket below.
    ASSERT_EQ(CONCORD_NETCFG_netcfgGetIPV6State(handle, &state, &ticket), 0);
    // The cancel must turn up as -103 and not as the server's -9, which the attempts before it
    // received.
    EXPECT_EQ(ResultOf(ticket), -103);
    EXPECT_EQ(clock.Sleeps(), 8);
    sim.SetSwitch(name, std::nullopt);
    // Cleared only after the ticket's result has been taken, since the retries look at this
    // pointer while they run.
    extension->reconnectTicket = nullptr;
}

// Its entry refuses an uninitialised copy flag, where every other operation traces it and goes
// on.
TEST_F(NetcfgServices, TheIpv6StateRefusesAnUninitialisedCopyFlag)
{
    // Collects the client's trace output from here on, so it has to stand before the calls whose
    // messages are compared.
    TraceLog trace;
    // Neither 0 nor 1, the two values the other tests use, so the client takes the field as never
    // initialised.
    extension->copyInputs = 2;
    CONCORD_NETCFG_IPV6_CFG_DYN state{};
    // Refused in the client with -12; the count at the end confirms that no request was sent.
    EXPECT_EQ(CONCORD_NETCFG_netcfgGetIPV6State(handle, &state, nullptr), -12);
    CONCORD_NETCFG_SNTP_CFG sntp{};
    // The same bad flag with another operation: it leaves the same message and still returns the
    // server's answer.
    EXPECT_EQ(CONCORD_NETCFG_netcfgGetSNTP(handle, &sntp, nullptr), 0);
    extension->copyInputs = 0;
    // Both operations write the same message under their own names and in the order of the calls,
    // so the difference between them lies only in the results above.
    EXPECT_EQ(trace.Text(),
              "ERROR: uninitialized field in cshx, when calling CONCORD_NETCFG_netcfgGetIPV6State\n"
              "ERROR: uninitialized field in cshx, when calling CONCORD_NETCFG_netcfgGetSNTP\n");
    EXPECT_EQ(Calls("CONCORD_NETCFG_netcfgGetIPV6State"), 0);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro, Clang through __has_feature. The Clang test is
// nested rather than joined with &&, because a compiler without __has_feature could not parse the
// call even behind a false condition.
constexpr bool QuarantinesFreedMemory = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool QuarantinesFreedMemory = true;
#else
constexpr bool QuarantinesFreedMemory = false;
#endif
#else
constexpr bool QuarantinesFreedMemory = false;
#endif

// Reads the process's resident memory from Linux's /proc, so it works only there. If the file
// cannot be read, both numbers stay 0 and so does the result.
long ResidentKiB()
{
    long sizePages = 0;
    long residentPages = 0;
    // The file gives its sizes in pages: first the total, which is read only to get past it, then
    // the resident part.
    std::ifstream("/proc/self/statm") >> sizePages >> residentPages;
    // The page size is brought to KiB first: with pages of 4096 bytes the factor is 4, so 25,000
    // resident pages make 100,000 KiB.
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

// Every string of the settings is a text, so each read allocates 33 of them; released by the
// documented rule (concord_free each), none stays. Under AddressSanitizer freed blocks wait in
// its quarantine, so there the leak check alone judges.
TEST_F(NetcfgServices, ReleasingTheReadStringsKeepsMemoryFlat)
{
    const std::vector<RecordSlot> slots =
        RecordSlots(g_CONCORD_NETCFG_SNMP_CFG_fmt, g_CONCORD_NETCFG_SNMP_CFG_offsets);
    std::vector<std::string> texts;
    auto settings = std::make_unique<CONCORD_NETCFG_SNMP_CFG>();
    FillRecord(settings.get(), slots, 1, texts);
    // A byte view of the record, because the slots give their fields as byte offsets.
    auto* bytes = reinterpret_cast<uint8_t*>(settings.get());
    int32_t strings = 0;
    for (const RecordSlot& slot : slots) {
        // Only string slots are changed; the other fields keep what FillRecord gave them.
        if (slot.letter != 's')
            continue;
        texts.push_back("community-text-" + std::to_string(strings++));
        const char* text = texts.back().c_str();
        // Copies the pointer itself into the field, not the characters it points at.
        std::memcpy(bytes + slot.offset, &text, sizeof text);
    }
    // The estimate of memory use below rests on this number, so a record that gained or lost
    // strings stops the test here.
    ASSERT_EQ(strings, 33);
    ASSERT_EQ(CONCORD_NETCFG_netcfgSaveSnmpCfg(handle, settings.get(), nullptr), 0);

    auto read = std::make_unique<CONCORD_NETCFG_SNMP_CFG>();
    // Returns a flag instead of using ASSERT, which needs a function returning void; the caller
    // asserts on the flag.
    auto readTimes = [&](int count) {
        for (int i = 0; i < count; ++i) {
            if (CONCORD_NETCFG_netcfgGetSnmpCfg(handle, read.get(), nullptr) != 0)
                return false;
            // Must come before the next round, which writes new pointers over these and would
            // leave the old strings without an owner.
            ReleaseStrings(read.get(), slots);
        }
        return true;
    };
    // A warm-up: the allocator and the connection reach their steady size before the first
    // measurement, so their initial growth is not taken for a leak.
    ASSERT_TRUE(readTimes(10000));
    const long before = ResidentKiB();
    // 90,000 reads of 33 strings make 2,970,000 allocations. At only 16 bytes each, keeping them
    // would cost some 46,000 KiB, over ten times the limit below.
    ASSERT_TRUE(readTimes(90000));
    const long grownKiB = ResidentKiB() - before;
    if (!QuarantinesFreedMemory) {
        // The limit of 4096 KiB spread over 90,000 reads leaves about 46 bytes a read, so it
        // allows for noise in the allocator but not for three of the 17-byte texts lost each time.
        EXPECT_LT(grownKiB, 4096) << "90,000 reads of 33 strings each would leak far more";
    }
}

} // namespace
