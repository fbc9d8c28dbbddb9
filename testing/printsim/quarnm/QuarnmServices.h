#pragma once
// The manager interface's services (cquarn's QUARNM), one registration function each. A refused
// call answers with its code as the call's status; a call that succeeds replies with result 0
// and its outputs, in the reply formats of rpc/cquarn/api/quarnm.ops.

#include "printsim/ServiceRegistry.h"

#include <cstdint>

namespace printsim::quarnm {

constexpr int32_t BadParam = -1;
constexpr int32_t AccessDenied = -2;
constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;
constexpr int32_t ItemNotFound = -15;
constexpr int32_t JobNotFound = -50;

// The stored passwords, the older download session and the version query.
void RegisterConnection(ServiceRegistry& registry);
// Job identifiers, file mappings, job attributes, preparse results, outlines and the requests
// the server only takes.
void RegisterJobData(ServiceRegistry& registry);
// Secure print jobs and document user information (SecureJobsService.cpp).
void RegisterSecureJobs(ServiceRegistry& registry);
// Server dictionaries (DictionaryService.cpp).
void RegisterDictionaries(ServiceRegistry& registry);
// Localized strings and FSP path lists (StringsAndPathsService.cpp).
void RegisterStringsAndPaths(ServiceRegistry& registry);
// Marshalling self-tests (SelfTestService.cpp) and server control and diagnostics
// (ControlService.cpp).
void RegisterSelfTests(ServiceRegistry& registry);
void RegisterControl(ServiceRegistry& registry);

} // namespace printsim::quarnm
