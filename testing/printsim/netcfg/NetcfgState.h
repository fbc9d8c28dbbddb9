#pragma once
// What the network-configuration operations sent, for the operations that read it back: the
// records of the Set and Save operations, the values of Save and Enable, and the protocols'
// bindings. Shared by the family's handlers; one lock.

#include "printsim/netcfg/KeptRecords.h"

#include "netcfg_stubs.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace printsim::netcfg {

// A set of nets is one bit per net, nets 0 to 31.
using NetSet = uint32_t;

struct NetcfgState
{
    std::mutex mutex;
    // All below are guarded by mutex.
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
};

} // namespace printsim::netcfg
