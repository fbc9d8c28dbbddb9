#include "printsim/netcfg/NetcfgServices.h"
#include "printsim/netcfg/RecordHandlers.h"

namespace printsim::netcfg {

// The NetWare print server's settings, its NDS settings and its bindery entries by selector
// (any int32). The NDS check answers the NDS settings kept; nothing is checked here.
void RegisterPrintServer(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state)
{
    const std::string prefix = "CONCORD_NETCFG_netcfg";
    registry.Serve(prefix + "GetPServer", GetOnlyRecordHandler(state, &NetcfgState::printServer));
    registry.Serve(prefix + "SavePServer", SetOnlyRecordHandler(state, &NetcfgState::printServer));
    registry.Serve(prefix + "GetPServerNDS",
                   GetOnlyRecordHandler(state, &NetcfgState::printServerNds));
    registry.Serve(prefix + "SavePServerNDS",
                   SetOnlyRecordHandler(state, &NetcfgState::printServerNds));
    registry.Serve(prefix + "CheckPServerNDS",
                   GetOnlyRecordHandler(state, &NetcfgState::printServerNds));
    registry.Serve(prefix + "GetPServerBindery",
                   GetRecordHandler(state, &NetcfgState::printServerBindery));
    registry.Serve(prefix + "SavePServerBindery",
                   SetRecordHandler(state, &NetcfgState::printServerBindery));
}

} // namespace printsim::netcfg
