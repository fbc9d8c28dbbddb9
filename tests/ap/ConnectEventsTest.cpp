// The event streams a connect starts and the callbacks that hand server events to the data
// manager.
#include "ConnectFixture.h"

#include "comm/ConnectSteps.h"
#include "comm/HCallbacks.h"
#include "c10_types.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace connecttest {

namespace {

constexpr uint64_t DeviceEvents = 0x800;
constexpr uint64_t ServerEvents = 0x1000;
constexpr uint64_t JobLog = 0x4000;

// Which registration each functor of the list makes, told by the streams it starts on the
// server: the interests a connection asked for, in order.
class Registrations : public ConnectTest
{
};

TEST_F(Registrations, FollowTheFlagsInTheirOrderAndLeaveTheMonitorOutInJobPropertiesMode)
{
    using List = std::vector<CComm_Concord::Registration>;
    struct Case
    {
        uint64_t flags;
        List registrations;
    };
    const Case cases[] = {
        {ServerEvents | DeviceEvents,
         {&CComm_Concord::RegisterForDeviceEvents, &CComm_Concord::RegisterForServerEvents,
          &CComm_Concord::RegisterMonitorServer}},
        {ServerEvents | DeviceEvents | JobPropertiesFlags,
         {&CComm_Concord::RegisterForDeviceEvents, &CComm_Concord::RegisterForServerEvents}},
        {0x10000 | 0x8000 | 0x2000 | 0x400,
         {&CComm_Concord::RegisterForScanEvent, &CComm_Concord::RegisterForJobEvents,
          &CComm_Concord::RegisterForJobStatusEvents, &CComm_Concord::RegisterForAttrEvents,
          &CComm_Concord::RegisterMonitorServer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CComm_Concord comm;
        comm.Initialize(c.flags);
        EXPECT_TRUE(CComm_ConcordTestAccess::Registrations(comm) == c.registrations);
        EXPECT_FALSE(CComm_ConcordTestAccess::HasJobLogRegistration(comm));
    }
    CComm_Concord comm;
    comm.Initialize(JobLog);
    EXPECT_TRUE(CComm_ConcordTestAccess::HasJobLogRegistration(comm));
    comm.Initialize(1);
    EXPECT_FALSE(CComm_ConcordTestAccess::HasJobLogRegistration(comm));
}

TEST_F(Registrations, AGuestStartsNoJobLogStream)
{
    Start(JobLog);
    for (const wchar_t* user : {L"Guest", L"admin"}) {
        ASSERT_EQ(Drive(user).result, kApOk);
        const bool started = !m_comm->GetSrvTicket(Host)->m_vCallbackTickets.empty() &&
                             IsSessionOpen(m_comm->GetACCTSessionHandle(Host));
        // The monitor is the one stream besides the job log.
        EXPECT_EQ(m_comm->GetSrvTicket(Host)->m_vCallbackTickets.size(),
                  std::wstring(user) == L"Guest" ? 1u : 2u);
        EXPECT_EQ(started, std::wstring(user) != L"Guest");
        m_comm->RemoveTicket(Host);
        DataMgr().RemoveDataSource(Host);
    }
}

// What the Looseleaf stream delivered: the attribute names of each event.
struct LooseleafEvents
{
    std::mutex mutex;
    std::vector<std::vector<std::string>> names; // guarded by mutex
};

void KeepLooseleafEvent(ConcordJobEvent* event, void* userData)
{
    auto& kept = *static_cast<LooseleafEvents*>(userData);
    std::vector<std::string> names;
    for (int32_t i = 0; event->attributes != nullptr && i < event->attributes->count; ++i)
        names.push_back(event->attributes->names[i] != nullptr ? event->attributes->names[i] : "");
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.names.push_back(std::move(names));
}

TEST_F(Registrations, ALooseleafStreamNeedsAJobSessionAndKeepsTheStatusOnly)
{
    Start(0x40);
    LooseleafEvents kept;
    EXPECT_EQ(m_comm->BlockStartLooseleafEvent(Host, KeepLooseleafEvent, &kept),
              kApDataSourceNotFound);
    ASSERT_EQ(Drive().result, kApOk);
    ASSERT_EQ(m_comm->BlockStartLooseleafEvent(Host, KeepLooseleafEvent, &kept), kApOk);
    m_sim.Server().WaitForInterest(68500, 1);
    printsim::JobEvent event{1, "J1", 0, {}};
    event.attributes.push_back({"status", "looseleaf master", {}, 0});
    event.attributes.push_back({"pages", "3", {}, 0});
    m_sim.SendJobEvent(event);
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(kept.mutex);
        return !kept.names.empty();
    }));
    m_comm->RemoveTicket(Host); // ends the stream before `kept` goes
    std::lock_guard<std::mutex> lock(kept.mutex);
    EXPECT_EQ(kept.names[0], std::vector<std::string>{"status"});
}

class ServerEventsAfterConnect : public ConnectTest
{
};

TEST_F(ServerEventsAfterConnect, ReachTheDataManager)
{
    Start(ServerEvents | DeviceEvents | 0x2);
    ASSERT_EQ(Queue(), kApOk);
    // The connect's result can come before its streams are registered with the server.
    m_sim.Server().WaitForInterest(ConcordServerEventCode, 1);
    m_sim.Server().WaitForInterest(ConcordDeviceEventCode, 1);
    printsim::ServerEvent server;
    server.code = 0;
    server.info = printsim::ServerInfo{};
    server.info->name = "renamed";
    m_sim.SendServerEvent(server);
    printsim::DeviceEvent device;
    device.code = 51;
    device.deviceIndex = 0;
    device.message = "Paper jam";
    m_sim.SendDeviceEvent(device);
    EXPECT_TRUE(WaitFor([&] { return Record().m_ServerInfo.GetName() == "renamed"; }));
    EXPECT_TRUE(WaitFor([&] {
        const CDataSourceUserInfo record = Record();
        return !record.m_vDevices.empty() && record.m_vDevices[0].m_sMessage1 == "Paper jam";
    }));
}

TEST_F(ServerEventsAfterConnect, AMonitorTextMarksTheSourceOfThatNameDisconnected)
{
    struct Case
    {
        const char* name;
        enumDataSourceConnectionState state;
    };
    Start(1);
    for (const Case& c :
         {Case{"8.8.8.88", kDataSourceDisconnected}, Case{"8.8.8.8", kDataSourceDisconnected}}) {
        SCOPED_TRACE(c.name);
        const CStdStr<wchar_t> name(c.name);
        DataMgr().AddDataSrc(name);
        DataMgr().SetDataSrcConnectionState(name, kDataSourceConnected);
        HCallbackMonitorServer(const_cast<char*>(c.name), -9);
        enumDataSourceConnectionState state{};
        DataMgr().GetDataSurceConnectionState(name, state);
        EXPECT_EQ(state, c.state);
    }
}

TEST_F(ServerEventsAfterConnect, AScanEventOfAnUnknownServerIsDropped)
{
    Start(1);
    ConcordServerHandle handle{};
    char host[] = "10.9.9.9";
    handle.host = host;
    ConcordScanEventEx event{};
    event.eventId = 3;
    event.server = &handle;
    HCallbackScanEvent(&event);
    enumDataSourceConnectionState state{};
    EXPECT_EQ(DataMgr().GetDataSurceConnectionState(L"10.9.9.9", state), kApDataSourceNotFound);
}

// Stands in for a stream's user data on a server ticket and, when the ticket lets it go, notes
// whether a stream that may hand that data to a callback still runs.
class ReleaseWatch
{
public:
    ReleaseWatch(std::shared_ptr<void> data, std::vector<ConcordNBTicket> streams,
                 std::atomic<int>& released, std::atomic<int>& releasedEarly)
        : m_data(std::move(data)), m_streams(std::move(streams)), m_released(released),
          m_releasedEarly(releasedEarly)
    {
    }
    ~ReleaseWatch()
    {
        if (std::any_of(m_streams.begin(), m_streams.end(), IsRunning))
            ++m_releasedEarly;
        ++m_released;
    }
    ReleaseWatch(const ReleaseWatch&) = delete;
    ReleaseWatch& operator=(const ReleaseWatch&) = delete;

private:
    // A destroyed ticket is refused; a live one reads -101 until its call has ended.
    static bool IsRunning(ConcordNBTicket ticket)
    {
        int32_t result = 0;
        return nb_check_progress(&ticket, nullptr, nullptr, &result) == 0 && result == -101;
    }

    std::shared_ptr<void> m_data;
    const std::vector<ConcordNBTicket> m_streams;
    std::atomic<int>& m_released;
    std::atomic<int>& m_releasedEarly;
};

// Device events arrive all through the connect and while the ticket goes: they reach the data
// manager, and the ticket lets each stream's user data go only once every stream has ended.
TEST_F(ServerEventsAfterConnect, EventsDuringAndAfterTheConnectAreSafe)
{
    Start(ServerEvents | DeviceEvents | 0x2);
    std::atomic<bool> stop{false};
    std::thread pusher([&] {
        printsim::DeviceEvent device;
        device.code = 51;
        device.deviceIndex = 0;
        device.message = "busy";
        while (!stop) {
            m_sim.SendDeviceEvent(device);
            std::this_thread::sleep_for(std::chrono::milliseconds(1)); // a pace, not a wait
        }
    });
    EXPECT_EQ(Queue(), kApOk);
    EXPECT_TRUE(WaitFor([&] {
        const CDataSourceUserInfo record = Record();
        return !record.m_vDevices.empty() && record.m_vDevices[0].m_sMessage1 == "busy";
    }));

    CServerTicket* ticket = m_comm->GetSrvTicket(Host);
    ASSERT_NE(ticket, nullptr);
    std::vector<ConcordNBTicket> streams;
    for (const auto& stream : ticket->m_vCallbackTickets)
        streams.push_back(*stream);
    ASSERT_FALSE(streams.empty());
    std::atomic<int> released{0};
    std::atomic<int> releasedEarly{0};
    const int watched = static_cast<int>(ticket->m_vCallbackData.size());
    for (std::shared_ptr<void>& data : ticket->m_vCallbackData)
        data = std::make_shared<ReleaseWatch>(std::move(data), streams, released, releasedEarly);
    m_comm->RemoveTicket(Host);
    stop = true;
    pusher.join();
    EXPECT_GT(watched, 0);
    EXPECT_EQ(released, watched);
    EXPECT_EQ(releasedEarly, 0) << "a stream's data went while the stream still ran";
}

} // namespace

} // namespace connecttest
