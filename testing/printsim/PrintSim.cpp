/*
 * Ties the state, the file store, the scheduler and the loopback server into one print server.
 * Changes are made inside m_state.With, which lets them fill an outbox; Deliver then sends its
 * events, passes on its log lines and carries out drops and restarts. Timeline steps and the two
 * halves of a restart run from m_scheduler and go back through the same state. Reset undoes what a
 * run changed, using the families' flags and the store's write count to skip what was left alone.
 */
#include "printsim/PrintSim.h"

#include "printsim/EventPayloads.h"
#include "printsim/Families.h"
#include "printsim/ServiceRegistry.h"
#include "printsim/StateChanges.h"
#include "printsim/TimelineSteps.h"

#include "c10_types.h"

namespace printsim {

namespace {

// A restart asked by a call goes down only after the call's answer has left.
constexpr std::chrono::milliseconds RestartGrace{50};

std::string InterestLine(int32_t code)
{
    switch (code) {
    case ConcordJobEventCode: return "a connection asks for job events";
    case ConcordThumbnailEventCode: return "a connection asks for thumbnail events";
    case ConcordServerEventCode: return "a connection asks for server events";
    case ConcordDeviceEventCode: return "a connection asks for device events";
    case ConcordAttrEventCode: return "a connection asks for attribute events";
    case ConcordAccountingEventCode: return "a connection asks for accounting events";
    default: return "a connection asks for events " + std::to_string(code);
    }
}

} // namespace

PrintSim::PrintSim(Scenario scenario, uint16_t port, LogSink log)
    : m_log(std::move(log)), m_state(std::move(scenario)), m_server(port)
{
    m_state.SetDelivery([this](Outbox outbox) { Deliver(std::move(outbox)); });
    StoreScenarioFiles();
    RegisterFamilies();
    m_server.SetInterestObserver([this](int32_t code) { Note(InterestLine(code)); });
}

void PrintSim::Reset()
{
    m_scheduler.Clear();
    // A restart may have left the server refusing connections, and the task that would have
    // reopened it went with the scheduler's list.
    m_server.SetAccepting(true);
    m_state.Reset();
    for (const FamilyReset& family : m_familyResets)
        if (family.called->exchange(false))
            family.reset();
    // An empty m_scenarioFilesAt differs from any count, so after a change of scenario the files
    // are always written again.
    if (m_scenarioFilesAt != m_files.Writes()) {
        m_files.Clear();
        StoreScenarioFiles();
    }
}

void PrintSim::Reset(Scenario scenario)
{
    m_state.Reset(std::move(scenario));
    m_scenarioFilesAt.reset();
    Reset();
}

void PrintSim::RegisterFamilies()
{
    ServiceRegistry registry(m_server, m_state, m_files);
    for (FamilyRegistration registerFamily : AllFamilies) {
        registry.StartFamily();
        registerFamily(registry);
    }
    m_familyResets = registry.TakeResets();
}

PrintSim::~PrintSim()
{
    // A server that goes away stops its clients' polling first.
    m_state.With([](ServerData& data) { QueueServerEvent(data, StopPollingEvent); });
    // m_server, declared last, is destroyed right after this body, while m_scheduler and m_state,
    // both stopped here, still exist for its threads.
    m_scheduler.Stop();
    m_state.Stop();
}

void PrintSim::StoreScenarioFiles()
{
    m_state.With([this](ServerData& data) {
        for (const auto& [path, contents] : data.scenario.files)
            m_files.Put(path, contents);
        // Device files are written after the general ones, so where both name the same path the
        // device's contents stay.
        for (std::size_t index = 0; index < data.scenario.devices.size(); ++index)
            for (const auto& [name, contents] : data.scenario.devices[index].files)
                m_files.Put(DeviceDirectory(index) + "/" + name, contents);
    });
    // Taken after the last Put so that these writes are included: three files in a new store give
    // 3, and a Reset that still finds 3 leaves them alone.
    m_scenarioFilesAt = m_files.Writes();
}

void PrintSim::SetSwitch(const std::string& operation, std::optional<int32_t> status)
{
    m_state.SetSwitch(operation, status);
}

void PrintSim::PlayJobEvents()
{
    // The events are copied out first because SendJobEvent enters the state itself, once for each
    // event.
    const std::vector<JobEvent> events =
        m_state.With([](ServerData& data) { return data.scenario.jobEvents; });
    for (const JobEvent& event : events)
        SendJobEvent(event);
}

void PrintSim::SendJobEvent(const JobEvent& event)
{
    std::vector<uint8_t> payload = JobEventPayload(event);
    m_state.With([&payload](ServerData& data) {
        data.outbox.events.push_back(OutgoingEvent{ConcordJobEventCode, 0, std::move(payload)});
    });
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
    std::vector<uint8_t> payload = ThumbnailPayload(thumbnail);
    m_state.With([&](ServerData& data) {
        data.outbox.events.push_back(
            OutgoingEvent{ConcordThumbnailEventCode, thumbnail.number, std::move(payload)});
    });
}

void PrintSim::PlayTimeline()
{
    const Timeline timeline = m_state.With([](ServerData& data) { return data.scenario.timeline; });
    const ActionScheduler::Clock::time_point start = ActionScheduler::Clock::now();
    int32_t lastMs = 0;
    Note("timeline started: " + std::to_string(timeline.steps.size()) + " steps");
    for (const TimelineStep& step : timeline.steps) {
        // All times count from the one start, so a slow step does not push back the later ones.
        // The step is captured by value, as timeline is gone once this method returns.
        m_scheduler.At(start + std::chrono::milliseconds(step.atMs), [this, step] {
            m_state.With([&step](ServerData& data) { PlayStep(data, step); });
        });
        // Steps need not be sorted: with steps at 300 and 100 ms the closing line is set for 300.
        lastMs = std::max(lastMs, step.atMs);
    }
    m_scheduler.At(start + std::chrono::milliseconds(lastMs), [this] { Note("timeline done"); });
}

void PrintSim::Restart(int32_t downMs)
{
    m_state.With([downMs](ServerData& data) {
        QueueServerEvent(data, StopPollingEvent);
        data.outbox.restartDownMs = downMs;
    });
}

void PrintSim::Deliver(Outbox outbox)
{
    // Events go out before any drop, so that a stop-polling event queued with a restart is sent
    // while the connections are still open.
    for (const OutgoingEvent& event : outbox.events)
        m_server.SendEvent(event.code, event.argument, event.payload.data(), event.payload.size());
    if (m_log)
        for (const std::string& line : outbox.log)
            m_log(line);
    if (outbox.dropConnections)
        m_server.DropConnections();
    if (outbox.restartDownMs) {
        const int32_t downMs = *outbox.restartDownMs;
        m_scheduler.After(RestartGrace, [this, downMs] { GoDown(downMs); });
    }
}

void PrintSim::GoDown(int32_t downMs)
{
    // Refusing comes before dropping; the other way round, a dropped client could connect again in
    // between. With downMs 2000 the server goes down about 50 ms after the request and is back
    // about 2050 ms after it.
    m_server.SetAccepting(false);
    m_server.DropConnections();
    Note("server down for " + std::to_string(downMs) + " ms");
    m_scheduler.After(std::chrono::milliseconds(downMs), [this] {
        m_server.SetAccepting(true);
        Note("server back");
    });
}

void PrintSim::Note(std::string line)
{
    // Lines take the way through the outbox instead of calling m_log directly, which keeps them in
    // order with the lines of other changes.
    m_state.With([&line](ServerData& data) { Log(data, std::move(line)); });
}

} // namespace printsim
