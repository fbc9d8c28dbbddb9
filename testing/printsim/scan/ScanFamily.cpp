/*
 * Registers the handlers of the whole scan family and implements the session group itself: opening
 * and closing sessions, the version query and the self-test. An open checks the credentials
 * against the scenario's passwords and, on success, enters a session under a new id in the scan
 * scenario. The handlers of the other groups take that id back and look it up before they answer.
 * The version and self-test handlers need neither a session nor the server state.
 */
#include "printsim/Families.h"
#include "printsim/scan/ScanCalls.h"
#include "printsim/scan/ScanServices.h"
#include "printsim/scan/ScanWire.h"

#include "cscan_fingerprints.h"

namespace printsim {

void RegisterScanFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cscan_fingerprints);
    scan::RegisterSessions(registry);
    scan::RegisterJobLists(registry);
    scan::RegisterScanData(registry);
    scan::RegisterScanControl(registry);
    scan::RegisterMailboxes(registry);
    scan::RegisterMailboxObjects(registry);
    scan::RegisterMailboxJobs(registry);
    scan::RegisterSavedAttributes(registry);
    scan::RegisterPageInfo(registry);
}

namespace scan {

namespace {

// A user of the server opens a session with its own password (absent reads as empty); a
// server without users lets anyone in, credentials or not.
int32_t CheckUser(const std::map<std::string, std::string>& passwords, const char* user,
                  const char* password)
{
    if (passwords.empty())
        return 0;
    if (user == nullptr)
        return AccessDenied;
    // An unknown user and a wrong password give the same code.
    auto found = passwords.find(user);
    return found != passwords.end() && found->second == (password != nullptr ? password : "")
               ? 0
               : AccessDenied;
}

void ServeOpenAndClose(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SCAN_openSession", [&state](loopback::ServerCall& call) {
        char* user = nullptr;
        char* password = nullptr;
        if (call.Read("%O%0#8s%0#8s", nullptr, nullptr, &password, &user) != 0)
            return ProtocolError;
        // The check, the id and the new entry are handled inside one With call, so they form one
        // step on the shared data.
        return state.With([&](ServerData& data) {
            ScanScenario& scan = data.scenario.scan;
            // Recorded before the check, so a test also sees the strings of a refused open.
            scan.lastStrings = {TextOf(user), TextOf(password)};
            const int32_t checked = CheckUser(data.scenario.passwords, user, password);
            // An id is used up only by a successful open; a refused one replies with 0 and leaves
            // the counter as it was.
            const int32_t sessionId = checked == 0 ? data.nextSessionId++ : 0;
            // The entry starts with no scan running and not suspended, and keeps the connection
            // that opened it.
            if (checked == 0)
                scan.sessions[sessionId] = {call.ConnectionId(), TextOf(user), {}, false};
            call.Reply("%n%0n", checked, &sessionId);
            return 0;
        });
    });
    registry.Serve("SCAN_closeSession", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%n", &sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {}, [&](ScanScenario& scan, bool open) {
            // Erasing an id that is not in the map does nothing, and open was settled before the
            // erase, so the reply still tells whether the session had existed.
            scan.sessions.erase(sessionId);
            return ReplyResult(call, open ? 0 : InvalidHandle);
        });
    });
}

// The version query's reply has no result item and holds the minor first.
void ServeVersion(ServiceRegistry& registry)
{
    registry.Serve("SCAN_query_api_version", [](loopback::ServerCall& call) {
        // The call has no parameters, so a request that carries data is a protocol error.
        if (call.HasRequest())
            return ProtocolError;
        call.Reply("%0n%0n", &VersionMinor, &VersionMajor);
        return 0;
    });
}

// The server's self-test: its tests passed and failed, and a line saying so.
void ServeUnitTests(ServiceRegistry& registry)
{
    registry.Serve("SCAN_runUnitTests", [](loopback::ServerCall& call) {
        if (call.HasRequest())
            return ProtocolError;
        // The counts are fixed and no test is run. The text in the reply repeats the number
        // passed, so the two have to change together; failed is sent ahead of passed.
        const int32_t passed = 12;
        const int32_t failed = 0;
        call.Reply("%n%0s%0n%0n", 0, "12 scan tests passed", &failed, &passed);
        return 0;
    });
}

} // namespace

void RegisterSessions(ServiceRegistry& registry)
{
    ServeOpenAndClose(registry);
    ServeVersion(registry);
    ServeUnitTests(registry);
}

} // namespace scan

} // namespace printsim
