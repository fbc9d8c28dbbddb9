/*
 * Drives the workflow client library through function pointers looked up at run time. Load opens
 * the library and resolves the entry points of one operation, OpenSession then obtains the session
 * handle, and the remaining calls pass that handle on and return the library's code. A call
 * without a session, or one whose entry point was not looked up, returns NoSession and does not
 * reach the library.
 */
#include "WorkflowClient.h"

#include "SharedLibrary.h"

namespace {

constexpr char SessionLanguage[] = "english";
constexpr int32_t FetchFlags = 0;
constexpr int32_t DuplicateFlags = 1;
constexpr int32_t NoSession = -1;

// The text the library wrote into a buffer of MRJobIdBytes, up to its terminator.
std::string BufferText(const char* buffer)
{
    std::size_t length = 0;
    // The bound stops the scan when no terminator is found, so the result holds at most
    // MRJobIdBytes - 1 characters.
    while (length < MRJobIdBytes - 1 && buffer[length] != '\0')
        ++length;
    return std::string(buffer, length);
}

} // namespace

// Holds the loaded library together with the pointers into it, which are usable only while it
// stays loaded. A pointer outside the chosen operation stays null, and the calling methods test
// for that.
struct WorkflowClient::Library
{
    SharedLibrary library;
    // decltype takes the signature from the client header without using the function itself, so
    // the program needs no link-time reference to the library.
    decltype(&MROpenSession) open = nullptr;
    decltype(&MRCloseSession) close = nullptr;
    decltype(&MREnumNetworkPrinters) enumerate = nullptr;
    decltype(&MRGetModulesForWorkflow_DIME) fetchWorkflow = nullptr;
    decltype(&MRGetWorkflowDataForJob_DIME) fetchJobWorkflow = nullptr;
    decltype(&MRCreateNewJobEx) create = nullptr;
    decltype(&MRDuplicateJob) duplicate = nullptr;
    decltype(&MRSetWorkflowDataForJob_DIME) sendJobWorkflow = nullptr;
    decltype(&MRDeleteJob) remove = nullptr;

    bool LookUpFor(Operation operation)
    {
        // The closing call is required along with the opening one, so that a session can be closed
        // once it is open.
        if (!library.LookUp("MRCloseSession", close) || !library.LookUp("MROpenSession", open))
            return false;
        switch (operation) {
        case Operation::List:
            return library.LookUp("MREnumNetworkPrinters", enumerate);
        case Operation::Fetch:
            return library.LookUp("MRGetModulesForWorkflow_DIME", fetchWorkflow) &&
                   library.LookUp("MRGetWorkflowDataForJob_DIME", fetchJobWorkflow);
        case Operation::Upload:
            return library.LookUp("MRCreateNewJobEx", create) &&
                   library.LookUp("MRDuplicateJob", duplicate) &&
                   library.LookUp("MRSetWorkflowDataForJob_DIME", sendJobWorkflow) &&
                   library.LookUp("MRDeleteJob", remove);
        }
        // Reached only with a value outside the enumeration, as each listed operation returns from
        // the switch.
        return false;
    }
};

std::unique_ptr<WorkflowClient> WorkflowClient::Load(const std::string& path, Operation operation)
{
    auto library = std::make_unique<Library>();
    // The library is opened before the lookups. On either failure the local pointer destroys the
    // Library object on return.
    if (!library->library.Open(path, SharedLibrary::Symbols::Global) ||
        !library->LookUpFor(operation))
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<WorkflowClient>(new WorkflowClient(std::move(library)));
}

WorkflowClient::WorkflowClient(std::unique_ptr<Library> library) : m_library(std::move(library)) {}

WorkflowClient::~WorkflowClient()
{
    // The destructor's body runs before the members are destroyed, so the library object still
    // exists when the session is closed through it.
    if (m_session != nullptr)
        m_library->close(m_session);
}

bool WorkflowClient::OpenSession(const WorkflowLogin& login)
{
    MRSession session = nullptr;
    const int32_t result = m_library->open(login.address.c_str(), login.userName.c_str(),
                                           login.password.c_str(), SessionLanguage, &session, 0);
    // The handle is kept only on success. After a refusal of the first login m_session stays null,
    // the other calls return NoSession and the destructor closes nothing.
    if (result != MROk || session == nullptr)
        return false;
    m_session = session;
    return true;
}

int32_t WorkflowClient::EnumerateWorkflows(MREnumCallback callback)
{
    if (m_session == nullptr || m_library->enumerate == nullptr)
        return NoSession;
    return m_library->enumerate(m_session, callback, nullptr);
}

int32_t WorkflowClient::FetchWorkflow(const std::string& workflow, const std::string& path)
{
    if (m_session == nullptr || m_library->fetchWorkflow == nullptr)
        return NoSession;
    return m_library->fetchWorkflow(m_session, workflow.c_str(), path.c_str(), FetchFlags);
}

int32_t WorkflowClient::FetchJobWorkflow(const std::string& jobId, const std::string& path)
{
    if (m_session == nullptr || m_library->fetchJobWorkflow == nullptr)
        return NoSession;
    return m_library->fetchJobWorkflow(m_session, jobId.c_str(), path.c_str(), FetchFlags);
}

int32_t WorkflowClient::CreateJob(const std::string& folder, const std::string& jobName,
                                  const std::string& path, std::string& jobId)
{
    if (m_session == nullptr || m_library->create == nullptr)
        return NoSession;
    // copy writes no terminator. The zeroed buffer supplies it, because at most MRJobIdBytes - 1
    // characters are copied and the last byte stays zero; a longer id is cut.
    char buffer[MRJobIdBytes] = {};
    jobId.copy(buffer, MRJobIdBytes - 1);
    const int32_t result =
        m_library->create(m_session, folder.c_str(), jobName.c_str(), path.c_str(), buffer);
    // The id is taken over whatever the result, so the caller must look at the code first. If the
    // library leaves the buffer alone, the id that was passed in comes back.
    jobId = BufferText(buffer);
    return result;
}

int32_t WorkflowClient::DuplicateJob(const std::string& jobId, const std::string& folder,
                                     const std::string& path, std::string& newJobId)
{
    if (m_session == nullptr || m_library->duplicate == nullptr)
        return NoSession;
    // Starts empty, unlike the buffer in CreateJob, so newJobId becomes empty when the library
    // writes no id.
    char buffer[MRJobIdBytes] = {};
    const int32_t result = m_library->duplicate(m_session, jobId.c_str(), folder.c_str(),
                                                path.c_str(), buffer, DuplicateFlags);
    newJobId = BufferText(buffer);
    return result;
}

int32_t WorkflowClient::SendJobWorkflow(const std::string& jobId, const std::string& path)
{
    if (m_session == nullptr || m_library->sendJobWorkflow == nullptr)
        return NoSession;
    return m_library->sendJobWorkflow(m_session, jobId.c_str(), path.c_str());
}

int32_t WorkflowClient::DeleteJob(const std::string& jobId)
{
    if (m_session == nullptr || m_library->remove == nullptr)
        return NoSession;
    return m_library->remove(m_session, jobId.c_str());
}
