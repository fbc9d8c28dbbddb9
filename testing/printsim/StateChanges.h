#pragma once
// Changes of the simulated server's state that a running server announces: each changes the
// data and puts the event its subscribers receive (and a log line) in the data's outbox, which
// ServerState hands on once the change's lock is released. Handlers and the timeline share them.

#include "printsim/ServerState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace printsim {

// Job event types on the job stream.
constexpr int32_t JobAddedEvent = 1;
constexpr int32_t JobRemovedEvent = 2;
constexpr int32_t JobChangedEvent = 3;
// Server event types: the server stops its clients' polling (7) or has them start it anew (8).
constexpr int32_t StopPollingEvent = 7;
constexpr int32_t RestartPollingEvent = 8;
// Device event type: the device's first message changed.
constexpr int32_t DeviceMessageEvent = 51;
// Device states as the device record carries them.
constexpr int32_t DeviceIdle = 0;
constexpr int32_t DevicePaused = 1;
constexpr int32_t DeviceInError = 2;

void Log(ServerData& data, std::string line);
// The job of the id, or null.
Job* FindJob(ServerData& data, const std::string& jobId);
// Sets the attribute's value, or adds it last.
void SetAttribute(std::vector<Attribute>& attributes, const std::string& name,
                  const std::string& value);

// A job of a known id changes in place (a changed event); a new one is added (an added event).
void AddJob(ServerData& data, Job job);
// False for an unknown job.
bool SetJobStatus(ServerData& data, const std::string& jobId, const std::string& status);
bool AddJobAttributes(ServerData& data, const std::string& jobId,
                      const std::vector<Attribute>& attributes);
bool RemoveJob(ServerData& data, const std::string& jobId);
// A job action on jobs by id, as JOBM_performAction takes it: 2 deletes them; 6 and 10 set
// their status to "cancelled", 7 to "held", 8 to "waiting to print"; other actions change
// nothing. Each is logged with its code, so a test sees which code a client sent.
void ApplyJobAction(ServerData& data, int32_t action, const std::vector<std::string>& jobIds);
// A preflight action on a job, as JOBM_performPreflightAction takes it, kept in
// ServerData::preflightActions: 0 cancels the job (its status "cancelled"), 1 deletes it;
// other actions change nothing. False for an unknown job.
bool ApplyPreflightAction(ServerData& data, int32_t action, const std::string& jobId);
// The job's status becomes "printed" and the job log grows by one record of it.
bool PrintJob(ServerData& data, const std::string& jobId);

// False for a device index the scenario lacks.
bool SetDeviceState(ServerData& data, int32_t deviceIndex, int32_t state,
                    const std::string& message);

// A feature changes or is added; the server asks its clients to poll anew.
void SetFeature(ServerData& data, const std::string& name, const std::string& value);
void QueueServerEvent(ServerData& data, int32_t code);

} // namespace printsim
