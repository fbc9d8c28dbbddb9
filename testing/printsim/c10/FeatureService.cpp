// FEAT: the server's features and its installed options as parallel name and value lists.
#include "printsim/c10/C10Services.h"

#include <vector>

namespace printsim::c10 {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

void ServeNameValueLists(ServiceRegistry& registry, const std::string& operation,
                         Pairs Scenario::*pairs)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, pairs](loopback::ServerCall& call) {
        const Pairs listed = state.With([pairs](ServerData& data) { return data.scenario.*pairs; });
        std::vector<const char*> names;
        std::vector<const char*> values;
        for (const auto& [name, value] : listed) {
            names.push_back(name.c_str());
            values.push_back(value.c_str());
        }
        const int32_t count = static_cast<int32_t>(names.size());
        call.Reply("%n%O%0n@08*s%0n@08*s", 0, nullptr, values.data(), 1, count, names.data(), 1,
                   count);
        return 0;
    });
}

} // namespace

void RegisterFeatures(ServiceRegistry& registry)
{
    ServeNameValueLists(registry, "FEAT_getFeatureList", &Scenario::features);
    ServeNameValueLists(registry, "FEAT_getFeatureOptions", &Scenario::installedOptions);
}

} // namespace printsim::c10
