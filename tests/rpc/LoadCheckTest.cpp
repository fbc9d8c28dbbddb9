// The load-time version check: a runtime that refuses the library ends the loading process.
#include <ccore/ccore.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

struct ChildOutcome
{
    int exitStatus = -1;
    std::string standardError;
};

// Loads cbasic in a child process with the given runtime version.
ChildOutcome LoadInChild(const char* runtimeVersion)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        setenv("CONCORD_CORE_VERSION", runtimeVersion, 1);
        void* library = dlopen(CBASIC_LIBRARY, RTLD_NOW);
        _exit(library != nullptr ? 0 : 3);
    }
    close(pipeFds[1]);
    ChildOutcome outcome;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        outcome.standardError.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(LoadCheck, AnOlderRuntimeEndsTheProcessWithTheMessage)
{
    const ChildOutcome refused = LoadInChild("R2.06.100");
    EXPECT_EQ(refused.exitStatus, 255);
    EXPECT_EQ(refused.standardError, "\nERROR: concord_core library version mismatch, Exiting!\n");
}

TEST(LoadCheck, AnAcceptingRuntimeLoadsSilently)
{
    const ChildOutcome accepted = LoadInChild("R2.06.141");
    EXPECT_EQ(accepted.exitStatus, 0);
    EXPECT_EQ(accepted.standardError, "");
}

TEST(LoadCheck, TheRuntimeAcceptsItsOwnReleaseLineOnly)
{
    const char* phrase = concord_core_pass_phrase();
    EXPECT_NE(concord_core_check_lib_version("R2.06.136", phrase), 0);
    EXPECT_EQ(concord_core_check_lib_version("R2.07.001", phrase), 0);
    EXPECT_EQ(concord_core_check_lib_version("R2.06.999", phrase), 0);
    EXPECT_EQ(concord_core_check_lib_version("R2.06.136", "another phrase"), 0);
    EXPECT_EQ(concord_core_check_lib_version(nullptr, phrase), 0);
}

} // namespace
