/*
 * Applies changes to jobs, devices and features and records what to announce about them. A change
 * edits the scenario first, then builds its event from the edited data and appends event and log
 * line to the outbox, so subscribers receive the new state. Job actions and printing are built on
 * SetJobStatus or RemoveJob, whose events and log lines come along. Nothing here takes a lock, so
 * callers run these functions inside ServerState::With().
 */
#include "printsim/StateChanges.h"

#include "printsim/EventPayloads.h"
#include "printsim/ServerEventPayloads.h"

#include "c10_types.h"

#include <algorithm>

namespace printsim {

namespace {

void Queue(ServerData& data, int32_t code, std::vector<uint8_t> payload)
{
    data.outbox.events.push_back(OutgoingEvent{code, 0, std::move(payload)});
}

// The job event carries the job's whole attribute list: clients drop a job event without one.
void QueueJobEvent(ServerData& data, int32_t type, const Job& job)
{
    // The 0 is the event's page, which stays unset for changes that print no page.
    Queue(data, ConcordJobEventCode, JobEventPayload(JobEvent{type, job.id, 0, job.attributes}));
}

constexpr int32_t DeleteAction = 2;
constexpr int32_t PreflightCancel = 0;
constexpr int32_t PreflightDelete = 1;
struct StatusAfterAction
{
    int32_t action;
    const char* status;
    const char* meaning; // the action as clients name it
};
// Actions whose whole effect is a new status. Delete is handled apart because it removes the job,
// and a code in neither place is logged as "no change".
constexpr StatusAfterAction StatusAfterActions[] = {
    {6, "cancelled", "cancel"},
    {7, "held", "hold"},
    {8, "waiting to print", "resume suspended"},
    {10, "cancelled", "cancel processing"},
};

// Skips a "status" attribute whose value is null; a job without a usable one gives an empty
// string.
std::string StatusOf(const Job& job)
{
    for (const Attribute& attribute : job.attributes)
        if (attribute.name == "status" && attribute.value)
            return *attribute.value;
    return {};
}

} // namespace

// The pointer leads into the scenario's own job list, so use it only until a job is added or
// removed.
Job* FindJob(ServerData& data, const std::string& jobId)
{
    for (Job& job : data.scenario.jobs)
        if (job.id == jobId)
            return &job;
    return nullptr;
}

// Only the first attribute of the name is changed, and it keeps its place and its sub-attributes;
// a later duplicate stays as it was.
void SetAttribute(std::vector<Attribute>& attributes, const std::string& name,
                  const std::string& value)
{
    for (Attribute& attribute : attributes) {
        if (attribute.name == name) {
            attribute.value = value;
            return;
        }
    }
    attributes.push_back(Attribute{name, value, {}, 0});
}

void Log(ServerData& data, std::string line)
{
    data.outbox.log.push_back(std::move(line));
}

void AddJob(ServerData& data, Job job)
{
    // A known job is replaced whole but keeps its place in the list: attributes that the new job
    // lacks are gone. From here on the id is read through `known`, because `job` has been moved
    // from.
    if (Job* known = FindJob(data, job.id)) {
        *known = std::move(job);
        QueueJobEvent(data, JobChangedEvent, *known);
        Log(data, "job event " + std::to_string(JobChangedEvent) + " (changed): " + known->id);
        return;
    }
    data.scenario.jobs.push_back(std::move(job));
    QueueJobEvent(data, JobAddedEvent, data.scenario.jobs.back());
    Log(data, "job event " + std::to_string(JobAddedEvent) + " (added): " +
                  data.scenario.jobs.back().id);
}

bool SetJobStatus(ServerData& data, const std::string& jobId, const std::string& status)
{
    Job* job = FindJob(data, jobId);
    if (job == nullptr)
        return false;
    SetAttribute(job->attributes, "status", status);
    QueueJobEvent(data, JobChangedEvent, *job);
    Log(data, "job event " + std::to_string(JobChangedEvent) + " (changed): " + jobId + " " +
                  status);
    return true;
}

bool AddJobAttributes(ServerData& data, const std::string& jobId,
                      const std::vector<Attribute>& attributes)
{
    Job* job = FindJob(data, jobId);
    if (job == nullptr)
        return false;
    // Appends without looking for equal names, unlike SetAttribute. A second "title" leaves two in
    // the list, and a later SetAttribute changes the first of them.
    job->attributes.insert(job->attributes.end(), attributes.begin(), attributes.end());
    QueueJobEvent(data, JobChangedEvent, *job);
    Log(data, "job event " + std::to_string(JobChangedEvent) + " (changed): " + jobId +
                  " attributes");
    return true;
}

bool RemoveJob(ServerData& data, const std::string& jobId)
{
    auto& jobs = data.scenario.jobs;
    const auto found =
        std::find_if(jobs.begin(), jobs.end(), [&jobId](const Job& job) { return job.id == jobId; });
    if (found == jobs.end())
        return false;
    // `jobId` is still read after the erase, so it must not refer to the id inside the job being
    // removed. Entries in preflightActions stay, which keeps a deleted job's actions readable.
    jobs.erase(found);
    Queue(data, ConcordJobEventCode, JobEventPayload(JobEvent{JobRemovedEvent, jobId, 0, {}}));
    Log(data, "job event " + std::to_string(JobRemovedEvent) + " (removed): " + jobId);
    return true;
}

// The action's own line is logged before the lines of the jobs it changes. Unknown ids are passed
// over: action 7 on a known and an unknown job holds the first and still goes through the whole
// list.
void ApplyJobAction(ServerData& data, int32_t action, const std::vector<std::string>& jobIds)
{
    if (action == DeleteAction) {
        Log(data, "job action 2 (delete)");
        for (const std::string& jobId : jobIds)
            RemoveJob(data, jobId);
        return;
    }
    for (const StatusAfterAction& row : StatusAfterActions) {
        if (row.action == action) {
            Log(data, "job action " + std::to_string(action) + " (" + row.meaning + ")");
            for (const std::string& jobId : jobIds)
                SetJobStatus(data, jobId, row.status);
            return;
        }
    }
    Log(data, "job action " + std::to_string(action) + " (no change)");
}

bool ApplyPreflightAction(ServerData& data, int32_t action, const std::string& jobId)
{
    // Checked before the map is touched, since operator[] below would make an entry for an unknown
    // job.
    if (FindJob(data, jobId) == nullptr)
        return false;
    // Kept before the action is carried out, and for codes that change nothing too.
    data.preflightActions[jobId].push_back(action);
    const char* meaning = action == PreflightCancel   ? "cancel"
                          : action == PreflightDelete ? "delete"
                                                      : "no change";
    Log(data, "preflight action " + std::to_string(action) + " (" + meaning + "): " + jobId);
    if (action == PreflightCancel)
        SetJobStatus(data, jobId, "cancelled");
    else if (action == PreflightDelete)
        RemoveJob(data, jobId);
    return true;
}

bool PrintJob(ServerData& data, const std::string& jobId)
{
    // The status is set first, so the changed event precedes the accounting event and the record
    // below reads "printed".
    if (!SetJobStatus(data, jobId, "printed"))
        return false;
    // Cannot be null: SetJobStatus has just found this job and removes none.
    const Job& job = *FindJob(data, jobId);
    JobLogRecord record;
    // Numbers follow the last record, not the count: after a record numbered 41 comes 42, and an
    // empty log starts at 1. Records must therefore stay in ascending order.
    record.number = data.scenario.jobLog.empty() ? 1 : data.scenario.jobLog.back().number + 1;
    record.attributes = {Attribute{"job id", jobId, {}, 0},
                         Attribute{"status", StatusOf(job), {}, 0}};
    // Copies title and pages as they stand in the job; one the job lacks is simply left out of the
    // record.
    for (const Attribute& attribute : job.attributes)
        if (attribute.name == "title" || attribute.name == "pages")
            record.attributes.push_back(attribute);
    data.scenario.jobLog.push_back(record);
    Queue(data, ConcordAccountingEventCode,
          AccountingEventPayload(AccountingEvent{0, record.number, record.attributes}));
    Log(data, "job log record " + std::to_string(record.number) + ": " + jobId);
    return true;
}

bool SetDeviceState(ServerData& data, int32_t deviceIndex, int32_t state,
                    const std::string& message)
{
    // With two devices, indexes 0 and 1 pass. The state itself is stored without a range check.
    if (deviceIndex < 0 || static_cast<std::size_t>(deviceIndex) >= data.scenario.devices.size())
        return false;
    Device& device = data.scenario.devices[static_cast<std::size_t>(deviceIndex)];
    device.state = state;
    device.firstMessage = message;
    // Built after the device is updated, because the payload is given the scenario as it now
    // stands. The same event goes out when only the state differs.
    const DeviceEvent event{DeviceMessageEvent, deviceIndex, message};
    Queue(data, ConcordDeviceEventCode, DeviceEventPayload(event, data.scenario));
    Log(data, "device event " + std::to_string(DeviceMessageEvent) + ": " + device.name + " " +
                  message);
    return true;
}

void SetFeature(ServerData& data, const std::string& name, const std::string& value)
{
    auto& features = data.scenario.features;
    const auto known = std::find_if(features.begin(), features.end(),
                                    [&name](const auto& feature) { return feature.first == name; });
    if (known != features.end())
        known->second = value;
    else
        features.emplace_back(name, value);
    Log(data, "feature " + name + " = " + value);
    // Queued even when the value is the same as before.
    QueueServerEvent(data, RestartPollingEvent);
}

void QueueServerEvent(ServerData& data, int32_t code)
{
    // Two codes are at work: the outbox entry carries the stream's ConcordServerEventCode, while
    // `code` travels inside the payload as the event's type.
    ServerEvent event;
    event.code = code;
    Queue(data, ConcordServerEventCode, ServerEventPayload(event, data.scenario));
    Log(data, "server event " + std::to_string(code));
}

} // namespace printsim
