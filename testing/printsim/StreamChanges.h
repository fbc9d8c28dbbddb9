#pragma once
// Changes of the simulated server's state beside jobs and devices that a running server
// announces on streams of their own: scan jobs (the scan events), the KT setup service's
// feature classes (the setup event), the mail waiting for the mail client (the mail event), the
// colour pool (the pool event) and a job's progress through spooling, ripping and printing (the
// job and thumbnail events the job-summary subscriptions build on). Like StateChanges.h, each
// puts its events and a log line in the data's outbox.

#include "printsim/ServerState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace printsim {

// Scan events; the event's argument is the scan job's number.
constexpr int32_t ScanCreatedEvent = 68797;
constexpr int32_t ScanDeletedEvent = 68798;
constexpr int32_t ScanCanceledEvent = 68799;
constexpr int32_t ScanInitiatedEvent = 68801;
// The scan configuration changed: its data are the "KEY=", "OLD_VALUE=" and "NEW_VALUE=" texts.
constexpr int32_t ScanConfigChangedEvent = 68806;
// The KT setup event: its data are a text, "CLASS SUBCLASS=VALUE".
constexpr int32_t SetupEvent = 75000;
// The mail event: its data are the number of mails waiting, a little-endian int32.
constexpr int32_t MailEvent = 68814;
// The colour pool's event: its data are a text naming the change.
constexpr int32_t PoolEvent = 6000;
// A job event that also carries the job's page just printed.
constexpr int32_t JobPagePrintedEvent = 5;

// A scan event made by a change of the scan service's own (a call or the timeline).
void AnnounceScanEvent(ServerData& data, const ScanAnnouncement& event);
// A scan job of `pages` pages named `name` arrives in the mailbox (a created event, and the
// disk's alert when it fills the scanner's disk); false for a mailbox the scan service lacks.
bool AddScanJob(ServerData& data, const std::string& mailbox, const std::string& name,
                int32_t pages);
// False for a job number the scan service lacks. Pages leaving may end the disk's alert.
bool RemoveScanJob(ServerData& data, int32_t jobNumber);

void SetFeatureClass(ServerData& data, const std::string& featureClass,
                     const std::string& subclass, const std::string& value);

// A mail joins those waiting for the mail client; `marshalled` is as MailData keeps it.
void QueueMail(ServerData& data, std::string marshalled);
// The number of mails waiting changed.
void AnnounceWaitingMails(ServerData& data);

void ChangePool(ServerData& data, const std::string& change);

// The stages of a job's progress.
enum class JobStage
{
    Spooling,
    Ripping,
    Printing,
};
// "spooling", "ripping" or "printing"; nullopt for any other text.
std::optional<JobStage> JobStageNamed(const std::string& name);
// The job's "is spooling?", "is ripping?" and "is printing?" say the stage (a changed job
// event). Ripping a page sets "most recent thumbnail" to it and sends the page's preview, when
// the job has one, as a thumbnail; printing a page sends the page-printed event. Page 0 names
// none. False for an unknown job.
bool SetJobStage(ServerData& data, const std::string& jobId, JobStage stage, int32_t page);

} // namespace printsim
