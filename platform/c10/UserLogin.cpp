// c10 authenticates a connect's user on the new connection: the server checks the name and
// password (both marked '#', never traced) against its users and refuses a wrong pair with -2.
#include "virtual_init.h"

#include "ResultCodes.h"

namespace cbasic {

namespace {

// The server's answer: 0 for a known user with the right password.
constexpr const char* LogInOperation = "trpc_authenticate_user";

} // namespace

ConcordResult LogIn(ConcordServerHandle* record, const std::string& user,
                    const std::optional<std::string>& password, int32_t timeoutSeconds,
                    ConcordNBTicket* ticket)
{
    char* request = nullptr;
    const int32_t length =
        trpc_client_trpc_sprintf(record->protocolLevel, 0, nullptr, &request, "%0#s%0#s",
                                 user.c_str(), password ? password->c_str() : nullptr);
    if (length < 0)
        return ResultGeneralFailure;
    const int32_t answer = CallControl(record->transport, LogInOperation, request, length,
                                       record->protocolLevel, timeoutSeconds, ticket);
    concord_core_free(request);
    if (answer == 0 || answer == ResultAccessDenied)
        return answer;
    return concord_client_trpc_map_return_codes(answer, record, LogInOperation);
}

} // namespace cbasic
