// FEAT: the server's features as parallel name and value lists.
#include "printsim/c10/C10Services.h"

#include <vector>

namespace printsim::c10 {

void RegisterFeatures(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("FEAT_getFeatureList", [&state](loopback::ServerCall& call) {
        const auto features = state.With([](ServerData& data) { return data.scenario.features; });
        std::vector<const char*> names;
        std::vector<const char*> values;
        for (const auto& [name, value] : features) {
            names.push_back(name.c_str());
            values.push_back(value.c_str());
        }
        const int32_t count = static_cast<int32_t>(names.size());
        call.Reply("%n%O%0n@08*s%0n@08*s", 0, nullptr, values.data(), 1, count, names.data(), 1,
                   count);
        return 0;
    });
}

} // namespace printsim::c10
