#pragma once
// The XDR side of the TCP/IP settings comparison: libtirpc filters for cquarn's
// CONCORD_NETCFG_TCPIP_CFG and every record inside it, field by field in declared order (bytes
// and bools as XDR's 4-byte units, byte arrays as opaque data, a nullable string as a presence
// flag and the string).

#include "cquarn.h"

#include <rpc/xdr.h>

bool XdrTcpipSettings(XDR* xdr, CONCORD_NETCFG_TCPIP_CFG* settings);
