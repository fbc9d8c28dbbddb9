// Information on one page of a scan job, or on its thumbnail: the first number names the job (a
// job of the scan service, or of the mailbox for the mailbox forms), the second its page (from
// 1). An unknown job gives -50, a page it does not have -15, each without a list.
#include "printsim/scan/MailboxCalls.h"

namespace printsim::scan {

namespace {

std::vector<ScanPair> InfoOf(int32_t job, int32_t page, bool thumbnail)
{
    return {{std::string("JOB"), std::to_string(job)},
            {std::string("PAGE"), std::to_string(page)},
            {std::string("WIDTH"), std::string(thumbnail ? "124" : "2480")},
            {std::string("HEIGHT"), std::string(thumbnail ? "175" : "3508")}};
}

// The result for the page of the job, which lies in the mailbox (null: the scan service's own).
int32_t FindPage(ScanScenario& scan, const char* mailbox, int32_t job, int32_t page)
{
    const ScanJobEntry* entry = scan.FindJob(job);
    const bool found =
        entry != nullptr && (mailbox != nullptr ? LiesIn(entry, mailbox) : entry->mailbox.empty());
    if (!found)
        return JobNotFound;
    return page >= 1 && page <= entry->pages ? 0 : ItemNotFound;
}

int32_t ReplyInfo(loopback::ServerCall& call, int32_t result, int32_t job, int32_t page,
                  bool thumbnail)
{
    const std::vector<ScanPair> pairs = InfoOf(job, page, thumbnail);
    WireScanAttributes info(pairs); // over the pairs' strings
    call.Reply("%n%0*{", result, result == 0 ? info.Record() : nullptr, g_ScanAttributes_fmt,
               g_ScanAttributes_offsets);
    return 0;
}

void ServeOfSession(ServiceRegistry& registry, const char* operation, bool thumbnail)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, thumbnail](loopback::ServerCall& call) {
        int32_t second = 0;
        int32_t first = 0;
        int32_t sessionId = 0;
        if (call.Read("%O%n%n%n", nullptr, nullptr, &second, &first, &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Number(second).Number(first).Number(sessionId);
        return WithSessionItems(state, sessionId, items, [&](ScanScenario& scan, bool open) {
            const int32_t result = open ? FindPage(scan, nullptr, first, second) : InvalidHandle;
            return ReplyInfo(call, result, first, second, thumbnail);
        });
    });
}

void ServeInMailbox(ServiceRegistry& registry, const char* operation, bool thumbnail)
{
    ServerState& state = registry.State();
    registry.Serve(operation, [&state, thumbnail](loopback::ServerCall& call) {
        int32_t second = 0;
        int32_t first = 0;
        char* mailbox = nullptr;
        char* password = nullptr;
        int32_t sessionId = 0;
        if (call.Read("%O%n%n%0#8s%0#8s%n", nullptr, nullptr, &second, &first, &password, &mailbox,
                      &sessionId) != 0)
            return ProtocolError;
        RequestItems items;
        items.Number(second).Number(first).Text(password).Text(mailbox).Number(sessionId);
        return WithMailboxItems(
            state, sessionId, mailbox, password, items, [&](ScanScenario& scan, int32_t checked) {
                const int32_t result =
                    checked != 0 ? checked : FindPage(scan, mailbox, first, second);
                return ReplyInfo(call, result, first, second, thumbnail);
            });
    });
}

} // namespace

void RegisterPageInfo(ServiceRegistry& registry)
{
    ServeOfSession(registry, "SCAN_getScanPageInfo", /*thumbnail=*/false);
    ServeOfSession(registry, "SCAN_getScanThumbInfo", /*thumbnail=*/true);
    ServeInMailbox(registry, "SCAN_getScanPageInfoInMailbox", /*thumbnail=*/false);
    ServeInMailbox(registry, "SCAN_getScanThumbInfoInMailbox", /*thumbnail=*/true);
}

} // namespace printsim::scan
