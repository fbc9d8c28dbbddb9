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
    ServerState& state = m_state;
    m_server.Handle(operation,
                    [&state, operation, handler = std::move(handler)](loopback::ServerCall& call) {
                        state.NoteCall(operation);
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
    m_server.AddFingerprints(operation, fingerprints->second.first, fingerprints->second.second);
    ServeControl(operation, [major, minor, first = firstForm->second,
                             second = std::move(handler)](loopback::ServerCall& call) {
        return call.major == major && call.minor == minor ? second(call) : first(call);
    });
}

} // namespace printsim
