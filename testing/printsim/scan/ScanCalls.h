#pragma once
// What the scan family's handlers share: the scan part of the state under its lock, and the
// strings of the last request kept for tests.

#include "printsim/ServerState.h"
#include "printsim/scan/ScanScenario.h"

#include "loopback/ServerCall.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace printsim::scan {

// Runs body(ScanScenario&, bool sessionIsOpen) under the state's lock, after keeping the
// request's strings (in argument order) for tests.
template <typename Body>
int32_t WithSession(ServerState& state, int32_t sessionId,
                    std::initializer_list<const char*> strings, Body&& body)
{
    return state.With([&](ServerData& data) {
        ScanScenario& scan = data.scenario.scan;
        scan.lastStrings.clear();
        for (const char* text : strings)
            scan.lastStrings.push_back(text != nullptr ? std::optional<std::string>(text)
                                                       : std::nullopt);
        return body(scan, scan.IsOpen(sessionId));
    });
}

// A reply of the result alone.
inline int32_t ReplyResult(loopback::ServerCall& call, int32_t result)
{
    call.Reply("%n", result);
    return 0;
}

} // namespace printsim::scan
