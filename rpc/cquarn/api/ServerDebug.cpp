// The server's debug level: one control call of the runtime whose answer carries the level.
#include "cquarn.h"

#include <concord/StubSupport.h>

#include <cstdio>

namespace {

// Answers at or below this carry the level the server reports: -6900 minus the level.
constexpr int32_t LevelAnswerBase = -6900;
constexpr int32_t DebugCallTimeoutSeconds = 32;

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_concord_server_debug(ConcordServerHandle* handle,
                                                                int32_t* level,
                                                                ConcordNBTicket* ticket)
{
    if (handle == nullptr)
        return -12; // CONCORD_RESULT_INVALID_HANDLE
    if (level == nullptr)
        return -1; // CONCORD_RESULT_BAD_PARAM
    char name[128];
    std::snprintf(name, sizeof name, "trpc_set_server_debug_%d", *level);
    char* reply = nullptr;
    const int32_t answer =
        trpc_call(concord::LoadField(handle->transport), name, nullptr, 0, 0, &reply,
                  concord::LoadField(handle->protocolLevel), 0, 0, DebugCallTimeoutSeconds, 0, 0,
                  nullptr, ticket, concord::stubs::PassPhrase());
    concord_core_free(reply);
    if (answer > LevelAnswerBase)
        return -100; // CONCORD_RESULT_FUNCTION_NOT_AVAILABLE
    *level = LevelAnswerBase - answer;
    return 0;
}
