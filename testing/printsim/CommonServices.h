#pragma once
// Operations several families serve alike.

#include "printsim/CredentialSessions.h"
#include "printsim/ServiceRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace printsim {

// An open-session operation whose request carries the user name and password last first
// ("%O%0#s%0#s"); it replies the new session's id.
void ServeCredentialOpen(ServiceRegistry& registry, const std::string& operation,
                         std::shared_ptr<CredentialSessions> sessions);

// A version query: no result item, the minor first.
void ServeVersionQuery(ServiceRegistry& registry, const std::string& operation, int32_t major,
                       int32_t minor);

} // namespace printsim
