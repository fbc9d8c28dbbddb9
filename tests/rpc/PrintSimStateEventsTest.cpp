// The simulated print server as a running server: changes of its state, made by calls or by its
// timeline, send the events their streams' subscribers asked for, in order; restarts drop every
// connection and come back; printsimd plays its timeline on SIGUSR1 and logs what it sent.
#include "C10Connection.h"
#include "PrintSimdProcess.h"
#include "printsim/PrintSim.h"
#include "printsim/ScenarioFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A null text from the client library becomes "<null>", since building a std::string from a null
// pointer is undefined; in a comparison it shows up as an ordinary mismatch.
std::string Text(const char* text)
{
    return text != nullptr ? text : "<null>";
}

// Every stream's events as texts, in the order they arrived: "job 3 1001 status=held",
// "device 51 Paused", "server 8", "log 1 2001", "attribute 0 1 vidInput2CurrentLevel=40".
class Seen
{
public:
    // The event callbacks end here. The lock covers just the append, and the waiter is notified
    // after it is released, so a woken WaitFor does not at once block on the mutex again.
    void Add(std::string text)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_texts.push_back(std::move(text));
        }
        m_arrived.notify_all();
    }
    // Returns true once at least count texts are there. The predicate is tested before sleeping,
    // so events that came before the call count too; after ten seconds without enough of them it
    // returns false. More than count may have arrived, so tests compare the whole list afterwards.
    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_arrived.wait_for(lock, 10s, [&] { return m_texts.size() >= count; });
    }
    // Hands out a copy made under the lock, so a test can compare it while further events may
    // still be added.
    std::vector<std::string> All()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::string> m_texts; // guarded by m_mutex
};

std::string ValueOf(const ConcordAttributes* attributes, const char* name)
{
    for (int32_t i = 0; attributes != nullptr && i < attributes->count; ++i)
        if (Text(attributes->names[i]) == name)
            return Text(attributes->values[i]);
    return "<none>";
}

// The void pointer of each callback is the Seen given when the stream was opened, so that list has
// to outlive the stream. The fields wanted are copied into a text before the callback returns, and
// no pointer into the event is kept.
void OnJob(ConcordJobEvent* event, void* seen)
{
    static_cast<Seen*>(seen)->Add("job " + std::to_string(event->type) + " " +
                                  Text(event->jobId) + " status=" +
                                  ValueOf(event->attributes, "status"));
}

void OnDevice(ConcordDeviceEvent* event, void* seen)
{
    static_cast<Seen*>(seen)->Add("device " + std::to_string(event->code) + " " +
                                  Text(event->message));
}

void OnServer(ConcordServerEvent* event, void* seen)
{
    static_cast<Seen*>(seen)->Add("server " + std::to_string(event->code));
}

// Puts code, device index, key and value in one text: code 0 for device 1 with PageSize set to A3
// reads "attribute 0 1 PageSize=A3".
void OnAttribute(ConcordAttrEvent* event, void* seen)
{
    static_cast<Seen*>(seen)->Add("attribute " + std::to_string(event->code) + " " +
                                  std::to_string(event->deviceIndex) + " " + Text(event->key) +
                                  "=" + Text(event->value));
}

void OnJobLog(ConcordExtendedAccountingEvent* event, void* seen)
{
    static_cast<Seen*>(seen)->Add("log " + std::to_string(event->recordNumber) + " " +
                                  ValueOf(event->attributes, "job id"));
}

// One connection with the job, device, server, job-log and attribute streams, each on its own
// ticket and each into its own list.
class Subscriber
{
public:
    // Opens the streams at once. Nothing is thrown on failure: started stays false, and a test
    // must assert it before it relies on the lists.
    explicit Subscriber(uint16_t port) : m_connection(port)
    {
        if (m_connection.result != 0)
            return;
        ConcordSessionHandle* jobs = m_connection.JobManager();
        ConcordSessionHandle* log = m_connection.Open(ACCT_openSession, ACCT_closeSession);
        // The chain stops at the first call that does not return 0, so later streams are then not
        // opened and started is false.
        started = jobs != nullptr && log != nullptr &&
                  JOBM_getFilteredEvents(jobs, 0, 1, nullptr, OnJob, &job, &m_tickets[0]) == 0 &&
                  DEV_getEventsEx(m_connection.handle, OnDevice, &device, &m_tickets[1]) == 0 &&
                  SERVER_getEventsEx(m_connection.handle, OnServer, &server, &m_tickets[2]) == 0 &&
                  ACCT_getEventsWithSelectedAttributes(log, OnJobLog, &jobLog, nullptr,
                                                       &m_tickets[3]) == 0 &&
                  ATTR_getEventsEx(m_connection.handle, OnAttribute, &attribute, &m_tickets[4]) == 0;
        // Opening a stream is not enough for started: the wait on its ticket must return 0 as
        // well. Tests change the server's state right after construction. Once started is false
        // the remaining waits are skipped.
        for (ConcordNBTicket& ticket : m_tickets)
            started = started && NB_waitForProgress(&ticket, 0.0f, 0) == 0;
    }
    // The body of a destructor runs before the members are destroyed, so the tickets are cancelled
    // while the connection and the lists their callbacks write to still exist.
    ~Subscriber()
    {
        for (ConcordNBTicket& ticket : m_tickets)
            NB_cancel_block_destroy(&ticket);
    }
    C10Connection& Connection() { return m_connection; }

    bool started = false;
    Seen job;
    Seen device;
    Seen server;
    Seen jobLog;
    Seen attribute;

private:
    // Declared after the lists, so it is destroyed before them, and the callbacks' targets outlast
    // the connection.
    C10Connection m_connection;
    // In order: jobs, devices, server, job log, attributes. They start zeroed, because the
    // constructor may return before it has used them.
    ConcordNBTicket m_tickets[5] = {};
};

// The common starting point: job 1001 is printing and job 1002 is held, so the tests can cancel a
// job in progress and resume a suspended one. The tests use device index 1 as one that exists and
// 5 as one that does not; adding devices or jobs here can change what they expect.
printsim::Scenario Server()
{
    printsim::Scenario scenario;
    scenario.AddUser("admin", "secret");
    scenario.AddDevice("Printer_1", "Front").AddDevice("Printer_2", "Back");
    scenario.AddJob("1001", {{"title", "Report", {}}, {"status", "printing", {}}});
    scenario.AddJob("1002", {{"title", "Memo", {}}, {"status", "held", {}}});
    return scenario;
}

// Looks for a line equal to the given one, not for a part of it. The log is fetched anew on each
// pass, and the time is checked after the search, so the log is read at least once. Gives up with
// false after about ten seconds.
bool WaitForLogLine(printsim::PrintSim& sim, const std::string& line)
{
    const auto limit = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        const std::vector<std::string> log = sim.State().Log();
        if (std::find(log.begin(), log.end(), line) != log.end())
            return true;
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::yield();
    }
}

// The call takes a list of job ids; this passes a list of one and returns the call's result, 0
// where the tests expect success.
int32_t Act(ConcordSessionHandle* session, int32_t action, const char* jobId)
{
    const char* ids[] = {jobId};
    return JOBM_performAction(session, ids, 1, action, nullptr);
}

TEST(PrintSimStateEvents, JobActionsAndDeviceCallsSendTheirEvents)
{
    printsim::PrintSim sim(Server());
    Subscriber subscriber(sim.Port());
    ASSERT_TRUE(subscriber.started);
    C10Connection caller(sim.Port());
    ConcordSessionHandle* session = caller.JobManager();
    ASSERT_NE(session, nullptr);

    // Four actions, four job events: 7 holds 1001, 8 resumes the held 1002 to "waiting to print",
    // 10 cancels 1001, and 2 deletes 1002. The first three are changes, type 3; the delete is type
    // 2 and carries no status.
    ASSERT_EQ(Act(session, 7, "1001"), 0);
    ASSERT_EQ(Act(session, 8, "1002"), 0);
    ASSERT_EQ(Act(session, 10, "1001"), 0);
    ASSERT_EQ(Act(session, 2, "1002"), 0);
    ASSERT_EQ(DEV_pause(caller.handle, 1, nullptr), 0);
    ASSERT_EQ(DEV_resume(caller.handle, 1, nullptr), 0);

    // The calls can return before their events have reached the subscriber, so the list is read
    // after a wait. Jobs and devices have separate lists, so order is checked within a stream, not
    // between the two.
    ASSERT_TRUE(subscriber.job.WaitFor(4));
    EXPECT_EQ(subscriber.job.All(),
              (std::vector<std::string>{"job 3 1001 status=held",
                                        "job 3 1002 status=waiting to print",
                                        "job 3 1001 status=cancelled", "job 2 1002 status=<none>"}));
    ASSERT_TRUE(subscriber.device.WaitFor(2));
    EXPECT_EQ(subscriber.device.All(),
              (std::vector<std::string>{"device 51 Paused", "device 51 Ready"}));
    // There is nothing to wait for here, so this is looked at last, when the job and device events
    // are known to have arrived.
    EXPECT_TRUE(subscriber.server.All().empty());
    const std::vector<std::string> log = sim.State().Log();
    for (const char* line : {"job action 8 (resume suspended)", "job action 10 (cancel processing)"})
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
}

TEST(PrintSimStateEvents, TheTimelineReachesEachStreamInOrder)
{
    printsim::ScenarioFileResult loaded =
        printsim::LoadScenarioFile(std::string(DECK_SCENARIO_DIR) + "/timeline.xml");
    // The loader's message is printed on failure. Stopping here matters, because the next line
    // takes the scenario out of the optional.
    ASSERT_TRUE(loaded.scenario) << loaded.message;
    printsim::PrintSim sim(std::move(*loaded.scenario));
    // Subscribes before the timeline is played, as events sent earlier would have no stream to go
    // to.
    Subscriber subscriber(sim.Port());
    ASSERT_TRUE(subscriber.started);
    sim.PlayTimeline();
    // The end of the timeline is the end of its steps on the server, not of delivery to the
    // client, so the lists below still need their own waits.
    sim.WaitForTimeline();

    ASSERT_TRUE(subscriber.job.WaitFor(4));
    EXPECT_EQ(subscriber.job.All(),
              (std::vector<std::string>{"job 1 2001 status=spooled",
                                        "job 3 1001 status=waiting to print",
                                        "job 3 2001 status=printed", "job 2 1001 status=<none>"}));
    ASSERT_TRUE(subscriber.device.WaitFor(1));
    EXPECT_EQ(subscriber.device.All(), std::vector<std::string>{"device 51 Paused"});
    ASSERT_TRUE(subscriber.server.WaitFor(1));
    EXPECT_EQ(subscriber.server.All(), std::vector<std::string>{"server 8"});
    ASSERT_TRUE(subscriber.jobLog.WaitFor(1));
    EXPECT_EQ(subscriber.jobLog.All(), std::vector<std::string>{"log 1 2001"});
    // The closing line has to be the last one in the log, so no step may log anything after it.
    EXPECT_EQ(sim.State().Log().back(), "timeline done");
}

// One device stream is open while the timeline also prints a job and sets a feature. The device
// error is the last step, so when its text arrives the other two have already been played, and the
// list must hold that one text.
TEST(PrintSimStateEvents, AStreamReceivesOnlyWhatItAskedFor)
{
    printsim::PrintSim sim(Server());
    C10Connection deviceOnly(sim.Port());
    Seen devices;
    ConcordNBTicket ticket{};
    ASSERT_EQ(DEV_getEventsEx(deviceOnly.handle, OnDevice, &devices, &ticket), 0);
    ASSERT_EQ(NB_waitForProgress(&ticket, 0.0f, 0), 0);
    // Replaces the steps in the running server's data before they are played. Their time is 0 for
    // all three, so their place in the list sets the order.
    sim.State().With([](printsim::ServerData& data) {
        data.scenario.timeline.steps = {
            {0, printsim::TimelineAction::PrintJob, "1001"},
            {0, printsim::TimelineAction::SetFeature, "", 0, 0, "pcl support", "yes"},
            {0, printsim::TimelineAction::DeviceError, "", 0, 0, "", "Paper jam"},
        };
    });
    sim.PlayTimeline();
    sim.WaitForTimeline();
    ASSERT_TRUE(devices.WaitFor(1));
    // Cancelled before devices goes out of scope, because the stream's callback writes into it.
    NB_cancel_block_destroy(&ticket);
    EXPECT_EQ(devices.All(), std::vector<std::string>{"device 51 Paper jam"});
}

// Device 1 of the server holds these attribute values.
void GiveAttributes(printsim::PrintSim& sim, const std::map<std::string, std::string>& values)
{
    sim.State().With([&values](printsim::ServerData& data) {
        // Values are keyed by device and name, and each becomes a list with one entry that
        // replaces what was there. The tests do this before subscribing, and their expected
        // attribute events come from the timeline steps alone.
        for (const auto& [key, value] : values)
            data.jobRequests.attributeValues[{1, key}] = {{value, 0}};
    });
}

// Holds bare pointers; the tests fill it with string literals, which live as long as the program.
struct AttributeStep
{
    const char* key;
    const char* value;
};

// The timeline sets the device's attributes to these values, in order.
void AddAttributeSteps(printsim::PrintSim& sim, int32_t device,
                       const std::vector<AttributeStep>& steps)
{
    sim.State().With([&steps, device](printsim::ServerData& data) {
        // Appends, so a second call's steps play after those of the first. All have time 0 and
        // follow one another in list order.
        for (const AttributeStep& step : steps)
            data.scenario.timeline.steps.push_back(
                {0, printsim::TimelineAction::SetAttribute, "", device, 0, step.key, step.value});
    });
}

// A device's attributes, trays and toners among them, change on the timeline: each change
// sends its attribute event, and a tray or toner whose level falls to low (a tenth of its
// capacity) or out sends the device's message once, when it gets there.
TEST(PrintSimStateEvents, AttributesChangeAndSuppliesRunningLowOrOutSayTheirMessage)
{
    printsim::PrintSim sim(Server());
    // The names feed the messages: "Tray 2" gives "Tray 2: paper low", and "Cyan" gives "Cyan
    // toner low". The tray has a capacity of 500, so low begins at 50; the toner has no capacity,
    // so its level counts as per cent.
    GiveAttributes(sim, {
                            {"vidInput2Name", "Tray 2"},
                            {"vidInput2MaxCapacity", "500"},
                            {"vidInput2CurrentLevel", "250"},
                            {"vidMarkerColorant1Value", "Cyan"},
                            {"vidMarkerSupply1Level", "80"},
                        });
    Subscriber subscriber(sim.Port());
    ASSERT_TRUE(subscriber.started);
    // Nine changes but four messages. The tray goes 250, 100, 50 (low), 30, 0 (out), 500; the
    // toner goes 80, 9 (low), -3, 0 (out). A negative level must not be taken for empty, and
    // PageSize is no supply, so it sends just its attribute event.
    const std::vector<AttributeStep> steps = {
        {"vidInput2CurrentLevel", "100"}, // a fifth left: not low yet
        {"vidInput2CurrentLevel", "50"},  // a tenth: low
        {"vidInput2CurrentLevel", "30"},  // still low: no second message
        {"vidInput2CurrentLevel", "0"},   // out
        {"vidInput2CurrentLevel", "500"}, // refilled
        {"vidMarkerSupply1Level", "9"},   // per cent without a capacity: low
        {"vidMarkerSupply1Level", "-3"},  // some left, amount unknown
        {"vidMarkerSupply1Level", "0"},   // out
        {"PageSize", "A3"},
    };
    AddAttributeSteps(sim, 1, steps);
    // The server has two devices, so this step for device 5 must leave no trace in the attribute
    // list.
    AddAttributeSteps(sim, 5, {{"PageSize", "A4"}});
    sim.PlayTimeline();
    sim.WaitForTimeline();

    // The expected texts are built from the steps themselves, so a step added above is expected
    // here too; the device messages below have to be extended by hand.
    std::vector<std::string> attributes;
    for (const AttributeStep& step : steps)
        attributes.push_back(std::string("attribute 0 1 ") + step.key + "=" + step.value);
    ASSERT_TRUE(subscriber.attribute.WaitFor(attributes.size()));
    EXPECT_EQ(subscriber.attribute.All(), attributes) << "nothing for a device the server lacks";
    ASSERT_TRUE(subscriber.device.WaitFor(4));
    EXPECT_EQ(subscriber.device.All(),
              (std::vector<std::string>{"device 51 Tray 2: paper low",
                                        "device 51 Tray 2: paper out", "device 51 Cyan toner low",
                                        "device 51 Cyan toner out"}));

    // Reads the level back over a second connection: the tray's last step was 500, so the timeline
    // must have changed the stored value and not merely sent events.
    C10Connection reader(sim.Port());
    ConcordSessionHandle* session = reader.Attributes();
    ASSERT_NE(session, nullptr);
    char** values = nullptr;
    int32_t* flags = nullptr;
    int32_t count = 0;
    ASSERT_EQ(ATTR_getAttributeValues(session, 1, "vidInput2CurrentLevel", &values, &flags,
                                      &count, nullptr),
              0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(values[0], "500");
    // The results belong to the caller: the string list is freed with its count, the flags with
    // the library's own free.
    freeStringList(values, count);
    concord_free(flags);
}

// Levels near the largest number a scenario can give are plenty, not low: the tray runs out
// after each of them, and that is the only message it says.
TEST(PrintSimStateEvents, AHugeSupplyLevelIsNotLow)
{
    printsim::PrintSim sim(Server());
    GiveAttributes(sim, {
                            {"vidInput2Name", "Tray 2"},
                            {"vidInput2MaxCapacity", "500"},
                            {"vidInput2CurrentLevel", "250"},
                        });
    Subscriber subscriber(sim.Port());
    ASSERT_TRUE(subscriber.started);
    // Guards the low check against overflow. The first level is the largest signed 64-bit number;
    // the third is the smallest whose tenfold no longer fits: 922337203685477581 times 10 is
    // 9223372036854775810, three above the limit. A check that multiplied the level by ten could
    // wrap to a negative number and report low. The zeros in between empty the tray again, so
    // "paper out" is due twice.
    const std::vector<AttributeStep> steps = {
        {"vidInput2CurrentLevel", "9223372036854775807"},
        {"vidInput2CurrentLevel", "0"},
        {"vidInput2CurrentLevel", "922337203685477581"},
        {"vidInput2CurrentLevel", "0"},
    };
    AddAttributeSteps(sim, 1, steps);
    sim.PlayTimeline();
    sim.WaitForTimeline();

    // Waiting for all four attribute events first makes sure the last huge level and the final
    // zero have been played before the messages are compared.
    ASSERT_TRUE(subscriber.attribute.WaitFor(steps.size()));
    ASSERT_TRUE(subscriber.device.WaitFor(2));
    EXPECT_EQ(subscriber.device.All(), (std::vector<std::string>{"device 51 Tray 2: paper out",
                                                                 "device 51 Tray 2: paper out"}));
}

TEST(PrintSimStateEvents, PreflightActionsSendTheirJobEvents)
{
    printsim::PrintSim sim(Server());
    Subscriber subscriber(sim.Port());
    ASSERT_TRUE(subscriber.started);
    C10Connection caller(sim.Port());
    ConcordSessionHandle* session = caller.JobManager();
    ASSERT_NE(session, nullptr);

    // Four calls, two job events: action 5 changes nothing and sends none, 0 cancels 1001, 1
    // deletes 1002, and the last call is answered with -50 because 1002 is gone.
    EXPECT_EQ(JOBM_performPreflightAction(session, "1001", 5, nullptr), 0) << "kept, no change";
    EXPECT_EQ(JOBM_performPreflightAction(session, "1001", 0, nullptr), 0);
    EXPECT_EQ(JOBM_performPreflightAction(session, "1002", 1, nullptr), 0);
    EXPECT_EQ(JOBM_performPreflightAction(session, "1002", 0, nullptr), -50) << "deleted";

    ASSERT_TRUE(subscriber.job.WaitFor(2));
    EXPECT_EQ(subscriber.job.All(),
              (std::vector<std::string>{"job 3 1001 status=cancelled",
                                        "job 2 1002 status=<none>"}));
    const std::vector<std::string> log = sim.State().Log();
    // Actions that were carried out are logged with their job, including action 5, although it
    // sent no event.
    for (const char* line : {"preflight action 5 (no change): 1001",
                             "preflight action 0 (cancel): 1001",
                             "preflight action 1 (delete): 1002"})
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
}

TEST(PrintSimStateEvents, AServerThatGoesAwayStopsItsClientsPolling)
{
    // Kept behind a pointer so that the test can destroy the server while the subscriber is still
    // connected.
    auto sim = std::make_unique<printsim::PrintSim>(Server());
    Subscriber subscriber(sim->Port());
    ASSERT_TRUE(subscriber.started);
    sim.reset();
    ASSERT_TRUE(subscriber.server.WaitFor(1));
    // Compares the whole list, so a second notice that had already arrived would fail the test.
    EXPECT_EQ(subscriber.server.All(), std::vector<std::string>{"server 7"});
}

TEST(PrintSimStateEvents, ARestartDropsEveryConnectionAndComesBack)
{
    printsim::Scenario scenario = Server();
    scenario.restartDownMs = 60000; // away until the test lets it back
    printsim::PrintSim sim(std::move(scenario));
    Subscriber subscriber(sim.Port());
    ASSERT_TRUE(subscriber.started);
    C10Connection caller(sim.Port());
    ASSERT_EQ(SERVER_restart(caller.handle, nullptr), 0) << "answered before it goes";
    // The subscriber made no call itself; the restart asked for by the other connection reaches it
    // as server event 7.
    ASSERT_TRUE(subscriber.server.WaitFor(1));
    EXPECT_EQ(subscriber.server.All(), std::vector<std::string>{"server 7"});
    // New connections are tried after the log says the server is down. The sixty seconds are far
    // longer than the waits here, so it does not come back by itself in the middle of the check.
    ASSERT_TRUE(WaitForLogLine(sim, "server down for 60000 ms"));
    EXPECT_NE(C10Connection(sim.Port()).result, 0) << "refused while it is away";
    // Ends the absence at once instead of waiting out the sixty seconds. This Server() is the
    // simulator's member, not the scenario helper above.
    sim.Server().SetAccepting(true);
    EXPECT_EQ(C10Connection(sim.Port()).result, 0);
}

TEST(PrintSimStateEvents, PrintsimdPlaysItsTimelineOnSignalAndLogsWhatItSent)
{
    // The server is a process of its own here, so the test cannot look into its state and relies
    // on its printed lines and its events.
    PrintSimdProcess server(PRINTSIMD, std::string(DECK_SCENARIO_DIR) + "/timeline.xml");
    const uint16_t port = server.Port();
    ASSERT_NE(port, 0);
    Subscriber subscriber(port);
    ASSERT_TRUE(subscriber.started);
    server.Play();
    // The last line is checked as well, because a reading that ended early could still return some
    // lines.
    const std::vector<std::string> lines = server.LinesUntil("printsim: timeline done");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "printsim: timeline done");
    for (const char* line : {"printsim: job event 1 (added): 2001",
                             "printsim: job action 8 (resume suspended)",
                             "printsim: device event 51: Printer_2 Paused",
                             "printsim: job log record 1: 2001", "printsim: server event 8"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // The first and last job events are enough here; the test that plays the same scenario file
    // within this process compares the full order.
    ASSERT_TRUE(subscriber.job.WaitFor(4));
    EXPECT_EQ(subscriber.job.All().front(), "job 1 2001 status=spooled");
    EXPECT_EQ(subscriber.job.All().back(), "job 2 1001 status=<none>");
    ASSERT_TRUE(subscriber.server.WaitFor(1));
    ASSERT_TRUE(subscriber.device.WaitFor(1));
    ASSERT_TRUE(subscriber.jobLog.WaitFor(1));
}

TEST(PrintSimStateEvents, ThePostScriptFeatureIsListedUnderBothSpellings)
{
    // Whichever spelling the scenario gives, the list must hold both with the same value, so two
    // features given become three listed.
    for (const char* given : {"postscript support", "postcript support"}) {
        SCOPED_TRACE(given);
        printsim::Scenario scenario = Server();
        scenario.AddFeature(given, "yes").AddFeature("pcl support", "no");
        printsim::PrintSim sim(std::move(scenario));
        C10Connection connection(sim.Port());
        char** names = nullptr;
        char** values = nullptr;
        int32_t count = 0;
        ASSERT_EQ(FEAT_getFeatureList(connection.handle, &names, &values, &count, nullptr), 0);
        std::vector<std::string> listed;
        for (int32_t i = 0; i < count; ++i)
            listed.push_back(Text(names[i]) + "=" + Text(values[i]));
        freeStringList(names, count);
        freeStringList(values, count);
        // Sorted so that the server's listing order does not matter; "postcript" comes before
        // "postscript" because c sorts before s.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, (std::vector<std::string>{"pcl support=no", "postcript support=yes",
                                                    "postscript support=yes"}));
    }
}

TEST(PrintSimStateEvents, TimelineStepsThatDoNotReadAreRefused)
{
    struct Case
    {
        const char* step;
        const char* message;
    };
    // Each step has one thing wrong with it: an unknown action, element or value, a missing
    // attribute, or a negative number. The second field is a part of the expected message, so the
    // wording around it may change.
    const Case cases[] = {
        {R"(<at ms="1" do="explode"/>)", "is no timeline action"},
        {R"(<at ms="1" do="printJob"/>)", "needs the attribute job"},
        {R"(<at ms="-1" do="dropConnections"/>)", "ms is negative"},
        {R"(<at ms="1" do="restart"/>)", "needs the attribute downMs"},
        {R"(<step ms="1"/>)", "<step> does not belong in <timeline>"},
        {R"(<at ms="1" do="addScanJob" name="Scan"/>)", "needs the attribute mailbox"},
        {R"(<at ms="1" do="addScanJob" mailbox="Desk" pages="-1"/>)", "pages is negative"},
        {R"(<at ms="1" do="setFeatureClass" class="TRAPPING" value="YES"/>)",
         "needs the attribute subclass"},
        {R"(<at ms="1" do="queueMail"/>)", "needs the attribute text"},
        {R"(<at ms="1" do="jobStage" job="1" stage="folding"/>)",
         "stage=\"folding\" is none of spooling, ripping, printing"},
        {R"(<at ms="1" do="jobStage" job="1" stage="printing" page="-2"/>)", "page is negative"},
        {R"(<at ms="1" do="scannerAlert" message="Jam"/>)", "needs the attribute condition"},
        {R"(<at ms="1" do="setAttribute" device="0" value="40"/>)", "needs the attribute name"},
        {R"(<at ms="1" do="scannerAlert" condition="onFire"/>)",
         "condition=\"onFire\" is no scanner condition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Wraps the step in the smallest scenario that can hold it, so a refusal can be put down
        // to the step.
        const printsim::ScenarioFileResult result = printsim::ParseScenario(
            std::string("<printserver><timeline>") + c.step + "</timeline></printserver>", ".");
        EXPECT_FALSE(result.scenario.has_value());
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
    // The timeline's own start attribute is checked too; here any refusal will do, as the message
    // is not compared.
    EXPECT_FALSE(printsim::ParseScenario(R"(<printserver><timeline start="noon"/></printserver>)",
                                         ".")
                     .scenario.has_value());
}

TEST(PrintSimStateEvents, ScannersThatDoNotReadAreRefused)
{
    struct Case
    {
        const char* scanner;
        const char* message;
    };
    const Case cases[] = {
        {R"(<scanner diskPages="-3"/>)", "diskPages is negative"},
        {R"(<scanner diskPages="many"/>)", "diskPages=\"many\" is no number"},
        {R"(<scanner><alert message="Jam"/></scanner>)", "needs the attribute condition"},
        {R"(<scanner><alert condition="adfjam"/></scanner>)",
         "condition=\"adfjam\" is no scanner condition"},
        {R"(<scanner><jam/></scanner>)", "<jam> does not belong in <scanner>"},
    };
    // A failure does not end the loop, and the trace names the scanner text it belongs to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scanner);
        const printsim::ScenarioFileResult result = printsim::ParseScenario(
            std::string("<printserver>") + c.scanner + "</printserver>", ".");
        EXPECT_FALSE(result.scenario.has_value());
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
    // The counterpart to the refusals: a scanner that reads. The alert without a message is kept
    // with an empty text, and since alerts are a map by condition, their order in the file has no
    // effect on the comparison.
    const printsim::ScenarioFileResult read = printsim::ParseScenario(
        R"(<printserver><scanner diskPages="40"><alert condition="adfOpen" message="Lid"/>)"
        R"(<alert condition="diskFull"/></scanner></printserver>)",
        ".");
    ASSERT_TRUE(read.scenario.has_value()) << read.message;
    const printsim::ScannerState& scanner = read.scenario->scan.scanner;
    EXPECT_EQ(scanner.diskPages, 40);
    EXPECT_EQ(scanner.alerts, (std::map<printsim::ScannerCondition, std::string>{
                                  {printsim::ScannerCondition::DiskFull, ""},
                                  {printsim::ScannerCondition::AdfOpen, "Lid"}}));
}

} // namespace
