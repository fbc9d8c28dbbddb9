#include "printsim/Families.h"
#include "printsim/netcfg/NetcfgServices.h"
#include "printsim/netcfg/NetcfgState.h"

#include "cquarn_fingerprints.h"

namespace printsim {

void RegisterNetcfgFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cquarn_fingerprints);
    netcfg::RegisterSessions(registry);
    netcfg::RegisterVersion(registry);
    auto state = std::make_shared<netcfg::NetcfgState>();
    registry.OnReset([state] { state->Reset(); });
    netcfg::RegisterNetworks(registry, state);
    netcfg::RegisterProtocols(registry, state);
    netcfg::RegisterTcpip(registry, state);
    netcfg::RegisterLibraries(registry, state);
    netcfg::RegisterPrintServices(registry, state);
    netcfg::RegisterSnmp(registry, state);
    netcfg::RegisterSnmpMibs(registry, state);
    netcfg::RegisterPrintServer(registry, state);
    netcfg::RegisterNetworkBase(registry, state);
}

namespace netcfg {

// The session operations carry nothing; a request that does is refused. What they begin and
// end on a real server is not simulated: the two with a result answer 0.
void RegisterSessions(ServiceRegistry& registry)
{
    for (const char* name : {"CONCORD_NETCFG_netcfgInit", "CONCORD_NETCFG_enterNetCfg"}) {
        registry.Serve(name, [](loopback::ServerCall& call) {
            if (call.HasRequest())
                return ProtocolError;
            call.Reply("%n", 0);
            return 0;
        });
    }
    for (const char* name : {"CONCORD_NETCFG_netcfgUnload", "CONCORD_NETCFG_exitNetCfg"}) {
        registry.Serve(
            name, [](loopback::ServerCall& call) { return call.HasRequest() ? ProtocolError : 0; });
    }
}

// The version query's reply has no result item and holds the minor first.
void RegisterVersion(ServiceRegistry& registry)
{
    registry.Serve("NETCFG_query_api_version", [](loopback::ServerCall& call) {
        if (call.HasRequest())
            return ProtocolError;
        call.Reply("%0n%0n", &VersionMinor, &VersionMajor);
        return 0;
    });
}

} // namespace netcfg

} // namespace printsim
