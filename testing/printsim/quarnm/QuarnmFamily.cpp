// The manager interface's family: its stored passwords, the older form of opening a download
// session, which shares its name with c10's newer one, and the version query. Passwords are
// compared and answered here and written nowhere.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/quarnm/QuarnmServices.h"

#include "cquarn_fingerprints.h"

namespace printsim {

void RegisterQuarnmFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cquarn_fingerprints);
    quarnm::RegisterConnection(registry);
    quarnm::RegisterJobData(registry);
    quarnm::RegisterSecureJobs(registry);
    quarnm::RegisterDictionaries(registry);
    quarnm::RegisterStringsAndPaths(registry);
    quarnm::RegisterSelfTests(registry);
    quarnm::RegisterControl(registry);
}

namespace quarnm {

namespace {

constexpr int32_t InterfaceMajor = 1;
constexpr int32_t InterfaceMinor = 28;

// Passwords are stored for the manager's users only; others are unknown (-15).
void ServeStoredPasswords(ServiceRegistry& registry)
{
    ServePasswordLookup(registry, "QUARNM_getBDP", [](ServerData& data) -> auto& {
        return data.scenario.manager.storedPasswords;
    });
    ServerState& state = registry.State();
    registry.Serve("QUARNM_createBDP", [&state](loopback::ServerCall& call) {
        char* password = nullptr;
        char* user = nullptr;
        if (call.Read("%0#8s%0#8s", &password, &user) != 0)
            return ProtocolError;
        if (user == nullptr || password == nullptr)
            return BadParam;
        const bool isKnown = state.With([user, password](ServerData& data) {
            ManagerScenario& manager = data.scenario.manager;
            if (manager.users.count(user) == 0)
                return false;
            manager.storedPasswords[user] = password;
            return true;
        });
        if (!isKnown)
            return ItemNotFound;
        call.Reply("%n", 0);
        return 0;
    });
}

// 0 for a user whose password is the authentication service's or the stored one.
int32_t CheckUser(ServerState& state, const char* user, const char* password)
{
    if (user == nullptr || password == nullptr)
        return AccessDenied;
    return state.With([user, password](ServerData& data) {
        for (const auto* passwords :
             {&data.scenario.passwords, &data.scenario.manager.storedPasswords}) {
            auto found = passwords->find(user);
            if (found != passwords->end() && found->second == password)
                return 0;
        }
        return AccessDenied;
    });
}

// The older download session: the destination and the file name, then the user's credentials;
// it opens a session of the download service, closed with DL_closeSession.
void ServeOldDownloadSession(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.ServeSecondForm(
        "DL_openSession", InterfaceMajor, InterfaceMinor, [&state](loopback::ServerCall& call) {
            char* password = nullptr;
            char* user = nullptr;
            char* fileName = nullptr;
            char* destination = nullptr;
            if (call.Read("%O%0#8s%0#8s%08s%08s", nullptr, nullptr, &password, &user, &fileName,
                          &destination) != 0)
                return ProtocolError;
            if (fileName == nullptr)
                return BadParam;
            if (const int32_t checked = CheckUser(state, user, password); checked != 0)
                return checked;
            const int32_t sessionId = state.OpenSession(Service::Download, call.ConnectionId());
            call.Reply("%n%0n", 0, &sessionId);
            return 0;
        });
}

} // namespace

void RegisterConnection(ServiceRegistry& registry)
{
    ServeStoredPasswords(registry);
    ServeOldDownloadSession(registry);
    ServeVersionQuery(registry, "QUARNM_query_api_version", InterfaceMajor, InterfaceMinor);
}

} // namespace quarnm

} // namespace printsim
