// The click family: cclick's CLICK interface. Sessions open with a user of the scenario. The
// counters are fixed: two input (scan) rows and three output rows, each a power-on or lifetime
// count. A table read's request value selects them: 0 all rows, 1 the power-on rows, 2 the
// lifetime rows, any other value none. A refused call answers with its code as the call's
// status.
#include "printsim/CommonServices.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"

#include "cclick_fingerprints.h"
#include "cclick_stubs.h"

#include <memory>
#include <vector>

namespace printsim {

namespace {

constexpr int32_t ProtocolError = -10;
constexpr int32_t InvalidHandle = -12;

constexpr int32_t PowerOn = 1;
constexpr int32_t Lifetime = 2;

// Fields in declaration order: counterId, supported, powerOnLifetime, mediaSize, mediaDimUnit,
// mediaWidth, mediaLength, duplexSimplex, source, counterUnit, calculatedByServer, countHigh,
// countLow.
const std::vector<ConcordClickInputCounterTable> g_inputRows = {
    {1, 1, PowerOn, 61, 2, 210, 297, 1, 1, 8, 2, 0, 1200},
    {2, 1, Lifetime, 3, 1, 85, 110, 2, 1, 7, 1, 1, 17},
};

// counterId, deviceIndex, supported, mediaType, mediaSize, mediaDimUnit, mediaWidth,
// mediaLength, powerOnLifetime, mediaColor, counterColor, duplexSimplex, counterUnit, source,
// calculatedByServer, countHigh, countLow, mediaWeight.
const std::vector<ConcordClickOutputCounterTable> g_outputRows = {
    {1, 0, 1, 1, 61, 2, 210, 297, PowerOn, 1, 1, 1, 7, 1, 2, 0, 5400, 80},
    {2, 0, 1, 3, 56, 2, 297, 420, Lifetime, 1, 2, 2, 8, 2, 2, 0, 310, 160},
    {3, 1, 2, -2, 200, -2, 0, 0, Lifetime, -2, -2, -2, 11, 7, 1, 2, -1, 0},
};

template <typename Row> std::vector<Row*> Selected(const std::vector<Row>& rows, int32_t selector)
{
    std::vector<Row*> selected;
    for (const Row& row : rows)
        if (selector == 0 || selector == row.powerOnLifetime)
            selected.push_back(const_cast<Row*>(&row));
    return selected;
}

template <typename Row>
void ServeTable(ServiceRegistry& registry, const char* operation,
                const std::shared_ptr<CredentialSessions>& sessions, const std::vector<Row>& rows,
                const char* format, const ConcordOffset* offsets)
{
    registry.Serve(operation, [sessions, &rows, format, offsets](loopback::ServerCall& call) {
        int32_t selector = 0;
        int32_t id = 0;
        if (call.Read("%O%O%n%n", nullptr, nullptr, nullptr, nullptr, &selector, &id) != 0)
            return ProtocolError;
        if (!sessions->IsOpen(id))
            return InvalidHandle;
        std::vector<Row*> selected = Selected(rows, selector);
        const auto count = static_cast<int32_t>(selected.size());
        call.Reply("%n%0n%0n@08**{", 0, &count, selected.data(), 1, count, format, offsets);
        return 0;
    });
}

} // namespace

void RegisterClickFamily(ServiceRegistry& registry)
{
    registry.UseFingerprints(g_cclick_fingerprints);
    const auto sessions = std::make_shared<CredentialSessions>(registry.State());
    registry.OnReset([sessions] { sessions->Clear(); });
    ServeCredentialOpen(registry, "CLICK_openSession", sessions);
    ServeSessionCall(registry, "CLICK_closeSession", sessions, /*closes=*/true);
    ServeTable(registry, "CLICK_getClickInputCounterTable", sessions, g_inputRows,
               g_ConcordClickInputCounterTable_fmt, g_ConcordClickInputCounterTable_offsets);
    ServeTable(registry, "CLICK_getClickOutputCounterTable", sessions, g_outputRows,
               g_ConcordClickOutputCounterTable_fmt, g_ConcordClickOutputCounterTable_offsets);
    ServeVersionQuery(registry, "CLICK_query_api_version", 1, 0);
}

} // namespace printsim
