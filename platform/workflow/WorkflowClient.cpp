// The workflow client stand-in: answers from the scenario file (WorkflowScenario.h). MR2CLIENT_LOG
// names a file that receives one line per call with its arguments (never the password, only
// whether one came).
#include "mr2client.h"

#include "WorkflowScenario.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// All differ from MROk. BadArgument reports a missing required pointer; Refused stands for a
// refused login or a failing create, and Failed for the other scripted failures and for exchange
// files that can't be written.
constexpr int32_t BadArgument = 1;
constexpr int32_t Refused = 2;
constexpr int32_t Failed = 3;

// What an MRSession handle points to. The scenario is loaded once when the session opens, so later
// changes to the file or the environment affect only new sessions. The counter numbers the ids
// made up for created and duplicated jobs alike.
struct Session
{
    WorkflowScenario scenario;
    int32_t jobs = 0;
};

// The file is opened for appending and closed again within the statement, so a line is handed over
// before the call goes on. Without the variable nothing is logged.
void Log(const std::string& line)
{
    if (const char* path = std::getenv("MR2CLIENT_LOG"))
        std::ofstream(path, std::ios::app) << line << "\n";
}

// Building a std::string from a null pointer is undefined, so arguments pass through here before
// they are logged.
std::string Text(const char* text)
{
    return text != nullptr ? text : "(null)";
}

// The call name must match the word used in the scenario's "fail" entries.
bool Fails(const Session& session, const char* call)
{
    return session.scenario.failingCalls.count(call) != 0;
}

// Chooses between three cases: an entry without an id leaves the buffer as it was, an entry with
// one copies it, and no entry makes up the next number. With no entries, a create followed by a
// duplicate gives MR-1 and MR-2. Scripted ids don't advance the counter.
void WriteId(Session& session, const char* call, char* buffer)
{
    const auto scripted = session.scenario.ids.find(call);
    if (scripted != session.scenario.ids.end() && !scripted->second)
        return;
    const std::string id = scripted != session.scenario.ids.end()
                               ? *scripted->second
                               : "MR-" + std::to_string(++session.jobs);
    // strncpy fills the rest of its 255 bytes with zeros, so all 256 bytes of the buffer are
    // written however short the id is. A longer id is cut, and the last byte ends it.
    std::strncpy(buffer, id.c_str(), MRJobIdBytes - 1);
    buffer[MRJobIdBytes - 1] = '\0';
}

int32_t WriteExchangeFile(const Session& session, const std::string& heading, const char* path)
{
    std::ofstream file(path, std::ios::trunc);
    file << heading << "\n";
    for (const std::string& line : session.scenario.data)
        file << line << "\n";
    // A file that couldn't be opened ignores the writes and leaves the stream failed, so one test
    // here covers opening and writing.
    return file ? MROk : Failed;
}

} // namespace

extern "C" int32_t MROpenSession(const char* address, const char* userName, const char* password,
                                 const char* language, MRSession* session, int32_t flags)
{
    // Logging comes before the argument checks, so rejected calls leave a line too. A null
    // password and an empty one look the same in it.
    Log("open address=" + Text(address) + " user=" + Text(userName) +
        " password=" + (password != nullptr && *password != '\0' ? "given" : "empty") +
        " language=" + Text(language) + " flags=" + std::to_string(flags));
    // The password and language may be null; they are only logged.
    if (session == nullptr || address == nullptr || userName == nullptr)
        return BadArgument;
    *session = nullptr;
    WorkflowScenario scenario = WorkflowScenario::Load();
    // The handle was already cleared, so a refused login leaves it null.
    if (scenario.loginRefused)
        return Refused;
    *session = new Session{std::move(scenario)};
    return MROk;
}

extern "C" int32_t MRCloseSession(MRSession session)
{
    Log("close");
    // The cast back to Session is needed for its destructor to run. Deleting a null handle does
    // nothing, so closing one also succeeds. The handle must not be used afterwards.
    delete static_cast<Session*>(session);
    return MROk;
}

extern "C" int32_t MREnumNetworkPrinters(MRSession session, MREnumCallback callback, void* context)
{
    Log(std::string("enum context=") + (context != nullptr ? "given" : "null"));
    if (session == nullptr || callback == nullptr)
        return BadArgument;
    const auto& own = *static_cast<Session*>(session);
    if (Fails(own, "enum"))
        return Failed;
    unsigned long index = 0;
    for (const WorkflowScenario::Record& record : own.scenario.records) {
        // Value-initialised, so the reserved fields are null. The texts point into the session's
        // own strings and aren't copied.
        HotFolderNPRecord entry{};
        entry.folder = record.folder.c_str();
        entry.workflow = record.workflow.c_str();
        entry.name = record.name.c_str();
        entry.number = record.number;
        // The callback's result is ignored, so it can't stop the list early. The context is passed
        // on untouched and may be null.
        callback(&entry, context, index++, 0);
    }
    return MROk;
}

extern "C" int32_t MRGetModulesForWorkflow_DIME(MRSession session, const char* workflow,
                                                const char* path, int32_t flags)
{
    Log("modules workflow=" + Text(workflow) + " file=" + Text(path) +
        " flags=" + std::to_string(flags));
    if (session == nullptr || workflow == nullptr || path == nullptr)
        return BadArgument;
    const auto& own = *static_cast<Session*>(session);
    // A scripted failure returns before the file is opened, so whatever stood at the path stays
    // there.
    return Fails(own, "modules") ? Failed
                                 : WriteExchangeFile(own, "workflow " + Text(workflow), path);
}

extern "C" int32_t MRGetWorkflowDataForJob_DIME(MRSession session, const char* jobId,
                                                const char* path, int32_t flags)
{
    Log("jobdata job=" + Text(jobId) + " file=" + Text(path) + " flags=" + std::to_string(flags));
    if (session == nullptr || jobId == nullptr || path == nullptr)
        return BadArgument;
    const auto& own = *static_cast<Session*>(session);
    // Same layout as the workflow's file, except that the heading names the job: "job MR-1", then
    // the data lines.
    return Fails(own, "jobdata") ? Failed : WriteExchangeFile(own, "job " + Text(jobId), path);
}

extern "C" int32_t MRCreateNewJobEx(MRSession session, const char* workflowFolder,
                                    const char* jobName, const char* workflowFile, char* jobId)
{
    Log("create folder=" + Text(workflowFolder) + " job=" + Text(jobName) +
        " file=" + Text(workflowFile));
    // Only the session and the id buffer are required. The folder, job name and file are just
    // logged, with a null shown as "(null)".
    if (session == nullptr || jobId == nullptr)
        return BadArgument;
    auto& own = *static_cast<Session*>(session);
    // Unlike the other scripted calls, a failing create answers Refused. The buffer is untouched
    // and no number is used up.
    if (Fails(own, "create"))
        return Refused;
    WriteId(own, "create", jobId);
    return MROk;
}

extern "C" int32_t MRDuplicateJob(MRSession session, const char* jobId, const char* workflowFolder,
                                  const char* workflowFile, char* newJobId, int32_t flags)
{
    Log("duplicate job=" + Text(jobId) + " folder=" + Text(workflowFolder) +
        " file=" + Text(workflowFile) + " flags=" + std::to_string(flags));
    if (session == nullptr || newJobId == nullptr)
        return BadArgument;
    auto& own = *static_cast<Session*>(session);
    if (Fails(own, "duplicate"))
        return Failed;
    // Draws on the same counter as MRCreateNewJobEx, so made-up ids don't repeat within a session.
    // The source job isn't looked up.
    WriteId(own, "duplicate", newJobId);
    return MROk;
}

extern "C" int32_t MRSetWorkflowDataForJob_DIME(MRSession session, const char* jobId,
                                                const char* workflowFile)
{
    Log("update job=" + Text(jobId) + " file=" + Text(workflowFile));
    if (session == nullptr)
        return BadArgument;
    // The workflow file isn't opened, so a missing one still succeeds.
    return Fails(*static_cast<Session*>(session), "update") ? Failed : MROk;
}

#ifndef MR2CLIENT_WITHOUT_DELETE
// Defining MR2CLIENT_WITHOUT_DELETE leaves this function out of the library. No job list is kept,
// so an unknown id succeeds too.
extern "C" int32_t MRDeleteJob(MRSession session, const char* jobId)
{
    Log("delete job=" + Text(jobId));
    if (session == nullptr)
        return BadArgument;
    return Fails(*static_cast<Session*>(session), "delete") ? Failed : MROk;
}
#endif
