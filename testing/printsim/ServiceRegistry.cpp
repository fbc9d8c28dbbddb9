/*
 * Binds operation names to handlers on the loopback server. Serve passes the operation's
 * fingerprints on and then shares ServeControl, which wraps the handler so that a call is first
 * marked and noted, then answered by a switch or by the handler. ServeSecondForm wraps once more
 * to choose between two handlers by version pair, so it must come after the first form's Serve.
 */
#include "printsim/ServiceRegistry.h"

#include <cassert>

namespace printsim {

void ServiceRegistry::Serve(const std::string& operation, Handler handler)
{
    auto fingerprints = m_fingerprints.find(operation);
    assert(fingerprints != m_fingerprints.end() && "serve only operations of a known library");
    if (fingerprints != m_fingerprints.end())
        m_server.SetFingerprints(operation, fingerprints->second.first,
                                 fingerprints->second.second);
    ServeControl(operation, std::move(handler));
}

void ServiceRegistry::ServeControl(const std::string& operation, Handler handler)
{
    m_handlers[operation] = handler;
    // emplace keeps the flag of the family that came first, while the assignment above replaces
    // the handler; ServeSecondForm reads both.
    m_calledBy.emplace(operation, m_familyCalled);
    ServerState& state = m_state;
    m_server.Handle(operation, [&state, operation, called = m_familyCalled,
                                handler = std::move(handler)](loopback::ServerCall& call) {
        called->store(true);
        state.NoteCall(operation);
        // A switched status, 0 included, answers without running the handler.
        if (const auto status = state.SwitchedStatus(operation))
            return *status;
        return handler(call);
    });
}

void ServiceRegistry::ServeSecondForm(const std::string& operation, int32_t major, int32_t minor,
                                      Handler handler)
{
    auto firstForm = m_handlers.find(operation);
    auto fingerprints = m_fingerprints.find(operation);
    assert(firstForm != m_handlers.end() && fingerprints != m_fingerprints.end() &&
           "a second form needs the first and its library's fingerprints");
    if (firstForm == m_handlers.end() || fingerprints == m_fingerprints.end())
        return;
    // The first handler is copied into the wrapper before ServeControl replaces its entry; looked
    // up at call time, the entry would be the wrapper itself.
    m_server.AddFingerprints(operation, fingerprints->second.first, fingerprints->second.second);
    // The first form stays its own family's call.
    ServeControl(operation,
                 [major, minor, first = firstForm->second, firstCalled = m_calledBy[operation],
                  second = std::move(handler)](loopback::ServerCall& call) {
                     if (call.major == major && call.minor == minor)
                         return second(call);
                     firstCalled->store(true);
                     return first(call);
                 });
}

} // namespace printsim
