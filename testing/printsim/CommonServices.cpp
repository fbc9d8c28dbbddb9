/*
 * Registers ready-made handlers under whatever operation name the caller gives. Each handler reads
 * its request, asks the session table or the server state, and then either replies and returns
 * status 0 or returns a negative status without writing a reply. What a handler needs later is
 * captured when it is registered.
 */
#include "printsim/CommonServices.h"

#include <optional>

namespace printsim {

namespace {

constexpr int32_t BadParam = -1;
constexpr int32_t ProtocolError = -10;
constexpr int32_t ItemNotFound = -15;

} // namespace

void ServeCredentialOpen(ServiceRegistry& registry, const std::string& operation,
                         std::shared_ptr<CredentialSessions> sessions)
{
    // The captured shared_ptr keeps the session table alive as long as the handler, and lets
    // several operations work on one table.
    registry.Serve(operation, [sessions](loopback::ServerCall& call) {
        char* password = nullptr;
        char* user = nullptr;
        if (call.Read("%O%0#8s%0#8s", nullptr, nullptr, &password, &user) != 0)
            return ProtocolError;
        const int32_t id = sessions->Open(user, password);
        // A negative id is Open's refusal and becomes the call's status.
        if (id < 0)
            return id;
        call.Reply("%n%0n", 0, &id);
        return 0;
    });
}

void ServeSessionCall(ServiceRegistry& registry, const std::string& operation,
                      std::shared_ptr<CredentialSessions> sessions, bool closes)
{
    registry.Serve(operation, [sessions, closes](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%n", &id) != 0)
            return ProtocolError;
        if (!(closes ? sessions->Close(id) : sessions->IsOpen(id)))
            return CredentialSessions::InvalidHandle;
        call.Reply("%n", 0);
        return 0;
    });
}

void ServePasswordLookup(ServiceRegistry& registry, const std::string& operation,
                         PasswordTable table)
{
    // Captured by reference, so the state must outlive the registered handler.
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, table](loopback::ServerCall& call) {
        char* user = nullptr;
        if (call.Read("%O%0#8s", nullptr, nullptr, &user) != 0)
            return ProtocolError;
        if (user == nullptr)
            return BadParam;
        // The password is copied out as a string inside With, so the reply below does not point
        // into the table once With has returned.
        const std::optional<std::string> password = state.With([user, table](ServerData& data) {
            const auto& passwords = table(data);
            auto found = passwords.find(user);
            return found == passwords.end() ? std::nullopt
                                            : std::optional<std::string>(found->second);
        });
        if (!password)
            return ItemNotFound;
        call.Reply("%n%0#8s", 0, password->c_str());
        return 0;
    });
}

void ServeVersionQuery(ServiceRegistry& registry, const std::string& operation, int32_t major,
                       int32_t minor)
{
    // The request is not read, so its content makes no difference to the answer.
    registry.Serve(operation, [major, minor](loopback::ServerCall& call) {
        call.Reply("%0n%0n", &minor, &major);
        return 0;
    });
}

} // namespace printsim
