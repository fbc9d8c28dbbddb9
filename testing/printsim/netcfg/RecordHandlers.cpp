/*
 * Builds the handlers that need no record type: plain values, enable flags, fixed answers and the
 * log writer. Each factory returns a closure that shares ownership of the NetcfgState it uses, so
 * the state lives as long as the handler. State is touched only under its mutex.
 */
#include "printsim/netcfg/RecordHandlers.h"

#include "printsim/StateChanges.h"

namespace printsim::netcfg {

FormLog ServerLogOf(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    // Holds a reference to the server state, so that state must outlive every handler given this
    // function.
    return [&state](const std::string& line) {
        state.With([&line](ServerData& data) { Log(data, line); });
    };
}

ServiceRegistry::Handler AcceptNumberHandler()
{
    return [](loopback::ServerCall& call) {
        int32_t number = 0;
        if (call.Read("%n", &number) != 0)
            return ProtocolError;
        call.Reply("%n", 0);
        return 0;
    };
}

ServiceRegistry::Handler SaveValueHandler(std::shared_ptr<NetcfgState> state, ValueMember value)
{
    return [state, value](loopback::ServerCall& call) {
        int32_t sent = 0;
        if (call.Read("%n", &sent) != 0)
            return ProtocolError;
        {
            // The lock can end before the reply, which uses nothing from the state.
            std::lock_guard<std::mutex> lock(state->mutex);
            (*state).*value = sent;
        }
        call.Reply("%n", 0);
        return 0;
    };
}

ServiceRegistry::Handler GetValueHandler(std::shared_ptr<NetcfgState> state, ValueMember value)
{
    return [state, value](loopback::ServerCall& call) {
        if (call.HasRequest()) // "%O" sends nothing
            return ProtocolError;
        // Stays locked through the reply, which is passed the address of the kept value itself.
        std::lock_guard<std::mutex> lock(state->mutex);
        call.Reply("%n%0n", 0, &((*state).*value));
        return 0;
    };
}

ServiceRegistry::Handler AnswerYesHandler()
{
    return [](loopback::ServerCall& call) {
        int32_t selector = 0;
        // The selector is read only to check the request's shape; its value does not affect the
        // answer.
        if (call.Read("%O%n", nullptr, nullptr, &selector) != 0)
            return ProtocolError;
        const uint8_t yes = 1;
        call.Reply("%n%0b", 0, &yes);
        return 0;
    };
}

ServiceRegistry::Handler EnableHandler(std::shared_ptr<NetcfgState> state, FlagMember member)
{
    return [state, member](loopback::ServerCall& call) {
        uint8_t enable = 0;
        int32_t selector = 0;
        if (call.Read("%b%n", &enable, &selector) != 0)
            return ProtocolError;
        {
            // The byte is stored as sent and a later call overwrites it, so 0 switches a selector
            // off again.
            std::lock_guard<std::mutex> lock(state->mutex);
            ((*state).*member)[selector] = enable;
        }
        call.Reply("%n", 0);
        return 0;
    };
}

ServiceRegistry::Handler IsEnabledHandler(std::shared_ptr<NetcfgState> state, FlagMember member)
{
    return [state, member](loopback::ServerCall& call) {
        int32_t selector = 0;
        if (call.Read("%O%n", nullptr, nullptr, &selector) != 0)
            return ProtocolError;
        uint8_t enabled = 0;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            const auto& flags = (*state).*member;
            // Uses find because operator[] would add an entry for each selector asked about. After
            // enabling selector 1 alone, 1 answers the stored byte and 0 answers 0.
            const auto flag = flags.find(selector);
            enabled = flag == flags.end() ? 0 : flag->second;
        }
        call.Reply("%n%0b", 0, &enabled);
        return 0;
    };
}

} // namespace printsim::netcfg
