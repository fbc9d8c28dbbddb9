#pragma once
// What the simulated scan service holds: its scan jobs (each with its data, made from the job's
// number and a byte count), mailboxes, engine boxes, server attributes and scanner, the scan
// sessions the calls open, and the string items of the last scan request, kept for tests. A test
// builds it through Scenario::scan; the calls change it under the state's lock.

#include "printsim/scan/MailboxContents.h"
#include "printsim/scan/ScanPair.h"
#include "printsim/scan/ScannerState.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace printsim {

struct ScanJobEntry
{
    int32_t number = 0;
    std::string text1;
    std::string text2;
    std::string text3;
    int32_t number2 = 0;
    std::vector<ScanPair> attributes;
    int32_t pages = 1;
    std::size_t dataBytes = 0;       // the data's bytes are ScanDataByte(number, offset)
    std::optional<std::string> data; // bytes given by the scenario in place of ScanDataByte's
    std::string mailbox;             // empty: a job of the scan service itself
    std::string engineBox;           // the engine box and box that hold it, when it lies in one
    std::string box;
};

struct ScanMailbox
{
    std::string name;
    std::string password;
};

// A box of an engine box, as the box list of SCAN_getBoxListInEngineBox shows it.
struct EngineBox
{
    std::string engineBox;
    std::string box;
};

struct ScanSessionEntry
{
    int32_t connectionId = 0;
    std::optional<std::string> user; // as the open sent it
    std::optional<int32_t> scanning; // the job a scan of this session is making
    bool suspended = false;
};

// A scan event: its code, its argument (a job's number, or 0) and its data.
struct ScanAnnouncement
{
    int32_t code = 0;
    int32_t jobNumber = 0;
    std::string data{};
};

struct ScanScenario
{
    ScanScenario& AddJob(int32_t number, std::size_t dataBytes, std::vector<ScanPair> attributes);
    ScanScenario& WithPages(int32_t pages);
    // The job added last delivers these bytes as its data.
    ScanScenario& WithData(std::string bytes);
    // The job added last lies in the mailbox (which must exist).
    ScanScenario& InMailbox(std::string mailbox);
    ScanScenario& InEngineBox(std::string engineBox, std::string box);
    ScanScenario& AddMailbox(std::string name, std::string password);
    ScanScenario& AddEngineBox(std::string engineBox, std::string box);
    ScanScenario& WithServerAttribute(std::string key, std::string value);

    // The job of the number, or null.
    ScanJobEntry* FindJob(int32_t number);
    ScanMailbox* FindMailbox(const std::optional<std::string>& name);
    // 0 when the mailbox exists and the password is its own (absent reads as empty), else the
    // code: -15 no such mailbox, -2 a wrong password.
    int32_t CheckMailbox(const std::optional<std::string>& name,
                         const std::optional<std::string>& password);
    bool IsOpen(int32_t sessionId) const { return sessions.count(sessionId) != 0; }

    std::vector<ScanJobEntry> jobs;
    std::vector<ScanMailbox> mailboxes;
    std::vector<EngineBox> engineBoxes;
    std::vector<std::pair<std::string, std::string>> serverAttributes;
    int32_t nextJobNumber = 1000;

    std::map<int32_t, ScanSessionEntry> sessions;        // open scan sessions by id
    std::vector<std::optional<std::string>> lastStrings; // of the last request, in order
    // The scan events the current call's changes make, in order; the call's WithSession
    // announces them (StreamChanges.h).
    std::vector<ScanAnnouncement> announced;

    MailboxContents contents; // what the mailboxes hold
    ScannerState scanner;
};

// The byte at an offset of a scan job's data.
inline uint8_t ScanDataByte(int32_t jobNumber, std::size_t offset)
{
    return static_cast<uint8_t>((offset * 131u + offset / 251u + static_cast<uint32_t>(jobNumber)) &
                                0xFFu);
}

// The byte at an offset of the job's data: its own bytes when it has some, else ScanDataByte's.
inline uint8_t ScanDataByte(const ScanJobEntry& job, std::size_t offset)
{
    return job.data ? static_cast<uint8_t>((*job.data)[offset]) : ScanDataByte(job.number, offset);
}

} // namespace printsim
