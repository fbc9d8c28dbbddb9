#pragma once
// What a simulated print server holds when it starts, built in a test's own words:
//
//     printsim::Scenario scenario;
//     scenario.AddUser("admin", "secret")
//         .AddDevice("Printer_2", "Front printer")
//         .WithDefault("LOCL_ENGLISHSWAP", "YES")
//         .WithFile("Printer.ppd", ppdText);
//
// The With... calls add to the device or job added last. Passwords are kept for the server's
// answers only and are never written anywhere.

#include "printsim/ServerRecords.h"
#include "printsim/color/ColorData.h"
#include "printsim/pcat/PaperCatalogData.h"
#include "printsim/quarnm/ManagerScenario.h"
#include "printsim/scan/ScanScenario.h"
#include "printsim/tab/TabScenario.h"
#include "printsim/tessel/TesselScenario.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace printsim {

// One entry of an attribute list; a value may be absent, entries may nest.
struct Attribute
{
    std::string name;
    std::optional<std::string> value;
    std::vector<Attribute> subAttributes;
    uint8_t flags = 0;
};

// One value of a description-file key with its sub-attributes ("custom" of "PageSize" with its
// margins, "A4" of "ImageableArea" with its "command").
struct KeyValue
{
    std::string name;
    std::vector<Attribute> subAttributes;
};

// A key of a device's description as the attribute service describes it: its items (name and
// value) and its values, each with a flag word (0x01 the default, 0x02 a default candidate) and
// the names of its own items.
struct AttributeKeyValue
{
    std::string text;
    int32_t flags = 0;
    std::vector<std::string> itemNames{};
};

struct AttributeKey
{
    std::vector<std::pair<std::string, std::string>> items;
    std::vector<AttributeKeyValue> values{};
};

struct Device
{
    std::string name;
    std::string prettyName;
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::vector<KeyValue>> keyValues; // by description-file key
    std::map<std::string, std::string> files;               // in the device's directory
    // The device's information record beside its names.
    int32_t kind = 0;
    int32_t ripIndex = 0;
    std::string model{};
    int32_t state = 0;
    int32_t speedPpm = 0;
    int32_t queuedJobs = 0;
    std::string firstMessage{};
    std::string secondMessage{};
    std::string supportPhone{};
    // Localized strings by locale, context and key; the locales a localization session opens.
    std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> strings{};
    std::map<std::string, std::vector<std::string>> keyGroups{}; // description-file keys by group
    // Server paths of description files by PDL and locale ("PS", "en").
    std::map<std::pair<std::string, std::string>, std::string> descriptionFiles{};
    std::vector<NamedRecord> trays{};
    std::vector<NamedRecord> toners{};
    std::vector<NamedRecord> fonts{};
    std::map<std::string, AttributeKey> attributeKeys{}; // by key ("QnMixedMedia")
    int32_t messagesStatus = 0; // what DEV_getMessages answers for the device; 0 the messages
    std::vector<ColorKey> colorKeys{}; // the colour-defaults walk's keys (ColorData::keys)
};

struct Job
{
    std::string id;
    std::vector<Attribute> attributes;
    std::map<int32_t, std::string> previewPaths; // server paths by thumbnail number
    std::optional<std::string> preflightResultFile;
    std::vector<Attribute> preparseResults{};
    // Orientation codes of the previews by page, as JOBM_getPreviewFilename2 answers them (0
    // for a page without one).
    std::map<int32_t, int32_t> previewOrientations{};
    int32_t pageCount = 0; // what JOBM_getNumPages answers
};

struct JobEvent
{
    int32_t type = 0;
    std::string jobId;
    int32_t pageNumber = 0;
    std::vector<Attribute> attributes;
};

struct ThumbnailEvent
{
    std::string jobId;
    int32_t number = 0;
    std::string image;
};

// What a running server does at a time of its timeline (Scenario::timeline).
enum class TimelineAction
{
    AddJob,          // jobId, attributes
    SetJobStatus,    // jobId, value
    JobAction,       // jobId, number: the job-action code, as JOBM_performAction takes it
    PrintJob,        // jobId
    RemoveJob,       // jobId
    PauseDevice,     // deviceIndex
    ResumeDevice,    // deviceIndex
    DeviceMessage,   // deviceIndex, value: a tray, toner or other message
    SetAttribute,    // deviceIndex, name: the attribute's key, value (AttributeChanges.h)
    DeviceError,     // deviceIndex, value: the error's message
    SetFeature,      // name, value
    ServerEvent,     // number: the server event's type
    DropConnections, // every connection closes; clients may connect again at once
    Restart,         // number: how long the server stays away, in ms
    AddScanJob,      // mailbox, value: the job's name, number: its pages
    RemoveScanJob,   // number: the scan job's number
    SetFeatureClass, // name: the KT feature class, subclass, value
    QueueMail,       // value: the mail's first text
    ChangePool,      // value: the change, as the pool event names it
    SetJobStage,     // jobId, value: "spooling", "ripping" or "printing", number: the page
    ScannerAlert,    // name: the scanner's condition (ScannerConditionNamed), value: its message
    ScannerClear,    // value: the clearing's message
};

struct TimelineStep
{
    int32_t atMs = 0; // from the timeline's start
    TimelineAction action = TimelineAction::ServerEvent;
    std::string jobId{};
    int32_t deviceIndex = 0;
    int32_t number = 0;
    std::string name{};
    std::string value{};
    std::vector<Attribute> attributes{};
    std::string mailbox{};
    std::string subclass{};
};

struct Timeline
{
    bool startsAtLaunch = false; // else printsimd plays it on SIGUSR1 (PrintSim::PlayTimeline)
    std::vector<TimelineStep> steps;
};

// The answer a switched operation gives in place of its service: -100 (not available) or a
// failure code, as the call's status; -101 keeps its calls pending until the switch changes.
struct Switch
{
    std::string operation;
    int32_t status = -100;
};

struct Scenario
{
    Scenario& AddUser(std::string name, std::string password);
    // Devices take the next index; their directory is "/not-scsi0/dev<index>".
    Scenario& AddDevice(std::string name, std::string prettyName);
    Scenario& WithDefault(std::string key, std::string value);
    Scenario& WithKeyValues(std::string key, std::vector<KeyValue> values);
    Scenario& WithFile(std::string fileName, std::string contents);
    Scenario& WithAttributeKey(std::string key, AttributeKey attributeKey);
    Scenario& AddJob(std::string id, std::vector<Attribute> attributes);
    // The preview file lands in the file store at serverPath.
    Scenario& WithPreview(int32_t thumbnail, std::string serverPath, std::string contents);
    Scenario& WithPreflightResult(std::string fileName);
    Scenario& AddFeature(std::string name, std::string value);
    Scenario& AddFile(std::string serverPath, std::string contents);
    Scenario& AddJobEvent(JobEvent event);
    Scenario& AddThumbnail(ThumbnailEvent event);
    Scenario& SetJobManagerVersion(int32_t major, int32_t minor);
    Scenario& MakeUnavailable(std::string operation);
    Scenario& MakeFail(std::string operation, int32_t status);
    // The operation's answers come this much later.
    Scenario& Delay(std::string operation, int32_t latencyMs);

    std::map<std::string, std::string> passwords; // by user name
    std::vector<Device> devices;
    std::vector<Job> jobs;
    std::vector<std::pair<std::string, std::string>> features;
    std::map<std::string, std::string> files; // by server path
    std::vector<JobEvent> jobEvents;
    std::vector<ThumbnailEvent> thumbnails;
    int32_t jobManagerMajor = 3;
    int32_t jobManagerMinor = 20;
    std::vector<Switch> switches;
    std::map<std::string, int32_t> latenciesMs; // by operation
    ServerInfo server;
    std::vector<Rip> rips;
    std::vector<std::pair<std::string, std::string>> installedOptions;
    std::vector<JobLogRecord> jobLog;
    std::vector<NamedRecord> virtualPrinters;
    std::vector<NamedRecord> paperCatalog;
    std::vector<NamedRecord> colorProfiles;
    ScanScenario scan; // the scan service's jobs, mailboxes, attributes and sessions
    ManagerScenario manager; // the manager interface's stored passwords, mappings and ids
    TabScenario tab;         // the tab-template service's templates and job tabs
    TesselScenario tessel;   // the copier integration's components, logs and counters
    std::string serverEncoding = "ISO8859_1"; // the encoding LOCL_getDefaultEncoding names
    // SERVER_restart and SERVER_reboot drop every connection and keep the server away this
    // long; without it they are only recorded.
    std::optional<int32_t> restartDownMs;
    Timeline timeline;
    // What the paper-catalog service starts with (ServerData::paperCatalog).
    PaperCatalogData catalog;
};

// The directory of the device at an index: "/not-scsi0/dev<index>".
std::string DeviceDirectory(std::size_t index);

} // namespace printsim
