#pragma once
// An entry-list operation of the directory or the address book: the request carries the number
// of entries asked for and the id of what is read ("%O%O%n%n"), the reply the result, the end
// flag (1 with the last page) and the page as an entry list of one form ("%n%0n%08*{").

#include "printsim/ServiceRegistry.h"
#include "printsim/entries/StoredEntries.h"

#include <ccore/ccore.h>

#include <functional>
#include <string>
#include <vector>

namespace printsim::entries {

// The next page of what an id reads: false for an unknown id.
using PageSource = std::function<bool(int32_t id, int32_t number, std::vector<StoredEntry>& page,
                                      int32_t& endFlag)>;

// -10 for a request that does not read, -12 for an unknown id, -1 for fewer than 1 entry.
template <typename List, typename Entry, typename Attribute, typename Value>
void ServePages(ServiceRegistry& registry, const std::string& operation, const char* listFormat,
                const ConcordOffset* listOffsets, PageSource source)
{
    registry.Serve(operation, [listFormat, listOffsets, source](loopback::ServerCall& call) {
        int32_t number = 0;
        int32_t id = 0;
        if (call.Read("%O%O%n%n", nullptr, nullptr, nullptr, nullptr, &number, &id) != 0)
            return -10;
        std::vector<StoredEntry> page;
        int32_t endFlag = 0;
        if (!source(id, number, page, endFlag))
            return -12;
        if (number < 1)
            return -1;
        WireEntryList<List, Entry, Attribute, Value> wire(page);
        call.Reply("%n%0n%08*{", 0, &endFlag, wire.Get(), listFormat, listOffsets);
        return 0;
    });
}

} // namespace printsim::entries
