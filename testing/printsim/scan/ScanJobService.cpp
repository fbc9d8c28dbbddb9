// Counts, lists and deletion of scan jobs: those of the scan service itself, of a mailbox and of
// an engine box's boxes.
#include "printsim/scan/ScanCalls.h"
#include "printsim/scan/ScanServices.h"
#include "printsim/scan/ScanWire.h"

#include <algorithm>

namespace printsim::scan {

namespace {

// A job that lies in neither a mailbox nor an engine box. The plain count, list and delete calls
// are limited to these jobs, so the others are reached through the calls for their own container.
bool IsServiceJob(const ScanJobEntry& job)
{
    return job.mailbox.empty() && job.engineBox.empty();
}

// Shared by the box and job lists. Callers pass null with an error code; an empty list with result
// 0 is still sent as a list.
int32_t ReplyList(loopback::ServerCall& call, int32_t result, ScanJobList* list)
{
    call.Reply("%n%0*{", result, list, g_ScanJobList_fmt, g_ScanJobList_offsets);
    return 0;
}

// The count is sent only when result is 0, so callers may pass whatever they have computed along
// with an error.
int32_t ReplyCount(loopback::ServerCall& call, int32_t result, int32_t count)
{
    call.Reply("%n%0n", result, result == 0 ? &count : nullptr);
    return 0;
}

// The mailbox must not be null, since it is compared with a std::string; the caller counts only
// after the mailbox check has passed.
int32_t CountMailboxJobs(ScanScenario& scan, const char* mailbox)
{
    return static_cast<int32_t>(
        std::count_if(scan.jobs.begin(), scan.jobs.end(),
                      [mailbox](const ScanJobEntry& job) { return job.mailbox == mailbox; }));
}

void ServeCounts(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SCAN_getNumJobs", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%O%n", nullptr, nullptr, &sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {}, [&](ScanScenario& scan, bool open) {
            // Counted even for a closed session; ReplyCount then drops the number.
            const auto count = std::count_if(scan.jobs.begin(), scan.jobs.end(), IsServiceJob);
            return ReplyCount(call, open ? 0 : InvalidHandle, static_cast<int32_t>(count));
        });
    });
    registry.Serve("SCAN_getNumJobsInMailbox", [&state](loopback::ServerCall& call) {
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (ReadMailboxQuery(call, mailbox, password, sessionId) != 0)
            return ProtocolError;
        return WithMailbox(
            state, sessionId, {mailbox, password}, [&](ScanScenario& scan, int32_t checked) {
                // The condition also keeps a mailbox name that failed the check, possibly a null
                // one, out of the comparison.
                return ReplyCount(call, checked,
                                  checked == 0 ? CountMailboxJobs(scan, mailbox) : 0);
            });
    });
    registry.Serve("SCAN_getNumPagesInJob", [&state](loopback::ServerCall& call) {
        int32_t jobNumber = 0;
        int32_t sessionId = 0;
        if (call.Read("%O%#n%n", nullptr, nullptr, &jobNumber, &sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {}, [&](ScanScenario& scan, bool open) {
            const ScanJobEntry* job = scan.FindJob(jobNumber);
            // A closed session is reported ahead of an unknown job. FindJob searches all jobs, so
            // the page count is also given for a job in a mailbox or engine box, which
            // SCAN_getJobList leaves out.
            const int32_t result = !open ? InvalidHandle : job == nullptr ? JobNotFound : 0;
            // The pages are read only from a job that was found; the 0 in the other case is never
            // sent, because result is then an error.
            return ReplyCount(call, result, job != nullptr ? job->pages : 0);
        });
    });
}

void ServeJobLists(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SCAN_getJobList", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%O%n", nullptr, nullptr, &sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {}, [&](ScanScenario& scan, bool open) {
            if (!open)
                return ReplyList(call, InvalidHandle, nullptr);
            WireScanJobList list;
            // Entries go out in the order in which the scenario holds its jobs.
            for (const ScanJobEntry& job : scan.jobs)
                if (IsServiceJob(job))
                    list.Add(job);
            return ReplyList(call, 0, list.Record());
        });
    });
    registry.Serve("SCAN_getJobListInMailbox", [&state](loopback::ServerCall& call) {
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (ReadMailboxQuery(call, mailbox, password, sessionId) != 0)
            return ProtocolError;
        return WithMailbox(state, sessionId, {mailbox, password},
                           [&](ScanScenario& scan, int32_t checked) {
                               // Leaving here means the loop below compares only with a mailbox
                               // name that passed the check.
                               if (checked != 0)
                                   return ReplyList(call, checked, nullptr);
                               WireScanJobList list;
                               for (const ScanJobEntry& job : scan.jobs)
                                   if (job.mailbox == mailbox)
                                       list.Add(job);
                               return ReplyList(call, 0, list.Record());
                           });
    });
}

// The first selector names the engine box, the second (job lists) its box; the others are
// carried and kept for tests only.
void ServeEngineBoxes(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SCAN_getBoxListInEngineBox", [&state](loopback::ServerCall& call) {
        char* s[3] = {};
        int32_t sessionId = 0;
        // The items are read last selector first, so they are stored from the highest index down
        // and s[0] ends up as the first selector. Mailbox and password pairs are read in the same
        // reversed order elsewhere.
        if (call.Read("%O%0#8s%0#8s%0#8s%n", nullptr, nullptr, &s[2], &s[1], &s[0], &sessionId) !=
            0)
            return ProtocolError;
        return WithSession(
            state, sessionId, {s[0], s[1], s[2]}, [&](ScanScenario& scan, bool open) {
                // Boxes are put into job entries so that they can go out in the same list record
                // as jobs.
                std::vector<ScanJobEntry> boxes;
                for (const EngineBox& box : scan.engineBoxes) {
                    // A missing selector matches no box. The null test has to come first, as
                    // comparing a std::string with a null pointer is undefined.
                    if (s[0] == nullptr || box.engineBox != s[0])
                        continue;
                    ScanJobEntry shown;
                    // Numbers count the matches from 0, not the position among all boxes. With
                    // boxes A/x, B/y and A/z, asking for A shows x as 0 and z as 1.
                    shown.number = static_cast<int32_t>(boxes.size());
                    shown.text1 = box.box;
                    boxes.push_back(shown);
                }
                // An engine box is known only through its boxes, so no match means ItemNotFound. A
                // closed session takes precedence over that.
                if (!open || boxes.empty())
                    return ReplyList(call, open ? ItemNotFound : InvalidHandle, nullptr);
                WireScanJobList list;
                for (const ScanJobEntry& box : boxes)
                    list.Add(box);
                return ReplyList(call, 0, list.Record());
            });
    });
    registry.Serve("SCAN_getJobListInEngineBox", [&state](loopback::ServerCall& call) {
        // Zeroed so that a selector the request leaves out can be told by its null pointer.
        char* s[5] = {};
        int32_t sessionId = 0;
        if (call.Read("%O%0#8s%0#8s%0#8s%0#8s%0#8s%n", nullptr, nullptr, &s[4], &s[3], &s[2], &s[1],
                      &s[0], &sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {s[0], s[1], s[2], s[3], s[4]},
                           [&](ScanScenario& scan, bool open) {
                               if (!open)
                                   return ReplyList(call, InvalidHandle, nullptr);
                               WireScanJobList list;
                               // Both the engine box and the box must be given and match. Unlike
                               // the box list, no match is not an error here: the reply is an
                               // empty list with result 0.
                               for (const ScanJobEntry& job : scan.jobs)
                                   if (s[0] != nullptr && s[1] != nullptr &&
                                       job.engineBox == s[0] && job.box == s[1])
                                       list.Add(job);
                               return ReplyList(call, 0, list.Record());
                           });
    });
}

// Each deletion first settles whether the session or mailbox check passed, then hands
// DeleteScanJobs a predicate that picks the jobs to remove. The single deletions look the job up
// beforehand, because they report a missing one, while the calls that delete all jobs succeed even
// when nothing matches.
void ServeDeletion(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SCAN_deleteJob", [&state](loopback::ServerCall& call) {
        int32_t jobNumber = 0;
        int32_t sessionId = 0;
        if (call.Read("%n%n", &jobNumber, &sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {}, [&](ScanScenario& scan, bool open) {
            const ScanJobEntry* job = scan.FindJob(jobNumber);
            // A job in a mailbox or engine box counts as not found, so this call cannot remove it.
            // The null test must stay ahead of the dereference.
            if (!open || job == nullptr || !IsServiceJob(*job))
                return ReplyResult(call, open ? JobNotFound : InvalidHandle);
            // The predicate goes by number rather than by the job pointer, which points into the
            // jobs vector and must not be used once entries are removed.
            DeleteScanJobs(scan, [jobNumber](const ScanJobEntry& entry) {
                return entry.number == jobNumber;
            });
            return ReplyResult(call, 0);
        });
    });
    registry.Serve("SCAN_deleteAllJobs", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%n", &sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {}, [&](ScanScenario& scan, bool open) {
            // A closed session deletes nothing. Jobs in mailboxes and engine boxes stay, as
            // IsServiceJob rejects them.
            if (open)
                DeleteScanJobs(scan, IsServiceJob);
            return ReplyResult(call, open ? 0 : InvalidHandle);
        });
    });
    registry.Serve("SCAN_deleteJobInMailbox", [&state](loopback::ServerCall& call) {
        int32_t jobNumber = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%n%0#8s%0#8s%n", &jobNumber, &password, &mailbox, &sessionId) != 0)
            return ProtocolError;
        return WithMailbox(state, sessionId, {mailbox, password},
                           [&](ScanScenario& scan, int32_t checked) {
                               const ScanJobEntry* job = scan.FindJob(jobNumber);
                               // The order matters: the mailbox names are compared only once the
                               // check has passed and the job exists. A job that lies elsewhere
                               // gives ItemNotFound, where SCAN_deleteJob would answer
                               // JobNotFound.
                               if (checked != 0 || job == nullptr || job->mailbox != mailbox)
                                   return ReplyResult(call, checked != 0 ? checked : ItemNotFound);
                               DeleteScanJobs(scan, [jobNumber](const ScanJobEntry& entry) {
                                   return entry.number == jobNumber;
                               });
                               return ReplyResult(call, 0);
                           });
    });
    registry.Serve("SCAN_deleteAllJobsInMailbox", [&state](loopback::ServerCall& call) {
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (ReadMailbox(call, mailbox, password, sessionId) != 0)
            return ProtocolError;
        return WithMailbox(
            state, sessionId, {mailbox, password}, [&](ScanScenario& scan, int32_t checked) {
                // The jobs go only after a passed check; a mailbox without jobs still gives 0.
                if (checked == 0)
                    DeleteScanJobs(scan, [mailbox](const ScanJobEntry& job) {
                        return job.mailbox == mailbox;
                    });
                return ReplyResult(call, checked);
            });
    });
    registry.Serve("SCAN_isJobInMailbox", [&state](loopback::ServerCall& call) {
        int32_t jobNumber = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%n%0#8s%0#8s%n", nullptr, nullptr, &jobNumber, &password, &mailbox,
                      &sessionId) != 0)
            return ProtocolError;
        return WithMailbox(
            state, sessionId, {mailbox, password}, [&](ScanScenario& scan, int32_t checked) {
                const ScanJobEntry* job = scan.FindJob(jobNumber);
                // An unknown job or one that lies elsewhere is a valid answer of 0 with result 0;
                // only a failed session or mailbox check is an error, and then no flag is sent.
                const uint8_t inMailbox = checked == 0 && LiesIn(job, mailbox) ? 1 : 0;
                call.Reply("%n%0b", checked, checked == 0 ? &inMailbox : nullptr);
                return 0;
            });
    });
}

} // namespace

void RegisterJobLists(ServiceRegistry& registry)
{
    ServeCounts(registry);
    ServeJobLists(registry);
    ServeEngineBoxes(registry);
    ServeDeletion(registry);
}

} // namespace printsim::scan
