/*
 * Applies one timeline step to the server's state by switching on its action and handing the
 * step's fields to the matching change function. PlayStep handles the job, device, feature and
 * connection actions itself and passes whatever it does not name to PlayStreamStep, whose own
 * default ignores the step. Changes that report whether their target exists go through Changed,
 * which turns a false result into a log line carrying the step's time. No lock is taken along the
 * way, so the caller must already have the ServerData to itself.
 */
#include "printsim/TimelineSteps.h"

#include "printsim/AttributeChanges.h"
#include "printsim/ScannerChanges.h"
#include "printsim/StateChanges.h"
#include "printsim/StreamChanges.h"
#include "printsim/mail/MailRecords.h"

namespace printsim {

namespace {

// Returns void so that a case can end with "return Changed(...)". The change itself runs first, as
// the argument for known; only its outcome arrives here.
void Changed(ServerData& data, bool known, const TimelineStep& step)
{
    if (!known)
        Log(data, "timeline step at " + std::to_string(step.atMs) +
                      " ms: no such job, device, mailbox or scan job");
}

// The steps of the streams beside jobs and devices (StreamChanges.h).
void PlayStreamStep(ServerData& data, const TimelineStep& step)
{
    switch (step.action) {
    case TimelineAction::AddScanJob:
        return Changed(data, AddScanJob(data, step.mailbox, step.value, step.number), step);
    case TimelineAction::RemoveScanJob:
        return Changed(data, RemoveScanJob(data, step.number), step);
    case TimelineAction::SetFeatureClass:
        SetFeatureClass(data, step.name, step.subclass, step.value);
        return;
    case TimelineAction::QueueMail:
        QueueMail(data, MailWithText(step.value));
        return;
    case TimelineAction::ChangePool:
        ChangePool(data, step.value);
        return;
    // The && keeps an unknown stage name from being dereferenced: SetJobStage is then not called,
    // and the step is logged like one for a missing job.
    case TimelineAction::SetJobStage: {
        const std::optional<JobStage> stage = JobStageNamed(step.value);
        return Changed(data, stage && SetJobStage(data, step.jobId, *stage, step.number), step);
    }
    case TimelineAction::ScannerAlert:
        // A name that is no scanner condition raises nothing and leaves no log line.
        if (const std::optional<ScannerCondition> condition = ScannerConditionNamed(step.name))
            RaiseScannerAlert(data, *condition, step.value);
        return;
    case TimelineAction::ScannerClear:
        ClearScannerAlerts(data, step.value);
        return;
    default:
        return;
    }
}

} // namespace

void PlayStep(ServerData& data, const TimelineStep& step)
{
    switch (step.action) {
    case TimelineAction::AddJob:
        // The job starts with its id and attributes only; its remaining members are empty until
        // later steps fill them.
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
        // The text travels together with DeviceIdle, so a message step asks for the idle state as
        // well as the new text.
        return Changed(data, SetDeviceState(data, step.deviceIndex, DeviceIdle, step.value), step);
    case TimelineAction::DeviceError:
        return Changed(data, SetDeviceState(data, step.deviceIndex, DeviceInError, step.value),
                       step);
    case TimelineAction::SetAttribute:
        return Changed(data, SetDeviceAttribute(data, step.deviceIndex, step.name, step.value),
                       step);
    case TimelineAction::SetFeature:
        SetFeature(data, step.name, step.value);
        return;
    case TimelineAction::ServerEvent:
        QueueServerEvent(data, step.number);
        return;
    case TimelineAction::DropConnections:
        Log(data, "connections dropped");
        // This only sets a flag in the outbox; no connection is closed at this point.
        data.outbox.dropConnections = true;
        return;
    case TimelineAction::Restart:
        QueueServerEvent(data, StopPollingEvent);
        data.outbox.restartDownMs = step.number;
        return;
    default:
        return PlayStreamStep(data, step);
    }
}

} // namespace printsim
