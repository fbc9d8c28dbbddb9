// ACCT's job log: its length, the index of its first record (ServerData::jobRequests), portions
// of its records from an index, at most jobLogPortionRecords each when that is set, and its
// clearing.
#include "printsim/c10/C10Services.h"

#include "printsim/WireAttributes.h"

#include "c10_types.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace printsim::c10 {

namespace {

// The three handlers look at the log as it is at the time of the call. The length is counted from
// the records, while the first index is a value of its own that does not follow from them.
void ServeLogSize(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("ACCT_getJobLogLength", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%O%n", nullptr, nullptr, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::Accounting))
            return InvalidHandle;
        const auto length = state.With(
            [](ServerData& data) { return static_cast<int32_t>(data.scenario.jobLog.size()); });
        call.Reply("%n%0n", 0, &length);
        return 0;
    });

    registry.Serve("ACCT_getFirstIndex", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%O%n", nullptr, nullptr, &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::Accounting))
            return InvalidHandle;
        const int64_t first =
            state.With([](ServerData& data) { return data.jobRequests.jobLogFirstIndex; });
        call.Reply("%n%0l", 0, &first);
        return 0;
    });

    registry.Serve("ACCT_clearJobLog", [&state](loopback::ServerCall& call) {
        int32_t sessionId = 0;
        if (call.Read("%n", &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::Accounting))
            return InvalidHandle;
        // Only the records go. The first index keeps its value, so after a clearing the length is
        // 0 and ACCT_getFirstIndex answers as before.
        state.With([](ServerData& data) { data.scenario.jobLog.clear(); });
        call.Reply("%n", 0);
        return 0;
    });
}

// The records from `first` on, at most `wanted` and at most the portion size.
std::vector<JobLogRecord> Portion(ServerData& data, int64_t first, int32_t wanted)
{
    // Kept before the range checks, so requests that yield no records are on record as well. The
    // caller runs this under the state's lock, which also covers the reads below.
    data.jobRequests.jobLogPortionCalls.emplace_back(first, wanted);
    const auto& log = data.scenario.jobLog;
    // Turns the client's index into a position in the vector. With a first index of 1 and five
    // records, a request for 10 from index 4 starts at position 3 and gets the last two, or just
    // one if the portion size is 1.
    const int64_t position = first - data.jobRequests.jobLogFirstIndex;
    // An index before the first record or past the last one, or a wanted count of zero or less,
    // gives an empty portion and not an error.
    if (position < 0 || position >= static_cast<int64_t>(log.size()) || wanted <= 0)
        return {};
    int64_t count = std::min<int64_t>(wanted, static_cast<int64_t>(log.size()) - position);
    if (data.jobRequests.jobLogPortionRecords)
        count = std::min<int64_t>(count, *data.jobRequests.jobLogPortionRecords);
    const auto begin = log.begin() + position;
    // A negative portion size would make count negative and put the end before the beginning; the
    // lower bound of 0 turns it into an empty portion.
    return {begin, begin + std::max<int64_t>(count, 0)};
}

void ServePortions(ServiceRegistry& registry)
{
    ServerState& state = registry.State();
    registry.Serve("ACCT_getJobLogPortionEx", [&state](loopback::ServerCall& call) {
        int32_t wanted = 0;
        int64_t first = 0;
        int32_t sessionId = 0;
        if (call.Read("%n%l%O%O%n", &wanted, &first, nullptr, nullptr, nullptr, nullptr,
                      &sessionId) != 0)
            return ProtocolError;
        if (!state.IsOpen(sessionId, Service::Accounting))
            return InvalidHandle;
        // The records are copied out under the lock, and the reply is built from the copy after
        // the lock is released.
        const std::vector<JobLogRecord> records =
            state.With([&](ServerData& data) { return Portion(data, first, wanted); });
        // Each list is held by a unique_ptr so that it keeps its address when the vector grows;
        // the pointers gathered next to it rely on that until the reply is made.
        std::vector<std::unique_ptr<WireAttributes>> lists;
        std::vector<ConcordAttributes*> pointers;
        for (const JobLogRecord& record : records) {
            lists.push_back(std::make_unique<WireAttributes>(record.attributes));
            pointers.push_back(lists.back()->Get());
        }
        // An empty portion is still answered 0, with an array of length 0.
        call.Reply("%n%O%0n@08*{", 0, nullptr, pointers.data(), 1,
                   static_cast<int32_t>(pointers.size()), g_ConcordAttributes_fmt,
                   g_ConcordAttributes_offsets);
        return 0;
    });
}

} // namespace

void RegisterJobLog(ServiceRegistry& registry)
{
    ServeLogSize(registry);
    ServePortions(registry);
}

} // namespace printsim::c10
