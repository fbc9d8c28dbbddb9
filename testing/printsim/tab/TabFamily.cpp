// The tab-template family: cquarn's TAB interface. Sessions open with a user of the scenario.
// Templates are known by their first string: adding one with a known key replaces it, changing
// or deleting an unknown one answers -15. Tabs are kept by key: a set with no job removes them,
// a get of an unknown key answers 0 without a job. Old and extended operations reach the same
// entries (an old record carries the first eight values of a list, padded with 0); with
// TabScenario::offersExtended false the extended ones answer -100. A refused call answers with
// its code as the call's status: -1 a template without its record or a missing key, -10 a
// request that does not read as its format, -12 no open session, -15 an unknown template or
// tabs key.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"
#include "printsim/tab/TabRecords.h"

#include "cquarn_fingerprints.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace printsim {

namespace {

constexpr int32_t BadParam = -1;
constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;
constexpr int32_t ItemNotFound = -15;
constexpr int32_t NotAvailable = -100;

using Sessions = std::shared_ptr<CredentialSessions>;

// The record tables of one generation of the interface's records.
struct Generation
{
    // Decides which record type the handlers cast their void pointers to, so it has to agree with
    // the format and offset tables beside it. A mismatch would compile and misread memory.
    bool isExtended;
    const char* templateFormat;
    const ConcordOffset* templateOffsets;
    const char* jobFormat;
    const ConcordOffset* jobOffsets;
};

constexpr Generation Old{false, g_ConcordTabTemplate_fmt, g_ConcordTabTemplate_offsets,
                         g_ConcordTabJob_fmt, g_ConcordTabJob_offsets};
constexpr Generation Extended{true, g_ConcordTabTemplateEx_fmt, g_ConcordTabTemplateEx_offsets,
                              g_ConcordTabJobEx_fmt, g_ConcordTabJobEx_offsets};

// For example, "TAB_getTabs" stays as it is for Old and becomes "TAB_getTabsEx" for Extended.
std::string Named(const Generation& generation, const char* operation)
{
    return std::string(operation) + (generation.isExtended ? "Ex" : "");
}

// Serves one operation of a generation: the extended ones only while the scenario offers them.
void ServeIn(ServiceRegistry& registry, const Generation& generation, const char* operation,
             ServiceRegistry::Handler handler)
{
    ServerState& state = registry.State();
    registry.Serve(Named(generation, operation),
                   [&state, generation, handler = std::move(handler)](loopback::ServerCall& call) {
                       // Looked up on each call and not at registration, so a changed scenario
                       // takes effect at once. The test comes before the handler, so an extended
                       // call that is not offered answers NotAvailable even when its request or
                       // session is bad too.
                       const bool offered = !generation.isExtended || state.With([](ServerData& data) {
                           return data.scenario.tab.offersExtended;
                       });
                       return offered ? handler(call) : NotAvailable;
                   });
}

// A refusal is the call's status; success replies the result 0.
int32_t ReplyResult(loopback::ServerCall& call, int32_t result)
{
    // The nonzero code is returned without writing a reply; the caller passes it on as the
    // handler's status.
    if (result != 0)
        return result;
    call.Reply("%n", 0);
    return 0;
}

auto FindTemplate(std::vector<TabTemplateEntry>& templates, const std::optional<std::string>& key)
{
    // Returns the first match or the vector's end. The iterator is usable only while the templates
    // are unchanged, so callers search and edit within one With.
    return std::find_if(templates.begin(), templates.end(),
                        [&](const TabTemplateEntry& entry) { return entry.string1 == key; });
}

void ServeTemplates(ServiceRegistry& registry, const Sessions& sessions, const Generation& generation)
{
    // Both generations read and write the same scenario templates and differ only in the record
    // they convert to or from. A template added through the old operation is therefore listed by
    // the extended one too.
    ServerState& state = registry.State();
    ServeIn(registry, generation, "TAB_getTemplates", [&state, sessions, generation](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%O%O%n", nullptr, nullptr, nullptr, nullptr, &id) != 0)
            return ProtocolError;
        if (!sessions->IsOpen(id))
            return InvalidHandle;
        // Copied out so that the records are built from a stable list after With has ended.
        const auto entries = state.With([](ServerData& data) { return data.scenario.tab.templates; });
        TabReplyRecords records;
        std::vector<void*> list;
        // Both branches are cast to void* because the conditional needs a common type, and the two
        // record pointers have none of their own.
        for (const TabTemplateEntry& entry : entries)
            list.push_back(generation.isExtended ? static_cast<void*>(records.ExtendedTemplate(entry))
                                                 : static_cast<void*>(records.OldTemplate(entry)));
        const auto count = static_cast<int32_t>(list.size());
        call.Reply("%n%0n%0n@08**{", 0, &count, list.data(), 1, count, generation.templateFormat,
                   generation.templateOffsets);
        return 0;
    });
    // Adding and modifying share one handler. With a known key they do the same; with an unknown
    // key, adding appends while modifying answers ItemNotFound. The flag is captured by value
    // because the loop variable is gone when a call arrives.
    for (const bool replaces : {false, true}) {
        const char* operation = replaces ? "TAB_modifyTemplate" : "TAB_addTemplate";
        ServeIn(registry, generation, operation, [&state, sessions, generation, replaces](loopback::ServerCall& call) {
            void* record = nullptr;
            int32_t id = 0;
            if (call.Read("%08*{%n", &record, generation.templateFormat, generation.templateOffsets, &id) != 0)
                return ProtocolError;
            // The session is checked before the record, so a call with neither an open session nor
            // a record answers InvalidHandle, not BadParam.
            if (!sessions->IsOpen(id))
                return InvalidHandle;
            if (record == nullptr)
                return BadParam;
            const TabTemplateEntry entry =
                generation.isExtended ? TemplateEntryOf(*static_cast<ConcordTabTemplateEx*>(record))
                                      : TemplateEntryOf(*static_cast<ConcordTabTemplate*>(record));
            // Search and change happen in one With, so two simultaneous adds of the same key
            // cannot both append.
            return ReplyResult(call, state.With([&](ServerData& data) {
                auto& templates = data.scenario.tab.templates;
                const auto found = FindTemplate(templates, entry.string1);
                // Overwriting in place keeps the template's position: replacing the second of
                // three leaves it second in the next listing.
                if (found != templates.end())
                    *found = entry;
                else if (replaces)
                    return ItemNotFound;
                else
                    templates.push_back(entry);
                return 0;
            }));
        });
    }
}

void ServeTabs(ServiceRegistry& registry, const Sessions& sessions, const Generation& generation)
{
    ServerState& state = registry.State();
    ServeIn(registry, generation, "TAB_getTabs", [&state, sessions, generation](loopback::ServerCall& call) {
        char* key = nullptr;
        int32_t id = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &key, &id) != 0)
            return ProtocolError;
        if (!sessions->IsOpen(id))
            return InvalidHandle;
        const auto job = state.With([&](ServerData& data) -> std::optional<TabJobEntry> {
            const auto& tabs = data.scenario.tab.tabs;
            // The null test has to come first, since a null pointer cannot be made into a string
            // key. A null key then ends like an unknown one: no job, and a reply with result 0.
            const auto found = key != nullptr ? tabs.find(key) : tabs.end();
            return found != tabs.end() ? std::optional<TabJobEntry>(found->second) : std::nullopt;
        });
        TabReplyRecords records;
        void* record = nullptr;
        if (job)
            record = generation.isExtended ? static_cast<void*>(records.ExtendedJob(*job))
                                           : static_cast<void*>(records.OldJob(*job));
        call.Reply("%n%08*{", 0, record, generation.jobFormat, generation.jobOffsets);
        return 0;
    });
    ServeIn(registry, generation, "TAB_setTabs", [&state, sessions, generation](loopback::ServerCall& call) {
        void* record = nullptr;
        char* key = nullptr;
        int32_t id = 0;
        if (call.Read("%08*{%08s%n", &record, generation.jobFormat, generation.jobOffsets, &key, &id) != 0)
            return ProtocolError;
        if (!sessions->IsOpen(id))
            return InvalidHandle;
        if (key == nullptr)
            return BadParam;
        // A null record removes the tabs, and the erase count is ignored, so removing an unknown
        // key also succeeds. Otherwise the job is created or overwritten, in the one map both
        // generations share.
        state.With([&](ServerData& data) {
            auto& tabs = data.scenario.tab.tabs;
            if (record == nullptr)
                tabs.erase(key);
            else
                tabs[key] = generation.isExtended ? JobEntryOf(*static_cast<ConcordTabJobEx*>(record))
                                                  : JobEntryOf(*static_cast<ConcordTabJob*>(record));
        });
        return ReplyResult(call, 0);
    });
}

// A deletion by key: -1 without a key, -15 when `erase` finds nothing to remove.
void ServeDeletion(ServiceRegistry& registry, const Sessions& sessions, const char* operation,
                   bool (*erase)(TabScenario& tab, const std::string& key))
{
    // Registered directly and not through ServeIn, so a deletion has no extended twin and stays
    // available when the extended operations are not offered.
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, sessions, erase](loopback::ServerCall& call) {
        char* key = nullptr;
        int32_t id = 0;
        if (call.Read("%08s%n", &key, &id) != 0)
            return ProtocolError;
        if (!sessions->IsOpen(id))
            return InvalidHandle;
        if (key == nullptr)
            return BadParam;
        // The function runs inside With, so finding the entry and removing it is one step for
        // other calls.
        const bool erased = state.With([&](ServerData& data) { return erase(data.scenario.tab, key); });
        return ReplyResult(call, erased ? 0 : ItemNotFound);
    });
}

bool EraseTemplate(TabScenario& tab, const std::string& key)
{
    const auto found = FindTemplate(tab.templates, key);
    if (found == tab.templates.end())
        return false;
    tab.templates.erase(found);
    return true;
}

// The erase count is 1 for a known key and 0 otherwise. Deleting unknown tabs thus answers
// ItemNotFound, whereas TAB_setTabs without a record accepts them.
bool EraseTabs(TabScenario& tab, const std::string& key) { return tab.tabs.erase(key) != 0; }

// Opening and closing work on the same CredentialSessions that the other handlers ask through
// IsOpen, so a closed id is refused by them from then on.
void ServeSessions(ServiceRegistry& registry, const Sessions& sessions)
{
    ServeCredentialOpen(registry, "TAB_openSession", sessions);
    registry.Serve("TAB_closeSession", [sessions](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%n", &id) != 0)
            return ProtocolError;
        if (!sessions->Close(id))
            return InvalidHandle;
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace

void RegisterTabFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cquarn_fingerprints);
    // Handlers hold this shared pointer by value, which keeps the sessions alive after this
    // function returns. One object serves both generations, so a session opened once is good for
    // old and extended operations.
    const auto sessions = std::make_shared<CredentialSessions>(registry.State());
    ServeSessions(registry, sessions);
    // The list of generations is a temporary that ends with the loop, so the handlers must capture
    // their generation by value, as they do.
    for (const Generation& generation : {Old, Extended}) {
        ServeTemplates(registry, sessions, generation);
        ServeTabs(registry, sessions, generation);
    }
    ServeDeletion(registry, sessions, "TAB_deleteTemplate", EraseTemplate);
    ServeDeletion(registry, sessions, "TAB_deleteTabs", EraseTabs);
    ServeVersionQuery(registry, "TAB_query_api_version", 1, 2);
}

} // namespace printsim
