#pragma once

#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

// What the module's server-data session received and told its hosts during a run, in the
// order it came: the server events its event stream handed it (ServerEventTap.cpp) and the
// calls of its slots, with their results, and the server data it pushed (RecordingTable).
// One for the program: the event stream reaches it from the RPC runtime's threads, the slots
// from the host's thread and the module's loader thread.
class SessionJournal
{
public:
    static SessionJournal& Instance();

    void Add(std::string entry);
    std::vector<std::string> Entries() const;
    // Prints the entries in order, a run of equal entries as one with its count ("x3").
    void Print(std::ostream& out) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries; // guarded by m_mutex
};
