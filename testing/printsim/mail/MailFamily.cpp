// cquarn's mail and colour-pool interfaces. The mail service keeps what clients send: an
// incoming mail waits (marshalled) until MAIL_getOutgoingMail hands it out as an outgoing one,
// oldest first, with the number of mails still waiting as the integer; each change of that
// number sends the mail event. Log messages, loop-back texts and send results are kept in
// order. cpool_action answers the item it was sent (null for none) with the action as its
// result; a put (2) or a delete (5) of an item changes the pool and sends the pool event
// ("put 7", "del 7": the action and the item's number). A request that does not read with the
// operation's format is refused with -10 as the call's status.
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"
#include "printsim/StreamChanges.h"
#include "printsim/mail/MailRecords.h"

#include "cquarn.h"
#include "cquarn_fingerprints.h"

#include <optional>
#include <string>

namespace printsim {

namespace {

constexpr int32_t ProtocolError = -10;
constexpr int32_t Level = 16;

std::optional<std::string> TextOf(const char* text)
{
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// Replies with a kept mail (read back into allocations released after the reply) or none.
int32_t ReplyMail(loopback::ServerCall& call, const std::optional<std::string>& kept,
                  int32_t waiting)
{
    void* allocations = nullptr;
    mailsvc_mail* mail = nullptr;
    if (kept && trpc_client_trpc_sscanf_with_alloc_tail(&allocations, Level, 0, nullptr,
                                                        kept->data(), "%08*{", &mail,
                                                        g_mailsvc_mail_fmt,
                                                        g_mailsvc_mail_offsets) != 0)
        mail = nullptr;
    call.Reply("%n%08*{%0n", 0, mail, g_mailsvc_mail_fmt, g_mailsvc_mail_offsets, &waiting);
    trpc_client_trpc_sscanf_free_allocs(allocations);
    return 0;
}

void ServeMails(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("MAIL_putIncomingMail", [&state](loopback::ServerCall& call) {
        mailsvc_mail* mail = nullptr;
        if (call.Read("%08*{", &mail, g_mailsvc_mail_fmt, g_mailsvc_mail_offsets) != 0)
            return ProtocolError;
        std::string bytes = MarshalledMail(mail);
        if (mail != nullptr && !bytes.empty())
            state.With([&](ServerData& data) { QueueMail(data, std::move(bytes)); });
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("MAIL_getOutgoingMail", [&state](loopback::ServerCall& call) {
        int32_t* asked = nullptr;
        if (call.Read("%O%08n", nullptr, nullptr, &asked) != 0)
            return ProtocolError;
        std::optional<std::string> kept;
        const auto waiting = state.With([&](ServerData& data) {
            if (!data.mail.waitingMails.empty()) {
                kept = std::move(data.mail.waitingMails.front());
                data.mail.waitingMails.pop_front();
                AnnounceWaitingMails(data);
            }
            return static_cast<int32_t>(data.mail.waitingMails.size());
        });
        return ReplyMail(call, kept, waiting);
    });
}

void ServeReports(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("MAIL_outgoingMailSendResult", [&state](loopback::ServerCall& call) {
        int32_t second = 0;
        int32_t first = 0;
        if (call.Read("%n%n", &second, &first) != 0)
            return ProtocolError;
        state.With([&](ServerData& data) { data.mail.sendResults.emplace_back(first, second); });
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("MAIL_putLogMsg", [&state](loopback::ServerCall& call) {
        char* text = nullptr;
        if (call.Read("%08s", &text) != 0)
            return ProtocolError;
        state.With([&](ServerData& data) { data.mail.logMessages.push_back(TextOf(text)); });
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("MAIL_loopBackTest", [&state](loopback::ServerCall& call) {
        char* text = nullptr;
        if (call.Read("%08s", &text) != 0)
            return ProtocolError;
        state.With([&](ServerData& data) { data.mail.loopBackTexts.push_back(TextOf(text)); });
        call.Reply("%n", 0);
        return 0;
    });
}

// The pool actions that change the pool, as the pool event names them; null for the others.
const char* PoolChangeOf(int32_t action)
{
    constexpr int32_t Put = 2;
    constexpr int32_t Delete = 5;
    return action == Put ? "put" : action == Delete ? "del" : nullptr;
}

void ServePool(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("cpool_action", [&state](loopback::ServerCall& call) {
        cpool_item* item = nullptr;
        int32_t action = 0;
        if (call.Read("%O%08*{%n", nullptr, nullptr, &item, g_cpool_item_fmt, g_cpool_item_offsets,
                      &action) != 0)
            return ProtocolError;
        call.Reply("%n%08*{", action, item, g_cpool_item_fmt, g_cpool_item_offsets);
        const char* change = PoolChangeOf(action);
        if (item != nullptr && change != nullptr)
            state.With([&](ServerData& data) {
                ChangePool(data, std::string(change) + " " + std::to_string(item->number));
            });
        return 0;
    });
}

// The version queries' replies have no result item and hold the minor first.
void ServeVersions(ServiceRegistry& registry)
{
    struct Version
    {
        const char* operation;
        int32_t major;
        int32_t minor;
    };
    for (const Version version : {Version{"MAIL_query_api_version", 1, 10},
                                  Version{"CPOOL_query_api_version", 1, 2}}) {
        registry.Serve(version.operation, [version](loopback::ServerCall& call) {
            call.Reply("%0n%0n", &version.minor, &version.major);
            return 0;
        });
    }
}

} // namespace

void RegisterMailFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cquarn_fingerprints);
    ServeMails(registry);
    ServeReports(registry);
    ServePool(registry);
    ServeVersions(registry);
}

} // namespace printsim
