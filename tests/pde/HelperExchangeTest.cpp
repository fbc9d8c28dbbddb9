/*
 * Tests the exchange between a print panel and its helper process, which share a System V memory
 * block and talk over a local message port. A HelperPane prepares folders, a PPD and a scenario
 * text for a scripted helper; StartPanel brings panel and helper up; a launch sends the open
 * message and a host timer polls the block's status until the answer is there. The tests then
 * compare the model, the views, the alerts and the log the helper wrote. KillableHost runs the
 * same set-up in a forked process for the tests that end the host by a signal. Environment
 * variables carry the runtime folder and the scenario, so they must be set before the helper
 * starts.
 */
#include "helper/HelperApplication.h"

#include "EnvironmentVariable.h"
#include "FileContents.h"
#include "LogCapture.h"
#include "PPDXControls.h"
#include "PaneSetUp.h"
#include "PrintSettings.h"
#include "RecordingObserver.h"
#include "helper/SharedMemoryList.h"
#include "output/InjectionEntries.h"
#include "output/QuarnJobTicket.h"
#include "output/QuarnWatermark.h"
#include "panel/PDEData.h"
#include "panel/UI_Panel.h"
#include "printers/SimplePing.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Gives the rest of each line that starts with the prefix, in order: "pid 42" with the prefix "pid
// " gives "42". The search with rfind from position 0 can match only at the start, so a prefix
// found further along a line does not count.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}

// A clock whose sleeps pass at once and are recorded.
struct FakeClock
{
    std::chrono::steady_clock::time_point now{};
    std::vector<std::chrono::milliseconds> sleeps;

    // Both functions hold a pointer to this object, so the FakeClock must stay where it is and
    // outlive whatever was given the clock. The tests declare it before the panel or helper for
    // that reason.
    HelperClock Clock()
    {
        return {[this] { return now; },
                [this](std::chrono::milliseconds delay) {
                    sleeps.push_back(delay);
                    now += delay;
                }};
    }
};

// A pane whose PPD points at an extension folder holding the scripted helper.
struct HelperPane
{
    // The members are initialised in the order of their declaration, not of this list: the folders
    // come first, then the extension path, and only then setUp, whose PPD text needs that path.
    // Moving setUp above extension would read a path that is not yet built.
    explicit HelperPane(const std::string& scenarioText,
                        const std::string& extensionName = "Quarn PDEs",
                        bool installHelper = true)
        : extension(work.Path() / extensionName), setUp(PPDText(extension))
    {
        // The XDG rules ask for a runtime folder that only its owner may enter.
        chmod(runtime.Path().c_str(), 0700);
        if (installHelper) {
            // The version here must be the one PPDText writes into the PPD, or the panel would
            // look for its program at another path than the link.
            const std::filesystem::path program =
                HelperApplication::ExecutablePath(extension, "4.1");
            std::filesystem::create_directories(program.parent_path());
            std::filesystem::create_symlink(QUARN_HELPER_STANDIN, program);
        }
        // The scenario starts with the path of the log, so the helper writes its record where
        // Log() reads it. The test's own lines follow and end with their own line breaks.
        scenario = work.Write("scenario.txt", "log " + (work.Path() / "log.txt").string() + "\n" +
                                                  scenarioText);
        setUp.host.SetSettings(PrintSettings());
    }

    // Static because it runs in the constructor's initialiser list, before the object is complete.
    // The fixture's version 3.2 becomes 4.1, followed by the extension folder. If the fixture
    // loses that version line, find gives npos and replace throws, so the test cannot go on with
    // an unchanged PPD.
    static std::string PPDText(const std::filesystem::path& extension)
    {
        std::string text = PaneSetUp::ReadFixture("postscript-output.ppd");
        const std::string version = "*%QnVersion: 3.2";
        text.replace(text.find(version), version.size(),
                     "*%QnVersion: 4.1\n*APDialogExtension: \"" + extension.string() + "\"");
        return text;
    }

    std::string Log() const { return FileContents(work.Path() / "log.txt"); }
    std::filesystem::path ArgumentsFile() const { return work.Path() / "LXArgs.txt"; }
    PPDXControls& Controls() { return *setUp.model->GetControls(); }

    // Runs the host's timers until the status poll has taken the answer.
    static void AwaitAnswer(StandInPrintHost& host)
    {
        // The poll sets a new timer while the window is open, so no pending timer means the answer
        // has been dealt with. With a "silent" helper this loop would not end; such tests run the
        // timers a fixed number of times instead.
        while (host.PendingTimers() > 0) {
            host.RunTimers();
            std::this_thread::yield();
        }
    }

    TempFolder work;
    TempFolder runtime;
    EnvironmentVariable runtimeDir{"XDG_RUNTIME_DIR", runtime.Path().string()};
    std::filesystem::path extension;
    std::filesystem::path scenario;
    EnvironmentVariable scenarioFile{"QUARN_HELPER_SCENARIO", std::nullopt};
    PaneSetUp setUp;
    PDEData data{*setUp.model, "Calder", setUp.host};
};

// A panel whose helper has come up, so that a launch opens its window at once.
std::unique_ptr<UI_Panel> StartPanel(HelperPane& pane)
{
    // A child process inherits the environment at its start, so the variable must be set while the
    // panel is constructed. Setting it per call gives two panels in one test their own scenarios.
    EnvironmentVariable scenario("QUARN_HELPER_SCENARIO", pane.scenario.string());
    auto panel = std::make_unique<UI_Panel>(pane.data, HelperClock::System(), pane.ArgumentsFile());
    if (HelperApplication* helper = panel->Helper())
        while (helper->CheckRemote() == HelperStart::Starting)
            std::this_thread::yield();
    return panel;
}

// A print host in a process of its own (forked) whose panel has the helper's window open, for
// tests that kill it. This test process is the subreaper of the host's tree: once the host is
// gone its helper is a child of this process, so the helper's id names no other process until it
// is reaped here. A helper still running when the object goes is killed and reaped.
class KillableHost
{
public:
    // Returns only when the forked host has reported its block id or failed. Each early return
    // leaves the ids at -1, which makes BlockId give -1 and the destructor skip both processes.
    explicit KillableHost(HelperPane& pane)
    {
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
            return;
        // The close-on-exec flag keeps the helper, a program the host starts, from inheriting the
        // write end. If the host dies before it reports, the read below then sees the end of the
        // pipe instead of waiting on a helper that still holds it open.
        int channel[2] = {-1, -1};
        if (pipe2(channel, O_CLOEXEC) != 0)
            return;
        m_host = fork();
        // The child must not leave this branch, or a second copy of the test program would run the
        // remaining tests. It ends by _exit, which runs no destructors or exit handlers, or waits
        // here for a signal.
        if (m_host == 0) {
            close(channel[0]);
            std::unique_ptr<UI_Panel> panel = StartPanel(pane);
            int id = -1;
            if (panel->Helper() != nullptr && panel->LaunchJobProperties(kJPMainUI)) {
                // The window counts as open once the helper has logged the open message. The
                // status cannot tell, since a silent helper leaves no answer to wait for.
                while (pane.Log().find("message jpOpenMainUI") == std::string::npos)
                    pane.setUp.host.RunTimers();
                id = panel->Helper()->Block().Id();
            }
            if (write(channel[1], &id, sizeof id) != sizeof id || id < 0)
                _exit(1);
            for (;;)
                pause(); // killed here, the helper's window open
        }
        // The parent's own copy of the write end has to go before the read, or the pipe would
        // never report its end after a failed host.
        close(channel[1]);
        if (m_host > 0 && read(channel[0], &m_blockId, sizeof m_blockId) != sizeof m_blockId)
            m_blockId = -1;
        close(channel[0]);
        const std::vector<std::string> pids = Lines(pane.Log(), "pid ");
        // The helper's id is taken from its log, and only when exactly one helper has started.
        // With none or several, m_helper stays -1 and BlockId reports failure.
        if (m_blockId >= 0 && pids.size() == 1)
            m_helper = std::stoi(pids[0]);
    }
    // The host goes first: only after its death does the helper become a child of this process,
    // and waitpid can reap only children. The subreaper role is given back last, when there is
    // nothing left to inherit.
    ~KillableHost()
    {
        Kill(SIGKILL);
        if (m_helper > 0) {
            kill(m_helper, SIGKILL);
            waitpid(m_helper, nullptr, 0);
        }
        prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    // A copy would signal and reap the same process ids a second time.
    KillableHost(const KillableHost&) = delete;
    KillableHost& operator=(const KillableHost&) = delete;

    // The block of the host's panel; -1 when the host or its helper did not come up.
    int BlockId() const { return m_helper > 0 ? m_blockId : -1; }
    void Kill(int signal)
    {
        // The guard makes a second call do nothing, and it matters for the value too: kill with -1
        // would signal all processes this user may signal, and 0 the whole process group.
        if (m_host <= 0)
            return;
        kill(m_host, signal);
        // Waiting here means the host is gone, and its helper handed over to this process, when
        // Kill returns.
        waitpid(m_host, nullptr, 0);
        m_host = -1;
    }
    // Whether the helper ends by itself within a bound no healthy run comes near; it is reaped
    // then.
    bool HelperEnds()
    {
        constexpr int BoundMs = 30 * 1000;
        // A process descriptor becomes readable when its process ends, which lets poll wait with a
        // time limit; waitpid alone has none. On failure or time-out m_helper keeps its value, so
        // the destructor still kills and reaps the helper.
        const int process = static_cast<int>(syscall(SYS_pidfd_open, m_helper, 0));
        if (process < 0)
            return false;
        pollfd ended{process, POLLIN, 0};
        const bool endedInTime = poll(&ended, 1, BoundMs) == 1;
        close(process);
        if (!endedInTime)
            return false;
        waitpid(m_helper, nullptr, 0);
        // The id may be given to another process once it is reaped, so the destructor must not see
        // it any more.
        m_helper = -1;
        return true;
    }

private:
    pid_t m_host = -1;
    pid_t m_helper = -1;
    int m_blockId = -1;
};

// The keyword must exist in the model, since the result of Find is used without a test.
std::string ValueOf(PPDXControls& controls, const char* keyword)
{
    return controls.Find(keyword, nullptr, true)->CopyCurrentControlValueString().ToUtf8();
}

// IPC_STAT changes nothing in the segment and fails once the id no longer names one.
bool SegmentExists(int id)
{
    shmid_ds status{};
    return shmctl(id, IPC_STAT, &status) == 0;
}

} // namespace

TEST(HelperExchange, TheHelperGetsTheSettingsAndItsAnswerReachesTheNextSync)
{
    HelperPane pane("pair QnDuplex Long\npair Qn_COPIES 3\nstatus 0\n");
    // The id is kept outside the inner scope because the last checks come after the panel is
    // destroyed: by then the block and the arguments file must be gone and jpUnload must be the
    // last message logged.
    int blockId = -1;
    {
        std::unique_ptr<UI_Panel> panel = StartPanel(pane);
        ASSERT_NE(panel->Helper(), nullptr);
        blockId = panel->Helper()->Block().Id();
        EXPECT_EQ(FileContents(pane.ArgumentsFile()), std::to_string(blockId) + "\n");
        struct stat status
        {
        };
        ASSERT_EQ(lstat(pane.ArgumentsFile().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);

        // Taken before the launch, because the answer changes the settings. The helper must log
        // these same pairs in the same order.
        std::vector<std::string> expected;
        for (const PDEKeyValue& pair : panel->GetDefaultSettings())
            expected.push_back(CFString(pair.szKey).ToUtf8() + "=" +
                               CFString(pair.szValue).ToUtf8());
        ASSERT_TRUE(panel->LaunchJobProperties(kJPMainUI));
        HelperPane::AwaitAnswer(pane.setUp.host);

        const std::string log = pane.Log();
        // The helper is started with two arguments, the block id and the version flag, which is 1
        // for the 4.1 that the PPD names.
        EXPECT_EQ(Lines(log, "argv "), std::vector<std::string>{std::to_string(blockId) + " 1"});
        EXPECT_EQ(Lines(log, "message "), std::vector<std::string>{"jpOpenMainUI"});
        EXPECT_EQ(Lines(log, "pair "), expected);
        // The helper finds -1, the mark of an open window, and replaces it by its own status when
        // it answers.
        EXPECT_EQ(Lines(log, "status "), std::vector<std::string>{"-1"});
        EXPECT_EQ(ValueOf(pane.Controls(), "*QnDuplex"), "Long");
        EXPECT_EQ(pane.data.Copies(), 3);
        // The returned value has to reach the job's output as well, not only the control.
        QuarnJobTicket ticket(*pane.setUp.host.Settings(), "key");
        pane.data.OutPostscriptData(ticket);
        const std::string text = EntriesText(ticket.Entries());
        EXPECT_NE(text.find("*QnDuplex Long"), std::string::npos);
    }
    EXPECT_FALSE(SegmentExists(blockId));
    EXPECT_FALSE(std::filesystem::exists(pane.ArgumentsFile()));
    EXPECT_EQ(Lines(pane.Log(), "message ").back(), "jpUnload");
}

TEST(HelperExchange, TheHelpersWatermarksReplaceTheModelsAndAreSavedForThePrinter)
{
    const std::vector<std::string> returned = {
        "10,-20,255,128,0,6,1,8,450,10,11,36,Helvetica,DRAFT COPY",
        "0,0,0,0,0,0,0,0,0,0,0,12,Courier,Internal"};
    // The selection counts from one: with two watermarks returned, the value 2 selects
    // returned[1].
    HelperPane pane("watermark " + returned[0] + "\nwatermark " + returned[1] +
                    "\npair Qn_WATERMARK 2\nstatus 0\n");
    std::unique_ptr<UI_Panel> panel = StartPanel(pane);
    ASSERT_TRUE(panel->LaunchJobProperties(kJPMainUI));
    HelperPane::AwaitAnswer(pane.setUp.host);

    std::vector<std::string> held;
    for (const auto& watermark : pane.data.Watermarks())
        held.push_back(watermark->Definition());
    EXPECT_EQ(held, returned);
    ASSERT_NE(pane.data.SelectedWatermark(), nullptr);
    EXPECT_EQ(pane.data.SelectedWatermark()->Definition(), returned[1]);
    // The next pane of the printer finds them in the printer's record.
    PDEData next(*pane.setUp.model, "Calder", pane.setUp.host);
    ASSERT_TRUE(next.GetWatermarksFromPreferences());
    std::vector<std::string> saved;
    for (const auto& watermark : next.Watermarks())
        saved.push_back(watermark->Definition());
    EXPECT_EQ(saved, returned);
}

TEST(HelperExchange, PairsPastTwoHundredComeBackThroughTheHelpersOverflowSegment)
{
    // 200 generated pairs and the one named here make 201, one more than the block itself takes,
    // so RangeProp1 arrives only if the overflow is read. The generated pairs must not turn up as
    // mixed media, hence the size of 1 below.
    HelperPane pane("generated 200\npair RangeProp1 1-3\nstatus 0\n");
    std::unique_ptr<UI_Panel> panel = StartPanel(pane);
    ASSERT_TRUE(panel->LaunchJobProperties(kJPMixedMediaUI));
    HelperPane::AwaitAnswer(pane.setUp.host);
    ASSERT_EQ(pane.data.MixedMedia().size(), 1u);
    EXPECT_EQ(pane.data.MixedMedia()[0].szKey, L"RangeProp1");
    EXPECT_EQ(pane.data.MixedMedia()[0].szValue, L"1-3");
    EXPECT_EQ(Lines(pane.Log(), "message "), std::vector<std::string>{"jpOpenMixedMediaUI"});
}

TEST(HelperExchange, AForgedAnswerIsNotAppliedAndTheLogSaysWhy)
{
    struct Case
    {
        const char* scenario;
        const char* reason;
    };
    // The helper first writes a good pair and then overwrites one field, so a Duplex value of
    // "Long" would show that the pair was applied in spite of the bad field. The reason is a piece
    // of text expected in the log.
    const Case cases[] = {
        {"pair QnDuplex Long\nfield 152800 999\n", "pair count"},
        {"pair QnDuplex Long\nfield 152800 -5\n", "pair count"},
        {"generated 201\npair QnDuplex Long\nfield 156138 50\n", "more strings"},
        // The pairs are good; the watermark count is not, so the pairs are not taken either.
        {"pair QnDuplex Long\nfield 155425 999\n", "watermark count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        HelperPane pane(c.scenario);
        std::unique_ptr<UI_Panel> panel = StartPanel(pane);
        // Capturing starts after the panel is up, so the reason must come from the launch or its
        // answer and not from the start.
        LogCapture log;
        ASSERT_TRUE(panel->LaunchJobProperties(kJPMainUI));
        HelperPane::AwaitAnswer(pane.setUp.host);
        EXPECT_EQ(ValueOf(pane.Controls(), "*QnDuplex"), "None");
        EXPECT_TRUE(log.Contains(c.reason)) << log.Text();
    }
}

TEST(HelperExchange, TheViewsAreDisabledUntilTheAnswerAndStatusOneOnlyRedraws)
{
    struct Case
    {
        bool twoWayAtAnswer;
        const char* controlsAfter;
    };
    // A plus stands for an enabled control and a minus for a disabled one. Only configure depends
    // on the mode, and what counts is the mode when the answer arrives.
    const Case cases[] = {
        {false, "+full +customize +defaults +grid -configure +bidi"},
        {true, "+full +customize +defaults +grid +configure +bidi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twoWayAtAnswer ? "two-way" : "one-way");
        HelperPane pane("pair QnDuplex Long\nstatus 1\n");
        std::unique_ptr<UI_Panel> panel = StartPanel(pane);
        RecordingObserver views;
        panel->SetObserver(&views);
        ASSERT_TRUE(panel->LaunchJobProperties(kJPMainUI));
        EXPECT_TRUE(panel->IsHelperWindowOpen());
        EXPECT_EQ(views.Controls(), "-full -customize -defaults -grid -configure -bidi");
        EXPECT_EQ(views.draws, 0);
        // Set while the window is already open: in two-way mode before the launch, the panel would
        // ping the printer first. The change shows that the views are worked out anew at the
        // answer.
        if (c.twoWayAtAnswer)
            pane.data.SetConcordPrinterAddress("printer.example", /*bidiEnabled=*/true);
        HelperPane::AwaitAnswer(pane.setUp.host);
        EXPECT_FALSE(panel->IsHelperWindowOpen());
        EXPECT_EQ(views.Controls(), c.controlsAfter);
        EXPECT_EQ(views.draws, 1);
        // The helper did write "Long", but status 1 asks for a redraw only, so the model keeps
        // "None".
        EXPECT_EQ(ValueOf(pane.Controls(), "*QnDuplex"), "None");
        EXPECT_TRUE(pane.setUp.host.AlertsShown().empty());
    }
}

TEST(HelperExchange, AWindowThatStaysOpenKeepsThePollAndTheViewsDisabled)
{
    HelperPane pane("silent\n");
    std::unique_ptr<UI_Panel> panel = StartPanel(pane);
    RecordingObserver views;
    panel->SetObserver(&views);
    ASSERT_TRUE(panel->LaunchJobProperties(kJPTintwellUI));
    // Each round finds exactly one timer: running it finds no answer and sets the next. None would
    // mean that polling has stopped, two that polls pile up.
    for (int poll = 0; poll < 3; ++poll) {
        ASSERT_EQ(pane.setUp.host.PendingTimers(), 1u);
        pane.setUp.host.RunTimers();
    }
    EXPECT_TRUE(panel->IsHelperWindowOpen());
    EXPECT_EQ(views.Controls(), "-full -customize -defaults -grid -configure -bidi");
}

TEST(HelperExchange, AnErrorAnswerInTwoWayModeShowsTheUnreachablePrinterAlert)
{
    HelperPane pane("status 5\n");
    std::unique_ptr<UI_Panel> panel = StartPanel(pane);
    // The status is put into the block directly and OnJPReturn called by hand, so no window or
    // timer is involved. The same status 5 gives no alert in one-way mode and one alert in two-way
    // mode.
    panel->Helper()->Block().SetStatus(5);
    panel->OnJPReturn();
    EXPECT_TRUE(pane.setUp.host.AlertsShown().empty());
    pane.data.SetConcordPrinterAddress("printer.example", /*bidiEnabled=*/true);
    panel->OnJPReturn();
    ASSERT_EQ(pane.setUp.host.AlertsShown().size(), 1u);
    EXPECT_EQ(pane.setUp.host.AlertsShown()[0].message,
              "You have entered an invalid IP Address or DNS Name");
}

// In two-way mode the printer is pinged before its window opens: a name look-up and the echo
// replies, seconds on a slow network. The ping runs off the dialog's thread, which goes on, and
// its answer is taken on the host's timer.
TEST(HelperExchange, TheTwoWayPingRunsOffTheDialogsThreadAndItsAnswerDecides)
{
    for (const int32_t answer : {0, PingNoResponse}) {
        SCOPED_TRACE(answer);
        HelperPane pane("status 1\n");
        pane.data.SetConcordPrinterAddress("printer.example", /*bidiEnabled=*/true);
        // The promise is a gate: the ping waits on it, which lets the test look at the panel at a
        // moment when the ping has surely not finished.
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        const std::thread::id dialogThread = std::this_thread::get_id();
        std::atomic<bool> ranOnDialogThread{false};
        std::string pinged; // written by the ping before its answer
        std::unique_ptr<UI_Panel> panel;
        {
            EnvironmentVariable scenario("QUARN_HELPER_SCENARIO", pane.scenario.string());
            panel = std::make_unique<UI_Panel>(
                pane.data, HelperClock::System(), pane.ArgumentsFile(),
                [&, answer](const std::string& address) {
                    // On the dialog's thread the ping must not wait for the gate, because that
                    // same thread opens it later and the test would hang. It notes the wrong
                    // thread and returns, and the check after the launch reports it.
                    if (std::this_thread::get_id() == dialogThread) {
                        ranOnDialogThread = true;
                        return answer;
                    }
                    released.wait();
                    pinged = address;
                    return answer;
                });
        }
        // With the helper already up, the ping is the only thing that can hold the open message
        // back.
        while (panel->Helper()->CheckRemote() == HelperStart::Starting)
            std::this_thread::yield();
        RecordingObserver views;
        panel->SetObserver(&views);
        ASSERT_TRUE(panel->LaunchJobProperties(kJPMainUI));
        EXPECT_FALSE(ranOnDialogThread) << "the dialog's thread pinged";
        pane.setUp.host.RunTimers(); // the dialog goes on while the ping waits
        EXPECT_TRUE(panel->IsHelperWindowOpen());
        EXPECT_EQ(views.Controls(), "-full -customize -defaults -grid -configure -bidi");
        EXPECT_TRUE(Lines(pane.Log(), "message ").empty());
        release.set_value();
        HelperPane::AwaitAnswer(pane.setUp.host);
        // This plain string is read only after the answer was taken, and the ping writes it before
        // it answers, so the two threads do not touch it at the same time.
        EXPECT_EQ(pinged, "printer.example");
        EXPECT_FALSE(panel->IsHelperWindowOpen());
        // An answer of 0 lets the open message go out. With PingNoResponse the helper gets no
        // message and the user sees the alert instead.
        if (answer == 0) {
            EXPECT_EQ(Lines(pane.Log(), "message "), std::vector<std::string>{"jpOpenMainUI"});
            EXPECT_TRUE(pane.setUp.host.AlertsShown().empty());
        } else {
            EXPECT_TRUE(Lines(pane.Log(), "message ").empty());
            ASSERT_EQ(pane.setUp.host.AlertsShown().size(), 1u);
            EXPECT_EQ(pane.setUp.host.AlertsShown()[0].message,
                      "You have entered an invalid IP Address or DNS Name");
        }
    }
}

TEST(HelperExchange, AHostileExtensionPathRunsNoCommand)
{
    // The folder name carries a quote with a semicolon, a $() and a backquote form, one for each
    // way a shell could be led to run touch. The planted files have different names, so a failure
    // tells which form was run.
    HelperPane pane("status 1\n", "Quarn';touch pwned;'$(touch pwned2)`touch pwned3` x");
    const std::filesystem::path previous = std::filesystem::current_path();
    // A touch without a path writes to the current folder, so the test moves to the one it
    // examines afterwards.
    std::filesystem::current_path(pane.work.Path());
    {
        std::unique_ptr<UI_Panel> panel = StartPanel(pane);
        ASSERT_TRUE(panel->LaunchJobProperties(kJPMainUI));
        HelperPane::AwaitAnswer(pane.setUp.host);
        // The folder name is cut at its first space, which here comes right after "touch".
        EXPECT_EQ(panel->Helper()->Block().Field(SharedBlock::FolderOffset, 16), "Quarn';touch");
    }
    std::filesystem::current_path(previous);
    for (const char* planted : {"pwned", "pwned2", "pwned3"})
        EXPECT_FALSE(std::filesystem::exists(pane.work.Path() / planted)) << planted;
    // The helper did run from this folder, so the missing files are not due to a failed start.
    EXPECT_EQ(Lines(pane.Log(), "message ").front(), "jpOpenMainUI");
}

TEST(HelperExchange, AHelperThatCannotStartIsReportedAtOnce)
{
    HelperPane pane("", "Quarn PDEs", /*installHelper=*/false);
    FakeClock clock;
    // The panel is built directly because StartPanel uses the system clock; the fake one records a
    // sleep if the launch makes one.
    UI_Panel panel(pane.data, clock.Clock(), pane.ArgumentsFile());
    RecordingObserver views;
    panel.SetObserver(&views);
    EXPECT_FALSE(panel.LaunchJobProperties(kJPMainUI));
    ASSERT_EQ(pane.setUp.host.AlertsShown().size(), 1u);
    EXPECT_EQ(pane.setUp.host.AlertsShown()[0].message,
              "The job properties application could not be started.");
    EXPECT_TRUE(clock.sleeps.empty()) << "the dialog's thread waited";
    EXPECT_EQ(pane.setUp.host.PendingTimers(), 0u);
    EXPECT_FALSE(panel.IsHelperWindowOpen());
    EXPECT_EQ(views.Controls(), "") << "no window: the views stay as they were";
    EXPECT_FALSE(std::filesystem::exists(pane.ArgumentsFile()));
}

// A helper that is starting is waited for on the host's timer, never on the dialog's thread:
// the launch returns at once with the views disabled, and the alert comes when the helper ends
// without its port or has none when the loading period is over.
TEST(HelperExchange, AStartingHelperIsWaitedForWithoutBlockingTheDialog)
{
    for (const bool endsByItself : {false, true}) {
        SCOPED_TRACE(endsByItself ? "ends before its port" : "no port within the loading period");
        TempFolder control;
        const std::filesystem::path end = control.Path() / "end";
        // A FIFO lets the test choose the moment at which the helper ends, without relying on
        // time.
        ASSERT_EQ(mkfifo(end.c_str(), 0600), 0);
        HelperPane pane(endsByItself ? "exitwhen " + end.string() + "\n" : "noport\n");
        FakeClock clock;
        std::unique_ptr<UI_Panel> panel;
        {
            EnvironmentVariable scenario("QUARN_HELPER_SCENARIO", pane.scenario.string());
            // StartPanel would wait here for a port that does not come, so the panel is made
            // directly and launched while its helper is still starting.
            panel = std::make_unique<UI_Panel>(pane.data, clock.Clock(), pane.ArgumentsFile());
        }
        RecordingObserver views;
        panel->SetObserver(&views);
        ASSERT_TRUE(panel->LaunchJobProperties(kJPMainUI));
        EXPECT_TRUE(clock.sleeps.empty()) << "the dialog's thread waited";
        EXPECT_TRUE(pane.setUp.host.AlertsShown().empty());
        EXPECT_TRUE(panel->IsHelperWindowOpen());
        EXPECT_EQ(views.Controls(), "-full -customize -defaults -grid -configure -bidi");
        EXPECT_FALSE(panel->LaunchJobProperties(kJPMainUI)) << "one launch at a time";
        pane.setUp.host.RunTimers();
        EXPECT_TRUE(pane.setUp.host.AlertsShown().empty()) << "still starting";
        // Opening a FIFO for writing blocks until a reader has opened it, so the end cannot be
        // signalled before the helper listens; closing it then gives the reader its end of file.
        // In the other case the fake clock jumps one millisecond past the loading period, so no
        // real time passes.
        if (endsByItself)
            close(open(end.c_str(), O_WRONLY | O_CLOEXEC)); // the helper ends
        else
            clock.now += HelperApplication::LoadingPeriod + 1ms;
        HelperPane::AwaitAnswer(pane.setUp.host);
        ASSERT_EQ(pane.setUp.host.AlertsShown().size(), 1u);
        EXPECT_EQ(pane.setUp.host.AlertsShown()[0].message,
                  "The job properties application could not be started.");
        EXPECT_FALSE(panel->IsHelperWindowOpen());
        EXPECT_EQ(views.Controls(), "+full +customize +defaults +grid -configure +bidi");
        EXPECT_TRUE(Lines(pane.Log(), "message ").empty());
    }
}

TEST(HelperExchange, UnloadIsSentOnceMoreTwoSecondsAfterAFailedSend)
{
    TempFolder runtime;
    chmod(runtime.Path().c_str(), 0700);
    EnvironmentVariable runtimeDir("XDG_RUNTIME_DIR", runtime.Path().string());
    FakeClock clock;
    std::unique_ptr<HelperApplication> helper =
        HelperApplication::Create(clock.Clock(), runtime.Path() / "args");
    ASSERT_TRUE(helper);
    std::vector<std::string> received;
    int connections = 0;
    MessagePortStatus status = MessagePortStatus::Failed;
    // The probe is served, the first send is refused, the resend is answered.
    auto port = LocalMessagePort::Create(
        helper->PortName(),
        [&](int32_t, const std::string& data) -> std::optional<std::string> {
            received.push_back(data);
            return std::string("ok");
        },
        status, [&](int socket) -> std::optional<uid_t> {
            // The second connection is reported as coming from another user, which makes the port
            // refuse it. Connection 1 is the probe, 2 the first send and 3 the resend, and only
            // the last reaches the handler.
            return ++connections == 2 ? geteuid() + 1 : PeerUserId(socket).value_or(0);
        });
    ASSERT_TRUE(port);
    // Destroying the helper object sends the unload message, so the port has to outlive it.
    helper.reset();
    port.reset();
    // The length 9 is the eight letters of "jpUnload" and a terminating zero, which is part of the
    // message.
    EXPECT_EQ(received, std::vector<std::string>{std::string("jpUnload", 9)});
    EXPECT_EQ(clock.sleeps, std::vector<std::chrono::milliseconds>{2000ms});
}

// A helper may answer before the send has even returned: "-1" must be in the status field when
// the message goes, or it would overwrite the answer and the poll would never end.
TEST(HelperExchange, TheStatusSaysWindowOpenBeforeTheOpenMessageGoes)
{
    TempFolder runtime;
    EnvironmentVariable runtimeDir("XDG_RUNTIME_DIR", runtime.Path().string());
    std::unique_ptr<HelperApplication> helper;
    std::optional<int32_t> statusAtSend;
    std::vector<std::string> sent;
    // The send function stands in for the port and reads the block in the middle of Open. It looks
    // at helper only when called, by which time the assignment is done.
    helper = HelperApplication::Create(
        HelperClock::System(), runtime.Path() / "args",
        [&](const std::string& port, const std::string& data) {
            sent.push_back(port + " " + data);
            statusAtSend = helper->Block().Status();
            helper->Block().SetStatus(0); // a helper that answers at once
            return MessagePortStatus::Ok;
        });
    ASSERT_TRUE(helper);
    ASSERT_EQ(helper->Open("jpOpenMainUI"), MessagePortStatus::Ok);
    // The open message also carries its terminating zero: 12 letters and one more byte.
    EXPECT_EQ(sent, std::vector<std::string>{helper->PortName() + " " +
                                             std::string("jpOpenMainUI", 13)});
    EXPECT_EQ(statusAtSend, -1);
    EXPECT_EQ(helper->Block().Status(), 0) << "the quick answer is lost";
}

TEST(HelperExchange, APlantedLinkAtTheArgumentsFileIsNotFollowed)
{
    HelperPane pane("status 1\n");
    const std::filesystem::path target = pane.work.Write("target", "keep");
    std::filesystem::create_symlink(target, pane.ArgumentsFile());
    {
        std::unique_ptr<UI_Panel> panel = StartPanel(pane);
        ASSERT_NE(panel->Helper(), nullptr);
    }
    EXPECT_EQ(FileContents(target), "keep");
    // Checked after the panel is gone, so this covers its clean-up as well: the link is neither
    // replaced nor removed, and the panel still had a helper.
    EXPECT_TRUE(std::filesystem::is_symlink(pane.ArgumentsFile()));
}

TEST(HelperExchange, TwoPanelsEachTakeTheirOwnAnswer)
{
    // Each helper changes a different control, so an answer taken by the wrong panel would show up
    // as a changed value in one model and a missing one in the other.
    HelperPane first("pair QnDuplex Long\nstatus 0\n");
    HelperPane second("pair QnSimulation Press\nstatus 0\n");
    std::unique_ptr<UI_Panel> firstPanel = StartPanel(first);
    std::unique_ptr<UI_Panel> secondPanel = StartPanel(second);
    ASSERT_TRUE(firstPanel->LaunchJobProperties(kJPMainUI));
    ASSERT_TRUE(secondPanel->LaunchJobProperties(kJPMainUI));
    HelperPane::AwaitAnswer(first.setUp.host);
    HelperPane::AwaitAnswer(second.setUp.host);
    EXPECT_EQ(ValueOf(first.Controls(), "*QnDuplex"), "Long");
    EXPECT_EQ(ValueOf(first.Controls(), "*QnSimulation"), "Off");
    EXPECT_EQ(ValueOf(second.Controls(), "*QnDuplex"), "None");
    EXPECT_EQ(ValueOf(second.Controls(), "*QnSimulation"), "Press");
}

TEST(HelperExchange, APanelKilledWithItsWindowOpenLeavesNoBlockBehind)
{
    HelperPane pane("silent\n");
    int blockId = -1;
    {
        KillableHost host(pane);
        ASSERT_GE(host.BlockId(), 0);
        blockId = host.BlockId();
        // Both use the block; it is marked to go when the last of them detaches.
        shmid_ds status{};
        // A System V segment outlives its processes unless it is marked for removal. With the mark
        // set early, the kernel frees it at the last detach, which also happens when a process is
        // killed.
        ASSERT_EQ(shmctl(blockId, IPC_STAT, &status), 0);
        EXPECT_NE(status.shm_perm.mode & SHM_DEST, 0);
        host.Kill(SIGKILL);
        EXPECT_TRUE(host.HelperEnds());
    }
    EXPECT_FALSE(SegmentExists(blockId)) << "the killed panel's block is left";
    // Removes a segment left by a failed run, which would otherwise stay on the machine after the
    // test program ends.
    if (SegmentExists(blockId))
        shmctl(blockId, IPC_RMID, nullptr);
}

// A print host ended by a signal it does not handle takes its helper along, also when its
// helper's window is open: the helper is not left running under another parent, attached to the
// host's block.
TEST(HelperExchange, AHelperEndsWhenItsHostIsKilled)
{
    // SIGKILL cannot be caught, so the host has no chance to tell its helper anything. Each signal
    // gets its own pane and host.
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        HelperPane pane("silent\n");
        KillableHost host(pane);
        ASSERT_GE(host.BlockId(), 0);
        host.Kill(signal);
        EXPECT_TRUE(host.HelperEnds()) << "the helper outlived its host";
    }
}

TEST(HelperExchange, VersionTextsChooseTheHelperAndItsFlag)
{
    struct Case
    {
        const char* text;
        const char* version;
        int flag;
    };
    // Only the text "4.1" gives version 4.1 and flag 1; "4.0 4.1" gives "4" and 0 although it
    // contains 4.1. No text at all counts as version 3.
    const Case cases[] = {{"4.1", "4.1", 1}, {"4.0 4.1", "4", 0}, {"3.5", "3", 0}, {nullptr, "3", 0}};
    for (const Case& c : cases) {
        const auto [version, flag] = HelperApplication::VersionOf(c.text);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(flag, c.flag);
    }
    // The name is the last part of the path, cut at the first space and at 15 characters:
    // "AVeryLongFolderName" ends after "Folder". With a terminating zero that fits the 16 bytes
    // read at FolderOffset above.
    EXPECT_EQ(HelperApplication::FolderName("/Library/Printers/Quarn/PDEs"), "PDEs");
    EXPECT_EQ(HelperApplication::FolderName("/x/Quarn Features PDE"), "Quarn");
    EXPECT_EQ(HelperApplication::FolderName("/x/AVeryLongFolderName"), "AVeryLongFolder");
}
