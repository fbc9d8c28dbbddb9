// The host stand-in with a display: its JP1_1OpenUI shows the job-properties window, which a
// user outside the process (xdotool) finds by its caption and accepts with Return.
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

} // namespace

TEST(DeckrunWindow, ShowsTheWindowWhichReturnAccepts)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    if (std::system("command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "needs xdotool (scripts/packages.txt)";
    char outputPath[] = "/tmp/deckrun-window-XXXXXX";
    const int output = mkstemp(outputPath);
    ASSERT_GE(output, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    const std::string samples = SamplesDir();
    const char* const arguments[] = {DECKRUN, "--samples", samples.c_str(), nullptr};
    pid_t deckrun = 0;
    ASSERT_EQ(posix_spawn(&deckrun, DECKRUN, &actions, nullptr,
                          const_cast<char* const*>(arguments), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    close(output);

    // The window of JP1_1OpenUI is the one shown with deckrun's caption.
    const int answered = std::system("timeout 60 xdotool search --sync --onlyvisible --name "
                                     "'^deckrun$' windowfocus --sync key Return");
    const int status = WaitAtMost(deckrun, std::chrono::seconds(60));
    std::stringstream run;
    run << std::ifstream(outputPath).rdbuf();
    unlink(outputPath);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(status, 0) << run.str();
    EXPECT_NE(run.str().find("JP1_1OpenUI (scope 1): return code 0\n"), std::string::npos)
        << run.str();
}
