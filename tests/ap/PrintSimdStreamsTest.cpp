// The streams beside jobs and devices, fed by printsimd as a process of its own: the scan
// events its mailbox changes and scan calls make (jobs, the configuration) reach the module's
// scan event in order; a
// job's stages reach the module's job summary in order; the setup, mail and pool events of its
// timeline and of the calls that change that state reach their subscribers in order; the
// scanner's alerts its timeline and its disk make reach the alert subscription and the module's
// scan event in order, with their messages.
#include "C10Connection.h"
#include "HandleCredentials.h"
#include "PrintSimdProcess.h"
#include "ScopedEnvironment.h"
#include "cktsetup.h"
#include "cquarn.h"
#include "cscan.h"
#include "events/CScanEvent.h"
#include "jobs/CDataJobSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using quarn_ap_internal_framework::CDataJobSummary;
using quarn_ap_internal_framework::CScanEvent;

const std::string Scenario = std::string(DECK_SCENARIO_DIR) + "/streams.xml";
const std::string ScannerScenario = std::string(DECK_SCENARIO_DIR) + "/scanner.xml";
constexpr const char* TimelineDone = "printsim: timeline done";

// Texts in the order they arrived, from any thread.
class Seen
{
public:
    void Add(std::string text)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_texts.push_back(std::move(text));
        }
        m_arrived.notify_all();
    }
    // True once `count` texts arrived, false when 10 s pass first.
    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_arrived.wait_for(lock, 10s, [&] { return m_texts.size() >= count; });
    }
    // All texts once `last` arrived; those there are when 10 s pass first.
    std::vector<std::string> Until(const std::string& last)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_arrived.wait_for(lock, 10s, [&] {
            return !m_texts.empty() && m_texts.back() == last;
        });
        return m_texts;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::string> m_texts; // guarded by m_mutex
};

// printsimd on a scenario and a connection to it with the operator's credentials.
class StreamsOf : public testing::Test
{
protected:
    explicit StreamsOf(const std::string& scenario) : server(PRINTSIMD, scenario) {}

    void SetUp() override
    {
        ASSERT_NE(port, 0);
        ASSERT_EQ(connection.result, 0);
        GiveCredentials(connection.handle, "operator", "secret");
    }
    // Waits until the server says a connection asks for `what` ("events 6000", "job events").
    void WaitUntilAsked(const std::string& what)
    {
        const std::string asked = "printsim: a connection asks for " + what;
        ASSERT_EQ(server.LinesUntil(asked).back(), asked);
    }
    // Plays the timeline to its end.
    void Play()
    {
        server.Play();
        ASSERT_EQ(server.LinesUntil(TimelineDone).back(), TimelineDone);
    }
    void PlayOnceAsked(const std::string& what)
    {
        WaitUntilAsked(what);
        Play();
    }

    PrintSimdProcess server;
    const uint16_t port = server.Port();
    C10Connection connection{port};
};

class Streams : public StreamsOf
{
protected:
    Streams() : StreamsOf(Scenario) {}
};

class Scanner : public StreamsOf
{
protected:
    Scanner() : StreamsOf(ScannerScenario) {}
};

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// The module's scan event, as each server scan event leaves it: "<type> <subject>", then its
// update data (" KEY=a" ...).
std::string ScanText(CScanEvent& model, ConcordScanEventEx* event)
{
    model.UpdateFromConcordEvent(event);
    std::string text =
        std::to_string(model.GetScanEventType()) + " " + Narrow(model.GetSubjectID());
    for (const auto& entry : model.GetUpdateData())
        text += entry.m_eOperation == entry.kAddKey ? " " + Narrow(entry.m_strKey)
                                                    : "=" + Narrow(entry.m_strValue);
    return text;
}

Seen* g_scanSeen = nullptr;
void OnScan(ConcordScanEventEx* event)
{
    static CScanEvent model;
    g_scanSeen->Add(ScanText(model, event));
}

TEST_F(Streams, ScanJobsArrivingAndLeavingReachTheModulesScanEventInOrder)
{
    Seen seen;
    g_scanSeen = &seen;
    ConcordNBTicket ticket{};
    ASSERT_EQ(SCAN_getEventsEx(connection.handle, OnScan, &ticket), 0);
    PlayOnceAsked("events 68857"); // the last code the subscription registers
    // The timeline's job 1001 arrives in the mailbox, the scenario's job 1000 goes.
    EXPECT_EQ(seen.Until("1 1000"), (std::vector<std::string>{"0 1001", "1 1000"}));

    ConcordSessionHandle session{};
    ASSERT_EQ(SCAN_openSession(connection.handle, &session, nullptr), 0);
    ASSERT_EQ(SCAN_initiateScan(&session, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(SCAN_finish(&session, 3, nullptr), 0);
    ASSERT_EQ(SCAN_initiateScan(&session, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(SCAN_cancelScan(&session, 0, 0, nullptr), 0);
    ASSERT_EQ(SCAN_deleteJob(&session, 1002, nullptr), 0);
    ASSERT_EQ(SCAN_setServerAttribute(&session, "resolution", "600", nullptr), 0);
    ASSERT_EQ(SCAN_setServerAttribute(&session, "resolution", "300", nullptr), 0);
    // Initiated and created 1002, initiated and canceled 1003, deleted 1002, the
    // configuration changed twice.
    const std::string changedAgain = "7 0 KEY=resolution OLD_VALUE=600 NEW_VALUE=300";
    EXPECT_EQ(seen.Until(changedAgain),
              (std::vector<std::string>{"0 1001", "1 1000", "5 1002", "0 1002", "5 1003",
                                        "2 1003", "1 1002",
                                        "7 0 KEY=resolution OLD_VALUE= NEW_VALUE=600",
                                        changedAgain}));
    SCAN_closeSession(&session, nullptr);
    NB_cancel_block_destroy(&ticket);
    g_scanSeen = nullptr;
}

// True when each text is one of `order` and comes later in it than the text before.
bool FollowsOrder(const std::vector<std::string>& texts, const std::vector<std::string>& order)
{
    auto next = order.begin();
    for (const std::string& text : texts) {
        next = std::find(next, order.end(), text);
        if (next == order.end())
            return false;
        ++next;
    }
    return true;
}

// The job summary as the module keeps it, reduced to where job 3001 stands in it.
int32_t OnSummary(ConcordJobSummaryEvent* event, void* seen)
{
    CDataJobSummary summary;
    summary.SetData(event);
    std::string text = "waiting";
    if (!summary.m_vSpooling.empty())
        text = "spooling " + summary.m_vSpooling[0].m_sJobID;
    if (!summary.m_vRipping.empty())
        text = "ripping " + summary.m_vRipping[0].m_sJobID + " page " +
               std::to_string(summary.m_vRipping[0].m_nPageRipping);
    if (!summary.m_vPrinting.empty())
        text = "printing " + summary.m_vPrinting[0].m_sJobID + " page " +
               std::to_string(summary.m_vPrinting[0].m_nPagePrinted);
    static_cast<Seen*>(seen)->Add(text);
    return 0;
}

TEST_F(Streams, AJobsStagesReachTheModulesJobSummaryInOrder)
{
    ScopedEnvironment concordPort("CONCORD_PORT", std::to_string(port));
    ConcordSessionHandle* jobs = connection.JobManager();
    ASSERT_NE(jobs, nullptr);
    Seen seen;
    ConcordNBTicket ticket{};
    ASSERT_EQ(SPECIAL_getEventsEx2(jobs, OnSummary, &seen, &ticket), 0);
    // The first summary comes once the engine has subscribed and read the job list.
    ASSERT_TRUE(seen.WaitFor(1));
    Play();
    const std::vector<std::string> got = seen.Until("printing 3001 page 1");
    NB_cancel_block_destroy(&ticket);
    // A summary comes when it differs from the last; a thumbnail arriving on its own connection
    // makes one more of the same stage. The engine builds one summary from the events waiting
    // together, so a stage whose next one came before the engine ran (a busy machine) is merged
    // into it: the stages come in order, from the first to the last.
    std::vector<std::string> stages;
    for (const std::string& text : got)
        if (stages.empty() || stages.back() != text)
            stages.push_back(text);
    const std::vector<std::string> inOrder = {"waiting", "spooling 3001", "ripping 3001 page 2",
                                              "printing 3001 page 1"};
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front(), inOrder.front());
    EXPECT_EQ(stages.back(), inOrder.back());
    EXPECT_TRUE(FollowsOrder(stages, inOrder)) << testing::PrintToString(stages);
}

// The setup, mail and pool events of one connection, as texts in one list.
void OnSetup(KTSetupEvent* event, void* seen)
{
    static_cast<Seen*>(seen)->Add("setup " +
                                  std::string(event->value != nullptr ? event->value : "<null>"));
}

void OnMail(ConcordMailEvent* event, void* seen)
{
    static_cast<Seen*>(seen)->Add("mail " + std::to_string(event->value));
}

void OnPool(ConcordCpoolEvent* event, void* seen)
{
    static_cast<Seen*>(seen)->Add("pool " +
                                  std::string(event->data != nullptr ? event->data : "<null>"));
}

TEST_F(Streams, SetupMailAndPoolChangesReachTheirSubscribersInOrder)
{
    ConcordSessionHandle kt{};
    ASSERT_EQ(KT_openSession(connection.handle, &kt, nullptr), 0);
    Seen setup;
    Seen mail;
    Seen pool;
    ConcordNBTicket tickets[3] = {};
    // One at a time, so the server's log names their streams in this order.
    ASSERT_EQ(KT_getEventsEx(&kt, OnSetup, &setup, &tickets[0]), 0);
    WaitUntilAsked("events 75000");
    ASSERT_EQ(MAIL_getEventsEx(connection.handle, OnMail, &mail, &tickets[1]), 0);
    WaitUntilAsked("events 68814");
    ASSERT_EQ(CPOOL_getEvents(connection.handle, OnPool, &pool, &tickets[2]), 0);
    PlayOnceAsked("events 6000");

    // Then the calls that change the same state.
    ASSERT_EQ(KT_setFeatureClass(&kt, "CONTROLBAR", "ENABLED", "NO", nullptr), 0);
    mailsvc_mail* fetched = nullptr;
    ASSERT_EQ(MAIL_getOutgoingMail(connection.handle, nullptr, &fetched, nullptr), 0);
    ASSERT_NE(fetched, nullptr);
    EXPECT_STREQ(fetched->text1, "Scan to mail: Contract");
    concord_core_free(fetched->text1);
    concord_core_free(fetched);
    cpool_item item{nullptr, 0, nullptr, 0, 9};
    cpool_item* answer = nullptr;
    ASSERT_EQ(cpool_action(connection.handle, 5, &item, &answer, nullptr), 5);
    concord_core_free(answer);

    EXPECT_EQ(setup.Until("setup CONTROLBAR ENABLED=NO"),
              (std::vector<std::string>{"setup TRAPPING ENABLED=YES", "setup CONTROLBAR ENABLED=NO"}));
    EXPECT_EQ(mail.Until("mail 0"), (std::vector<std::string>{"mail 1", "mail 0"}));
    EXPECT_EQ(pool.Until("pool del 9"), (std::vector<std::string>{"pool put 7", "pool del 9"}));
    for (ConcordNBTicket& ticket : tickets)
        NB_cancel_block_destroy(&ticket);
    KT_closeSession(&kt, nullptr);
}

} // namespace

namespace {

// Each alert as "<alert id> <message>" ("-" without one), its length when it differs from the
// message's with its NUL.
Seen* g_alertsSeen = nullptr;
void OnAlert(ConcordScanAlert* alert)
{
    std::string text = std::to_string(alert->alertId) + " ";
    if (alert->hasMessage == 0) {
        text += "-";
    } else {
        text += alert->message;
        if (static_cast<std::size_t>(alert->messageLength) != std::strlen(alert->message) + 1)
            text += " length " + std::to_string(alert->messageLength);
    }
    g_alertsSeen->Add(text);
}

// The module's scan event of the scanner's day, which no other test moves.
Seen* g_scannerSeen = nullptr;
void OnScannerScan(ConcordScanEventEx* event)
{
    static CScanEvent model;
    g_scannerSeen->Add(ScanText(model, event));
}

} // namespace

TEST_F(Scanner, ItsConditionsReachTheAlertSubscriptionInOrderWithTheirMessages)
{
    Seen seen;
    g_alertsSeen = &seen;
    ConcordNBTicket ticket{};
    ASSERT_EQ(SCAN_getAlertEvents(connection.handle, OnAlert, &ticket), 0);
    PlayOnceAsked("events 68857");
    // The open cover stood at start, so raising it again sends nothing, nor does clearing
    // twice; the disk fills past 4 pages with the new scan and has room once the old one
    // goes, while the lid stays open: no alert until the lid closes.
    EXPECT_EQ(
        seen.Until("5 Lid closed"),
        (std::vector<std::string>{"5 Cover closed", "1 Original caught at the rollers", "3 -",
                                  "6 Feeder motor", "7 Reload pages 3 to 5", "5 -", "2 Lid open",
                                  "4 Scan disk full: 5 of 4 pages", "5 Lid closed"}));

    // A scan of the session's own fills the disk again; deleting it makes room.
    ConcordSessionHandle session{};
    ASSERT_EQ(SCAN_openSession(connection.handle, &session, nullptr), 0);
    ASSERT_EQ(SCAN_initiateScan(&session, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(SCAN_finish(&session, 2, nullptr), 0);
    ASSERT_EQ(SCAN_deleteJob(&session, 1002, nullptr), 0);
    const std::vector<std::string> got = seen.Until("5 Scan disk has room again");
    EXPECT_EQ(
        std::vector<std::string>(got.end() - 2, got.end()),
        (std::vector<std::string>{"4 Scan disk full: 5 of 4 pages", "5 Scan disk has room again"}));
    SCAN_closeSession(&session, nullptr);
    NB_cancel_block_destroy(&ticket);
    g_alertsSeen = nullptr;
}

TEST_F(Scanner, ItsAlertsReachTheModulesScanEventBetweenTheScanJobsEvents)
{
    Seen seen;
    g_scannerSeen = &seen;
    ConcordNBTicket ticket{};
    ASSERT_EQ(SCAN_getEventsEx(connection.handle, OnScannerScan, &ticket), 0);
    PlayOnceAsked("events 68857");
    // An alert keeps the module's event type (the last scan job event's, 0 at first) and
    // carries its message as the MESSAGE attribute.
    const std::vector<std::string> got = seen.Until("1 0 MESSAGE=Lid closed");
    EXPECT_EQ(got, (std::vector<std::string>{
                       "0 0 MESSAGE=Cover closed", "0 0 MESSAGE=Original caught at the rollers",
                       "0 0", "0 0 MESSAGE=Feeder motor", "0 0 MESSAGE=Reload pages 3 to 5", "0 0",
                       "0 0 MESSAGE=Lid open", "0 1001", "0 0 MESSAGE=Scan disk full: 5 of 4 pages",
                       "1 1000", "1 0 MESSAGE=Lid closed"}));
    NB_cancel_block_destroy(&ticket);
    g_scannerSeen = nullptr;
}
