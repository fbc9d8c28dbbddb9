// The load-time version check: a runtime that refuses a library ends the loading process
// before the loading call returns; each library is checked with its own literal.
#include <ccore/ccore.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr char Mismatch[] = "\nERROR: concord_core library version mismatch, Exiting!\n";

struct ChildOutcome
{
    // Stays -1 when no pipe could be made or a signal ended the child, so such a run matches
    // neither expected status.
    int exitStatus = -1;
    std::string standardOutput;
    std::string standardError;
};

std::string ReadAll(int fd)
{
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    // Ends at 0, which a pipe gives once all its write ends are closed, or at a read error.
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// Loads the libraries in turn in a child process with the given runtime version (null: the
// runtime's own); the child names each library on standard output once its loading call has
// returned.
ChildOutcome LoadInChild(const char* runtimeVersion, const std::vector<const char*>& libraries)
{
    int outFds[2];
    int errFds[2];
    if (pipe(outFds) != 0 || pipe(errFds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(outFds[1], STDOUT_FILENO);
        dup2(errFds[1], STDERR_FILENO);
        close(outFds[0]);
        close(errFds[0]);
        // Set before the first dlopen, because the check runs inside the loading call. Unsetting
        // keeps a value inherited from the test's own environment out of the default cases.
        if (runtimeVersion != nullptr)
            setenv("CONCORD_CORE_VERSION", runtimeVersion, 1);
        else
            unsetenv("CONCORD_CORE_VERSION");
        for (const char* library : libraries) {
            // Status 3 tells a library that could not be loaded from a refusal (255) and from
            // success (0).
            if (dlopen(library, RTLD_NOW) == nullptr)
                _exit(3);
            std::printf("loaded %s\n", library);
            // Standard output is a pipe here and therefore buffered. Neither _exit nor an abrupt
            // end of the process would write the line out, so each one is flushed before the next
            // library loads.
            std::fflush(stdout);
        }
        // Leaves without running the exit handlers and static destructors that the child inherited
        // from the test program.
        _exit(0);
    }
    // The parent's copies of the write ends must go first: while they are open, ReadAll would wait
    // forever for the end of the pipe.
    close(outFds[1]);
    close(errFds[1]);
    ChildOutcome outcome;
    // Standard error ends when the child does; its few lines on standard output wait in their pipe
    // until then.
    outcome.standardError = ReadAll(errFds[0]);
    outcome.standardOutput = ReadAll(outFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Builds the text the child prints for these libraries, so its format must match the printf in
// LoadInChild. An empty list gives an empty string.
std::string Loaded(const std::vector<const char*>& libraries)
{
    std::string text;
    for (const char* library : libraries)
        text += std::string("loaded ") + library + "\n";
    return text;
}

TEST(LoadCheck, EachLibraryIsCheckedWithItsOwnLiteral)
{
    struct Case
    {
        const char* runtime;
        std::vector<const char*> libraries;
        std::vector<const char*> loaded; // before the refusal, if any
        bool refused;
    };
    // A refusal ends the list. With R2.06.135, cbalance loads and is printed, then cpostly is
    // refused: the output is one line and the status 255. The default-runtime cases show that the
    // same libraries load otherwise.
    const Case cases[] = {
        {nullptr,
         {CBASIC_LIBRARY, CBALANCE_LIBRARY, CPOSTLY_LIBRARY, CQUARN_LIBRARY},
         {CBASIC_LIBRARY, CBALANCE_LIBRARY, CPOSTLY_LIBRARY, CQUARN_LIBRARY},
         false},
        {"R2.06.135", {CBALANCE_LIBRARY}, {CBALANCE_LIBRARY}, false},
        {"R2.06.135", {CBALANCE_LIBRARY, CPOSTLY_LIBRARY}, {CBALANCE_LIBRARY}, true},
        {"R2.06.135", {CQUARN_LIBRARY}, {}, true},
        {nullptr, {CKTSETUP_LIBRARY, CCTP_LIBRARY}, {CKTSETUP_LIBRARY, CCTP_LIBRARY}, false},
        {"R2.06.135", {CCTP_LIBRARY, CKTSETUP_LIBRARY}, {CCTP_LIBRARY}, true},
        {"R2.06.100", {CBASIC_LIBRARY}, {}, true},
        {nullptr, {CCORP_LIBRARY, CADDRESS_LIBRARY}, {CCORP_LIBRARY, CADDRESS_LIBRARY}, false},
        {"R2.06.136", {CADDRESS_LIBRARY, CCORP_LIBRARY}, {CADDRESS_LIBRARY}, true},
        {nullptr, {CSFTP_LIBRARY, CGLOBOBJ_LIBRARY}, {CSFTP_LIBRARY, CGLOBOBJ_LIBRARY}, false},
        {"R2.06.140", {CGLOBOBJ_LIBRARY, CSFTP_LIBRARY}, {CGLOBOBJ_LIBRARY}, true},
        {nullptr,
         {CIPSEC_LIBRARY, CEXTRA_LIBRARY, CCLICK_LIBRARY},
         {CIPSEC_LIBRARY, CEXTRA_LIBRARY, CCLICK_LIBRARY},
         false},
        {"R2.06.140", {CIPSEC_LIBRARY, CCLICK_LIBRARY}, {CIPSEC_LIBRARY}, true},
        // c10 (R2.06.140) loads with cipsec, which the runtime would accept alone.
        {"R2.06.139", {CIPSEC_LIBRARY}, {}, true},
        {nullptr, {CPREVIEW_LIBRARY}, {CPREVIEW_LIBRARY}, false},
        {"R2.06.139", {CCORP_LIBRARY, CPREVIEW_LIBRARY}, {CCORP_LIBRARY}, true},
    };
    for (const Case& c : cases) {
        // Names the last library of the list, the one refused where a case expects it; the list
        // must not be empty.
        SCOPED_TRACE(std::string(c.runtime != nullptr ? c.runtime : "default") + " loading " +
                     c.libraries.back());
        const ChildOutcome outcome = LoadInChild(c.runtime, c.libraries);
        // The child's own code exits with 0 or 3, so 255 can only come from the loading call.
        EXPECT_EQ(outcome.exitStatus, c.refused ? 255 : 0);
        EXPECT_EQ(outcome.standardError, c.refused ? Mismatch : "");
        EXPECT_EQ(outcome.standardOutput, Loaded(c.loaded))
            << "the refused loading call never returns";
    }
}

TEST(LoadCheck, TheRuntimeAcceptsItsOwnReleaseLineOnly)
{
    const char* phrase = concord_core_pass_phrase();
    // Here nonzero means accepted and zero refused, the opposite of the operations' results. A
    // later number of the same line, R2.06.999, is refused just as R2.07.001 is.
    EXPECT_NE(concord_core_check_lib_version("R2.06.136", phrase), 0);
    EXPECT_EQ(concord_core_check_lib_version("R2.07.001", phrase), 0);
    EXPECT_EQ(concord_core_check_lib_version("R2.06.999", phrase), 0);
    EXPECT_EQ(concord_core_check_lib_version("R2.06.136", "another phrase"), 0);
    EXPECT_EQ(concord_core_check_lib_version(nullptr, phrase), 0);
}

} // namespace
