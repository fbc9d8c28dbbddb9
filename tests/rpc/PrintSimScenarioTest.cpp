// The simulated print server's scenario files: the checked-in scenarios load and are served as
// written, malformed files are refused with a message that names the fault, and the server runs
// as a process of its own on the port it is given.
#include "C10Connection.h"
#include "printsim/PrintSim.h"
#include "printsim/ScenarioFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. PrintSimd copies the entries to build the
// environment of its child.
extern char** environ;

namespace {

// The folder is a string literal defined by the build, so the tests don't look for their scenarios
// in the working directory.
std::string Fixture(const char* name)
{
    return std::string(DECK_SCENARIO_DIR) + "/" + name;
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. A file that fails
// to load gives an empty scenario, so the caller fails in its own checks instead of reading an
// empty optional.
printsim::Scenario Load(const char* name)
{
    printsim::ScenarioFileResult loaded = printsim::LoadScenarioFile(Fixture(name));
    EXPECT_TRUE(loaded.scenario.has_value()) << loaded.message;
    EXPECT_TRUE(loaded.message.empty());
    return loaded.scenario.value_or(printsim::Scenario{});
}

// A failed connection or call returns the single entry "<failed>", so it can't be taken for the
// empty list of a server without devices. Names are copied before the list is released, and the
// connection ends on return.
std::vector<std::string> DeviceNames(uint16_t port)
{
    C10Connection connection(port);
    std::vector<std::string> names;
    char** list = nullptr;
    int32_t count = 0;
    if (connection.result != 0 ||
        DEV_getDeviceNameList(connection.handle, &list, &count, nullptr) != 0)
        return {"<failed>"};
    for (int32_t i = 0; i < count; ++i)
        names.emplace_back(list[i]);
    freeStringList(list, count);
    return names;
}

// A folder of the test's own, removed with what it holds.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string. If it
        // fails, the path stays empty.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "printsim-test.XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TemporaryFolder()
    {
        // The overload with an error code does not throw, which matters in a destructor. An empty
        // path means that no folder was made, so nothing is removed.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would name the same folder, and the first of the two to be destroyed would remove it
    // for both.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Throws when the folder itself is gone, so true means that it is still there and holds
    // nothing.
    bool IsEmpty() const { return std::filesystem::is_empty(m_path); }

private:
    std::string m_path;
};

// printsimd on a scenario, with TMPDIR (where it makes its store) set to a folder the test
// names and its stdout and stderr piped to the test. A child still running at the end is killed.
class PrintSimd
{
public:
    // Starts the child with both output streams on pipes. If a pipe can't be made, it returns
    // early with no child and null streams, which the destructor allows for.
    PrintSimd(const std::string& scenario, const std::string& temporaryFolder)
    {
        // The test's TMPDIR comes first and any inherited one is left out, so the child finds
        // exactly one. The 7 is the length of "TMPDIR=".
        std::vector<std::string> environment{"TMPDIR=" + temporaryFolder};
        for (char** entry = environ; *entry != nullptr; ++entry)
            if (std::strncmp(*entry, "TMPDIR=", 7) != 0)
                environment.emplace_back(*entry);
        // Holds pointers into the strings of environment, so it is filled only once that vector
        // has stopped growing: growth would move the strings. Both must live until posix_spawn
        // returns.
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        // posix_spawn finds the end of the list by this null.
        envp.push_back(nullptr);
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        // The first entry is the program's own name by convention, and the null ends the list.
        const char* const arguments[] = {PRINTSIMD, scenario.c_str(), nullptr};
        // posix_spawn returns an error number instead of setting errno. After a failure the child
        // id is not defined, so it is set back to -1 for the destructor's test.
        if (posix_spawn(&m_child, PRINTSIMD, &actions, nullptr,
                        const_cast<char* const*>(arguments), envp.data()) != 0)
            m_child = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its copies of the write ends. While one is open the pipes never
        // report their end, and Port and Errors would wait forever on a child that has exited.
        close(out[1]);
        close(err[1]);
        m_output = fdopen(out[0], "r");
        m_errors = fdopen(err[0], "r");
    }
    ~PrintSimd()
    {
        // Wait sets the id to -1, so a child that was already collected is not signalled. The
        // check also matters because kill with -1 addresses every process the user may signal.
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            Wait();
        }
        for (FILE* stream : {m_output, m_errors})
            if (stream != nullptr)
                std::fclose(stream);
    }
    PrintSimd(const PrintSimd&) = delete;
    PrintSimd& operator=(const PrintSimd&) = delete;

    // The port of the "listening" line; 0 when the output ends without it.
    unsigned Port()
    {
        unsigned port = 0;
        // Waits until the child has written the line or closed its output. Other text, or no text
        // at all, gives 0, so the caller learns both that the server is ready and where it
        // listens.
        return std::fscanf(m_output, "printsim listening on 127.0.0.1:%u", &port) == 1 ? port : 0;
    }
    // Everything written to stderr, once the process closed it.
    std::string Errors()
    {
        // Reads to the end of the stream, which comes when the child exits. On a server that is
        // still running this would not return.
        std::string text;
        for (int c = std::fgetc(m_errors); c != EOF; c = std::fgetc(m_errors))
            text.push_back(static_cast<char>(c));
        return text;
    }
    // The wait status.
    int Wait()
    {
        // The id is forgotten once the child is collected, since the system may give the same
        // number to another process. The status stays -1 if waitpid fails.
        int status = -1;
        waitpid(m_child, &status, 0);
        m_child = -1;
        return status;
    }
    // Sends the signal and then waits, so the caller can look at what the child left behind after
    // it has really ended.
    int Stop(int signal)
    {
        kill(m_child, signal);
        return Wait();
    }

private:
    pid_t m_child = -1;
    FILE* m_output = nullptr;
    FILE* m_errors = nullptr;
};

// Samples each part of the three scenario files. Sizes are asserted before an element is read by
// index, and at() throws on an absent key, which fails the test.
TEST(ScenarioFiles, CheckedInScenariosLoadAsWritten)
{
    const printsim::Scenario one = Load("one-device.xml");
    EXPECT_EQ(one.server.name, "calder-one");
    EXPECT_EQ(one.passwords.at("operator"), "op&1") << "entities decoded";
    ASSERT_EQ(one.devices.size(), 1u);
    // The texts are nested by language, then keyword, then option, so each at() goes one level
    // down.
    EXPECT_EQ(one.devices[0].strings.at("en").at("Duplex").at("None"), "One-sided");
    EXPECT_EQ(one.devices[0].keyValues.at("PageSize")[0].subAttributes.size(), 2u);
    EXPECT_EQ(one.devices[0].trays[0].attributes.size(), 2u);

    const printsim::Scenario three = Load("three-devices.xml");
    ASSERT_EQ(three.devices.size(), 3u);
    EXPECT_EQ(three.devices[0].fonts.size(), 2u);
    EXPECT_EQ(three.devices[1].fonts.size(), 1u);
    EXPECT_EQ(three.jobs.size(), 2u);
    EXPECT_EQ(three.jobs[0].preparseResults.size(), 1u);
    EXPECT_EQ(three.files.count("/Calder/hotfolders/in/order.pdf"), 1u);
    // Takes two steps: the pair PS and en gives a path, and that path gives the content. This
    // shows that the description is filed under the path its device names.
    EXPECT_EQ(three.files.at(three.devices[0].descriptionFiles.at({"PS", "en"})),
              "*PPD-Adobe: \"4.3\"");
    EXPECT_EQ(three.jobLog.size(), 1u);
    ASSERT_EQ(three.scan.mailboxes.size(), 1u);
    ASSERT_EQ(three.scan.jobs.size(), 1u);
    EXPECT_EQ(three.scan.jobs[0].mailbox, "Scans");
    EXPECT_EQ(three.scan.jobs[0].text1, "scan-1");
    EXPECT_EQ(three.scan.jobs[0].pages, 2);
    EXPECT_EQ(three.rips.size(), 2u);

    // A scenario without devices is valid and loads without a message.
    const printsim::Scenario none = Load("no-device.xml");
    EXPECT_TRUE(none.devices.empty());
    EXPECT_TRUE(none.rips.empty());
}

TEST(ScenarioFiles, ServedByTheSimulatedServer)
{
    // Both servers run at the same time, each on its own port, so the second answer also shows
    // that their device lists are kept apart.
    printsim::PrintSim three(Load("three-devices.xml"));
    EXPECT_EQ(DeviceNames(three.Port()),
              (std::vector<std::string>{"Printer_1", "Printer_2", "Printer_3"}));
    printsim::PrintSim none(Load("no-device.xml"));
    EXPECT_EQ(DeviceNames(none.Port()), std::vector<std::string>{});
}

// Follows the path a client takes: the job session names the preview file of a page, and the file
// session fetches that file by the name it got.
TEST(ScenarioFiles, TheSampleServerHandsOutItsJobsPreviewPages)
{
    printsim::ScenarioFileResult loaded =
        printsim::LoadScenarioFile(std::string(DECK_SAMPLES_DIR) + "/printserver.xml");
    ASSERT_TRUE(loaded.scenario.has_value()) << loaded.message;
    printsim::PrintSim server(std::move(*loaded.scenario));
    C10Connection connection(server.Port());
    ConcordSessionHandle* jobs = connection.Open(JOBM_openSession, JOBM_closeSession);
    ConcordSessionHandle* files = connection.Open(FT_openSession, FT_closeSession);
    ASSERT_NE(jobs, nullptr);
    ASSERT_NE(files, nullptr);
    int32_t pages = 0;
    ASSERT_EQ(JOBM_getNumPages(jobs, "1041", &pages, nullptr), 0);
    EXPECT_EQ(pages, 2);
    char fileName[1024] = {};
    int32_t orientation = -1;
    // Asks for page 2, the last of the job's two pages, and the page number appears in the
    // returned name. The caller supplies the buffer for that name.
    ASSERT_EQ(JOBM_getPreviewFilename2(jobs, "1041", 2, 0, 0, 0, 0, /*jpeg=*/3, fileName,
                                       &orientation, nullptr),
              0);
    EXPECT_STREQ(fileName, "/previews/1041/2.jpg");
    // Declared before the stream that reads from it, so the file is closed before the folder is
    // removed.
    const TemporaryFolder local;
    const std::string copy = local.Path() + "/page.jpg";
    ASSERT_EQ(FT_getFile(files, fileName, copy.c_str(), nullptr), 0);
    std::ifstream picture(copy, std::ios::binary);
    // Begins as two zero bytes, so a file that is too short fails the comparison. FF D8 are the
    // bytes every JPEG file starts with.
    std::string read(2, '\0');
    picture.read(read.data(), 2);
    EXPECT_EQ(read, "\xff\xd8") << "a JPEG file";
}

// Each document has one fault to report, and its message must contain the given part, so wording
// around it may change.
TEST(ScenarioFiles, MalformedFilesAreRefusedWithTheirFault)
{
    struct Case
    {
        std::string document;
        const char* message;
    };
    std::string deep = "<printserver><job id='1'>";
    for (int level = 0; level < 1000; ++level)
        deep += "<attribute name='a'>"; // deeper than the parser descends
    // Goes from text that is no XML or no UTF-8 through misplaced elements and absent attributes
    // to bad numbers and paths. C0 AF is an overlong form of "/", which UTF-8 forbids. In
    // "/a/../../b" the first ".." returns to the root and the second climbs above it. A source is
    // judged against the scenario's folder, a path against the server's root.
    const Case cases[] = {
        {"", "no well-formed XML"},
        {"<printserver name='x'", "no well-formed XML"},
        {"<printserver>\xff</printserver>", "not UTF-8"},
        {"<printserver>\xc0\xaf</printserver>", "not UTF-8"},
        {deep, "no well-formed XML"},
        {"<server/>", "the root element is <server>"},
        {"<printserver><printer name='p'/></printserver>",
         "<printer> does not belong in <printserver>"},
        {"<printserver><device/></printserver>", "<device> needs the attribute name"},
        {"<printserver><device name='d'><tray/></device></printserver>",
         "<tray> needs the attribute name"},
        {"<printserver><device name='d'><queue/></device></printserver>",
         "<queue> does not belong in <device>"},
        {"<printserver><job id='1'><attribute value='v'/></job></printserver>",
         "<attribute> needs the attribute name"},
        {"<printserver><rip name='r' kind='two'/></printserver>", "kind=\"two\" is no number"},
        {"<printserver><rip name='r' kind='99999999999'/></printserver>", "kind is out of range"},
        {"<printserver majorVersion=''/>", "is no number"},
        {"<printserver><file path='/a' source='../outside.txt'/></printserver>",
         "leaves the scenario's folder"},
        {"<printserver><file path='/a' source='/etc/passwd'/></printserver>",
         "leaves the scenario's folder"},
        {"<printserver><file path='/a' source='.'/></printserver>", "leaves the scenario's folder"},
        {"<printserver><file path='/a' source='missing.txt'/></printserver>", "cannot read"},
        {"<printserver><file path='/a'/></printserver>", "<file> needs the attribute source"},
        {"<printserver><file path='/a/../../b' text='x'/></printserver>",
         "<file> path=\"/a/../../b\" names no file below the server's root"},
        {"<printserver><file path='..' text='x'/></printserver>", "names no file below"},
        {"<printserver><file path='/' text='x'/></printserver>", "names no file below"},
        {"<printserver><file path='' text='x'/></printserver>", "names no file below"},
        {"<printserver><device name='d'><file name='../../d.ppd' text='x'/></device>"
         "</printserver>",
         "<file> name=\"../../d.ppd\" names no file below"},
        {"<printserver><device name='d'><file name='.' text='x'/></device></printserver>",
         "names no file below"},
        {"<printserver><device name='d'><descriptionFile pdl='PS' locale='en' path='a/../..'"
         " text='x'/></device></printserver>",
         "<descriptionFile> path=\"a/../..\" names no file below"},
        {"<printserver><job id='1'><preview path='../p.jpg' text='x'/></job></printserver>",
         "<preview> path=\"../p.jpg\" names no file below"},
    };
    for (const Case& c : cases) {
        // Shortened because the deeply nested document is more than 20000 characters long and
        // would fill the failure message.
        SCOPED_TRACE(c.document.substr(0, 80));
        const printsim::ScenarioFileResult result =
            printsim::ParseScenario(c.document, DECK_SCENARIO_DIR);
        EXPECT_FALSE(result.scenario.has_value());
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
    // A file that isn't there is reported through the message as well, not by an exception.
    EXPECT_NE(printsim::LoadScenarioFile(Fixture("absent.xml")).message.find("cannot read"),
              std::string::npos);
}

// The server process: its first line names its port; SIGTERM ends it with status 0.
TEST(ScenarioFiles, ServerProcessServesAScenarioUntilTerminated)
{
    // Never executed; it is printed only if the listening line fails to appear.
    const std::string command = std::string(PRINTSIMD) + " " + Fixture("three-devices.xml");
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child puts the pipe on its stdout and becomes the server. execl returns only on failure,
    // and _exit then ends the child without running the test program's exit handlers or going on
    // with its tests.
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        execl(PRINTSIMD, PRINTSIMD, Fixture("three-devices.xml").c_str(), nullptr);
        _exit(127);
    }
    // Without this the parent would hold the write end itself, and a child that dies early would
    // leave the read below waiting instead of failing.
    close(output[1]);
    FILE* lines = fdopen(output[0], "r");
    unsigned port = 0;
    // Reading the line also waits for the server, so the connection after it doesn't come too
    // soon.
    ASSERT_EQ(std::fscanf(lines, "printsim listening on 127.0.0.1:%u", &port), 1) << command;
    EXPECT_EQ(DeviceNames(static_cast<uint16_t>(port)).size(), 3u);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A process killed by SIGTERM's default action would not count as exited, so this shows that
    // the server handled the signal and returned by itself.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::fclose(lines);
}

TEST(ScenarioFiles, ServerProcessRefusesABrokenScenario)
{
    const std::string command =
        std::string(PRINTSIMD) + " " + Fixture("absent.xml") + " 2>/dev/null";
    // system returns a wait status, so the exit code has to be taken out with the same macros. The
    // expected 2 differs from the 127 a shell gives when it can't find the program.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// Each stop signal ends the process normally, and its file store goes with it.
TEST(ScenarioFiles, ServerProcessRemovesItsStoreWhenStopped)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // Declared before the server, so it is removed only after the child has been ended, even
        // when an assertion leaves the loop early.
        const TemporaryFolder temporary;
        PrintSimd server(Fixture("three-devices.xml"), temporary.Path());
        // Port returns only after the line was written, and the store is made before that line, so
        // the next check can't run too early.
        ASSERT_NE(server.Port(), 0u);
        EXPECT_FALSE(temporary.IsEmpty()) << "the store is made before the line";
        const int status = server.Stop(signal);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
        EXPECT_TRUE(temporary.IsEmpty()) << "the store is gone";
    }
}

// A file the store cannot hold refuses the scenario with its reason, whether the path is judged
// on reading or only when the store is filled, and no store is left behind.
TEST(ScenarioFiles, ServerProcessRefusesFilesItCannotStore)
{
    struct Case
    {
        const char* document;
        const char* message;
    };
    // The first two paths climb above the root and are refused on reading. In the third each path
    // is fine alone, but "/a" is already a file and can't also be the folder of "/a/b", which
    // shows only when the store is filled.
    const Case cases[] = {
        {"<printserver><file path='/a/../../b' text='x'/></printserver>",
         "path=\"/a/../../b\" names no file below the server's root"},
        {"<printserver><device name='d'><file name='../d.ppd' text='x'/></device></printserver>",
         "name=\"../d.ppd\" names no file below the server's root"},
        {"<printserver><file path='/a' text='x'/><file path='/a/b' text='y'/></printserver>",
         "cannot store /a/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // The scenario has a folder of its own, because the other one must hold nothing but the
        // store for the emptiness check to mean something.
        const TemporaryFolder scenarioFolder;
        const std::string scenario = scenarioFolder.Path() + "/scenario.xml";
        // The unnamed stream is destroyed at the end of this statement, which writes and closes
        // the file before the child reads it.
        std::ofstream(scenario) << c.document;
        const TemporaryFolder temporary;
        PrintSimd server(scenario, temporary.Path());
        // The child ends without a listening line, so its closed output gives 0. Errors then reads
        // until stderr closes as well.
        EXPECT_EQ(server.Port(), 0u);
        EXPECT_NE(server.Errors().find(c.message), std::string::npos);
        // The child is collected before the folder is checked, so whatever it removes on its way
        // out is already gone.
        const int status = server.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "wait status " << status;
        EXPECT_TRUE(temporary.IsEmpty()) << "no store is left";
    }
}

} // namespace

namespace {

TEST(ScenarioFiles, APaperCatalogIsServedAsWritten)
{
    // The adjacent raw strings form one document. No element in it names a source file, so the
    // folder argument "." is not used to find anything.
    const printsim::ScenarioFileResult loaded = printsim::ParseScenario(
        R"(<printserver><paperCatalog checksum="12" version="2.4" ppdKeys="PageSize MediaType">)"
        R"(<column id="Weight" name="Gewicht"/>)"
        R"(<medium id="7" name="Plain"><ppdValue text="A4"/><ppdValue text="Plain"/>)"
        R"(<value column="Weight" text="80"/><internal key="FeedDirection" value="LEF"/>)"
        R"(</medium></paperCatalog></printserver>)",
        ".");
    ASSERT_TRUE(loaded.scenario) << loaded.message;
    printsim::PrintSim sim(*loaded.scenario);
    // The lambda returns by value, so the checks work on a copy and not on the server's live data.
    const printsim::PaperCatalogData served =
        sim.State().With([](printsim::ServerData& data) { return data.paperCatalog; });
    EXPECT_EQ(served.checksum, 12);
    EXPECT_EQ(served.version, "2.4");
    // One attribute is split at its space into two keys. The medium's ppdValue entries follow the
    // same order, A4 for PageSize and Plain for MediaType.
    EXPECT_EQ(served.ppdKeys, (std::vector<std::string>{"PageSize", "MediaType"}));
    ASSERT_EQ(served.visibleColumns.size(), 1u);
    EXPECT_EQ(served.visibleColumns[0].second, "Gewicht");
    ASSERT_EQ(served.media.size(), 1u);
    EXPECT_EQ(served.media[0].id, 7u);
    EXPECT_EQ(served.media[0].ppdValues, (std::vector<std::string>{"A4", "Plain"}));
    // A value is stored under the id of its column, "Weight", not under the displayed name
    // "Gewicht".
    EXPECT_EQ(served.media[0].row.at("Weight"), "80");
    EXPECT_EQ(served.media[0].internalValues.at("FeedDirection"), "LEF");

    // A medium without an id, one with a negative id and one with an unknown child element: each
    // fault refuses the whole scenario, not just that medium.
    for (const char* medium : {R"(<medium name="No id"/>)", R"(<medium id="-1" name="x"/>)",
                               R"(<medium id="1" name="x"><size/></medium>)"}) {
        SCOPED_TRACE(medium);
        EXPECT_FALSE(printsim::ParseScenario(std::string("<printserver><paperCatalog>") + medium +
                                                 "</paperCatalog></printserver>",
                                             ".")
                         .scenario.has_value());
    }
}

} // namespace
