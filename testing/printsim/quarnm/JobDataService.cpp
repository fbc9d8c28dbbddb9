// The manager interface's job data: file mappings, PQM ids, job ids by number and by Keel id,
// one job attribute, preparse results and outlines, and the booklet, paper-catalog and
// reference-line requests, which the server only keeps.
#include "printsim/quarnm/QuarnmServices.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace printsim::quarnm {

namespace {

// Returns a copy of the value, not a pointer into the map, so callers can use the result after
// leaving the lock under which they searched.
template <typename Map, typename Key>
std::optional<typename Map::mapped_type> Find(const Map& map, const Key& key)
{
    auto found = map.find(key);
    return found == map.end() ? std::nullopt : std::optional(found->second);
}

void ServeFileMappings(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_getFileMapping", [&state](loopback::ServerCall& call) {
        char* name = nullptr;
        // The two null arguments belong to %O; the name is the third argument because of them.
        if (call.Read("%O%08s", nullptr, nullptr, &name) != 0)
            return ProtocolError;
        if (name == nullptr)
            return BadParam;
        // `mapping` owns its text, which keeps c_str() valid for the reply below although the
        // table may have changed by then.
        const auto mapping = state.With(
            [name](ServerData& data) { return Find(data.scenario.manager.fileMappings, name); });
        if (!mapping)
            return ItemNotFound;
        call.Reply("%n%08s", 0, mapping->c_str());
        return 0;
    });
    // A name keeps the mapping made for it first.
    registry.Serve("QUARNM_createFileMapping", [&state](loopback::ServerCall& call) {
        char* name = nullptr;
        if (call.Read("%O%08s", nullptr, nullptr, &name) != 0)
            return ProtocolError;
        if (name == nullptr)
            return BadParam;
        const std::string mapping = state.With([name](ServerData& data) {
            auto& mappings = data.scenario.manager.fileMappings;
            // emplace leaves an existing entry alone and returns an iterator to it either way, so
            // new and old names are answered by the same line. A first request for "a.ps" stores
            // and answers "/mapped/a.ps"; if a test had already set another mapping for that name,
            // the test's mapping is answered. QUARNM_getFileMapping finds the new entry from then
            // on.
            return mappings.emplace(name, std::string("/mapped/") + name).first->second;
        });
        call.Reply("%n%08s", 0, mapping.c_str());
        return 0;
    });
}

void ServePqmIds(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_getPQMId", [&state](loopback::ServerCall& call) {
        char* name = nullptr;
        if (call.Read("%O%08s", nullptr, nullptr, &name) != 0)
            return ProtocolError;
        if (name == nullptr)
            return BadParam;
        // Unlike file mappings, an id is never made up here: a name that the test did not set up
        // is refused with ItemNotFound.
        const auto id =
            state.With([name](ServerData& data) { return Find(data.scenario.manager.pqmIds, name); });
        if (!id)
            return ItemNotFound;
        // %0n takes a pointer to the number, so `id` has to live until the reply is made.
        call.Reply("%n%0n", 0, &*id);
        return 0;
    });
}

// A job id looked up by a number in one of the manager's tables.
void ServeJobIdLookup(ServiceRegistry& registry, const char* operation,
                      std::map<int32_t, std::string> ManagerScenario::*ids)
{
    ServerState& state = registry.State();
    // `ids` is a pointer to a member of ManagerScenario, captured by value. It names the table,
    // not its contents, so entries added after registration are found too.
    registry.Serve(operation, [&state, ids](loopback::ServerCall& call) {
        int32_t number = 0;
        if (call.Read("%O%n", nullptr, nullptr, &number) != 0)
            return ProtocolError;
        const auto jobId = state.With(
            [ids, number](ServerData& data) { return Find(data.scenario.manager.*ids, number); });
        // A number without an entry is answered as a missing job, not as a missing item as in the
        // lookups by name.
        if (!jobId)
            return JobNotFound;
        call.Reply("%n%08s", 0, jobId->c_str());
        return 0;
    });
}

// The pointer leads into the scenario's own job list. Use it only inside the With call that
// obtained it, since the list may change once the lock is released. If two jobs share an id, the
// first one is returned.
Job* FindJob(ServerData& data, const std::string& id)
{
    auto& jobs = data.scenario.jobs;
    auto found = std::find_if(jobs.begin(), jobs.end(), [&id](const Job& job) { return job.id == id; });
    return found == jobs.end() ? nullptr : &*found;
}

// Replaces the job's attribute of that name, or adds it; a null value is kept as absent.
void ServeJobAttribute(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_setJobAttribute", [&state](loopback::ServerCall& call) {
        char* value = nullptr;
        char* attribute = nullptr;
        char* job = nullptr;
        // The parameters travel last first: value, attribute, job.
        if (call.Read("%08s%08s%08s", &value, &attribute, &job) != 0)
            return ProtocolError;
        // A null value is allowed and goes on as nullopt; only the job and the attribute name are
        // required.
        if (job == nullptr || attribute == nullptr)
            return BadParam;
        const std::optional<std::string> newValue =
            value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        // Search and change share one With call, so no other call can remove the job or add the
        // same attribute between them.
        const int32_t status = state.With([&](ServerData& data) {
            Job* found = FindJob(data, job);
            if (found == nullptr)
                return JobNotFound;
            auto& attributes = found->attributes;
            auto same = std::find_if(attributes.begin(), attributes.end(),
                                     [attribute](const Attribute& a) { return a.name == attribute; });
            if (same == attributes.end())
                attributes.push_back(Attribute{attribute, newValue, {}, 0});
            else
                same->value = newValue;
            return 0;
        });
        // A refusal leaves as the call's status without a reply; only success sends a result.
        if (status != 0)
            return status;
        call.Reply("%n", 0);
        return 0;
    });
}

void ServePreparse(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_getJobPreparse", [&state](loopback::ServerCall& call) {
        char* jobId = nullptr;
        if (call.Read("%O%O%O%08s", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      &jobId) != 0)
            return ProtocolError;
        if (jobId == nullptr)
            return BadParam;
        // The results are copied whole under the lock. A job without results gives an empty list
        // and is answered with count 0, while an unknown id gives nullopt and JobNotFound.
        const auto results = state.With([jobId](ServerData& data) {
            const Job* job = FindJob(data, jobId);
            return job != nullptr ? std::optional(job->preparseResults) : std::nullopt;
        });
        if (!results)
            return JobNotFound;
        std::vector<const char*> names;
        std::vector<const char*> values;
        // The loop must go by reference: the collected pointers lead into the strings of
        // `results`, and those of a per-item copy would dangle after each round.
        for (const Attribute& result : *results) {
            names.push_back(result.name.c_str());
            // An absent value travels as a null pointer at its place, which keeps values and names
            // aligned by index.
            values.push_back(result.value ? result.value->c_str() : nullptr);
        }
        const int32_t count = static_cast<int32_t>(names.size());
        // One count describes both arrays, and the values go before the names. Results a="1" and b
        // without a value give count 2, values {"1", null} and names {"a", "b"}.
        call.Reply("%n%0n%0n@08*s%0n@08*s", 0, &count, values.data(), 1, count, names.data(), 1,
                   count);
        return 0;
    });
}

void ServeOutlines(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_getOutlineData", [&state](loopback::ServerCall& call) {
        int32_t number = 0;
        char* name = nullptr;
        if (call.Read("%O%n%08s", nullptr, nullptr, &number, &name) != 0)
            return ProtocolError;
        if (name == nullptr)
            return BadParam;
        const auto outline = state.With([name, number](ServerData& data) {
            // The number travels before the name, but the key is name first, then number. Both
            // must match: an outline set up for number 2 is not found under number 3 of the same
            // name.
            return Find(data.scenario.manager.outlines, std::make_pair(std::string(name), number));
        });
        if (!outline)
            return ItemNotFound;
        call.Reply("%n%0s", 0, outline->c_str());
        return 0;
    });
}

// A request of one text that the server only keeps.
void ServeKeptText(ServiceRegistry& registry, const char* operation,
                   std::vector<std::string> ManagerScenario::*kept)
{
    ServerState& state = registry.State();
    // `kept` selects the list that takes the texts, so one handler serves several operations.
    registry.Serve(operation, [&state, kept](loopback::ServerCall& call) {
        char* text = nullptr;
        if (call.Read("%08s", &text) != 0)
            return ProtocolError;
        if (text == nullptr)
            return BadParam;
        // Appends a copy of the text without looking for duplicates, so a request sent twice
        // appears twice, in order of arrival.
        state.With([text, kept](ServerData& data) { (data.scenario.manager.*kept).push_back(text); });
        call.Reply("%n", 0);
        return 0;
    });
}

void ServeReferenceLines(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_addReferenceLine", [&state](loopback::ServerCall& call) {
        char* line = nullptr;
        char* name = nullptr;
        if (call.Read("%08s%08s", &line, &name) != 0)
            return ProtocolError;
        // Both texts are required, so a refused request leaves no half-filled entry in the list.
        if (name == nullptr || line == nullptr)
            return BadParam;
        state.With([name, line](ServerData& data) {
            // The line arrives first but is stored second, giving pairs of name and line.
            data.scenario.manager.referenceLines.emplace_back(name, line);
        });
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace

// The handlers registered here hold the registry's state by reference, so the state must exist as
// long as they can be called.
void RegisterJobData(ServiceRegistry& registry)
{
    ServeFileMappings(registry);
    ServePqmIds(registry);
    ServeJobIdLookup(registry, "QUARNM_getJobId", &ManagerScenario::jobIdsByNumber);
    ServeJobIdLookup(registry, "QUARNM_getJobIdByKeelId", &ManagerScenario::jobIdsByKeelId);
    ServeJobAttribute(registry);
    ServePreparse(registry);
    ServeOutlines(registry);
    ServeKeptText(registry, "QUARNM_mapBookletToImpositon", &ManagerScenario::mappedBooklets);
    ServeKeptText(registry, "QUARNM_importIPPPaperCatalog", &ManagerScenario::importedCatalogs);
    ServeReferenceLines(registry);
}

} // namespace printsim::quarnm
