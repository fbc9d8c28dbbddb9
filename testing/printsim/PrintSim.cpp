#include "printsim/PrintSim.h"

#include "printsim/EventPayloads.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"

#include "c10_types.h"

namespace printsim {

PrintSim::PrintSim(Scenario scenario, uint16_t port)
    : m_state(std::move(scenario)), m_server(port)
{
    StoreScenarioFiles();
    ServiceRegistry registry(m_server, m_state, m_files);
    for (FamilyRegistration registerFamily : AllFamilies)
        registerFamily(registry);
}

PrintSim::~PrintSim() { m_state.Stop(); }

void PrintSim::StoreScenarioFiles()
{
    m_state.With([this](ServerData& data) {
        for (const auto& [path, contents] : data.scenario.files)
            m_files.Put(path, contents);
        for (std::size_t index = 0; index < data.scenario.devices.size(); ++index)
            for (const auto& [name, contents] : data.scenario.devices[index].files)
                m_files.Put(DeviceDirectory(index) + "/" + name, contents);
    });
}

void PrintSim::SetSwitch(const std::string& operation, std::optional<int32_t> status)
{
    m_state.SetSwitch(operation, status);
}

void PrintSim::PlayJobEvents()
{
    const std::vector<JobEvent> events =
        m_state.With([](ServerData& data) { return data.scenario.jobEvents; });
    for (const JobEvent& event : events)
        SendJobEvent(event);
}

void PrintSim::SendJobEvent(const JobEvent& event)
{
    const std::vector<uint8_t> payload = JobEventPayload(event);
    m_server.SendEvent(ConcordJobEventCode, 0, payload.data(), payload.size());
}

void PrintSim::PlayThumbnails()
{
    const std::vector<ThumbnailEvent> thumbnails =
        m_state.With([](ServerData& data) { return data.scenario.thumbnails; });
    for (const ThumbnailEvent& thumbnail : thumbnails)
        SendThumbnail(thumbnail);
}

void PrintSim::SendThumbnail(const ThumbnailEvent& thumbnail)
{
    const std::vector<uint8_t> payload = ThumbnailPayload(thumbnail);
    m_server.SendEvent(ConcordThumbnailEventCode, thumbnail.number, payload.data(), payload.size());
}

} // namespace printsim
