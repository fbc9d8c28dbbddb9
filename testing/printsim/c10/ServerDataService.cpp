// The server-data services' sessions (ACCT, LOCL, FONT, LP, DL, AUTH) and the log-in of a
// connect's user. User names and passwords are compared here and written nowhere.
#include "printsim/c10/C10Services.h"

namespace printsim::c10 {

namespace {

// Checks a connect's user against the scenario's passwords and registers the opening and closing
// of the server-data sessions. Four services use the common ServeSessions; localization and
// download sessions carry extra parameters, so they have their own open handlers and pair them
// with ServeClose. Each of these two validates its request before calling OpenSession, so a
// refused request creates no session.
constexpr int32_t AccessDenied = -2;
constexpr int32_t InvalidLocale = -34;

// 0 for a known user with the right password (a missing password is the empty one).
int32_t CheckUser(ServerState& state, const char* user, const char* password)
{
    // Refused before the name is used as a lookup key.
    if (user == nullptr)
        return AccessDenied;
    return state.With([&](ServerData& data) {
        auto found = data.scenario.passwords.find(user);
        // The end test comes first, so found is dereferenced only for a known user. An unknown
        // user and a wrong password give the same code.
        const bool matches = found != data.scenario.passwords.end() &&
                             found->second == (password != nullptr ? password : "");
        return matches ? 0 : AccessDenied;
    });
}

void ServeLogIn(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    // The handler writes no reply of its own; the returned status is all it gives back.
    registry.ServeControl("trpc_authenticate_user", [&state](loopback::ServerCall& call) {
        char* user = nullptr;
        char* password = nullptr;
        if (call.Read("%0#8s%0#8s", &user, &password) != 0)
            return ProtocolError;
        return CheckUser(state, user, password);
    });
}

// A localization session needs a device and one of its locales.
void ServeLocalizationSessions(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("LOCL_openSession", [&state](loopback::ServerCall& call) {
        char* encoding = nullptr;
        char* language = nullptr;
        int32_t deviceIndex = 0;
        if (call.Read("%O%08s%08s%n", nullptr, nullptr, &encoding, &language, &deviceIndex) != 0)
            return ProtocolError;
        if (language == nullptr)
            return BadParam;
        const int32_t status = state.With([&](ServerData& data) {
            const auto& devices = data.scenario.devices;
            // A negative index must be caught before the cast, which would turn it into a large
            // positive number.
            if (deviceIndex < 0 || static_cast<std::size_t>(deviceIndex) >= devices.size())
                return BadDeviceIndex;
            // The language must equal a key of this device's strings; a locale that only another
            // device has gives InvalidLocale.
            return devices[deviceIndex].strings.count(language) != 0 ? 0 : InvalidLocale;
        });
        if (status != 0)
            return status;
        // The session records the checked device index and language, and the LOCL text lookups
        // later take both from it instead of from their own parameters.
        const int32_t sessionId = state.OpenSession(
            Session{Service::Localization, call.ConnectionId(), deviceIndex, language});
        call.Reply("%n%0n", 0, &sessionId);
        return 0;
    });
    ServeClose(registry, "LOCL", Service::Localization);
}

// A download session names the file it brings.
void ServeDownloadSessions(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("DL_openSession", [&state](loopback::ServerCall& call) {
        char* options = nullptr;
        char* fileName = nullptr;
        char* destination = nullptr;
        if (call.Read("%O%08s%08s%08s", nullptr, nullptr, &options, &fileName, &destination) != 0)
            return ProtocolError;
        // Only the presence of the file name is checked. The session opened below is given the
        // service and the connection, none of the three strings.
        if (fileName == nullptr)
            return BadParam;
        const int32_t sessionId = state.OpenSession(Service::Download, call.ConnectionId());
        call.Reply("%n%0n", 0, &sessionId);
        return 0;
    });
    ServeClose(registry, "DL", Service::Download);
}

} // namespace

void RegisterServerData(ServiceRegistry& registry)
{
    ServeLogIn(registry);
    ServeSessions(registry, "ACCT", Service::Accounting);
    ServeSessions(registry, "FONT", Service::Fonts);
    ServeSessions(registry, "LP", Service::VirtualPrinters);
    ServeSessions(registry, "AUTH", Service::Authentication);
    ServeLocalizationSessions(registry);
    ServeDownloadSessions(registry);
}

} // namespace printsim::c10
