// Runs the host stand-in as a user would: on the bundled samples, on a document holding a
// password, and on folders it cannot use.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// The C library defines this variable, but a program has to declare it itself. It hands the test's
// environment on to the child.
extern char** environ;

namespace {

struct DeckrunResult
{
    // Stays -1 when the pipe or the start fails or the program is ended by a signal, so such a run
    // matches neither expected status, 0 or 1.
    int exitStatus = -1;
    std::string output; // standard output and standard error together
};

// Starts the program with both of its output streams joined to one pipe, reads that pipe to its
// end and then collects the exit status.
DeckrunResult RunDeckrun(const std::string& samplesFolder)
{
    DeckrunResult run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const char* const arguments[] = {DECKRUN, "--samples", samplesFolder.c_str(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, DECKRUN, &actions, nullptr,
                                    const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before reading starts. As long as it is open,
    // read never reports the end of the output and the loop below would hang.
    close(pipeEnds[1]);
    char buffer[4096];
    // The output is read before the child is waited for, because a child that fills the pipe
    // blocks until someone reads and would never exit.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    // The child's ID counts only if the start succeeded, and the exit status only after a normal
    // exit.
    if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    return run;
}

// Holds a document in a folder of its own for as long as the object lives, so it has to outlive
// the run that reads it.
class SamplesFolder
{
public:
    explicit SamplesFolder(const std::string& document)
    {
        // mkdtemp writes the final name over the X characters, so it needs a writable array and
        // not a literal.
        char pattern[] = "/tmp/deckrun-XXXXXX";
        m_path = mkdtemp(pattern);
        // The stream is a temporary that is closed at the end of this statement, so the document
        // is fully on disk before the program is started.
        std::ofstream(m_path + "/serverdata.xml") << document;
    }
    ~SamplesFolder() { std::filesystem::remove_all(m_path); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(Deckrun, SummarisesTheBundledServerData)
{
    const DeckrunResult run = RunDeckrun(DECK_SAMPLES);
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // Each expected text includes its line break, so additional text at the end of a line is
    // noticed.
    for (const char* line :
         {"Server: printserver.example\n", "Devices: 2\n", "  [1] Quarn LX 8000 (id 2)\n",
          "Looseleaf masters: 2\n", "  pc-0003: Cover & Tab 250 (in a tray)\n"}) {
        EXPECT_TRUE(Contains(run.output, line)) << line << "in:\n" << run.output;
    }
}

TEST(Deckrun, NeverPrintsThePassword)
{
    const SamplesFolder folder("<SDMData><Configuration server=\"s\" username=\"u\" "
                               "password=\"pw-4f7c19\"/></SDMData>");
    const DeckrunResult run = RunDeckrun(folder.Path());
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    // The user name shows that the configuration was read and printed; without it, a missing
    // password would prove little.
    EXPECT_TRUE(Contains(run.output, "User: u\n"));
    EXPECT_FALSE(Contains(run.output, "pw-4f7c19"));
}

TEST(Deckrun, ReportsWhatItCannotRead)
{
    // The document breaks off right behind the password, so an error message that quotes its input
    // would give the password away.
    const SamplesFolder broken("<SDMData><Configuration password=\"pw-4f7c19\"");
    const DeckrunResult truncated = RunDeckrun(broken.Path());
    EXPECT_EQ(truncated.exitStatus, 1);
    EXPECT_TRUE(Contains(truncated.output, "is not a complete server-data document"));
    EXPECT_FALSE(Contains(truncated.output, "pw-4f7c19"));

    const DeckrunResult missing = RunDeckrun("/nonexistent-folder");
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_TRUE(Contains(missing.output, "cannot open /nonexistent-folder/serverdata.xml"));
}
