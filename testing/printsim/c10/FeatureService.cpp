// FEAT: the server's features and its installed options as parallel name and value lists. The
// PostScript feature is listed under both spellings clients read ("postscript support" and
// "postcript support"), whichever the scenario gives.
#include "printsim/c10/C10Services.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace printsim::c10 {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr const char* PostScriptSpellings[] = {"postscript support", "postcript support"};

bool Lists(const Pairs& pairs, const std::string& name)
{
    return std::any_of(pairs.begin(), pairs.end(),
                       [&name](const auto& pair) { return pair.first == name; });
}

bool IsPostScript(const std::string& name)
{
    return std::find(std::begin(PostScriptSpellings), std::end(PostScriptSpellings), name) !=
           std::end(PostScriptSpellings);
}

// The PostScript feature under the spelling the scenario lacks, beside the one it gives.
Pairs WithBothSpellings(Pairs features)
{
    const auto given = std::find_if(features.begin(), features.end(),
                                    [](const auto& feature) { return IsPostScript(feature.first); });
    if (given == features.end())
        return features;
    const std::string value = given->second;
    for (const char* spelling : PostScriptSpellings)
        if (!Lists(features, spelling))
            features.emplace_back(spelling, value);
    return features;
}

void ServeNameValueLists(ServiceRegistry& registry, const std::string& operation,
                         Pairs Scenario::*pairs)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, pairs](loopback::ServerCall& call) {
        const Pairs listed = state.With([pairs](ServerData& data) {
            return pairs == &Scenario::features ? WithBothSpellings(data.scenario.features)
                                                : data.scenario.*pairs;
        });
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
