// DISCOV_listCalders: the discovery agent's servers within an address range.
#include "printsim/WireAttributes.h"
#include "printsim/c10/C10Services.h"

#include "discov_stubs.h"

#include <arpa/inet.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace printsim::c10 {

namespace {

// The address as a number to compare; nullopt when it is no IPv4 address.
std::optional<uint32_t> AddressNumber(const std::string& address)
{
    in_addr parsed{};
    if (inet_pton(AF_INET, address.c_str(), &parsed) != 1)
        return std::nullopt;
    return ntohl(parsed.s_addr);
}

bool IsWithin(const std::string& address, const char* first, const char* last)
{
    if (first == nullptr && last == nullptr)
        return true;
    const std::optional<uint32_t> number = AddressNumber(address);
    if (!number)
        return false;
    const std::optional<uint32_t> low = first != nullptr ? AddressNumber(first) : 0u;
    const std::optional<uint32_t> high = last != nullptr ? AddressNumber(last) : UINT32_MAX;
    return low && high && *number >= *low && *number <= *high;
}

// Takes the optional by reference because the pointer leads into its text; a copy would be gone on
// return.
char* TextOf(std::optional<std::string>& text)
{
    return text ? text->data() : nullptr;
}

// The answers over copies of the servers, which they point into.
struct Answers
{
    std::vector<DiscoveredServer> servers;
    std::vector<std::vector<char*>> firstTexts;
    std::vector<std::vector<char*>> secondTexts;
    std::vector<std::unique_ptr<WireAttributes>> attributes;
    std::vector<ConcordCalderAnswer> records;

    // Call it once, after servers is complete. Short strings may live inside the server objects,
    // so adding a server later could move them and leave the records pointing at freed memory.
    void Build()
    {
        for (DiscoveredServer& server : servers) {
            // These references hold for this pass only, since the next emplace_back may move the
            // inner vectors. Their buffers move along with them, so the data() pointers stored in
            // records stay good.
            std::vector<char*>& firsts = firstTexts.emplace_back();
            std::vector<char*>& seconds = secondTexts.emplace_back();
            for (auto& [first, second] : server.pairs) {
                firsts.push_back(TextOf(first));
                seconds.push_back(TextOf(second));
            }
            ConcordAttributes* list = nullptr;
            if (server.attributes)
                list =
                    attributes.emplace_back(std::make_unique<WireAttributes>(*server.attributes))
                        ->Get();
            // The second texts go in before the first ones. Both lists have one element per pair,
            // with null for a missing text, so the single count fits both.
            records.push_back({server.address.data(), TextOf(server.id), TextOf(server.displayName),
                               seconds.data(), firsts.data(),
                               static_cast<int32_t>(server.pairs.size()), list});
        }
    }
};

} // namespace

void RegisterDiscovery(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("DISCOV_listCalders", [&state](loopback::ServerCall& call) {
        // The upper bound comes before the lower one in the request, and Read must fill them in
        // that order.
        char* last = nullptr;
        char* first = nullptr;
        int32_t methods = 0;
        if (call.Read("%O%08s%08s%n", nullptr, nullptr, &last, &first, &methods) != 0)
            return ProtocolError;
        Answers answers;
        state.With([&](ServerData& data) {
            // Each request that could be read is recorded, with its bounds as sent, even if no
            // server matches.
            data.discovery.requests.push_back(
                {methods, first != nullptr ? std::optional<std::string>(first) : std::nullopt,
                 last != nullptr ? std::optional<std::string>(last) : std::nullopt});
            for (const DiscoveredServer& server : data.discovery.servers)
                if (IsWithin(server.address, first, last))
                    answers.servers.push_back(server);
        });
        // Runs after With has returned, on the copies alone, so the state is not held while the
        // answer is put together.
        answers.Build();
        ConcordCalderAnswers list{answers.records.data(),
                                  static_cast<int32_t>(answers.records.size())};
        call.Reply("%n%08*{", 0, &list, g_ConcordCalderAnswers_fmt, g_ConcordCalderAnswers_offsets);
        return 0;
    });
}

} // namespace printsim::c10
