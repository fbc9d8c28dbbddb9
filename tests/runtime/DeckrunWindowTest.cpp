// The host stand-in with a display: the window of its JP1_1OpenUI (with --window), and of each
// host bridge's road against printsimd, which a user outside the process (xdotool) finds by its
// caption and accepts with Return or cancels with Escape; without --window the roads run
// headless and end on their own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BridgeScenarioFolder.h"
#include "FileContents.h"
#include "TestPaths.h"

extern char** environ;

namespace {

// deckrun started on the test's display, standard output and error into a file of its own.
// A run still going when the object ends is killed.
class DeckrunProcess
{
public:
    explicit DeckrunProcess(std::vector<std::string> arguments)
    {
        std::string outputPath =
            (std::filesystem::temp_directory_path() / "deckrun-window-XXXXXX").string();
        const int output = mkstemp(outputPath.data());
        if (output < 0)
            return;
        m_outputPath = outputPath;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
        arguments.insert(arguments.begin(), DECKRUN);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, DECKRUN, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(output);
    }
    DeckrunProcess(const DeckrunProcess&) = delete;
    DeckrunProcess& operator=(const DeckrunProcess&) = delete;
    ~DeckrunProcess()
    {
        if (m_pid != 0)
            Kill();
        if (!m_outputPath.empty())
            unlink(m_outputPath.c_str());
    }

    bool Started() const { return m_pid != 0; }

    // Waits for the end for at most `limit`, a guard against a run that never ends; kills the
    // run when it takes longer. Its exit status, or -1 when it had to be killed.
    int WaitAtMost(std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (m_pid != 0 && std::chrono::steady_clock::now() < end) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Kill();
        return -1;
    }

    void Kill()
    {
        if (m_pid == 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

    std::string Output() const
    {
        return FileContents(m_outputPath);
    }

private:
    pid_t m_pid = 0;
    std::string m_outputPath;
};

// Waits until a window named `windowName` shows, gives it the focus and presses `keys` (none:
// only waits). xdotool's status, 0 when the window showed.
int AnswerWindow(const std::string& windowName, const std::string& keys)
{
    std::string command =
        "timeout 60 xdotool search --sync --onlyvisible --name '^" + windowName + "$'";
    if (!keys.empty())
        command += " windowfocus --sync key " + keys;
    return std::system((command + " >/dev/null").c_str());
}

struct DeckrunRun
{
    int answered = -1;  // xdotool's status
    int status = -1;    // deckrun's exit status
    std::string output; // deckrun's stdout and stderr
};

// Runs deckrun with `arguments` and answers the window named `windowName` with `keys`.
DeckrunRun RunAndAnswer(std::vector<std::string> arguments, const std::string& windowName,
                        const std::string& keys = "Return")
{
    DeckrunRun run;
    DeckrunProcess deckrun(std::move(arguments));
    if (!deckrun.Started())
        return run;
    run.answered = AnswerWindow(windowName, keys);
    run.status = deckrun.WaitAtMost(std::chrono::seconds(60));
    run.output = deckrun.Output();
    return run;
}

bool HasDisplayAndXdotool()
{
    return std::getenv("DISPLAY") != nullptr && std::system("command -v xdotool >/dev/null") == 0;
}

// The first line a shell command prints.
std::string FirstLine(const std::string& command)
{
    std::string line;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            line = buffer;
        pclose(pipe);
    }
    return line.substr(0, line.find('\n'));
}

struct Capture
{
    std::string signature; // of the pixels, empty when nothing was captured
    long colours = 0;
};

Capture CaptureWindow(const std::string& windowId, const std::string& path)
{
    Capture capture;
    if (std::system(("import -window " + windowId + " '" + path + "' 2>/dev/null").c_str()) != 0)
        return capture;
    const std::string facts = FirstLine("identify -format '%# %k' '" + path + "' 2>/dev/null");
    std::istringstream(facts) >> capture.signature >> capture.colours;
    return capture;
}

// Saves the window of that name, once it shows, into the test's artifact file `name`.png, when
// it has drawn itself: its texts give it many colours, and two captures in a row are the same.
// The pixels' signature; empty when the window did not show or settle within a minute.
std::string SaveSettledWindow(const std::string& windowName, const std::string& name)
{
    const std::string id = FirstLine("timeout 60 xdotool search --sync --onlyvisible --name '^" +
                                     windowName + "$'");
    if (id.empty())
        return {};
    std::error_code error;
    std::filesystem::create_directories(ArtifactsDir(), error);
    const std::string path = ArtifactsDir() + "/" + name + ".png";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Capture previous;
    while (std::chrono::steady_clock::now() < end) {
        const Capture capture = CaptureWindow(id, path);
        const bool drawn = capture.colours > 100;
        if (drawn && !capture.signature.empty() && capture.signature == previous.signature)
            return capture.signature;
        previous = capture;
    }
    return {};
}

} // namespace

TEST(DeckrunWindow, ShowsTheWindowWhichReturnAccepts)
{
    if (!HasDisplayAndXdotool())
        GTEST_SKIP() << "needs a display and xdotool (scripts/packages.txt)";
    const DeckrunRun run = RunAndAnswer({"--samples", SamplesDir(), "--window"}, "deckrun");
    EXPECT_EQ(run.answered, 0);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("JP1_1OpenUI (scope 1): return code 0 (the window was accepted: "
                              "the jobs' settings saved)\n"),
              std::string::npos)
        << run.output;
}

TEST(DeckrunWindow, SaysWhenTheUserCancelledTheWindow)
{
    if (!HasDisplayAndXdotool())
        GTEST_SKIP() << "needs a display and xdotool (scripts/packages.txt)";
    const DeckrunRun run =
        RunAndAnswer({"--window", "--samples", SamplesDir()}, "deckrun", "Escape");
    EXPECT_EQ(run.answered, 0);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("JP1_1OpenUI (scope 1): return code 1 (the window was cancelled "
                              "or closed: nothing saved)\n"),
              std::string::npos)
        << run.output;
}

// Without --window both roads run headless on a display too, and end without a user.
TEST(DeckrunWindow, WithoutTheWindowSwitchEachRoadEndsOnItsOwn)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    const struct
    {
        const char* road;
        std::string path;
    } cases[] = {{"--samples", SamplesDir()},
                 {"--printsim", SamplesDir() + "/printserver.xml"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        DeckrunProcess deckrun({c.road, c.path});
        ASSERT_TRUE(deckrun.Started());
        EXPECT_EQ(deckrun.WaitAtMost(std::chrono::seconds(150)), 0) << deckrun.Output();
        EXPECT_NE(deckrun.Output().find("JP1_1OpenUI (scope 1): return code 1 (no window here "
                                        "to accept it)\n"),
                  std::string::npos)
            << deckrun.Output();
    }
}

// A run killed while its window waits has written every line it printed before the window.
TEST(DeckrunWindow, AKilledRunKeepsWhatItPrinted)
{
    if (!HasDisplayAndXdotool())
        GTEST_SKIP() << "needs a display and xdotool (scripts/packages.txt)";
    DeckrunProcess deckrun({"--samples", SamplesDir(), "--window"});
    ASSERT_TRUE(deckrun.Started());
    ASSERT_EQ(AnswerWindow("deckrun", ""), 0);
    deckrun.Kill();
    // The jobs as saved without the window, the last lines before the window showed (the
    // toolkit may add its own lines on standard error).
    const std::string output = deckrun.Output();
    EXPECT_NE(output.find("Job 1, id 1057\n  Settings:\n    MediaType = Gloss\n"),
              std::string::npos)
        << output;
}

// Each bridge road connects to printsimd, shows the scenario's two jobs and prints the
// changed-settings document of the accepted window.
TEST(DeckrunWindow, BridgeRoadsPrintTheAcceptedWindowsDocument)
{
    if (!HasDisplayAndXdotool())
        GTEST_SKIP() << "needs a display and xdotool (scripts/packages.txt)";
    BridgeScenarioFolder scenario;
    ASSERT_FALSE(scenario.Scenario().empty());
    const struct
    {
        const char* version;
        const char* opened;
    } cases[] = {{"1.1", "JPWOpenUI: 0, result 5100\n"},
                 {"1.0", "JPOpenUI (mode 0): 0, result 5100\n"}};
    for (const auto& road : cases) {
        SCOPED_TRACE(road.version);
        const DeckrunRun run =
            RunAndAnswer({"--bridge", road.version, "--printsim", scenario.Scenario()},
                         std::string("deckrun bridge ") + road.version);
        EXPECT_EQ(run.answered, 0);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(road.opened), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("<JobProperties JobID=\"1041\"/>\n"
                                  "    <JobProperties JobID=\"1057\"/>"),
                  std::string::npos)
            << run.output;
    }
}

// deckrun --locale opens the window in that language, on each road: its pictures are saved
// (test-artifacts/DeckrunWindowTest/deckrun-<locale>.png) for people to look at, and none is
// the English one.
TEST(DeckrunWindow, OpensTheWindowInTheLanguageOfItsLocale)
{
    if (!HasDisplayAndXdotool() || std::system("command -v import identify >/dev/null") != 0)
        GTEST_SKIP() << "needs a display, xdotool and imagemagick (scripts/packages.txt)";
    const std::string sampleServer = std::string(SamplesDir()) + "/printserver.xml";
    const struct
    {
        const char* locale;
        std::vector<std::string> road;
        const char* windowName;
    } cases[] = {
        {"en", {"--samples", SamplesDir(), "--window"}, "deckrun"},
        {"de", {"--samples", SamplesDir(), "--window"}, "deckrun"},
        {"fr", {"--samples", SamplesDir(), "--window"}, "deckrun"},
        {"ja", {"--samples", SamplesDir(), "--window"}, "deckrun"},
        {"ru", {"--samples", SamplesDir(), "--window"}, "deckrun"},
        {"zh_CN", {"--samples", SamplesDir(), "--window"}, "deckrun"},
        {"ja", {"--bridge", "1.1", "--printsim", sampleServer}, "deckrun bridge 1.1"},
    };
    std::string english;
    for (const auto& c : cases) {
        const std::string name =
            std::string("deckrun-") + (c.road[0] == "--bridge" ? "bridge-" : "") + c.locale;
        SCOPED_TRACE(name);
        std::vector<std::string> arguments = c.road;
        arguments.insert(arguments.end(), {"--locale", c.locale});
        DeckrunProcess deckrun(arguments);
        ASSERT_TRUE(deckrun.Started());
        const std::string shown = SaveSettledWindow(c.windowName, name);
        EXPECT_FALSE(shown.empty()) << "the window did not show";
        EXPECT_EQ(AnswerWindow(c.windowName, "Escape"), 0);
        EXPECT_NE(deckrun.WaitAtMost(std::chrono::seconds(60)), -1) << deckrun.Output();
        if (std::string(c.locale) == "en")
            english = shown;
        else
            EXPECT_NE(shown, english) << "the window shows what the English one shows";
    }
}
