#pragma once
// What changes of the simulated server's state hand on once the state's lock is released: the
// events they make, in the order they made them, the lines of the server's log, and the
// connection drops and restarts they ask for.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace printsim {

struct OutgoingEvent
{
    int32_t code = 0;     // the stream: only connections that asked for it receive the event
    int32_t argument = 0;
    std::vector<uint8_t> payload;
};

struct Outbox
{
    std::vector<OutgoingEvent> events;
    std::vector<std::string> log;
    bool dropConnections = false;
    std::optional<int32_t> restartDownMs; // the server goes away for this long, then comes back

    bool IsEmpty() const
    {
        return events.empty() && log.empty() && !dropConnections && !restartDownMs;
    }
};

} // namespace printsim
