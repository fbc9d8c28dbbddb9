// Scan mailboxes: named places for scan jobs, each with a password (absent reads as empty).
#include "printsim/scan/ScanCalls.h"
#include "printsim/scan/ScanServices.h"
#include "printsim/scan/ScanWire.h"

#include <algorithm>

namespace printsim::scan {

namespace {

// Creating goes through WithSession, as there is no mailbox yet to check a password against;
// deleting goes through WithMailbox and so needs the mailbox's password.
void ServeCreateAndDelete(ServiceRegistry& registry)
{
    // The handlers capture the ServerState itself through this reference, not the local name, so
    // they can run after this function has returned, as long as that state lives.
    ServerState& state = registry.State();
    registry.Serve("SCAN_createMailbox", [&state](loopback::ServerCall& call) {
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        // A request that cannot be read ends here, before the lock is taken, so the strings kept
        // from the request before it stay. Refusals such as BadParam travel inside a reply
        // instead, and the handler then returns 0.
        if (ReadMailbox(call, mailbox, password, sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {mailbox, password},
                           [&](ScanScenario& scan, bool open) {
                               if (!open || mailbox == nullptr)
                                   return ReplyResult(call, open ? BadParam : InvalidHandle);
                               // A name already taken is refused, since the lookups by name below
                               // need it to stand for one mailbox.
                               if (scan.FindMailbox(TextOf(mailbox)) != nullptr)
                                   return ReplyResult(call, ItemExists);
                               scan.AddMailbox(mailbox, password != nullptr ? password : "");
                               return ReplyResult(call, 0);
                           });
    });
    registry.Serve("SCAN_deleteMailbox", [&state](loopback::ServerCall& call) {
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (ReadMailbox(call, mailbox, password, sessionId) != 0)
            return ProtocolError;
        return WithMailbox(
            state, sessionId, {mailbox, password}, [&](ScanScenario& scan, int32_t checked) {
                if (checked != 0)
                    return ReplyResult(call, checked);
                const std::string name = mailbox;
                // The jobs go with their mailbox; left behind, they would turn up in a later
                // mailbox of the same name, as jobs are matched by name. No deleted event is
                // noted, unlike in DeleteScanJobs.
                scan.jobs.erase(std::remove_if(scan.jobs.begin(), scan.jobs.end(),
                                               [&name](const ScanJobEntry& job) {
                                                   return job.mailbox == name;
                                               }),
                                scan.jobs.end());
                // The pointer's distance from data() is the index to erase: 2 for the third
                // mailbox. The passed check is what lets the result of FindMailbox be used
                // untested.
                scan.mailboxes.erase(scan.mailboxes.begin() +
                                     (scan.FindMailbox(name) - scan.mailboxes.data()));
                return ReplyResult(call, 0);
            });
    });
}

void ServePasswords(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SCAN_changeMailboxPassword", [&state](loopback::ServerCall& call) {
        char* newPassword = nullptr;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%0#8s%0#8s%0#8s%n", &newPassword, &password, &mailbox, &sessionId) != 0)
            return ProtocolError;
        // WithMailbox takes the first two strings by position as the mailbox and its current
        // password, so the new password must come third; it is kept for tests but plays no part in
        // the check.
        return WithMailbox(state, sessionId, {mailbox, password, newPassword},
                           [&](ScanScenario& scan, int32_t checked) {
                               // The password changes only after a passed check. An absent new
                               // password leaves the mailbox with an empty one.
                               if (checked == 0)
                                   scan.FindMailbox(TextOf(mailbox))->password =
                                       newPassword != nullptr ? newPassword : "";
                               return ReplyResult(call, checked);
                           });
    });
    registry.Serve("SCAN_verifyMailboxPassword", [&state](loopback::ServerCall& call) {
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (ReadMailbox(call, mailbox, password, sessionId) != 0)
            return ProtocolError;
        // The check made by WithMailbox is the whole operation; its code becomes the reply.
        return WithMailbox(
            state, sessionId, {mailbox, password},
            [&](ScanScenario&, int32_t checked) { return ReplyResult(call, checked); });
    });
}

void ServeMailboxList(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("SCAN_getMailboxList", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%O%n", nullptr, nullptr, &sessionId) != 0)
            return ProtocolError;
        return WithSession(state, sessionId, {}, [&](ScanScenario& scan, bool open) {
            WireMailboxList list;
            for (const ScanMailbox& mailbox : scan.mailboxes)
                list.Add(mailbox.name);
            // A closed session gets null in place of the list, while an open one without mailboxes
            // still gets a record, built from no names.
            call.Reply("%n%0*{", open ? 0 : InvalidHandle, open ? list.Record() : nullptr,
                       g_ScanMailboxList_t_fmt, g_ScanMailboxList_t_offsets);
            return 0;
        });
    });
}

} // namespace

void RegisterMailboxes(ServiceRegistry& registry)
{
    ServeCreateAndDelete(registry);
    ServePasswords(registry);
    ServeMailboxList(registry);
}

} // namespace printsim::scan
