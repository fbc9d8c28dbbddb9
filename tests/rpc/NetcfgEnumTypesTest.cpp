// The name and description functions of the network-configuration interface's 24 enumerated
// types: every type's extent, its gaps and the members past its NOOF member, spelled as the
// interface spells them.
#include "cquarn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Lookup = const char* (*)(int32_t value);

// One type: its three name functions, its three description functions (public, blocking,
// retry) and the members at both ends.
struct EnumType
{
    // Full name of the type, used to mark failures in the scan.
    const char* type;
    // Indexed by layer in both arrays, with the public function at 0. The scan takes that one as
    // the reference and compares the other two with it.
    Lookup names[3];
    Lookup descriptions[3];
    // The number of values that have a name. It is not highest - lowest + 1 when the type has
    // gaps: LOGNETTYPE has 10 members between 0 and 31.
    int members;
    int32_t lowest;
    const char* lowestName;
    int32_t highest;
    const char* highestName;
};

// Pastes the type's short name into the six function names, so PHYSNETTYPE yields
// trpc_enum_CONCORD_NETCFG_PHYSNETTYPE_get_name and its siblings. The two member names must be
// string literals, since the common prefix is joined to them by literal concatenation.
#define NETCFG_TYPE(T, members, lowest, lowestName, highest, highestName)                          \
    EnumType                                                                                       \
    {                                                                                              \
        "CONCORD_NETCFG_" #T,                                                                      \
            {trpc_enum_CONCORD_NETCFG_##T##_get_name,                                              \
             trpc_blocking_trpc_enum_CONCORD_NETCFG_##T##_get_name,                                \
             trpc_retry_trpc_blocking_trpc_enum_CONCORD_NETCFG_##T##_get_name},                    \
            {trpc_enum_CONCORD_NETCFG_##T##_get_description,                                       \
             trpc_blocking_trpc_enum_CONCORD_NETCFG_##T##_get_description,                         \
             trpc_retry_trpc_blocking_trpc_enum_CONCORD_NETCFG_##T##_get_description},             \
            members, lowest, "CONCORD_NETCFG_" lowestName, highest, "CONCORD_NETCFG_" highestName  \
    }

// A new type or member needs three things kept in step: the row's member count, its highest value
// and name, and the total of 146 that the scan expects over all rows.
const EnumType Types[] = {
    NETCFG_TYPE(PHYSNETTYPE, 3, 0, "PNT_ETHERNET", 2, "PNT_NOOF_PHYSNETTYPES"),
    NETCFG_TYPE(LOGNETTYPE, 10, 0, "LNT_ETHER_802_2", 31, "LNT_AUTO_DETECT"),
    NETCFG_TYPE(PROTOCOLTYPE, 9, 0, "PT_IPXSPX", 8, "PT_NOOF_PROTOCOLTYPES"),
    NETCFG_TYPE(NETLIBTYPE, 32, 0, "LT_PAPD", 113, "LT_SNMP_MIB_END"),
    NETCFG_TYPE(NETLANGTYPE, 7, 0, "LGT_ENGLISH", 6, "LGT_NOOF_NETLANGTYPE"),
    NETCFG_TYPE(PHYSNET_DETECT_TYPE, 2, 1, "PNDETECT_YES", 2, "PNDETECT_NO"),
    NETCFG_TYPE(PHYSNETDRIVERTYPE, 12, 0, "PNDT_ETHERNET_10_OLD", 11, "PNDT_NONE"),
    NETCFG_TYPE(ETHERSPEEDTYPE, 9, 0, "EST_10_AUTO", 8, "EST_NOOF_SPEEDTYPES"),
    NETCFG_TYPE(TOKENSPEEDTYPE, 4, 0, "TST_4", 3, "TST_NOOF_SPEEDTYPES"),
    NETCFG_TYPE(TOKENCABLETYPE, 3, 0, "TCT_STP", 2, "TCT_NOOF_CABLETYPES"),
    NETCFG_TYPE(TOKENFRAMESIZETYPE, 5, 0, "TFST_HALFK", 4, "TFST_NOOF_FRAMESIZETYPES"),
    NETCFG_TYPE(TCPIP_CFG_OBJ_STATE, 11, 0, "TCPIPOBJ_WAIT_INIT", 10, "TCPIPOBJ_NOOF_STATES"),
    NETCFG_TYPE(OTHERPORTSOPTION, 4, 0, "OTHER_PORTS_DENY_ALL", 3, "OTHER_PORTS_DENY_SPECIFIED"),
    NETCFG_TYPE(IPPORTINFO, 4, 0, "PORT_STANDALONE", 3, "PORT_MAP_RANGE"),
    NETCFG_TYPE(BANNER_SHEET_ORDER, 4, 0, "BANNER_SHEET_OFF", 3, "BANNER_SHEET_MAX"),
    NETCFG_TYPE(NB_NODE_TYPE, 4, 1, "NB_B_NODE", 8, "NB_H_NODE"),
    NETCFG_TYPE(POINT_AND_PRINT_DRV, 2, 0, "POINT_AND_PRINT_PS", 1, "POINT_AND_PRINT_PCL"),
    NETCFG_TYPE(SNMP_SECURITY_LEVEL_TYPE, 3, 0, "SNMP_SECURITY_MINIMUM", 2,
                "SNMP_SECURITY_MAXIMUM"),
    NETCFG_TYPE(SNMP_AUTH_PROTOCOL_TYPE, 3, 1, "SNMP_AUTH_NONE", 3, "SNMP_AUTH_SHA"),
    NETCFG_TYPE(SNMP_PRIV_PROTOCOL_TYPE, 2, 1, "SNMP_PRIV_NONE", 2, "SNMP_PRIV_DES"),
    NETCFG_TYPE(SNMP_TRAP_PROTOCOL_TYPE, 4, 1, "SNMP_TRAP_UDP", 4, "SNMP_TRAP_EMAIL"),
    NETCFG_TYPE(QUARNMIB_SETUP_STATE, 3, 1, "STATE_NORMAL", 3, "STATE_SETUP"),
    NETCFG_TYPE(SNTP_FAILURE, 3, 0, "SNTP_FAILURE_NONE", 2, "SNTP_FAILURE_SERVER_NOT_FOUNT"),
    NETCFG_TYPE(SNTP_POLL_INTERVAL, 3, 0, "SNTP_POLL_INTERVAL_8HRS", 2, "SNTP_POLL_INTERVAL_WEEK"),
};

#undef NETCFG_TYPE

// Makes both sides of a comparison a std::string, so texts are compared by content. A null becomes
// a visible marker, because building a std::string from a null pointer is undefined.
std::string Text(const char* text)
{
    return text != nullptr ? text : "<null>";
}

// Values well around every type, negative ones included; lookups compare value by value.
constexpr int32_t ScanFrom = -300;
// Both ends are included, so 601 values are tried per type. The highest member in the table is
// 113; a member outside this range would never be counted.
constexpr int32_t ScanTo = 300;

// Checks the names at both ends, then counts every value in the scan that has a name. A count that
// agrees with the table, with each named value inside the bounds, leaves no room for a surplus or
// missing member there.
TEST(NetcfgEnumTypes, EachTypeAnswersItsMembersAndNothingElse)
{
    int total = 0;
    for (const EnumType& type : Types) {
        SCOPED_TRACE(type.type);
        EXPECT_EQ(Text(type.names[0](type.lowest)), type.lowestName);
        EXPECT_EQ(Text(type.names[0](type.highest)), type.highestName);
        int members = 0;
        for (int32_t value = ScanFrom; value <= ScanTo; ++value) {
            const char* name = type.names[0](value);
            const char* description = type.descriptions[0](value);
            for (int layer = 1; layer < 3; ++layer) {
                // Both sides are plain char pointers, so this compares addresses: each layer has
                // to hand back the very same string, not just an equal one.
                ASSERT_EQ(type.names[layer](value), name) << value;
                ASSERT_EQ(type.descriptions[layer](value), description) << value;
            }
            // A value without a name must have no description either, and it does not count as a
            // member.
            if (name == nullptr) {
                ASSERT_EQ(description, nullptr) << value;
                continue;
            }
            ++members;
            ASSERT_GE(value, type.lowest);
            ASSERT_LE(value, type.highest);
            // A member's description is built around its name, for example "<no description for
            // CONCORD_NETCFG_PNT_ETHERNET>".
            ASSERT_EQ(Text(description), "<no description for " + std::string(name) + ">");
        }
        EXPECT_EQ(members, type.members);
        total += members;
    }
    // Guards the table itself: a row dropped by mistake would leave every remaining type passing
    // but change this sum.
    EXPECT_EQ(total, 146);
}

// The scan proves how many members a type has but not where its inner ones lie; these cases pin
// the edges of the gaps. NETLIBTYPE has 0 to 17 and 100 to 113, which is 18 and 14 and matches its
// 32 members.
TEST(NetcfgEnumTypes, GapsAndMembersPastNoofAreExact)
{
    struct Case
    {
        Lookup lookup;
        int32_t value;
        const char* answer; // null: the type has no such value
    };
    const Case cases[] = {
        {trpc_enum_CONCORD_NETCFG_PHYSNETTYPE_get_name, 2, "CONCORD_NETCFG_PNT_NOOF_PHYSNETTYPES"},
        {trpc_enum_CONCORD_NETCFG_PHYSNETTYPE_get_name, 3, nullptr},
        {trpc_enum_CONCORD_NETCFG_PHYSNETTYPE_get_name, -1, nullptr},
        {trpc_enum_CONCORD_NETCFG_LOGNETTYPE_get_name, 6, "CONCORD_NETCFG_LNT_NOOF_LOGNETTYPES"},
        {trpc_enum_CONCORD_NETCFG_LOGNETTYPE_get_name, 7, nullptr},
        {trpc_enum_CONCORD_NETCFG_LOGNETTYPE_get_name, 28, nullptr},
        {trpc_enum_CONCORD_NETCFG_LOGNETTYPE_get_name, 29, "CONCORD_NETCFG_LNT_ETHER_AUTO_DETECT"},
        {trpc_enum_CONCORD_NETCFG_LOGNETTYPE_get_name, 31, "CONCORD_NETCFG_LNT_AUTO_DETECT"},
        {trpc_enum_CONCORD_NETCFG_NB_NODE_TYPE_get_description, 8,
         "<no description for CONCORD_NETCFG_NB_H_NODE>"},
        {trpc_enum_CONCORD_NETCFG_NB_NODE_TYPE_get_description, 0, nullptr},
        {trpc_enum_CONCORD_NETCFG_NB_NODE_TYPE_get_description, 3, nullptr},
        {trpc_enum_CONCORD_NETCFG_NB_NODE_TYPE_get_name, 4, "CONCORD_NETCFG_NB_M_NODE"},
        {trpc_enum_CONCORD_NETCFG_NETLIBTYPE_get_name, 17, "CONCORD_NETCFG_LT_NOOF_LIBTYPES"},
        {trpc_enum_CONCORD_NETCFG_NETLIBTYPE_get_name, 18, nullptr},
        {trpc_enum_CONCORD_NETCFG_NETLIBTYPE_get_name, 99, nullptr},
        {trpc_enum_CONCORD_NETCFG_NETLIBTYPE_get_name, 100, "CONCORD_NETCFG_LT_SNMP"},
        {trpc_enum_CONCORD_NETCFG_NETLIBTYPE_get_name, 113, "CONCORD_NETCFG_LT_SNMP_MIB_END"},
        {trpc_enum_CONCORD_NETCFG_NETLIBTYPE_get_name, 114, nullptr},
        {trpc_enum_CONCORD_NETCFG_PHYSNETDRIVERTYPE_get_name, 10,
         "CONCORD_NETCFG_PNDT_NOOF_PHYSNETDRIVERTYPES"},
        {trpc_enum_CONCORD_NETCFG_PHYSNETDRIVERTYPE_get_name, 11, "CONCORD_NETCFG_PNDT_NONE"},
        {trpc_enum_CONCORD_NETCFG_PHYSNET_DETECT_TYPE_get_name, 0, nullptr},
        {trpc_enum_CONCORD_NETCFG_SNMP_AUTH_PROTOCOL_TYPE_get_name, 0, nullptr},
        {trpc_enum_CONCORD_NETCFG_SNMP_PRIV_PROTOCOL_TYPE_get_name, 0, nullptr},
        {trpc_enum_CONCORD_NETCFG_SNMP_TRAP_PROTOCOL_TYPE_get_name, 0, nullptr},
        {trpc_enum_CONCORD_NETCFG_QUARNMIB_SETUP_STATE_get_name, 0, nullptr},
        {trpc_enum_CONCORD_NETCFG_SNTP_FAILURE_get_description, 2,
         "<no description for CONCORD_NETCFG_SNTP_FAILURE_SERVER_NOT_FOUNT>"},
        {trpc_enum_CONCORD_NETCFG_BANNER_SHEET_ORDER_get_name, INT32_MIN, nullptr},
        {trpc_enum_CONCORD_NETCFG_BANNER_SHEET_ORDER_get_name, INT32_MAX, nullptr},
    };
    // Null answers go through Text on both sides, so an expected null matches a null result. The
    // two extreme int32 values in the list lie far outside what the scan covers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Text(c.lookup(c.value)), Text(c.answer));
    }
}

} // namespace
