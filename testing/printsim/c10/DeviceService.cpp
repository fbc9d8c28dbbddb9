// DEV: the names and display names of the devices, in device-index order.
#include "printsim/c10/C10Services.h"

#include <vector>

namespace printsim::c10 {

namespace {

using NameOf = std::string Device::*;

// One handler body serves both operations, with nameOf choosing which member of Device is listed.
// The names are copied inside With, so the reply is built from strings the handler owns. They keep
// the order of scenario.devices, which makes a name's position its device index.
void ServeNameList(ServiceRegistry& registry, const std::string& operation, NameOf nameOf)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, nameOf](loopback::ServerCall& call) {
        const std::vector<std::string> names = state.With([nameOf](ServerData& data) {
            std::vector<std::string> list;
            for (const Device& device : data.scenario.devices)
                list.push_back(device.*nameOf);
            return list;
        });
        // These pointers lead into names, which must stay alive and unchanged until Reply has run.
        std::vector<const char*> texts;
        for (const std::string& name : names)
            texts.push_back(name.c_str());
        call.Reply("%n%O%0n@08*s", 0, nullptr, texts.data(), 1, static_cast<int32_t>(texts.size()));
        return 0;
    });
}

} // namespace

void RegisterDevices(ServiceRegistry& registry)
{
    ServeNameList(registry, "DEV_getDeviceNameList", &Device::name);
    ServeNameList(registry, "DEV_getPrettyDeviceNameList", &Device::prettyName);
}

} // namespace printsim::c10
