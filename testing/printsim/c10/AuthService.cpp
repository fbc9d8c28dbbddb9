// AUTH: the users' passwords and names. Passwords go into replies only; nothing here writes them
// anywhere. The user list is the names of the scenario's users, in name order, as many as the
// caller has buffers for.
#include "printsim/CommonServices.h"
#include "printsim/c10/C10Services.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace printsim::c10 {

namespace {

constexpr std::size_t UserNameBytes = 128;

void ServeUserList(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("AUTH_getUserList", [&state](loopback::ServerCall& call) {
        int32_t* capacity = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%08n%O%n", &capacity, nullptr, nullptr, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::Authentication))
            return InvalidHandle;
        if (capacity == nullptr || *capacity < 0)
            return BadParam;
        std::vector<std::array<char, UserNameBytes>> rows;
        state.With([&](ServerData& data) {
            for (const auto& [user, password] : data.scenario.passwords) {
                if (rows.size() >= static_cast<std::size_t>(*capacity))
                    break;
                std::array<char, UserNameBytes> row{};
                std::memcpy(row.data(), user.data(), std::min(user.size(), UserNameBytes - 1));
                rows.push_back(row);
            }
        });
        const int32_t count = static_cast<int32_t>(rows.size());
        call.Reply("%n%O%0n@i", 0, nullptr, rows.data(), 2, count, static_cast<int>(UserNameBytes));
        return 0;
    });
}

} // namespace

void RegisterAuth(ServiceRegistry& registry)
{
    ServePasswordLookup(
        registry, "AUTH_getPassword",
        [](ServerData & data) -> auto& { return data.scenario.passwords; });
    ServeUserList(registry);
}

} // namespace printsim::c10
