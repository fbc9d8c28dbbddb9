#pragma once
// Operations several families serve alike.

#include "printsim/CredentialSessions.h"
#include "printsim/ServiceRegistry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace printsim {

// An open-session operation whose request carries the user name and password last first
// ("%O%0#s%0#s"); it replies the new session's id.
void ServeCredentialOpen(ServiceRegistry& registry, const std::string& operation,
                         std::shared_ptr<CredentialSessions> sessions);

// A session operation whose request carries only the session's id ("%n") and whose reply is the
// result 0; with `closes` the session ends. -12 for a session that is not open.
void ServeSessionCall(ServiceRegistry& registry, const std::string& operation,
                      std::shared_ptr<CredentialSessions> sessions, bool closes);

// A user's password from one of the state's password tables: the request carries the user
// ("%O%0#s"), the reply the password ("%n%0#8s"); -1 for a null user, -15 for a user the table
// lacks.
using PasswordTable = std::map<std::string, std::string>& (*)(ServerData& data);
void ServePasswordLookup(ServiceRegistry& registry, const std::string& operation,
                         PasswordTable table);

// A version query: no result item, the minor first.
void ServeVersionQuery(ServiceRegistry& registry, const std::string& operation, int32_t major,
                       int32_t minor);

} // namespace printsim
