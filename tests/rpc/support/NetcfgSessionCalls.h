#pragma once
// The four session operations of cquarn's network-configuration interface as one shape, for
// tables of cases: each call answers its result as an int32_t, or -1 for the two that return
// nothing.

#include "cquarn.h"

#include <cstdint>

struct NetcfgSessionCall
{
    const char* name;
    int32_t (*call)(ConcordServerHandle* handle);
};

inline const NetcfgSessionCall NetcfgSessionCalls[] = {
    {"CONCORD_NETCFG_netcfgInit",
     [](ConcordServerHandle* h) { return CONCORD_NETCFG_netcfgInit(h, nullptr); }},
    {"CONCORD_NETCFG_netcfgUnload",
     [](ConcordServerHandle* h) {
         CONCORD_NETCFG_netcfgUnload(h, nullptr);
         return -1;
     }},
    {"CONCORD_NETCFG_enterNetCfg",
     [](ConcordServerHandle* h) { return int32_t{CONCORD_NETCFG_enterNetCfg(h, nullptr)}; }},
    {"CONCORD_NETCFG_exitNetCfg",
     [](ConcordServerHandle* h) {
         CONCORD_NETCFG_exitNetCfg(h, nullptr);
         return -1;
     }},
};
