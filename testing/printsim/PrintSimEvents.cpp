// The server-data events a test pushes, and the latencies it scripts.
#include "printsim/PrintSim.h"

#include "printsim/ServerEventPayloads.h"

#include "c10_types.h"

namespace printsim {

namespace {

void Send(loopback::LoopbackServer& server, int32_t code, const std::vector<uint8_t>& payload)
{
    server.SendEvent(code, 0, payload.data(), payload.size());
}

} // namespace

void PrintSim::SendServerEvent(const ServerEvent& event)
{
    const std::vector<uint8_t> payload =
        m_state.With([&](ServerData& data) { return ServerEventPayload(event, data.scenario); });
    Send(m_server, ConcordServerEventCode, payload);
}

void PrintSim::SendDeviceEvent(const DeviceEvent& event)
{
    const std::vector<uint8_t> payload =
        m_state.With([&](ServerData& data) { return DeviceEventPayload(event, data.scenario); });
    if (!payload.empty())
        Send(m_server, ConcordDeviceEventCode, payload);
}

void PrintSim::SendAttrEvent(const AttrEvent& event)
{
    Send(m_server, ConcordAttrEventCode, AttrEventPayload(event));
}

void PrintSim::SendAccountingEvent(const AccountingEvent& event)
{
    Send(m_server, ConcordAccountingEventCode, AccountingEventPayload(event));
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
