// JOBM's requests on archives, job order, job actions, job attributes and deletion by
// attributes, and ATTR's values of an attribute key with their flags. What clients send is kept
// in ServerData::jobRequests.
#include "printsim/c10/C10Services.h"

#include "printsim/StateChanges.h"
#include "printsim/WireAttributes.h"

#include "c10_types.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace printsim::c10 {

namespace {

// Copies the texts so that they can be kept after the request is gone. A null entry becomes an
// empty string and is not skipped, so the positions stay as sent. A null array gives an empty list
// whatever the count says.
std::vector<std::string> Texts(char** texts, int32_t count)
{
    std::vector<std::string> kept;
    for (int32_t i = 0; texts != nullptr && i < count; ++i)
        kept.emplace_back(texts[i] != nullptr ? texts[i] : "");
    return kept;
}

// The result points into the given vector and is good only as long as that vector is not changed.
// The first attribute of the name is returned, null if there is none.
const Attribute* Find(const std::vector<Attribute>& attributes, const std::string& name)
{
    for (const Attribute& attribute : attributes)
        if (attribute.name == name)
            return &attribute;
    return nullptr;
}

// A job matches when each named entry of the selection has its value among the job's.
bool Matches(const Job& job, const std::vector<Attribute>& selection)
{
    // Only the first attribute of each name is compared, unlike the Matches of the job list, which
    // accepts any of them. An empty selection sets no condition, so every job matches it.
    return std::all_of(selection.begin(), selection.end(), [&job](const Attribute& wanted) {
        const Attribute* found = Find(job.attributes, wanted.name);
        return found != nullptr && found->value == wanted.value;
    });
}

// These calls are recorded and answered, but the scenario's jobs stay as they are: archiving
// removes none and unarchiving adds none.
void ServeArchiveCalls(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("JOBM_archiveJob", [&state](loopback::ServerCall& call) {
        char* path = nullptr;
        char* jobId = nullptr;
        int32_t options[3] = {};
        int32_t sessionId = 0;
        // The three options arrive last first, so the array is filled from its end: options 1, 2,
        // 3 come as 3, 2, 1 and are kept in their proper order.
        if (call.Read("%O%08s%n%n%n%08s%n", nullptr, nullptr, &path, &options[2], &options[1],
                      &options[0], &jobId, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        if (jobId == nullptr || path == nullptr)
            return BadParam;
        // The output word is whatever a test has set and goes out beside the status, which stays
        // 0. The job id is not looked up, so an unknown one is recorded and answered in the same
        // way.
        const int32_t output = state.With([&](ServerData& data) {
            data.jobRequests.archiveCalls.push_back(
                ArchiveCall{"JOBM_archiveJob", jobId, path, {options[0], options[1], options[2]}});
            return data.jobRequests.archiveOutput;
        });
        call.Reply("%n%0n", 0, &output);
        return 0;
    });

    registry.Serve("JOBM_unarchiveJob", [&state](loopback::ServerCall& call) {
        char* archivedId = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &archivedId, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        if (archivedId == nullptr)
            return BadParam;
        state.With([&](ServerData& data) {
            // The path and the numbers are left empty because this request carries neither.
            data.jobRequests.archiveCalls.push_back(
                ArchiveCall{"JOBM_unarchiveJob", archivedId, "", {}});
        });
        // The new id is derived from the old one, so a test can foretell it: job-7 gives
        // restored-job-7.
        const std::string newId = std::string("restored-") + archivedId;
        call.Reply("%n%08s", 0, newId.c_str());
        return 0;
    });

    registry.Serve("JOBM_unarchiveFromPath", [&state](loopback::ServerCall& call) {
        char* path = nullptr;
        int32_t flag = 0;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%n%n", nullptr, nullptr, &path, &flag, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        if (path == nullptr)
            return BadParam;
        state.With([&](ServerData& data) {
            // Here the job id is the empty field, since the request names only a path; the flag is
            // the single number.
            data.jobRequests.archiveCalls.push_back(
                ArchiveCall{"JOBM_unarchiveFromPath", "", path, {flag}});
        });
        // The whole path goes into the id, separators included: a/b gives restored-from-a/b. The
        // different prefix shows which of the two calls made it.
        const std::string newId = std::string("restored-from-") + path;
        call.Reply("%n%08s", 0, newId.c_str());
        return 0;
    });
}

// Both lists answer from the same archives; only the road differs.
int32_t ReplyArchiveList(ServerState& state, loopback::ServerCall& call, const char* location)
{
    // Must come before the lookup, which builds a std::string from the location.
    if (location == nullptr)
        return BadParam;
    // A location without archives is answered with empty lists and status 0, not with an error.
    // The entries are copied so that the lock is free while the reply is built.
    const std::vector<ArchiveEntry> entries = state.With([&](ServerData& data) {
        const auto found = data.jobRequests.archives.find(location);
        return found != data.jobRequests.archives.end() ? found->second
                                                        : std::vector<ArchiveEntry>{};
    });
    // The three vectors run in parallel, one place for each entry. The texts are pointers into the
    // copied entries, which therefore have to live until the reply.
    std::vector<const char*> names;
    std::vector<int64_t> values;
    std::vector<const char*> texts;
    for (const ArchiveEntry& entry : entries) {
        names.push_back(entry.name.c_str());
        values.push_back(entry.value);
        texts.push_back(entry.text.c_str());
    }
    const auto count = static_cast<int32_t>(entries.size());
    // The outputs go last first, texts, then values, then names, each with the same count.
    // Changing this order on one side only would swap names and texts without any error, as both
    // are arrays of strings.
    call.Reply("%n%O%0n@08*s%0n@8l%0n@08*s", 0, nullptr, texts.data(), 1, count, values.data(), 1,
               count, names.data(), 1, count);
    return 0;
}

void ServeArchiveLists(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("JOBM_getLocalArchiveList", [&state](loopback::ServerCall& call) {
        char* location = nullptr;
        // This request carries no session id, so there is no session to check and the list can be
        // had without opening one. The remote list below does carry one and checks it.
        if (call.Read("%O%O%O%O%08s", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, &location) != 0)
            return ProtocolError;
        return ReplyArchiveList(state, call, location);
    });

    registry.Serve("JOBM_getRemoteArchiveList", [&state](loopback::ServerCall& call) {
        char* location = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%O%O%O%08s%n", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, &location, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        return ReplyArchiveList(state, call, location);
    });
}

void ServeJobOrder(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("JOBM_getJobOrder", [&state](loopback::ServerCall& call) {
        int32_t orderParam = 0;
        int32_t sessionId = 0;
        if (call.Read("%n%O%O%n", &orderParam, nullptr, nullptr, nullptr, nullptr, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        // The parameter is recorded but does not influence the answer, which is the order of the
        // scenario's jobs. The ids are copied, since the pointers built from them are used after
        // the lock is released.
        const std::vector<std::string> ids = state.With([&](ServerData& data) {
            data.jobRequests.jobOrderParams.push_back(orderParam);
            std::vector<std::string> order;
            for (const Job& job : data.scenario.jobs)
                order.push_back(job.id);
            return order;
        });
        std::vector<const char*> texts;
        for (const std::string& id : ids)
            texts.push_back(id.c_str());
        call.Reply("%n%O%0n@08*s", 0, nullptr, texts.data(), 1, static_cast<int32_t>(texts.size()));
        return 0;
    });

    registry.Serve("JOBM_setJobOrder", [&state](loopback::ServerCall& call) {
        int32_t orderParam = 0;
        int32_t count = 0;
        char** ids = nullptr;
        int32_t received = 0;
        int32_t sessionId = 0;
        // The number of ids comes twice, as a parameter of its own and as the length the array
        // brings along, which lands in received.
        if (call.Read("%n%n%0n@08s%n", &orderParam, &count, &ids, 1, &received, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        // The two numbers must agree; a request that contradicts itself is refused before anything
        // is recorded.
        if (count != received)
            return BadParam;
        // The order sent is only recorded. The jobs are not rearranged, so JOBM_getJobOrder goes
        // on answering the scenario's order.
        state.With([&](ServerData& data) {
            data.jobRequests.jobOrderParams.push_back(orderParam);
            data.jobRequests.jobOrdersSent.push_back(Texts(ids, received));
        });
        call.Reply("%n", 0);
        return 0;
    });
}

void ServeJobChanges(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("JOBM_performAction", [&state](loopback::ServerCall& call) {
        int32_t action = 0;
        int32_t count = 0;
        char** ids = nullptr;
        int32_t received = 0;
        int32_t sessionId = 0;
        if (call.Read("%n%n%0n@08s%n", &action, &count, &ids, 1, &received, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        if (count != received)
            return BadParam;
        // The action is recorded and applied in one locked step, so no reader finds one without
        // the other. The result is not examined, and the client gets 0 whichever ids it sent.
        state.With([&](ServerData& data) {
            data.jobRequests.jobActions.push_back(JobAction{Texts(ids, received), action});
            // Uses the ids from the record just stored, so what is applied is the same list that a
            // test reads back.
            ApplyJobAction(data, action, data.jobRequests.jobActions.back().jobIds);
        });
        call.Reply("%n", 0);
        return 0;
    });

    registry.Serve("JOBM_deleteJobsWithSelectedAttributes", [&state](loopback::ServerCall& call) {
        ConcordAttributes* selection = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%08*{%n", &selection, g_ConcordAttributes_fmt, g_ConcordAttributes_offsets,
                      &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        // A null selection is refused here, while in the job list call it means that there is no
        // filter.
        if (selection == nullptr)
            return BadParam;
        const std::vector<Attribute> wanted = AttributesOf(*selection);
        state.With([&](ServerData& data) {
            data.jobRequests.deleteSelections.push_back(wanted);
            // The ids are gathered first and the jobs removed afterwards, because removing a job
            // during the loop would change the list that the loop walks over. They are copies for
            // the same reason. If nothing matches, the answer is still 0 and the selection is on
            // record.
            std::vector<std::string> matching;
            for (const Job& job : data.scenario.jobs)
                if (Matches(job, wanted))
                    matching.push_back(job.id);
            for (const std::string& jobId : matching)
                RemoveJob(data, jobId);
        });
        call.Reply("%n", 0);
        return 0;
    });

    registry.Serve("JOBM_setJobAttributes", [&state](loopback::ServerCall& call) {
        ConcordAttributes* attributes = nullptr;
        char* jobId = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%08*{%08s%n", &attributes, g_ConcordAttributes_fmt,
                      g_ConcordAttributes_offsets, &jobId, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        if (jobId == nullptr)
            return BadParam;
        // No attributes count as an empty list and not as a bad parameter, so the job is still
        // looked up and an unknown one is still reported.
        const std::vector<Attribute> sent =
            attributes != nullptr ? AttributesOf(*attributes) : std::vector<Attribute>{};
        const int32_t status = state.With([&](ServerData& data) {
            // A false result is passed on to the client as JobNotFound.
            return AddJobAttributes(data, jobId, sent) ? 0 : JobNotFound;
        });
        if (status != 0)
            return status;
        call.Reply("%n", 0);
        return 0;
    });
}

void ServeAttributeValues(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("ATTR_getAttributeValues", [&state](loopback::ServerCall& call) {
        char* key = nullptr;
        int32_t deviceIndex = 0;
        int32_t sessionId = 0;
        if (call.Read("%O%O%O%08s%n%n", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &key,
                      &deviceIndex, &sessionId) != 0)
            return ProtocolError;
        // Asks for an ATTR session; an open JOBM session does not serve here.
        if (!state.IsOpen(sessionId, Service::Attributes))
            return InvalidHandle;
        if (key == nullptr)
            return BadParam;
        // The optional keeps two cases apart: a key that is not listed is answered KeyNotFound,
        // while a listed key without values gives empty lists and status 0. Device and key are
        // looked up as a pair, so a key set for device 0 is not found for device 1.
        const auto values = state.With([&](ServerData& data) {
            const auto found = data.jobRequests.attributeValues.find({deviceIndex, key});
            return found != data.jobRequests.attributeValues.end()
                       ? std::optional(found->second)
                       : std::nullopt;
        });
        if (!values)
            return KeyNotFound;
        std::vector<const char*> texts;
        std::vector<int32_t> flags;
        // Bound by reference so that the pointers lead into values, which lives until the reply;
        // pointers into a copied pair would dangle after each turn.
        for (const auto& [text, flag] : *values) {
            texts.push_back(text.c_str());
            flags.push_back(flag);
        }
        const auto count = static_cast<int32_t>(values->size());
        // Flags go before texts, last first as elsewhere. Both arrays have the same count and are
        // matched by position.
        call.Reply("%n%O%0n@8n%0n@08*s", 0, nullptr, flags.data(), 1, count, texts.data(), 1,
                   count);
        return 0;
    });
}

} // namespace

// Opens no sessions itself: the handlers check for an open JOBM or ATTR session at each call, the
// local archive list excepted.
void RegisterJobRequests(ServiceRegistry& registry)
{
    ServeArchiveCalls(registry);
    ServeArchiveLists(registry);
    ServeJobOrder(registry);
    ServeJobChanges(registry);
    ServeAttributeValues(registry);
}

} // namespace printsim::c10
