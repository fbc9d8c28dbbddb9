// The host stand-in with a display: the window of its JP1_1OpenUI, and of each host bridge's
// road against printsimd, which a user outside the process (xdotool) finds by its caption and
// accepts with Return.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BridgeScenarioFolder.h"
#include "TestPaths.h"

extern char** environ;

namespace {

// Waits for the child's end for at most `limit`; ends it (SIGKILL) when it takes longer. Its exit
// status, or -1 when it had to be ended.
int WaitAtMost(pid_t child, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

struct DeckrunRun
{
    int answered = -1;  // xdotool's status
    int status = -1;    // deckrun's exit status
    std::string output; // deckrun's stdout and stderr
};

// Runs deckrun with `arguments` and accepts the window named `windowName` with Return.
DeckrunRun RunAndAccept(std::vector<std::string> arguments, const std::string& windowName)
{
    DeckrunRun run;
    char outputPath[] = "/tmp/deckrun-window-XXXXXX";
    const int output = mkstemp(outputPath);
    if (output < 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    arguments.insert(arguments.begin(), DECKRUN);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t deckrun = 0;
    const int spawned = posix_spawn(&deckrun, DECKRUN, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output);
    if (spawned == 0) {
        run.answered = std::system(("timeout 60 xdotool search --sync --onlyvisible --name '^" +
                                    windowName + "$' windowfocus --sync key Return")
                                       .c_str());
        run.status = WaitAtMost(deckrun, std::chrono::seconds(60));
    }
    std::stringstream text;
    text << std::ifstream(outputPath).rdbuf();
    run.output = text.str();
    unlink(outputPath);
    return run;
}

bool HasDisplayAndXdotool()
{
    return std::getenv("DISPLAY") != nullptr && std::system("command -v xdotool >/dev/null") == 0;
}

} // namespace

TEST(DeckrunWindow, ShowsTheWindowWhichReturnAccepts)
{
    if (!HasDisplayAndXdotool())
        GTEST_SKIP() << "needs a display and xdotool (scripts/packages.txt)";
    const DeckrunRun run = RunAndAccept({"--samples", SamplesDir()}, "deckrun");
    EXPECT_EQ(run.answered, 0);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("JP1_1OpenUI (scope 1): return code 0\n"), std::string::npos)
        << run.output;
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
            RunAndAccept({"--bridge", road.version, "--printsim", scenario.Scenario()},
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
