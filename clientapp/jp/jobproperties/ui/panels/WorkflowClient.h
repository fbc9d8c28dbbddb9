#pragma once

#include "mr2client.h"

#include <memory>
#include <string>

// What the workflow client library's session call receives. The password goes to that call and
// nowhere else: it is never logged, traced or written to a file.
struct WorkflowLogin
{
    std::string address;
    std::string userName;
    std::string password;
};

// The workflow client library, loaded for one operation: the file is opened, the entry points
// the operation needs are looked up, one session is opened and, when the object ends, closed
// before the library is unloaded. No handle or session outlives the object. GUI thread only.
class WorkflowClient
{
public:
    // The entry points each operation looks up, besides the session calls.
    enum class Operation
    {
        List,   // MREnumNetworkPrinters
        Fetch,  // MRGetModulesForWorkflow_DIME, MRGetWorkflowDataForJob_DIME
        Upload, // MRCreateNewJobEx, MRDuplicateJob, MRSetWorkflowDataForJob_DIME, MRDeleteJob
    };

    // Null when the library cannot be loaded or lacks one of the operation's entry points.
    static std::unique_ptr<WorkflowClient> Load(const std::string& path, Operation operation);
    ~WorkflowClient();

    WorkflowClient(const WorkflowClient&) = delete;
    WorkflowClient& operator=(const WorkflowClient&) = delete;

    // Logs in with the language "english"; false when the server refused (no session handle).
    bool OpenSession(const WorkflowLogin& login);

    // The library's own codes (MROk on success). Each needs an open session and its operation.
    int32_t EnumerateWorkflows(MREnumCallback callback);
    int32_t FetchWorkflow(const std::string& workflow, const std::string& path);
    int32_t FetchJobWorkflow(const std::string& jobId, const std::string& path);
    // `jobId` holds the job's id on entry and the new job's id after the call.
    int32_t CreateJob(const std::string& folder, const std::string& jobName,
                      const std::string& path, std::string& jobId);
    int32_t DuplicateJob(const std::string& jobId, const std::string& folder,
                         const std::string& path, std::string& newJobId);
    int32_t SendJobWorkflow(const std::string& jobId, const std::string& path);
    int32_t DeleteJob(const std::string& jobId);

private:
    struct Library;
    explicit WorkflowClient(std::unique_ptr<Library> library);

    std::unique_ptr<Library> m_library;
    MRSession m_session = nullptr;
};
