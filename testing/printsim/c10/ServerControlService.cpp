// SERVER's restart and reboot and DEV's pause and resume: the server notes each call in
// ServerData::jobRequests; a device listed in failingDevices answers with its code. A paused or
// resumed device sends its device event; a restart or reboot goes away for the scenario's
// restartDownMs when it sets one.
#include "printsim/c10/C10Services.h"

#include "printsim/StateChanges.h"

namespace printsim::c10 {

namespace {

constexpr int32_t ServerItself = -1;

void ServeServerCall(ServiceRegistry& registry, const std::string& operation)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, operation](loopback::ServerCall& call) {
        state.With([&](ServerData& data) {
            data.jobRequests.controlCalls.emplace_back(operation, ServerItself);
            if (!data.scenario.restartDownMs)
                return;
            QueueServerEvent(data, StopPollingEvent);
            data.outbox.restartDownMs = *data.scenario.restartDownMs;
        });
        call.Reply("%n", 0);
        return 0;
    });
}

void ServeDeviceCall(ServiceRegistry& registry, const std::string& operation)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, operation](loopback::ServerCall& call) {
        int32_t deviceIndex = 0;
        if (call.Read("%n", &deviceIndex) != 0)
            return ProtocolError;
        const int32_t status = state.With([&](ServerData& data) {
            data.jobRequests.controlCalls.emplace_back(operation, deviceIndex);
            if (deviceIndex < 0 ||
                static_cast<std::size_t>(deviceIndex) >= data.scenario.devices.size())
                return BadDeviceIndex;
            const auto failing = data.jobRequests.failingDevices.find(deviceIndex);
            if (failing != data.jobRequests.failingDevices.end())
                return failing->second;
            const bool pausing = operation == "DEV_pause";
            SetDeviceState(data, deviceIndex, pausing ? DevicePaused : DeviceIdle,
                           pausing ? "Paused" : "Ready");
            return 0;
        });
        if (status != 0)
            return status;
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace

void RegisterServerControl(ServiceRegistry& registry)
{
    ServeServerCall(registry, "SERVER_restart");
    ServeServerCall(registry, "SERVER_reboot");
    ServeDeviceCall(registry, "DEV_pause");
    ServeDeviceCall(registry, "DEV_resume");
}

} // namespace printsim::c10
