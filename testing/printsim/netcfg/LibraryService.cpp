/*
 * Binds the AppleTalk, IPX and library operations to members of one shared NetcfgState, so that
 * what a Set or Save handler stores is what the matching Get handler reads.
 */
#include "printsim/netcfg/NetcfgServices.h"
#include "printsim/netcfg/RecordHandlers.h"

namespace printsim::netcfg {

// A library is selected by any int32, inside CONCORD_NETCFG_NETLIBTYPE or not.
void RegisterLibraries(ServiceRegistry& registry, std::shared_ptr<NetcfgState> state)
{
    // Completes each name below: "GetLib" is served as "CONCORD_NETCFG_netcfgGetLib".
    const std::string prefix = "CONCORD_NETCFG_netcfg";
    registry.Serve(prefix + "GetAppleTalk", GetOnlyRecordHandler(state, &NetcfgState::appleTalk));
    registry.Serve(prefix + "SaveAppleTalk", SetOnlyRecordHandler(state, &NetcfgState::appleTalk));
    registry.Serve(prefix + "GetIPX", GetOnlyRecordHandler(state, &NetcfgState::ipx));
    registry.Serve(prefix + "SaveIPX", SetOnlyRecordHandler(state, &NetcfgState::ipx));
    registry.Serve(prefix + "GetLib", GetRecordHandler(state, &NetcfgState::libraries));
    registry.Serve(prefix + "SetLib", SetRecordHandler(state, &NetcfgState::libraries));
    // Gets no state, unlike SaveAppleTalk and SaveIPX, so it changes no kept record.
    registry.Serve(prefix + "SaveLib", AcceptNumberHandler());
    // The enabled state lives apart from the library's record.
    registry.Serve(prefix + "EnableLib", EnableHandler(state, &NetcfgState::librariesEnabled));
    registry.Serve(prefix + "LibIsEnabled", IsEnabledHandler(state, &NetcfgState::librariesEnabled));
}

} // namespace printsim::netcfg
