/*
 * Collects entries from several threads in one list under a mutex, in the order in which they took
 * the lock.
 */
#include "SessionJournal.h"

#include <ostream>
#include <utility>

SessionJournal& SessionJournal::Instance()
{
    // Never destroyed: an event the runtime delivers while the program ends still finds it.
    static SessionJournal* journal = new SessionJournal;
    return *journal;
}

void SessionJournal::Add(std::string entry)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(std::move(entry));
}

std::vector<std::string> SessionJournal::Entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

void SessionJournal::Print(std::ostream& out) const
{
    // Working on a copy keeps the lock free during the output; entries added meanwhile are not
    // printed.
    const std::vector<std::string> entries = Entries();
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t end = first + 1;
        // For the entries a, a, b, end stops at 2 and "a x2" is printed; the next round starts at
        // b.
        while (end < entries.size() && entries[end] == entries[first])
            ++end;
        out << "  " << entries[first];
        if (end - first > 1)
            out << " x" << end - first;
        out << '\n';
        first = end;
    }
}
