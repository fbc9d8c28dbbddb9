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
    ServerState& state = m_state;
    m_server.Handle(operation,
                    [&state, operation, handler = std::move(handler)](loopback::ServerCall& call) {
                        if (const auto status = state.SwitchedStatus(operation))
                            return *status;
                        return handler(call);
                    });
}

} // namespace printsim
