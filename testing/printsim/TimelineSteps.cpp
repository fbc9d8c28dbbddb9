#include "printsim/TimelineSteps.h"

#include "printsim/StateChanges.h"

namespace printsim {

namespace {

void Changed(ServerData& data, bool known, const TimelineStep& step)
{
    if (!known)
        Log(data, "timeline step at " + std::to_string(step.atMs) + " ms: no such job or device");
}

} // namespace

void PlayStep(ServerData& data, const TimelineStep& step)
{
    switch (step.action) {
    case TimelineAction::AddJob:
        AddJob(data, Job{step.jobId, step.attributes, {}, {}, {}});
        return;
    case TimelineAction::SetJobStatus:
        return Changed(data, SetJobStatus(data, step.jobId, step.value), step);
    case TimelineAction::JobAction:
        ApplyJobAction(data, step.number, {step.jobId});
        return;
    case TimelineAction::PrintJob:
        return Changed(data, PrintJob(data, step.jobId), step);
    case TimelineAction::RemoveJob:
        return Changed(data, RemoveJob(data, step.jobId), step);
    case TimelineAction::PauseDevice:
        return Changed(data, SetDeviceState(data, step.deviceIndex, DevicePaused, "Paused"), step);
    case TimelineAction::ResumeDevice:
        return Changed(data, SetDeviceState(data, step.deviceIndex, DeviceIdle, "Ready"), step);
    case TimelineAction::DeviceMessage:
        return Changed(data, SetDeviceState(data, step.deviceIndex, DeviceIdle, step.value), step);
    case TimelineAction::DeviceError:
        return Changed(data, SetDeviceState(data, step.deviceIndex, DeviceInError, step.value),
                       step);
    case TimelineAction::SetFeature:
        SetFeature(data, step.name, step.value);
        return;
    case TimelineAction::ServerEvent:
        QueueServerEvent(data, step.number);
        return;
    case TimelineAction::DropConnections:
        Log(data, "connections dropped");
        data.outbox.dropConnections = true;
        return;
    case TimelineAction::Restart:
        QueueServerEvent(data, StopPollingEvent);
        data.outbox.restartDownMs = step.number;
        return;
    }
}

} // namespace printsim
