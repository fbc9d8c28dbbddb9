#pragma once
// The server-data records a simulated print server holds beside its devices and jobs: its own
// information, its RIPs, named records with free attributes (trays, toners, fonts, virtual
// printers, mailboxes, paper catalog entries, colour profiles), the job log, and the events a
// test pushes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace printsim {

struct Attribute;

struct ServerInfo
{
    std::string name = "printsim";
    std::string version = "1.0";
    std::string model;
    std::string serialNumber;
    std::string location;
    int32_t majorVersion = 1;
    int32_t minorVersion = 0;
    int64_t capabilities = 0;
    int64_t uptimeSeconds = 0;
};

struct Rip
{
    std::string name;
    int32_t kind = 0;
    int32_t state = 0;
    std::string status;
};

// A record known by its name, with the rest of its data as attributes.
struct NamedRecord
{
    std::string name;
    std::vector<Attribute> attributes;
    std::vector<NamedRecord> children; // records of a kind of their own, such as a mailbox's scan jobs
};

struct JobLogRecord
{
    int64_t number = 0;
    std::vector<Attribute> attributes;
};

// A server event: code 0 carries the server's information, 1 and 2 (RIP gone) and 3 (RIP added
// or changed) a RIP record with its index.
struct ServerEvent
{
    int32_t code = 0;
    std::optional<ServerInfo> info;
    std::optional<Rip> rip;
    int32_t ripIndex = 0;
};

// A device event carries the device's record (by index) and a message: 51 the first message
// changed, 52 the second.
struct DeviceEvent
{
    int32_t code = 51;
    int32_t deviceIndex = 0;
    std::optional<std::string> message;
};

struct AttrEvent
{
    int32_t code = 0;
    int32_t deviceIndex = 0;
    std::string key;
    std::optional<std::string> value;
};

// A job-log event: 0 record added, 1 changed, 2 removed.
struct AccountingEvent
{
    int32_t type = 0;
    int64_t recordNumber = 0;
    std::vector<Attribute> attributes;
};

} // namespace printsim
