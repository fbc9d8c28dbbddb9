// AUTH: the users' passwords. They go into replies only; nothing here writes them anywhere.
#include "printsim/CommonServices.h"
#include "printsim/c10/C10Services.h"

namespace printsim::c10 {

void RegisterAuth(ServiceRegistry& registry)
{
    ServePasswordLookup(registry, "AUTH_getPassword",
                        [](ServerData& data) -> auto& { return data.scenario.passwords; });
}

} // namespace printsim::c10
