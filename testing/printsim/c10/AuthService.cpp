// AUTH: the users' passwords. They go into replies only; nothing here writes them anywhere.
#include "printsim/c10/C10Services.h"

namespace printsim::c10 {

void RegisterAuth(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("AUTH_getPassword", [&state](loopback::ServerCall& call) {
        char* user = nullptr;
        if (call.Read("%O%0#8s", nullptr, nullptr, &user) != 0)
            return ProtocolError;
        if (user == nullptr)
            return BadParam;
        const std::optional<std::string> password = state.With([user](ServerData& data) {
            auto found = data.scenario.passwords.find(user);
            return found == data.scenario.passwords.end()
                       ? std::nullopt
                       : std::optional<std::string>(found->second);
        });
        if (!password)
            return ItemNotFound;
        call.Reply("%n%0#8s", 0, password->c_str());
        return 0;
    });
}

} // namespace printsim::c10
