// Secure print jobs and document user information, by the id the operations send; clearing the
// secure jobs takes an open job-management session.
#include "printsim/quarnm/QuarnmServices.h"

#include <string>
#include <vector>

namespace printsim::quarnm {

namespace {

void ServeCount(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_getNumPasswordSecuredJobs", [&state](loopback::ServerCall& call) {
        int32_t id = 0;
        if (call.Read("%O%n", nullptr, nullptr, &id) != 0)
            return ProtocolError;
        const auto count = state.With([id](ServerData& data) {
            // operator[] adds an empty list for an id not seen before, so an unknown id answers 0
            // instead of a refusal.
            return static_cast<int32_t>(data.scenario.manager.securedJobs[id].size());
        });
        call.Reply("%n%0n", 0, &count);
        return 0;
    });
}

void ServeList(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_getPasswordSecuredJobList", [&state](loopback::ServerCall& call) {
        // Has to be read because it travels ahead of the numbers; the answer does not depend on
        // it.
        int32_t* room = nullptr;
        int32_t second = 0;
        int32_t first = 0;
        int32_t id = 0;
        if (call.Read("%08n%O%n%n%n", &room, nullptr, nullptr, &second, &first, &id) != 0)
            return ProtocolError;
        const std::vector<std::string> jobs = state.With([&](ServerData& data) {
            const std::vector<std::string>& all = data.scenario.manager.securedJobs[id];
            std::vector<std::string> some;
            // `first` is the starting index and `second` the most entries to answer. With five
            // jobs, first 3 and second 4, indexes 3 and 4 are taken and the end of the list stops
            // the loop. A negative `first`, or a `second` of 0 or less, gives an empty list.
            for (int32_t index = first;
                 index >= 0 && static_cast<std::size_t>(index) < all.size() &&
                 static_cast<int32_t>(some.size()) < second;
                 ++index)
                some.push_back(all[static_cast<std::size_t>(index)]);
            return some;
        });
        // The pointers lead into `jobs`, the copy made under the lock, which lives until the reply
        // is made.
        std::vector<const char*> texts;
        for (const std::string& job : jobs)
            texts.push_back(job.c_str());
        // Counts the entries really taken, which may be fewer than `second`.
        const auto count = static_cast<int32_t>(texts.size());
        call.Reply("%n%0n%0n@0s", 0, &count, texts.data(), 1, count);
        return 0;
    });
}

} // namespace

void RegisterSecureJobs(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("QUARNM_addSecurePrintPassword", [&state](loopback::ServerCall& call) {
        char* password = nullptr;
        int32_t id = 0;
        if (call.Read("%0#8s%n", &password, &id) != 0)
            return ProtocolError;
        state.With([&](ServerData& data) {
            // A later password for the same id replaces the earlier one. A null password is stored
            // as nullopt, so a test can tell it from an id for which no call came.
            data.scenario.manager.securePrintPasswords[id] =
                password != nullptr ? std::optional<std::string>(password) : std::nullopt;
        });
        call.Reply("%n", 0);
        return 0;
    });
    ServeCount(registry);
    ServeList(registry);
    registry.Serve("QUARNM_preserveDocumentUserInfo", [&state](loopback::ServerCall& call) {
        int32_t setting = 0;
        int32_t id = 0;
        if (call.Read("%n%n", &setting, &id) != 0)
            return ProtocolError;
        state.With(
            [&](ServerData& data) { data.scenario.manager.preservedUserInfo[id] = setting; });
        call.Reply("%n", 0);
        return 0;
    });
    registry.Serve("QUARNM_clearSecureJobs", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%n", &sessionId) != 0)
            return ProtocolError;
        // Checked before anything is touched, so a refused call leaves the lists as they were.
        if (!state.IsOpen(sessionId, Service::JobManager))
            return InvalidHandle;
        // Empties the lists of all ids at once; the added passwords and the user-information
        // settings stay.
        state.With([](ServerData& data) { data.scenario.manager.securedJobs.clear(); });
        call.Reply("%n", 0);
        return 0;
    });
}

} // namespace printsim::quarnm
