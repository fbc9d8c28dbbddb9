// Job-summary subscriptions against the simulated print server. Each script of
// tests/fixtures/rpc/jobsummary sets up a server, subscribes and sends its steps one at a time;
// the summaries delivered after the start and after each step, and what the engine wrote to
// the standard streams, must read as the script's reviewed golden file. DECK_UPDATE_GOLDEN=1
// rewrites the golden files from the run.
#include "C10Connection.h"
#include "FileContents.h"
#include "GoldenFile.h"
#include "JobSummaryScript.h"
#include "ScopedEnvironment.h"
#include "SummaryRecorder.h"
#include "TicketResult.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string ScriptDir = std::string(DECK_FIXTURE_DIR) + "/rpc/jobsummary/";

// Summaries a golden file lists after the start and after each step, added up.
std::vector<std::size_t> ExpectedCounts(const std::string& golden)
{
    std::vector<std::size_t> counts;
    std::istringstream lines(golden);
    std::string line;
    std::size_t total = 0;
    bool started = false;
    while (std::getline(lines, line)) {
        if (line.rfind("after ", 0) == 0) {
            if (started)
                counts.push_back(total);
            started = true;
        }
        if (line.rfind("  summary ", 0) == 0)
            ++total;
    }
    if (started)
        counts.push_back(total);
    return counts;
}

// The caller's connection, its job-manager session and a subscription on a ticket of its own.
class Subscriber
{
public:
    Subscriber(printsim::PrintSim& sim, const JobSummaryScript& script,
               std::function<void(ConcordJobSummaryEvent&)> onSummary = {})
        : m_port("CONCORD_PORT", std::to_string(sim.Port())), m_connection(sim.Port())
    {
        if (script.utf8) {
            sim.Server().Handle("trpc_set_utf8_connection_version",
                                [](loopback::ServerCall&) { return 0; });
            INIT_connectUTF8("127.0.0.1", nullptr, nullptr, nullptr, nullptr, "trpc", sim.Port(),
                             -1, 5, 1, false, &m_utf8Handle, nullptr);
        }
        caller = m_utf8Handle != nullptr ? m_utf8Handle : m_connection.handle;
        JOBM_openSession(caller, &m_session, nullptr);
        recorder = std::make_unique<SummaryRecorder>(caller);
        recorder->onSummary = std::move(onSummary);
        g_plainRecorder = recorder.get();
        if (script.form == "plain")
            started = SPECIAL_getEvents(&m_session, Plain, &m_ticket);
        else if (script.form == "ex")
            started = SPECIAL_getEventsEx(&m_session, SummaryRecorder::WithData, recorder.get(),
                                          &m_ticket);
        else
            started = SPECIAL_getEventsEx2(&m_session, SummaryRecorder::WithData,
                                           recorder.get(), &m_ticket);
    }

    ~Subscriber()
    {
        if (!m_ended)
            Cancel();
        JOBM_closeSession(&m_session, nullptr);
        if (m_utf8Handle != nullptr)
            INIT_disconnect(m_utf8Handle, nullptr);
        g_plainRecorder = nullptr;
    }

    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;

    // Cancels the subscription and answers its result.
    int32_t Cancel()
    {
        m_ended = true;
        recorder->OpenGate();
        NB_cancel(&m_ticket);
        return ResultOf(m_ticket);
    }

    ConcordServerHandle* caller = nullptr;
    std::unique_ptr<SummaryRecorder> recorder;
    int32_t started = -1;

private:
    static int32_t Plain(ConcordJobSummaryEvent* summary)
    {
        return SummaryRecorder::WithData(summary, g_plainRecorder);
    }

    static inline SummaryRecorder* g_plainRecorder = nullptr;

    ScopedEnvironment m_port;
    C10Connection m_connection;
    ConcordServerHandle* m_utf8Handle = nullptr;
    ConcordSessionHandle m_session{};
    ConcordNBTicket m_ticket{0, nullptr};
    bool m_ended = false;
};

void Send(printsim::PrintSim& sim, const ScriptStep& step)
{
    if (const auto* event = std::get_if<printsim::JobEvent>(&step.event))
        sim.SendJobEvent(*event);
    else if (const auto* thumbnail = std::get_if<printsim::ThumbnailEvent>(&step.event))
        sim.SendThumbnail(*thumbnail);
    else if (const auto* raw = std::get_if<RawPayload>(&step.event))
        sim.Server().SendEvent(ConcordThumbnailEventCode, raw->number, raw->bytes.data(),
                               raw->bytes.size());
}

// Waits for the summaries a step is expected to bring, then a little longer for any beyond.
void Settle(SummaryRecorder& recorder, const std::vector<std::size_t>& expected, std::size_t block)
{
    if (block < expected.size())
        recorder.WaitFor(expected[block]);
    std::this_thread::sleep_for(UpdatingGoldens() || block >= expected.size() ? 400ms : 60ms);
}

std::string Record(const std::vector<std::string>& texts, std::size_t& from, std::size_t to)
{
    std::string block;
    for (; from < to && from < texts.size(); ++from)
        block += texts[from];
    return block;
}

// Runs a script and answers its record in the golden form.
std::string RunScript(const std::string& name)
{
    const JobSummaryScript script = ReadJobSummaryScript(ScriptDir + name + ".script");
    const std::vector<std::size_t> expected = ExpectedCounts(FileContents(ScriptDir + name + ".golden"));
    printsim::PrintSim sim(script.scenario);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::vector<std::size_t> counts;
    int32_t result = -1;
    {
        Subscriber subscriber(sim, script);
        EXPECT_EQ(subscriber.started, 0);
        Settle(*subscriber.recorder, expected, 0);
        if (subscriber.recorder->Count() > 0)
            sim.Server().WaitForInterest(ConcordJobEventCode, 1);
        counts.push_back(subscriber.recorder->Count());
        for (std::size_t i = 0; i < script.steps.size(); ++i) {
            Send(sim, script.steps[i]);
            Settle(*subscriber.recorder, expected, i + 1);
            counts.push_back(subscriber.recorder->Count());
        }
        result = subscriber.Cancel();
        counts.back() = subscriber.recorder->Count();
        const std::vector<std::string> texts = subscriber.recorder->Texts();
        std::string record = "after start\n";
        std::size_t from = 0;
        record += Record(texts, from, counts[0]);
        for (std::size_t i = 0; i < script.steps.size(); ++i)
            record += "after " + script.steps[i].text + "\n" + Record(texts, from, counts[i + 1]);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        record += "result " + std::to_string(result) + "\n";
        record += "stdout \"" + out + "\"\nstderr \"" + err + "\"\n";
        EXPECT_FALSE(subscriber.recorder->callbacksOverlapped);
        return record;
    }
}

class JobSummaryScripts : public testing::TestWithParam<const char*>
{};

TEST_P(JobSummaryScripts, DeliverTheReviewedSummaries)
{
    const std::string name = GetParam();
    const std::string record = RunScript(name);
    const std::string goldenPath = ScriptDir + name + ".golden";
    if (UpdatingGoldens()) {
        std::ofstream(goldenPath) << record;
        return;
    }
    EXPECT_EQ(record, FileContents(goldenPath));
}

INSTANTIATE_TEST_SUITE_P(Scripts, JobSummaryScripts,
                         testing::Values("empty-server", "server-3-12-preview-files",
                                         "server-3-15-thumbnail-channel", "server-3-20",
                                         "two-rips", "printing-order", "null-and-empty",
                                         "announced-twice", "unknown-thumbnail",
                                         "thumbnail-payload-bounds", "copies-2x-ex",
                                         "copies-2x-ex2", "copies-3-20", "copies-4x-ex",
                                         "copies-4x-ex2", "utf8-titles", "plain-form"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

} // namespace

namespace {

// A server at 3.20 with one printing job, for the tests beside the scripts.
JobSummaryScript PrintingServer()
{
    JobSummaryScript script;
    script.scenario.AddUser("guest", "");
    script.scenario.AddJob("1", {{"is printing?", "yes", {}}, {"num pages", "0", {}}});
    return script;
}

printsim::JobEvent PagesEvent(int32_t pages)
{
    return {3, "1", 0, {{"num pages", std::to_string(pages), {}}}};
}

std::size_t ContainsPages(const std::string& text, int32_t pages)
{
    return text.find(" of " + std::to_string(pages) + " copies") != std::string::npos;
}

// 200 items wait behind a thumbnail marker while the callback is held: the first batch ends
// with 127 left, its summary shows the 72 events before that point, and the rest follow at once
// in one more batch, with no further event to wake the worker.
TEST(JobSummary, ABacklogBehindAMarkerIsTakenInBatchesWithNothingLeftWaiting)
{
    JobSummaryScript script = PrintingServer();
    printsim::PrintSim sim(script.scenario);
    testing::internal::CaptureStdout();
    Subscriber subscriber(sim, script);
    subscriber.recorder->CloseGate(); // holds the first summary's callback
    ASSERT_EQ(subscriber.started, 0);
    ASSERT_TRUE(subscriber.recorder->WaitFor(1));
    sim.Server().WaitForInterest(ConcordJobEventCode, 1);
    sim.SendThumbnail({"nobody", 1, "X"});
    std::this_thread::sleep_for(300ms);
    for (int32_t pages = 1; pages <= 199; ++pages)
        sim.SendJobEvent(PagesEvent(pages));
    std::this_thread::sleep_for(1500ms); // c10 hands the events over while the worker waits
    subscriber.recorder->OpenGate();
    ASSERT_TRUE(subscriber.recorder->WaitFor(3, 10s));
    const std::vector<std::string> texts = subscriber.recorder->Texts();
    EXPECT_TRUE(ContainsPages(texts[1], 72)) << texts[1];
    EXPECT_TRUE(ContainsPages(texts[2], 199)) << texts[2];
    subscriber.Cancel();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(subscriber.recorder->Count(), 3u);
}

// A copy made in the callback keeps its data and its own server handle after the subscription
// ended and its connection closed; it goes back through the public release.
TEST(JobSummary, APublicCopyOutlivesTheSubscription)
{
    JobSummaryScript script = PrintingServer();
    script.scenario.AddJob("7", {{"is ripping?", "yes", {}}, {"rip 0", "", {{"rip index", "0", {}}}}});
    script.scenario.SetJobManagerVersion(3, 15);
    printsim::PrintSim sim(script.scenario);
    testing::internal::CaptureStderr();
    ConcordJobSummaryEvent* kept = nullptr;
    std::mutex keptMutex;
    Subscriber subscriber(sim, script, [&](ConcordJobSummaryEvent& summary) {
        std::lock_guard<std::mutex> lock(keptMutex);
        SPECIAL_freeConcordJobSummaryEvent(kept);
        kept = nullptr;
        ASSERT_EQ(SPECIAL_duplicateConcordJobSummaryEvent(&kept, &summary), 0);
    });
    ASSERT_EQ(subscriber.started, 0);
    ASSERT_TRUE(subscriber.recorder->WaitFor(1));
    sim.Server().WaitForInterest(ConcordThumbnailEventCode, 1);
    sim.SendThumbnail({"7", 4, "PAGE-FOUR"});
    ASSERT_TRUE(subscriber.recorder->WaitFor(2));
    subscriber.Cancel();
    testing::internal::GetCapturedStderr();
    std::lock_guard<std::mutex> lock(keptMutex);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(SummaryRecorder::Describe(*kept, subscriber.caller),
              subscriber.recorder->Texts().back());
    ASSERT_NE(kept->server, nullptr);
    EXPECT_STREQ(kept->server->host, "127.0.0.1");
    EXPECT_EQ(SPECIAL_freeConcordJobSummaryEvent(kept), 0);
}

TEST(JobSummary, ASubscriptionWithoutATicketIsRefused)
{
    JobSummaryScript script = PrintingServer();
    printsim::PrintSim sim(script.scenario);
    C10Connection connection(sim.Port());
    ConcordSessionHandle* session = connection.JobManager();
    SummaryRecorder recorder(connection.handle);
    EXPECT_EQ(SPECIAL_getEventsEx2(session, SummaryRecorder::WithData, &recorder, nullptr), -1);
    EXPECT_EQ(recorder.Count(), 0u);
}

TEST(JobSummary, CopyingAndReleasingNothingIsRefusedOrNothing)
{
    ConcordJobSummaryEvent* copy = nullptr;
    EXPECT_EQ(SPECIAL_duplicateConcordJobSummaryEvent(&copy, nullptr), -1);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(SPECIAL_freeConcordJobSummaryEvent(nullptr), 0);
}

// A subscription that cannot open its connection or one of its sessions ends with that failure,
// calls no callback and leaves no connection of its own open. The engine's connect uses the
// standard port, which the last case points where nothing listens.
TEST(JobSummary, AFailedSetUpEndsWithItsFailureAndLeavesNothingOpen)
{
    struct Case
    {
        const char* operation; // switched to the status, or null
        int32_t status;
        bool portClosed;
    };
    const Case cases[] = {{"JOBM_openSession", -6, false},
                          {"FT_openSession", -16, false},
                          {nullptr, -9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation != nullptr ? c.operation : "closed port");
        JobSummaryScript script = PrintingServer();
        printsim::PrintSim sim(script.scenario);
        C10Connection connection(sim.Port());
        ConcordSessionHandle* session = connection.JobManager();
        ASSERT_NE(session, nullptr);
        const uint16_t port = c.portClosed ? printsim::PrintSim(printsim::Scenario{}).Port()
                                           : sim.Port();
        ScopedEnvironment standardPort("CONCORD_PORT", std::to_string(port));
        const int32_t connectionsBefore = sim.Server().ConnectionCount();
        if (c.operation != nullptr)
            sim.SetSwitch(c.operation, c.status);
        SummaryRecorder recorder(connection.handle);
        ConcordNBTicket ticket{0, nullptr};
        testing::internal::CaptureStdout();
        ASSERT_EQ(SPECIAL_getEventsEx2(session, SummaryRecorder::WithData, &recorder, &ticket), 0);
        const int32_t result = ResultOf(ticket);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, c.status);
        EXPECT_EQ(recorder.Count(), 0u);
        for (int i = 0; i < 100 && sim.Server().ConnectionCount() > connectionsBefore; ++i)
            std::this_thread::sleep_for(20ms);
        EXPECT_EQ(sim.Server().ConnectionCount(), connectionsBefore);
        if (c.operation != nullptr)
            sim.SetSwitch(c.operation, std::nullopt);
    }
}

} // namespace
