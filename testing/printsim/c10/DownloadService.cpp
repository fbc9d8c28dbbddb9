// DL: a download session's new job id, the file's contents in pieces, or the path a server on
// the client's machine reads the file from. Each session's job is kept in
// ServerData::jobRequests.downloads and joins the job list without attributes, with the job
// event of an added job.
#include "printsim/c10/C10Services.h"

#include "printsim/StateChanges.h"

#include <fstream>
#include <iterator>

namespace printsim::c10 {

namespace {

constexpr int32_t FileNotFound = -5;

// The session's downloaded job, or null before DL_getJobID.
DownloadedJob* JobOf(ServerData& data, int32_t sessionId)
{
    // The pointer leads into the downloads vector, so use it within the same With call and not
    // after a push_back there.
    for (DownloadedJob& job : data.jobRequests.downloads)
        if (job.sessionId == sessionId)
            return &job;
    return nullptr;
}

void ServeJobId(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("DL_getJobID", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%O%n", nullptr, nullptr, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::Download))
            return InvalidHandle;
        // Lookup and creation share one With call, so two calls of one session cannot both add a
        // job. A repeated call gets the first id back.
        const std::string jobId = state.With([&](ServerData& data) {
            if (DownloadedJob* known = JobOf(data, sessionId))
                return known->jobId;
            DownloadedJob job;
            job.sessionId = sessionId;
            // With the counter at 3 the id is "dl-3" and the next session's job gets "dl-4".
            job.jobId = "dl-" + std::to_string(data.jobRequests.nextDownloadedJob++);
            data.jobRequests.downloads.push_back(job);
            // The job list entry and the session's record are tied by this id alone.
            AddJob(data, Job{job.jobId, {}, {}, {}, {}});
            return job.jobId;
        });
        call.Reply("%n%0s", 0, jobId.c_str());
        return 0;
    });
}

void ServeContents(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("DL_write", [&state](loopback::ServerCall& call) {
        int64_t offset = 0;
        int32_t byteCount = 0;
        uint8_t* bytes = nullptr;
        int32_t received = 0;
        int32_t sessionId = 0;
        if (call.Read("%l%n%0n@8i%n", &offset, &byteCount, &bytes, 1, &received, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::Download))
            return InvalidHandle;
        // The count sent as its own number must match the length of the array that arrived; the
        // sign is checked before the cast to size_t below.
        if (received != byteCount || received < 0)
            return BadParam;
        const int32_t status = state.With([&](ServerData& data) {
            DownloadedJob* job = JobOf(data, sessionId);
            if (job == nullptr)
                return JobNotFound;
            // A piece at offset 0 starts the file over, so a client can send it again from the
            // beginning.
            if (offset == 0)
                job->contents.clear();
            // Pieces must arrive in order without gaps or overlap: after 100 bytes only offset
            // 100, or 0 to restart, is taken. Offset 50 or 150 gets BadParam and leaves the
            // contents as they were.
            if (offset != static_cast<int64_t>(job->contents.size()))
                return BadParam;
            job->contents.append(reinterpret_cast<const char*>(bytes),
                                 static_cast<std::size_t>(received));
            return 0;
        });
        if (status != 0)
            return status;
        call.Reply("%n", 0);
        return 0;
    });

    registry.Serve("DL_writeRemoteFile", [&state](loopback::ServerCall& call) {
        char* path = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%08s%n", &path, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::Download))
            return InvalidHandle;
        if (path == nullptr)
            return BadParam;
        // The file is read before With is entered, so the state is not held during disk access. It
        // also means a file that cannot be opened is reported ahead of a missing job.
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return FileNotFound;
        const std::string contents{std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>()};
        const int32_t status = state.With([&](ServerData& data) {
            DownloadedJob* job = JobOf(data, sessionId);
            if (job == nullptr)
                return JobNotFound;
            // Replaces whatever DL_write had gathered, where DL_write itself appends.
            job->contents = contents;
            job->remotePath = path;
            return 0;
        });
        if (status != 0)
            return status;
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace

// Within a session DL_getJobID has to come first: both write operations look up the job it creates
// and answer JobNotFound without it.
void RegisterDownloads(ServiceRegistry& registry)
{
    ServeJobId(registry);
    ServeContents(registry);
}

} // namespace printsim::c10
