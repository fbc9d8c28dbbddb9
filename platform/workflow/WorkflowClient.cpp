// The workflow client stand-in: sessions and job ids in memory. MR2CLIENT_LOG names a file that
// receives one line per call (never the password, only whether one came); MR2CLIENT_FAIL set to
// "open" or "create" makes that call fail.
#include "mr2client.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int32_t Ok = 0;
constexpr int32_t BadArgument = 1;
constexpr int32_t Refused = 2;

struct Session
{
    std::string address;
    std::string userName;
    int32_t jobs = 0;
};

void Log(const std::string& line)
{
    if (const char* path = std::getenv("MR2CLIENT_LOG"))
        std::ofstream(path, std::ios::app) << line << "\n";
}

bool Fails(const char* call)
{
    const char* failing = std::getenv("MR2CLIENT_FAIL");
    return failing != nullptr && std::strcmp(failing, call) == 0;
}

std::string Text(const char* text)
{
    return text != nullptr ? text : "(null)";
}

} // namespace

extern "C" int32_t MROpenSession(const char* address, const char* userName, const char* password,
                                 const char* language, MRSession* session, int32_t flags)
{
    Log("open address=" + Text(address) + " user=" + Text(userName) +
        " password=" + (password != nullptr && *password != '\0' ? "given" : "empty") +
        " language=" + Text(language) + " flags=" + std::to_string(flags));
    if (session == nullptr || address == nullptr || userName == nullptr)
        return BadArgument;
    *session = nullptr;
    if (Fails("open"))
        return Refused;
    *session = new Session{address, userName};
    return Ok;
}

extern "C" int32_t MRCreateNewJobEx(MRSession session, const char* workflowFolder,
                                    const char* jobName, const char* workflowFile,
                                    char* newJobId)
{
    Log("create folder=" + Text(workflowFolder) + " job=" + Text(jobName) +
        " file=" + Text(workflowFile));
    if (session == nullptr || newJobId == nullptr)
        return BadArgument;
    if (Fails("create"))
        return Refused;
    auto* own = static_cast<Session*>(session);
    const std::string id = "MR-" + std::to_string(++own->jobs);
    std::strncpy(newJobId, id.c_str(), MRJobIdBytes - 1);
    newJobId[MRJobIdBytes - 1] = '\0';
    return Ok;
}

extern "C" int32_t MRCloseSession(MRSession session)
{
    Log("close");
    delete static_cast<Session*>(session);
    return Ok;
}
