/*
 * Changes scan jobs, feature classes, waiting mail and job stages, and queues the matching events.
 * Data is changed before its payload is built, and the outbox keeps the order of the calls, so a
 * follow-up such as a thumbnail or a disk check comes after the event it belongs to. Pool changes
 * and scan announcements store nothing themselves; they only put an event and a log line in the
 * outbox. As the functions work on ServerData without locking, callers hold the state's lock
 * through With().
 */
#include "printsim/StreamChanges.h"

#include "printsim/EventPayloads.h"
#include "printsim/ScannerChanges.h"
#include "printsim/StateChanges.h"

#include "c10_types.h"

#include <algorithm>

namespace printsim {

namespace {

// `argument` travels beside the payload: the job number for scan events, the page for thumbnails,
// 0 for the other streams here.
void Queue(ServerData& data, int32_t code, int32_t argument, std::vector<uint8_t> payload)
{
    data.outbox.events.push_back(OutgoingEvent{code, argument, std::move(payload)});
}

// The text is sent with a closing zero byte, so "A=B" becomes four bytes and an empty text one.
std::vector<uint8_t> TextPayload(const std::string& text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Built by shifts, so the result doesn't depend on the host's byte order: 258 gives 2, 1, 0, 0.
// The unsigned copy keeps the shifts well defined for negative values.
std::vector<uint8_t> LittleEndian(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

const char* ScanMeaning(int32_t code)
{
    switch (code) {
    case ScanCreatedEvent: return "created";
    case ScanDeletedEvent: return "deleted";
    case ScanCanceledEvent: return "canceled";
    case ScanInitiatedEvent: return "initiated";
    case ScanConfigChangedEvent: return "configuration changed";
    default: return "scan";
    }
}

struct StageAttributes
{
    JobStage stage;
    const char* name; // the stage's "is ...?" attribute
    const char* word; // the stage as the timeline and the log name it
};
// JobStageNamed and SetJobStage both read this table, so a new stage needs a row here to be named
// by the timeline and shown in the job's attributes.
constexpr StageAttributes Stages[] = {
    {JobStage::Spooling, "is spooling?", "spooling"},
    {JobStage::Ripping, "is ripping?", "ripping"},
    {JobStage::Printing, "is printing?", "printing"},
};

// Sends the page's preview, when the job has one, as the thumbnail of that number.
void QueueThumbnail(ServerData& data, const Job& job, int32_t page)
{
    const auto path = job.previewPaths.find(page);
    if (path == job.previewPaths.end())
        return;
    // The job gives only a path; the image bytes come from the scenario's files. A path with no
    // file there sends nothing.
    const auto image = data.scenario.files.find(path->second);
    if (image == data.scenario.files.end())
        return;
    Queue(data, ConcordThumbnailEventCode, page,
          ThumbnailPayload(ThumbnailEvent{job.id, page, image->second}));
    Log(data, "thumbnail event " + std::to_string(ConcordThumbnailEventCode) + ": " + job.id +
                  " page " + std::to_string(page));
}

// The job rips on the first RIP: "rip 0" with its index, name and the page ripping; a page
// is also the job's most recent thumbnail.
void SetRipping(const ServerData& data, Job& job, int32_t page)
{
    const std::string ripName = data.scenario.rips.empty() ? "RIP" : data.scenario.rips[0].name;
    const std::vector<Attribute> rip = {Attribute{"rip index", "0", {}, 0},
                                        Attribute{"rip name", ripName, {}, 0},
                                        Attribute{"page ripping", std::to_string(page), {}, 0}};
    auto known = std::find_if(job.attributes.begin(), job.attributes.end(),
                              [](const Attribute& attribute) { return attribute.name == "rip 0"; });
    // insert may move the list, so `known` is taken anew from its result.
    if (known == job.attributes.end())
        known = job.attributes.insert(job.attributes.end(), Attribute{"rip 0", "", {}, 0});
    // Replaces the whole sub-list, so only the latest page is kept. It comes before SetAttribute,
    // which may grow the list and leave `known` invalid.
    known->subAttributes = rip;
    if (page > 0)
        SetAttribute(job.attributes, "most recent thumbnail", std::to_string(page));
}

} // namespace

void AnnounceScanEvent(ServerData& data, const ScanAnnouncement& event)
{
    Queue(data, event.code, event.jobNumber,
          std::vector<uint8_t>(event.data.begin(), event.data.end()));
    std::string subject = "scan job " + std::to_string(event.jobNumber);
    // The data are texts that each end in a zero byte. For the log the zeros become spaces and the
    // last one is dropped, giving "KEY=a OLD_VALUE=b NEW_VALUE=c". The data must not be empty
    // here, as pop_back needs a character to remove.
    if (event.code == ScanConfigChangedEvent) {
        subject = event.data;
        std::replace(subject.begin(), subject.end(), '\0', ' ');
        subject.pop_back();
    }
    Log(data, "scan event " + std::to_string(event.code) + " (" + ScanMeaning(event.code) +
                  "): " + subject);
}

bool AddScanJob(ServerData& data, const std::string& mailbox, const std::string& name,
                int32_t pages)
{
    ScanScenario& scan = data.scenario.scan;
    if (scan.FindMailbox(mailbox) == nullptr)
        return false;
    const int32_t number = scan.nextJobNumber;
    scan.AddJob(number, 0, {}).WithPages(pages).InMailbox(mailbox);
    // back() is taken to be the job AddJob has just made, so nothing may add another in between.
    scan.jobs.back().text1 = name;
    Log(data, "scan job " + std::to_string(number) + " \"" + name + "\" arrives in mailbox " +
                  mailbox);
    AnnounceScanEvent(data, {ScanCreatedEvent, number});
    // Runs after the created event, so an alert about the disk follows the job that caused it.
    CheckScannerDisk(data);
    return true;
}

bool RemoveScanJob(ServerData& data, int32_t jobNumber)
{
    ScanScenario& scan = data.scenario.scan;
    const ScanJobEntry* job = scan.FindJob(jobNumber);
    if (job == nullptr)
        return false;
    // The pointer's distance from data() is the job's index, which turns it into an iterator.
    // `job` is invalid after the erase, so the event uses the number passed in.
    scan.jobs.erase(scan.jobs.begin() + (job - scan.jobs.data()));
    AnnounceScanEvent(data, {ScanDeletedEvent, jobNumber});
    CheckScannerDisk(data);
    return true;
}

void SetFeatureClass(ServerData& data, const std::string& featureClass,
                     const std::string& subclass, const std::string& value)
{
    // The class and subclass end up with this one value, whatever list they had. Setting TRAPPING
    // ENABLED to YES replaces {"NO"} and sends "TRAPPING ENABLED=YES".
    data.featureClasses[{featureClass, subclass}] = {value};
    const std::string text = featureClass + " " + subclass + "=" + value;
    Queue(data, SetupEvent, 0, TextPayload(text));
    Log(data, "setup event " + std::to_string(SetupEvent) + ": " + text);
}

void QueueMail(ServerData& data, std::string marshalled)
{
    // Joins at the back, as mails are handed out from the oldest, and before the announcement,
    // which counts the queue.
    data.mail.waitingMails.push_back(std::move(marshalled));
    AnnounceWaitingMails(data);
}

void AnnounceWaitingMails(ServerData& data)
{
    // The event carries the total now waiting, not the difference, so call this after the queue
    // has changed.
    const auto waiting = static_cast<int32_t>(data.mail.waitingMails.size());
    Queue(data, MailEvent, 0, LittleEndian(waiting));
    Log(data, "mail event " + std::to_string(MailEvent) + ": mails waiting " +
                  std::to_string(waiting));
}

void ChangePool(ServerData& data, const std::string& change)
{
    Queue(data, PoolEvent, 0, TextPayload(change));
    Log(data, "pool event " + std::to_string(PoolEvent) + ": " + change);
}

std::optional<JobStage> JobStageNamed(const std::string& name)
{
    // The match is exact and case-sensitive: "Ripping" gives nullopt.
    for (const StageAttributes& row : Stages)
        if (name == row.word)
            return row.stage;
    return std::nullopt;
}

bool SetJobStage(ServerData& data, const std::string& jobId, JobStage stage, int32_t page)
{
    Job* job = FindJob(data, jobId);
    if (job == nullptr)
        return false;
    const char* word = "";
    // Writes all three attributes, so exactly one says "yes" and the previous stage is cleared.
    for (const StageAttributes& row : Stages) {
        SetAttribute(job->attributes, row.name, row.stage == stage ? "yes" : "no");
        if (row.stage == stage)
            word = row.word;
    }
    // Printing page 2 sends type 5 with page 2. Ripping page 2 sends a plain changed event with
    // page 0; its page travels in the "rip 0" attribute instead.
    const bool pagePrinted = stage == JobStage::Printing && page > 0;
    // Must precede the payload below, which copies the job's attributes. Later stages leave "rip
    // 0" in place.
    if (stage == JobStage::Ripping)
        SetRipping(data, *job, page);
    const int32_t type = pagePrinted ? JobPagePrintedEvent : JobChangedEvent;
    Queue(data, ConcordJobEventCode, 0,
          JobEventPayload(JobEvent{type, job->id, pagePrinted ? page : 0, job->attributes}));
    Log(data, "job event " + std::to_string(type) + " (" + word + (page > 0 ? " page " : "") +
                  (page > 0 ? std::to_string(page) : "") + "): " + jobId);
    // Follows the job event, so a subscriber has read "most recent thumbnail" before the image
    // arrives.
    if (stage == JobStage::Ripping && page > 0)
        QueueThumbnail(data, *job, page);
    return true;
}

} // namespace printsim
