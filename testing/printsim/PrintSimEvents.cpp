// The server-data events a test pushes, and the latencies it scripts. Events go through the
// state's outbox, so they keep their order with the events of the state's own changes.
#include "printsim/PrintSim.h"

#include "printsim/ServerEventPayloads.h"

#include "c10_types.h"

namespace printsim {

namespace {

void Queue(ServerData& data, int32_t code, std::vector<uint8_t> payload)
{
    data.outbox.events.push_back(OutgoingEvent{code, 0, std::move(payload)});
}

} // namespace

void PrintSim::SendServerEvent(const ServerEvent& event)
{
    m_state.With([&](ServerData& data) {
        Queue(data, ConcordServerEventCode, ServerEventPayload(event, data.scenario));
    });
}

void PrintSim::SendDeviceEvent(const DeviceEvent& event)
{
    m_state.With([&](ServerData& data) {
        std::vector<uint8_t> payload = DeviceEventPayload(event, data.scenario);
        if (!payload.empty())
            Queue(data, ConcordDeviceEventCode, std::move(payload));
    });
}

void PrintSim::SendAttrEvent(const AttrEvent& event)
{
    std::vector<uint8_t> payload = AttrEventPayload(event);
    m_state.With([&](ServerData& data) { Queue(data, ConcordAttrEventCode, std::move(payload)); });
}

void PrintSim::SendAccountingEvent(const AccountingEvent& event)
{
    std::vector<uint8_t> payload = AccountingEventPayload(event);
    m_state.With(
        [&](ServerData& data) { Queue(data, ConcordAccountingEventCode, std::move(payload)); });
}

void PrintSim::PlayJobLog()
{
    const std::vector<JobLogRecord> log =
        m_state.With([](ServerData& data) { return data.scenario.jobLog; });
    for (const JobLogRecord& record : log)
        SendAccountingEvent(AccountingEvent{0, record.number, record.attributes});
}

void PrintSim::SetLatency(const std::string& operation, int32_t latencyMs)
{
    m_state.SetLatency(operation, latencyMs);
}

} // namespace printsim
