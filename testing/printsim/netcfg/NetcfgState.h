#pragma once
// What the network-configuration operations sent, for the operations that read it back: the
// records of the Set and Save operations, the values of Save and Enable, the language and the
// protocols' bindings. Shared by the family's handlers; one lock.

#include "printsim/netcfg/KeptRecords.h"

#include "netcfg_stubs.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace printsim::netcfg {

// A set of nets is one bit per net, nets 0 to 31.
using NetSet = uint32_t;

// As a new server has them: nothing kept.
struct NetcfgSettings
{
    KeptRecords<CONCORD_NETCFG_PHYSNET_CFG> physicalNets{g_CONCORD_NETCFG_PHYSNET_CFG_fmt,
        g_CONCORD_NETCFG_PHYSNET_CFG_offsets};
    std::map<int32_t, uint8_t> physicalNetsEnabled;
    KeptRecords<CONCORD_NETCFG_LOGNET_CFG> logicalNets{g_CONCORD_NETCFG_LOGNET_CFG_fmt,
        g_CONCORD_NETCFG_LOGNET_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_ETHERNET_CFG> ethernet{g_CONCORD_NETCFG_ETHERNET_CFG_fmt,
        g_CONCORD_NETCFG_ETHERNET_CFG_offsets};
    int32_t ethernetValue = 0;
    KeptRecords<CONCORD_NETCFG_TOKENRING_CFG> tokenRing{g_CONCORD_NETCFG_TOKENRING_CFG_fmt,
        g_CONCORD_NETCFG_TOKENRING_CFG_offsets};
    int32_t tokenRingValue = 0;
    KeptRecords<CONCORD_NETCFG_PROTOCOL_CFG> protocols{g_CONCORD_NETCFG_PROTOCOL_CFG_fmt,
        g_CONCORD_NETCFG_PROTOCOL_CFG_offsets};
    std::map<int32_t, NetSet> boundNets;   // by protocol
    std::map<int32_t, NetSet> netsToBind;  // by protocol
    KeptRecords<CONCORD_NETCFG_TCPIP_CFG> tcpip{g_CONCORD_NETCFG_TCPIP_CFG_fmt,
        g_CONCORD_NETCFG_TCPIP_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_APPLETALK_CFG> appleTalk{g_CONCORD_NETCFG_APPLETALK_CFG_fmt,
        g_CONCORD_NETCFG_APPLETALK_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_IPX_CFG> ipx{g_CONCORD_NETCFG_IPX_CFG_fmt,
        g_CONCORD_NETCFG_IPX_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_NETLIB_CFG> libraries{g_CONCORD_NETCFG_NETLIB_CFG_fmt,
        g_CONCORD_NETCFG_NETLIB_CFG_offsets};
    std::map<int32_t, uint8_t> librariesEnabled;
    KeptRecords<CONCORD_NETCFG_SROUTE_CFG> sourceRoute{g_CONCORD_NETCFG_SROUTE_CFG_fmt,
        g_CONCORD_NETCFG_SROUTE_CFG_offsets};
    // Its field `dynamic` is also what the dynamic NetBIOS operations read and store.
    KeptRecords<CONCORD_NETCFG_NB_CFG> netbios{g_CONCORD_NETCFG_NB_CFG_fmt,
        g_CONCORD_NETCFG_NB_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_SMB_CFG> smb{g_CONCORD_NETCFG_SMB_CFG_fmt,
        g_CONCORD_NETCFG_SMB_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_PORT9100_CFG> port9100{g_CONCORD_NETCFG_PORT9100_CFG_fmt,
        g_CONCORD_NETCFG_PORT9100_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_LPD_CFG> lpd{g_CONCORD_NETCFG_LPD_CFG_fmt,
        g_CONCORD_NETCFG_LPD_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_DNSRESOLVER_CFG> dnsResolver{g_CONCORD_NETCFG_DNSRESOLVER_CFG_fmt,
        g_CONCORD_NETCFG_DNSRESOLVER_CFG_offsets};
    int32_t language = 0;
    KeptRecords<CONCORD_NETCFG_SNMP_CFG> snmp{g_CONCORD_NETCFG_SNMP_CFG_fmt,
        g_CONCORD_NETCFG_SNMP_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_SNMP_V3_CFG> snmpV3{g_CONCORD_NETCFG_SNMP_V3_CFG_fmt,
        g_CONCORD_NETCFG_SNMP_V3_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_SNMP_NAMES_CFG> snmpCommunities{g_CONCORD_NETCFG_SNMP_NAMES_CFG_fmt,
        g_CONCORD_NETCFG_SNMP_NAMES_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_SNMP_PRTMIB_CFG> printerMib{g_CONCORD_NETCFG_SNMP_PRTMIB_CFG_fmt,
        g_CONCORD_NETCFG_SNMP_PRTMIB_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_SNMP_QUARNMIB_CFG> quarnMib{g_CONCORD_NETCFG_SNMP_QUARNMIB_CFG_fmt,
        g_CONCORD_NETCFG_SNMP_QUARNMIB_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_SNMP_ORVANMIB_CFG> orvanMib{g_CONCORD_NETCFG_SNMP_ORVANMIB_CFG_fmt,
        g_CONCORD_NETCFG_SNMP_ORVANMIB_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_SNMP_TARSELMIB_CFG> tarselMib{
        g_CONCORD_NETCFG_SNMP_TARSELMIB_CFG_fmt, g_CONCORD_NETCFG_SNMP_TARSELMIB_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_SNMP_BELVARMIB_CFG> belvarMib{
        g_CONCORD_NETCFG_SNMP_BELVARMIB_CFG_fmt, g_CONCORD_NETCFG_SNMP_BELVARMIB_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_PSRV_CFG> printServer{g_CONCORD_NETCFG_PSRV_CFG_fmt,
        g_CONCORD_NETCFG_PSRV_CFG_offsets};
    KeptRecords<CONCORD_NETCFG_PSRV_CFG_NDS> printServerNds{g_CONCORD_NETCFG_PSRV_CFG_NDS_fmt,
        g_CONCORD_NETCFG_PSRV_CFG_NDS_offsets};
    KeptRecords<CONCORD_NETCFG_PSRV_CFG_BINDERY> printServerBindery{
        g_CONCORD_NETCFG_PSRV_CFG_BINDERY_fmt, g_CONCORD_NETCFG_PSRV_CFG_BINDERY_offsets};
    KeptRecords<CONCORD_NETCFG_SNTP_CFG> sntp{g_CONCORD_NETCFG_SNTP_CFG_fmt,
        g_CONCORD_NETCFG_SNTP_CFG_offsets};
};

struct NetcfgState : NetcfgSettings
{
    std::mutex mutex; // guards all of NetcfgSettings

    // Back to how a new server has them.
    void Reset()
    {
        std::lock_guard<std::mutex> lock(mutex);
        static_cast<NetcfgSettings&>(*this) = NetcfgSettings{};
    }
};

} // namespace printsim::netcfg
