// One directory entry list of 1,000 entries x 20 attributes x 3 values, read from the simulated
// print server through ccorp's CORP_ldapGetEntryList(Ex) over loopback and released with
// CORP_FreeEntryList(Ex): time per list and allocations per value (the whole process: the
// server's encoding, the runtime's call and the reply's decode). Beside it, the floor: the same
// list built by hand from the C heap, one block per record array, name and value, and released
// with freeCorpList.
#include "AllocationCounter.h"
#include "C10Connection.h"
#include "ccorp.h"
#include "printsim/PrintSim.h"
#include "printsim/entries/StoredEntries.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int Entries = 1000;
constexpr int Attributes = 20;
constexpr int Values = 3;
// 1000 x 20 x 3 gives 60,000 values a list. It is a double so that the per-value counters divide
// without truncating.
constexpr double ValuesPerList = double(Entries) * Attributes * Values;

using printsim::entries::StoredAttribute;
using printsim::entries::StoredEntry;

// Built once, on the first call; later calls return the same vector. The server's handlers and
// BuildList both read it, so the loopback runs and the in-process floor carry identical names and
// values.
const std::vector<StoredEntry>& ManyEntries()
{
    static const std::vector<StoredEntry> entries = [] {
        std::vector<StoredEntry> made;
        for (int e = 0; e < Entries; ++e) {
            StoredEntry entry{"cn=Person " + std::to_string(e) + ",ou=people", {}};
            for (int a = 0; a < Attributes; ++a) {
                StoredAttribute attribute{"attribute" + std::to_string(a), {}};
                // Entry 2, attribute 3, value 1 holds "value 231". Texts can repeat: attribute 10
                // of entry 0 and attribute 0 of entry 1 both start at "value 100".
                for (int v = 0; v < Values; ++v)
                    attribute.values.push_back("value " + std::to_string(e * 100 + a * 10 + v));
                entry.attributes.push_back(attribute);
            }
            made.push_back(entry);
        }
        return made;
    }();
    return entries;
}

// A server whose entry lists (both forms) are always the same 1,000 entries.
template <typename List, typename Entry, typename Attribute, typename Value>
void ServeManyEntries(printsim::PrintSim& sim, const char* operation, const char* format,
                      const ConcordOffset* offsets)
{
    // The handler runs after this function has returned, so it captures the two pointers by value;
    // the tables they point to must outlive the server.
    sim.Server().Handle(operation, [format, offsets](loopback::ServerCall& call) {
        // Made anew for each call, so building the wire form is part of the measured cost. It has
        // to stay alive until Reply has read it.
        printsim::entries::WireEntryList<List, Entry, Attribute, Value> wire(ManyEntries());
        const int32_t state = 1;
        call.Reply("%n%0n%08*{", 0, &state, wire.Get(), format, offsets);
        return 0;
    });
}

// Callers name List explicitly, while Read and Release are deduced from the two functions passed.
// Both list forms are served whichever one is timed.
template <typename List, typename Read, typename Release>
void ReadAndRelease(benchmark::State& state, Read read, Release release)
{
    printsim::Scenario scenario;
    scenario.AddUser("operator", "secret");
    printsim::PrintSim sim(std::move(scenario));
    ServeManyEntries<ConcordCorpList, ConcordCorpEntry, ConcordCorpAttr, ConcordCorpVal>(
        sim, "CORP_ldapGetEntryList", g_ConcordCorpList_fmt, g_ConcordCorpList_offsets);
    ServeManyEntries<ConcordCorpListEx, ConcordCorpEntryEx, ConcordCorpAttrEx, ConcordCorpValEx>(
        sim, "CORP_ldapGetEntryListEx", g_ConcordCorpListEx_fmt, g_ConcordCorpListEx_offsets);
    C10Connection connection(sim.Port());
    ConcordSessionHandle session{};
    const int32_t port = 389;
    // The session is opened only if the connection succeeded; either failure ends the run before
    // the timed loop.
    if (connection.result != 0 ||
        CORP_ldapOpenSession(connection.handle, &session, "directory", &port, nullptr) != 0) {
        state.SkipWithError("no session");
        return;
    }
    int64_t allocations = 0;
    for (auto _ : state) {
        List* list = nullptr;
        int32_t end = 0;
        const int64_t before = AllocationCount();
        // The list is looked at only after a successful read. A shorter list also ends the run,
        // because the counter below assumes all 60,000 values in every pass.
        if (read(&session, Entries, &list, &end, nullptr) != 0 || list->count != Entries) {
            state.SkipWithError("read failed");
            break;
        }
        // Releasing inside the loop puts it in both the time and the allocation window, and keeps
        // lists from piling up between passes.
        release(&session, list, nullptr);
        allocations += AllocationCount() - before;
    }
    state.counters["allocs/value"] =
        double(allocations) / (double(state.iterations()) * ValuesPerList);
    state.counters["values"] = ValuesPerList;
    CORP_ldapCloseSession(&session, nullptr);
}

void BM_PlainListOverLoopback(benchmark::State& state)
{
    ReadAndRelease<ConcordCorpList>(state, CORP_ldapGetEntryList, CORP_FreeEntryList);
}
// Real time is used because the calling thread's CPU time would leave out its wait for the
// server's reply.
BENCHMARK(BM_PlainListOverLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExListOverLoopback(benchmark::State& state)
{
    ReadAndRelease<ConcordCorpListEx>(state, CORP_ldapGetEntryListEx, CORP_FreeEntryListEx);
}
BENCHMARK(BM_ExListOverLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

// The copy includes the terminating null and belongs to the caller, to be released through the C
// heap.
char* HeapText(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The same list built in process, block by block as a reply delivers it.
ConcordCorpList* BuildList()
{
    auto* list = static_cast<ConcordCorpList*>(std::calloc(1, sizeof(ConcordCorpList)));
    list->count = Entries;
    // Entries are reached through an array of pointers, each to its own block, whereas attributes
    // and values lie side by side in one array per parent.
    list->entries = static_cast<ConcordCorpEntry**>(std::calloc(Entries, sizeof(ConcordCorpEntry*)));
    for (int e = 0; e < Entries; ++e) {
        const StoredEntry& stored = ManyEntries()[std::size_t(e)];
        auto* entry = static_cast<ConcordCorpEntry*>(std::calloc(1, sizeof(ConcordCorpEntry)));
        entry->name = HeapText(stored.name);
        entry->attrCount = Attributes;
        entry->attrs = static_cast<ConcordCorpAttr*>(std::calloc(Attributes, sizeof(ConcordCorpAttr)));
        for (int a = 0; a < Attributes; ++a) {
            ConcordCorpAttr& attribute = entry->attrs[a];
            attribute.name = HeapText(stored.attributes[std::size_t(a)].name);
            attribute.valCount = Values;
            attribute.vals = static_cast<ConcordCorpVal*>(std::calloc(Values, sizeof(ConcordCorpVal)));
            for (int v = 0; v < Values; ++v) {
                const std::string& text = stored.attributes[std::size_t(a)].values[std::size_t(v)];
                attribute.vals[v].value = HeapText(text);
                // The length leaves out the terminator: "value 231" has length 9 in a block of 10
                // bytes.
                attribute.vals[v].len = int32_t(text.size());
            }
        }
        list->entries[e] = entry;
    }
    return list;
}

void BM_PlainListBuiltInProcess(benchmark::State& state)
{
    // Builds the shared entries before counting starts, so the first pass is not charged for them.
    ManyEntries();
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = AllocationCount();
        ConcordCorpList* list = BuildList();
        benchmark::DoNotOptimize(list->entries[Entries - 1]->attrs[0].vals[0].value);
        freeCorpList(list);
        allocations += AllocationCount() - before;
    }
    // BuildList makes 2 blocks for the list and 103 per entry (3 of its own, 5 for each of 20
    // attributes): 103,002 blocks, or about 1.72 per value.
    state.counters["allocs/value"] =
        double(allocations) / (double(state.iterations()) * ValuesPerList);
}
BENCHMARK(BM_PlainListBuiltInProcess)->Unit(benchmark::kMillisecond);

} // namespace
