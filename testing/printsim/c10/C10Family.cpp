/*
 * Registers the c10 operations and supplies the session handling its services share.
 * RegisterC10Family sets the fingerprints and then lets each service add its own handlers to the
 * registry. ServeSessions adds an open operation that ties a new session to a service and to the
 * calling connection, and leaves the close operation to ServeClose. The sessions live in the
 * registry's ServerState, which the handlers capture by reference, so it must outlive them.
 */
#include "printsim/Families.h"
#include "printsim/c10/C10Services.h"

#include "c10_fingerprints.h"

namespace printsim {

void RegisterC10Family(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_c10_fingerprints);
    c10::RegisterReadiness(registry);
    c10::RegisterAuth(registry);
    c10::RegisterDevices(registry);
    c10::RegisterFileTransfer(registry);
    c10::RegisterDirectoryListing(registry);
    c10::RegisterDiscovery(registry);
    c10::RegisterAttributes(registry);
    c10::RegisterJobManager(registry);
    c10::RegisterFeatures(registry);
    c10::RegisterServerData(registry);
    c10::RegisterJobRequests(registry);
    c10::RegisterServerControl(registry);
    c10::RegisterDownloads(registry);
    c10::RegisterJobLog(registry);
    c10::RegisterVirtualPrinters(registry);
    c10::RegisterConnectData(registry);
    c10::RegisterLocalizedStrings(registry);
    c10::RegisterFonts(registry);
    c10::RegisterPagesAndTrays(registry);
}

namespace c10 {

// The server says all its services are ready; a switch on the operation says otherwise.
void RegisterReadiness(ServiceRegistry& registry)
{
    // The answer is the call's status itself, so no reply is written.
    registry.ServeControl("are_all_services_ready",
                          [](loopback::ServerCall&) { return ServicesReady; });
}

void ServeSessions(ServiceRegistry& registry, const std::string& prefix, Service service)
{
    ServerState& state = registry.State();
    // The prefix makes the operation's name: "ATTR" gives ATTR_openSession, and ServeClose adds
    // ATTR_closeSession.
    registry.Serve(prefix + "_openSession", [&state, service](loopback::ServerCall& call) {
        const int32_t sessionId = state.OpenSession(service, call.ConnectionId());
        call.Reply("%n%0n", 0, &sessionId);
        return 0;
    });
    ServeClose(registry, prefix, service);
}

void ServeClose(ServiceRegistry& registry, const std::string& prefix, Service service)
{
    ServerState& state = registry.State();
    registry.Serve(prefix + "_closeSession", [&state, service](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%n", &sessionId) != 0)
            return ProtocolError;
        if (!state.CloseSession(sessionId, service))
            return InvalidHandle;
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace c10

} // namespace printsim
