#pragma once
// What the scan family's handlers share: the scan part of the state under its lock, and the
// strings of the last request kept for tests.

#include "printsim/ScannerChanges.h"
#include "printsim/ServerState.h"
#include "printsim/StreamChanges.h"
#include "printsim/scan/ScanScenario.h"
#include "printsim/scan/ScanServices.h"
#include "printsim/scan/ScanWire.h"

#include "loopback/ServerCall.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace printsim::scan {

// Runs body(ScanScenario&, bool sessionIsOpen) under the state's lock, after keeping the
// request's strings (in argument order) for tests; then announces the scan events it noted and
// the scanner alerts its change of the disk makes.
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
        const int32_t result = body(scan, scan.IsOpen(sessionId));
        for (const ScanAnnouncement& event : std::exchange(scan.announced, {}))
            AnnounceScanEvent(data, event);
        CheckScannerDisk(data);
        return result;
    });
}

// Removes the jobs the predicate picks, each noted as deleted.
template <typename Picks> void DeleteScanJobs(ScanScenario& scan, Picks&& picks)
{
    for (const ScanJobEntry& job : scan.jobs)
        if (picks(job))
            scan.announced.push_back({ScanDeletedEvent, job.number});
    scan.jobs.erase(std::remove_if(scan.jobs.begin(), scan.jobs.end(), picks), scan.jobs.end());
}

// WithSession for a call whose first two strings are a mailbox and its password: body(scan,
// checked) gets 0 for an open session that names a mailbox with its password, else the code
// (-12, -15 or -2).
template <typename Body>
int32_t WithMailbox(ServerState& state, int32_t sessionId,
                    std::initializer_list<const char*> strings, Body&& body)
{
    const char* mailbox = strings.begin()[0];
    const char* password = strings.begin()[1];
    return WithSession(state, sessionId, strings, [&](ScanScenario& scan, bool open) {
        return body(scan,
                    open ? scan.CheckMailbox(TextOf(mailbox), TextOf(password)) : InvalidHandle);
    });
}

// Whether the job lies in the named mailbox.
inline bool LiesIn(const ScanJobEntry* job, const char* mailbox)
{
    return job != nullptr && mailbox != nullptr && job->mailbox == mailbox;
}

// Reads the mailbox, its password and the session id of a request that carries nothing else
// ("%0#s%0#s%n"), or with an output slot before them ("%O%0#s%0#s%n").
inline int32_t ReadMailbox(loopback::ServerCall& call, char*& mailbox, char*& password,
                           int32_t& sessionId)
{
    return call.Read("%0#8s%0#8s%n", &password, &mailbox, &sessionId);
}

inline int32_t ReadMailboxQuery(loopback::ServerCall& call, char*& mailbox, char*& password,
                                int32_t& sessionId)
{
    return call.Read("%O%0#8s%0#8s%n", nullptr, nullptr, &password, &mailbox, &sessionId);
}

// A reply of the result alone.
inline int32_t ReplyResult(loopback::ServerCall& call, int32_t result)
{
    call.Reply("%n", result);
    return 0;
}

} // namespace printsim::scan
