// JOBM: the job list with its attributes, previews and preflight, the job list's lock and the
// request for thumbnail events. The job events themselves go out through PrintSim.
#include "printsim/c10/C10Services.h"

#include "printsim/StateChanges.h"
#include "printsim/WireAttributes.h"

#include "c10_types.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace printsim::c10 {

namespace {

// The width of one identifier row. It sizes the rows and is also given to Reply as the inner
// dimension of the array, so both must come from this one constant.
constexpr std::size_t JobIdBytes = sizeof(ConcordJobId);

// The job's attributes that the selection names (all of them without a selection).
std::vector<Attribute> Selected(const Job& job, const ConcordAttributes* selection)
{
    // Only a null selection means all attributes. A selection that is there but has no names, or a
    // count of 0, keeps none.
    if (selection == nullptr)
        return job.attributes;
    std::vector<Attribute> kept;
    // The job's attributes drive the outer loop, so the result has the job's order and not the
    // selection's. The break keeps an attribute from being added twice when the selection names it
    // twice. Names the job lacks are passed over without an error.
    for (const Attribute& attribute : job.attributes) {
        for (int32_t i = 0; selection->names != nullptr && i < selection->count; ++i) {
            if (selection->names[i] != nullptr && attribute.name == selection->names[i]) {
                kept.push_back(attribute);
                break;
            }
        }
    }
    return kept;
}

// Whether the job carries every value the selection names (entries with a value filter).
bool Matches(const Job& job, const ConcordAttributes* selection)
{
    // Without a selection, its values or its names the loop does not run and the job matches.
    for (int32_t i = 0; selection != nullptr && selection->values != nullptr &&
                        selection->names != nullptr && i < selection->count;
         ++i) {
        // An entry without a value only picks an attribute for the answer and puts no condition on
        // the job.
        if (selection->values[i] == nullptr || selection->names[i] == nullptr)
            continue;
        // If the job has several attributes of that name, one with the right value is enough.
        // Across the entries of the selection all conditions must hold, so the first one that
        // fails decides.
        const bool carries = std::any_of(
            job.attributes.begin(), job.attributes.end(), [&](const Attribute& attribute) {
                return attribute.name == selection->names[i] &&
                       attribute.value == std::string(selection->values[i]);
            });
        if (!carries)
            return false;
    }
    return true;
}

// One identifier a row; an identifier of 64 bytes or more fills its row without a NUL.
std::array<char, JobIdBytes> Row(const std::string& id)
{
    // Starts as all zeros, so a shorter identifier is padded with NULs up to the row's width.
    std::array<char, JobIdBytes> row{};
    // The smaller of the two sizes keeps a long identifier from running over the row. What does
    // not fit is cut, so two identifiers that differ only after that point give equal rows.
    std::memcpy(row.data(), id.data(), std::min(id.size(), row.size()));
    return row;
}

// Runs `read` on the job of that id under the state's lock: its answer, or JobNotFound.
template <typename Read> int32_t WithJob(ServerState& state, const char* jobId, Read read)
{
    // The reader gets a reference that is good only while the lock is held, so it must copy out
    // what the reply needs. Its return type has to be that of JobNotFound, because the lambda's
    // type is deduced from both returns.
    return state.With([&](ServerData& data) {
        for (const Job& job : data.scenario.jobs) {
            // The null test must come first, as comparing a std::string with a null pointer is
            // undefined. A null id therefore ends as JobNotFound. If two jobs share an id, the
            // first one answers.
            if (jobId != nullptr && job.id == jobId)
                return read(job);
        }
        return JobNotFound;
    });
}

// Serves a page of job identifiers as fixed-width rows, limited by the room the client names, by
// its capacity and by the jobs left from the first index on.
void ServeJobIds(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("JOBM_getJobList", [&state](loopback::ServerCall& call) {
        int32_t* room = nullptr;
        int32_t capacity = 0;
        int32_t firstIndex = 0;
        int32_t sessionId = 0;
        if (call.Read("%08n%O%n%n%n", &room, nullptr, nullptr, &capacity, &firstIndex,
                      &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        // Negative numbers have to be refused before the casts below, where -1 would become a huge
        // unsigned limit.
        if (room == nullptr || *room < 0 || capacity < 0 || firstIndex < 0)
            return BadParam;
        // Works on a copy of the whole list, so the page stays consistent even if jobs change
        // while the reply is built.
        const std::vector<Job> jobs =
            state.With([](ServerData& data) { return data.scenario.jobs; });
        // Held to the list's size so that the subtraction below cannot wrap. With five jobs, first
        // index 3, room 10 and capacity 4, the page holds two rows; first index 9 becomes 5 and
        // gives an empty page with status 0.
        const std::size_t first = std::min(static_cast<std::size_t>(firstIndex), jobs.size());
        const std::size_t count =
            std::min({static_cast<std::size_t>(*room), static_cast<std::size_t>(capacity),
                      jobs.size() - first});
        std::vector<std::array<char, JobIdBytes>> rows;
        for (std::size_t i = first; i < first + count; ++i)
            rows.push_back(Row(jobs[i].id));
        const int32_t returned = static_cast<int32_t>(count);
        // The rows go out as an array of two dimensions, the number of rows and the bytes of each,
        // without a terminator being needed inside a row.
        call.Reply("%n%O%0n@i", 0, nullptr, rows.data(), 2, returned,
                   static_cast<int>(JobIdBytes));
        return 0;
    });
}

// A job's attributes, one of them, and its page count.
void ServeJobAttributes(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("JOBM_getJobAttributes", [&state](loopback::ServerCall& call) {
        char* jobId = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &jobId, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        std::vector<Attribute> attributes;
        // The attributes are copied under the lock; the wire form is made from the copy once the
        // lock is free.
        const int32_t status = WithJob(state, jobId, [&](const Job& job) {
            attributes = job.attributes;
            return 0;
        });
        if (status != 0)
            return status;
        // Must live until the reply is made, because Get hands out a pointer to what this object
        // holds.
        WireAttributes wire(attributes);
        call.Reply("%n%08*{", 0, wire.Get(), g_ConcordAttributes_fmt, g_ConcordAttributes_offsets);
        return 0;
    });
    registry.Serve("JOBM_getJobAttribute", [&state](loopback::ServerCall& call) {
        char* key = nullptr;
        char* jobId = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%08s%n", nullptr, nullptr, &key, &jobId, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        // Refused here because the search below compares the key with strings, which a null
        // pointer does not allow.
        if (key == nullptr)
            return BadParam;
        std::optional<std::string> value;
        // The first attribute of that name wins. A job without the key gives KeyNotFound, which
        // tells the client that the job itself exists; an unknown job gives JobNotFound.
        const int32_t status = WithJob(state, jobId, [&](const Job& job) {
            for (const Attribute& attribute : job.attributes) {
                if (attribute.name == key) {
                    value = attribute.value;
                    return 0;
                }
            }
            return KeyNotFound;
        });
        if (status != 0)
            return status;
        // An absent value goes out as a null text, which a client can tell from an empty one.
        call.Reply("%n%08s", 0, value ? value->c_str() : nullptr);
        return 0;
    });
    registry.Serve("JOBM_getNumPages", [&state](loopback::ServerCall& call) {
        char* jobId = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%08s%n", nullptr, nullptr, &jobId, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        int32_t pages = 0;
        // The page count is the one stored with the job; nothing is counted here.
        const int32_t status = WithJob(state, jobId, [&](const Job& job) {
            pages = job.pageCount;
            return 0;
        });
        if (status != 0)
            return status;
        call.Reply("%n%0n", 0, &pages);
        return 0;
    });
}

// Serves a page of jobs in which the selection does two things: its values filter the jobs through
// Matches, and its names choose the attributes sent through Selected.
void ServeJobList(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("JOBM_getJobListWithSelectedAttributes", [&state](loopback::ServerCall& call) {
        int32_t* capacity = nullptr;
        ConcordAttributes* selection = nullptr;
        int32_t maxJobs = 0;
        int32_t firstIndex = 0;
        int32_t sessionId = 0;
        if (call.Read("%08n%O%08*{%O%n%n%n", &capacity, nullptr, nullptr, &selection,
                      g_ConcordAttributes_fmt, g_ConcordAttributes_offsets, nullptr, nullptr,
                      &maxJobs, &firstIndex, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        // As in JOBM_getJobList, negative numbers are refused before they are cast to unsigned
        // ones.
        if (capacity == nullptr || *capacity < 0 || firstIndex < 0 || maxJobs < 0)
            return BadParam;
        const std::vector<Job> jobs =
            state.With([](ServerData& data) { return data.scenario.jobs; });
        std::size_t wanted = static_cast<std::size_t>(*capacity);
        // A maximum of 0 sets no limit beyond the capacity, whereas a capacity of 0 gives an empty
        // list.
        if (maxJobs > 0)
            wanted = std::min(wanted, static_cast<std::size_t>(maxJobs));
        const std::size_t first = std::min(static_cast<std::size_t>(firstIndex), jobs.size());
        // The page is cut before the filter is applied, so this limits the jobs looked at, not the
        // matches. With four jobs of which only the third matches, capacity 2 and first index 0,
        // the answer is empty; first index 2 finds it.
        const std::size_t count = std::min(wanted, jobs.size() - first);

        std::vector<std::array<char, JobIdBytes>> rows;
        std::vector<std::vector<Attribute>> attributes;
        for (std::size_t i = first; i < first + count; ++i) {
            if (!Matches(jobs[i], selection))
                continue;
            // The row and the attributes are added together, so the same position in both vectors
            // belongs to the same job.
            rows.push_back(Row(jobs[i].id));
            attributes.push_back(Selected(jobs[i], selection));
        }
        // The unique_ptrs keep each wire list at its address while the vector grows, as
        // listPointers holds addresses into them.
        std::vector<std::unique_ptr<WireAttributes>> lists;
        std::vector<ConcordAttributes*> listPointers;
        for (const std::vector<Attribute>& list : attributes) {
            lists.push_back(std::make_unique<WireAttributes>(list));
            listPointers.push_back(lists.back()->Get());
        }
        // Taken from the rows that passed the filter and not from count, which may be larger.
        const int32_t returned = static_cast<int32_t>(rows.size());
        // Both arrays carry the same length, and a client pairs a job's attributes with its
        // identifier by position alone.
        call.Reply("%n%O%0n@8*{%0n@i", 0, nullptr, listPointers.data(), 1, returned,
                   g_ConcordAttributes_fmt, g_ConcordAttributes_offsets, rows.data(), 2, returned,
                   static_cast<int>(JobIdBytes));
        return 0;
    });
}

// Both preview calls look up a path stored with the job. The format, sizes and scale are read
// because they are part of the request, but they do not change the answer.
void ServePreviews(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("JOBM_getPreviewFilename", [&state](loopback::ServerCall& call) {
        int32_t formatCode = 0;
        int32_t height = 0;
        int32_t width = 0;
        double scale = 0;
        int32_t sizeCode = 0;
        int32_t thumbnail = 0;
        char* jobId = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%n%n%n%d%n%n%08s%n", nullptr, nullptr, &formatCode, &height, &width,
                      &scale, &sizeCode, &thumbnail, &jobId, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        // A null id is BadParam here, while JOBM_getPreviewFilename2 leaves it to WithJob, which
        // answers JobNotFound.
        if (jobId == nullptr)
            return BadParam;
        std::string path;
        const int32_t status = state.With([&](ServerData& data) {
            for (const Job& job : data.scenario.jobs) {
                if (job.id != jobId)
                    continue;
                // The thumbnail number is the key of the stored paths. A job that has no path
                // under it gives ItemNotFound, so the client can tell this from an unknown job.
                auto found = job.previewPaths.find(thumbnail);
                if (found == job.previewPaths.end())
                    return ItemNotFound;
                path = found->second;
                return 0;
            }
            return JobNotFound;
        });
        if (status != 0)
            return status;
        call.Reply("%n%0s", 0, path.c_str());
        return 0;
    });
    registry.Serve("JOBM_getPreviewFilename2", [&state](loopback::ServerCall& call) {
        int32_t formatCode = 0;
        int32_t height = 0;
        int32_t width = 0;
        double scale = 0;
        int32_t sizeCode = 0;
        int32_t page = 0;
        char* jobId = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%O%n%n%n%d%n%n%08s%n", nullptr, nullptr, nullptr, nullptr, &formatCode,
                      &height, &width, &scale, &sizeCode, &page, &jobId, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        std::string path;
        int32_t orientation = 0;
        const int32_t status = WithJob(state, jobId, [&](const Job& job) {
            auto found = job.previewPaths.find(page);
            if (found == job.previewPaths.end())
                return ItemNotFound;
            path = found->second;
            auto turned = job.previewOrientations.find(page);
            // A missing orientation is no error: the path alone decides whether the preview
            // exists, and the orientation falls back to 0.
            orientation = turned != job.previewOrientations.end() ? turned->second : 0;
            return 0;
        });
        if (status != 0)
            return status;
        call.Reply("%n%0n%0s", 0, &orientation, path.c_str());
        return 0;
    });
    registry.Serve("JOBM_sendThumbnailEvents", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%n", &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        // The request is only counted; this handler sends no event itself.
        state.With([](ServerData& data) { ++data.thumbnailRequests; });
        call.Reply("%n", 0);
        return 0;
    });
}

void ServePreflight(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("JOBM_getPreflightResultFile", [&state](loopback::ServerCall& call) {
        char* name = nullptr;
        int32_t flag = 0;
        int32_t sessionId = 0;
        // The flag is read to get at the session id behind it and has no effect on the answer.
        if (call.Read("%O%08s%n%n", nullptr, nullptr, &name, &flag, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        std::string resultFile;
        const int32_t status = state.With([&](ServerData& data) {
            for (const Job& job : data.scenario.jobs) {
                // A null name matches no job, so it ends as JobNotFound. The test also guards the
                // comparison after it.
                if (name == nullptr || job.id != name)
                    continue;
                // The job exists but has no result file, which is a different answer from the one
                // for an unknown job.
                if (!job.preflightResultFile)
                    return ItemNotFound;
                resultFile = *job.preflightResultFile;
                return 0;
            }
            return JobNotFound;
        });
        if (status != 0)
            return status;
        call.Reply("%n%08s", 0, resultFile.c_str());
        return 0;
    });
    registry.Serve("JOBM_performPreflightAction", [&state](loopback::ServerCall& call) {
        int32_t action = 0;
        char* name = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%n%08s%n", &action, &name, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        const int32_t status = state.With([&](ServerData& data) {
            // The null test short-circuits, so a null name never reaches ApplyPreflightAction. A
            // null name and a false result both become JobNotFound.
            return name != nullptr && ApplyPreflightAction(data, action, name) ? 0 : JobNotFound;
        });
        if (status != 0)
            return status;
        call.Reply("%n", 0);
        return 0;
    });
}

// Lock and unlock of the job list: one session holds the lock at a time.
void ServeJobListLock(ServiceRegistry& registry)
{
    // The holder is kept in the state as a session id. The listing handlers of this file do not
    // look at it, so jobs can be listed while another session has the lock.
    ServerState& state = registry.State();
    registry.Serve("JOBM_lockJobList", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%n", &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        const bool locked = state.With([sessionId](ServerData& data) {
            // The holder may lock again and succeeds, but the locks are not counted, so one unlock
            // frees the list. If session 3 holds it, session 4 gets Busy and session 3 gets 0.
            // Test and assignment share one locked step, so two sessions cannot both find the list
            // free.
            if (data.jobListLockedBy && *data.jobListLockedBy != sessionId)
                return false;
            data.jobListLockedBy = sessionId;
            return true;
        });
        if (!locked)
            return Busy;
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("JOBM_unlockJobList", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%n", &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        const bool unlocked = state.With([sessionId](ServerData& data) {
            // An empty optional is unequal to any session id, so this refuses both a session that
            // is not the holder and an unlock when nobody holds the lock.
            if (data.jobListLockedBy != sessionId)
                return false;
            data.jobListLockedBy.reset();
            return true;
        });
        if (!unlocked)
            return BadParam;
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace

// Puts the JOBM sessions in place along with the handlers that ask for them. The version query is
// the one handler registered here directly that needs no session.
void RegisterJobManager(ServiceRegistry& registry)
{
    ServeSessions(registry, "JOBM", Service::JobManager);
    ServerState& state = registry.State();
    // Reads no parameters and checks no session, so a client can ask for the version before it
    // opens one.
    registry.Serve("JOBM_query_api_version", [&state](loopback::ServerCall& call) {
        // Both numbers are read in one locked step, so they belong together even if a test changes
        // the version meanwhile.
        const auto [major, minor] = state.With([](ServerData& data) {
            return std::make_pair(data.scenario.jobManagerMajor, data.scenario.jobManagerMinor);
        });
        // No status goes in front, unlike in the other replies here, and the minor number comes
        // before the major one.
        call.Reply("%0n%0n", &minor, &major);
        return 0;
    });
    registry.Serve("JOBM_getNumJobs", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%O%n", nullptr, nullptr, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        // Counts all jobs of the scenario, without the paging and filtering of the list calls.
        const int32_t count = state.With(
            [](ServerData& data) { return static_cast<int32_t>(data.scenario.jobs.size()); });
        call.Reply("%n%0n", 0, &count);
        return 0;
    });
    ServeJobListLock(registry);
    ServeJobList(registry);
    ServeJobIds(registry);
    ServeJobAttributes(registry);
    ServePreviews(registry);
    ServePreflight(registry);
}

} // namespace printsim::c10
