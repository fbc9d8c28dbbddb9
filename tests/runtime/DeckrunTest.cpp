// Runs the host stand-in as a user would, headless: on the bundled samples, on samples holding
// a password, and on folders it cannot use; against the simulated print server on the bundled
// scenario and on scenarios it cannot use, and killed, or left by its server, during the
// server's working day.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Debian 12's first glibc 2.36 headers declare the pidfd calls without C linkage (a later update
// adds it); without this, C++ asks for mangled names that libc does not have.
extern "C" {
#include <sys/pidfd.h>
}

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "FileContents.h"
#include "TestPaths.h"

extern char** environ;

namespace {

struct DeckrunResult
{
    int exitStatus = -1;
    std::string output; // standard output and standard error together
};

// The environment without a display, so that the module runs headless.
std::vector<char*> HeadlessEnvironment()
{
    std::vector<char*> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0)
            variables.push_back(*variable);
    }
    variables.push_back(nullptr);
    return variables;
}

// deckrun with these arguments, its output read until it ends.
DeckrunResult RunDeckrunWith(const std::vector<std::string>& arguments)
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
    std::vector<const char*> argv{DECKRUN};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    pid_t child = 0;
    std::vector<char*> environment = HeadlessEnvironment();
    const int spawned = posix_spawn(&child, DECKRUN, &actions, nullptr,
                                    const_cast<char* const*>(argv.data()), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    return run;
}

DeckrunResult RunDeckrun(const std::string& path, const char* option = "--samples",
                         const char* extra = nullptr, const char* extraValue = nullptr)
{
    std::vector<std::string> arguments{option, path};
    if (extra != nullptr)
        arguments.emplace_back(extra);
    if (extraValue != nullptr)
        arguments.emplace_back(extraValue);
    return RunDeckrunWith(arguments);
}

class SamplesFolder
{
public:
    explicit SamplesFolder(const std::string& document, const std::string& jobs = "")
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "deckrun-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
        std::ofstream(m_path + "/serverdata.xml") << document;
        if (!jobs.empty())
            std::ofstream(m_path + "/jobs.txt") << jobs;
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
    const DeckrunResult run = RunDeckrun(SamplesDir());
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    for (const char* line :
         {"Server: printserver.example\n", "Devices: 2\n", "  [1] Quarn LX 8000 (id 2)\n",
          "Looseleaf masters: 2\n", "  pc-0003: Cover & Tab 250 (in a tray)\n"}) {
        EXPECT_TRUE(Contains(run.output, line)) << line << "in:\n" << run.output;
    }
}

TEST(Deckrun, DrivesTheWholeHeadlessRoadAndGivesEveryBlockBack)
{
    const DeckrunResult run = RunDeckrun(SamplesDir());
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    for (const char* line :
         {"JP1_1BeginSession: server handle 0\n", "JP1_1IsServerReady: ready\n",
          "IsKeyValueConstrained Duplex = DuplexTumble, job 0: allowed\n",
          "IsKeyValueConstrained Duplex = DuplexTumble, job 1: constrained\n",
          "JP1_1BeginUISession (scope 1, millimetres): UI session 0\n",
          "JP1_1GetJobCount while the UI session holds the jobs: 0\n",
          "JP1_1DeleteUISession 0: the jobs are back, unchanged\n",
          "JP1_1OpenUI (scope 1): return code 1 (no window here to accept it)\n",
          "JP1_1EndUISession, JP1_1EndSession, JP1_1DllEnd\n",
          "Blocks: 30 from the module, 30 given back through JP1_1Free; 0 of the host's still "
          "with the module\n",
          "GetServerData x1", "GetPPDDefaults x2"}) {
        EXPECT_TRUE(Contains(run.output, line)) << line << "in:\n" << run.output;
    }
}

TEST(Deckrun, PrintsEachJobsBlockWithItsOwnLists)
{
    const DeckrunResult run = RunDeckrun(SamplesDir());
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const std::string firstJobsLists =
        "  Locked keys:\n    PageSize\n    Duplex\n"
        "  Watermarks:\n    0 = 100,200,255,0,0,0,1,0,450,700,0,48,Helvetica,DRAFT\n";
    const std::string handedIn = "The jobs as handed in:\nJP1_1GetJobCount: 2\n"
                                 "Job 0, id 1041\n  Settings:\n    ID = 1041\n"
                                 "    title = Annual report\n    pdl = postscript\n"
                                 "    status = done spooling\n    device index = 0\n"
                                 "    PageSize = A4\n    Duplex = DuplexNoTumble\n"
                                 "    MediaType = Plain\n    num copies = 25\n" +
                                 firstJobsLists +
                                 "Job 1, id 1057\n  Settings:\n    ID = 1057\n"
                                 "    title = Price list\n    pdl = pdf\n    status = held\n"
                                 "    device index = 0\n    PageSize = Letter\n"
                                 "    Duplex = None\n    MediaType = Heavyweight\n"
                                 "    ColorModel = Gray\n"
                                 "IsKeyValueConstrained Duplex = DuplexTumble, job 0: ";
    const std::string saved = "taken, the jobs' changed settings saved\nJP1_1GetJobCount: 2\n"
                              "Job 0, id 1041\n  Settings:\n    MediaType = Gloss\n" +
                              firstJobsLists +
                              "Job 1, id 1057\n  Settings:\n    MediaType = Gloss\n\n"
                              "The jobs handed in again";
    // The window opens on the host's jobs with the saved change laid over them.
    const std::string again = "JP1_1GetJobCount: 2\n"
                              "Job 0, id 1041\n  Settings:\n    ID = 1041\n"
                              "    title = Annual report\n    pdl = postscript\n"
                              "    status = done spooling\n    device index = 0\n"
                              "    PageSize = A4\n    Duplex = DuplexNoTumble\n"
                              "    MediaType = Gloss\n    num copies = 25\n" +
                              firstJobsLists +
                              "Job 1, id 1057\n  Settings:\n    ID = 1057\n"
                              "    title = Price list\n    pdl = pdf\n    status = held\n"
                              "    device index = 0\n    PageSize = Letter\n"
                              "    Duplex = None\n    MediaType = Gloss\n"
                              "    ColorModel = Gray\n"
                              "JP1_1OpenUI (scope 1)";
    for (const std::string& blocks : {handedIn, saved, again})
        EXPECT_TRUE(Contains(run.output, blocks)) << blocks << "\nin:\n" << run.output;
}

TEST(Deckrun, NeverPrintsThePassword)
{
    const SamplesFolder folder("<SDMData><Configuration server=\"s\" username=\"u\" "
                               "password=\"pw-4f7c19\"/></SDMData>",
                               "[job]\nID = 7\nQnUserAuthPassword = pw-93ab1e\n");
    const DeckrunResult run = RunDeckrun(folder.Path());
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "User: u\n"));
    EXPECT_TRUE(Contains(run.output, "    QnUserAuthPassword = (not shown)\n")) << run.output;
    EXPECT_FALSE(Contains(run.output, "pw-4f7c19"));
    EXPECT_FALSE(Contains(run.output, "pw-93ab1e"));
}

TEST(Deckrun, ReportsWhatItCannotRead)
{
    const SamplesFolder broken("<SDMData><Configuration password=\"pw-4f7c19\"");
    const DeckrunResult truncated = RunDeckrun(broken.Path());
    EXPECT_EQ(truncated.exitStatus, 1);
    EXPECT_TRUE(Contains(truncated.output, "is not a complete server-data document"));
    EXPECT_FALSE(Contains(truncated.output, "pw-4f7c19"));

    const DeckrunResult missing = RunDeckrun("/nonexistent-folder");
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_TRUE(Contains(missing.output, "cannot open /nonexistent-folder/serverdata.xml"));

    const SamplesFolder badJobs("<SDMData/>", "[job]\nno equals sign here\n");
    const DeckrunResult jobs = RunDeckrun(badJobs.Path());
    EXPECT_EQ(jobs.exitStatus, 1);
    EXPECT_TRUE(Contains(jobs.output, "jobs.txt:2: not a job setting")) << jobs.output;

    const SamplesFolder latin1Jobs("<SDMData/>", "[job]\nID = 7\ntitle = Caf\xe9\n");
    const DeckrunResult latin1 = RunDeckrun(latin1Jobs.Path());
    EXPECT_EQ(latin1.exitStatus, 1);
    EXPECT_TRUE(Contains(latin1.output, "jobs.txt:3: not UTF-8 text")) << latin1.output;
}

TEST(Deckrun, RefusesTheWindowSwitchWithoutADisplay)
{
    const DeckrunResult run = RunDeckrun(SamplesDir(), "--samples", "--window");
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(Contains(run.output, "deckrun: --window needs a display")) << run.output;
    EXPECT_FALSE(Contains(run.output, "JP1_1BeginSession")) << "refused before the road";
}

// --locale replaces the "en" each road hands in: the module takes its language from it, and a
// language other than English used to crash the module without a display (its catalog search
// needs the toolkit's application).
TEST(Deckrun, HandsInTheLocaleOfItsLocaleOption)
{
    const struct
    {
        const char* road;
        std::string path;
        const char* locale;
    } cases[] = {
        {"--samples", SamplesDir(), "de"},
        {"--samples", SamplesDir(), "fr"},
        {"--samples", SamplesDir(), "ja"},
        {"--samples", SamplesDir(), "ru"},
        {"--samples", SamplesDir(), "zh_CN"},
        {"--printsim", std::string(SamplesDir()) + "/printserver.xml", "de"},
        {"--printsim", std::string(SamplesDir()) + "/printserver.xml", "ru"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.road) + " " + c.locale);
        const DeckrunResult run = RunDeckrun(c.path, c.road, "--locale", c.locale);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_TRUE(Contains(run.output, std::string(", locale ") + c.locale + ", "))
            << run.output;
    }
    for (const char* bad : {"", "d e", "de;rm", "a-very-long-locale-code"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RunDeckrun(SamplesDir(), "--samples", "--locale", bad).exitStatus, 2);
    }
}

// One missing description file used to disable every device, silently.
TEST(Deckrun, LoadsTheOtherDevicesWhenADescriptionFileIsMissing)
{
    const SamplesFolder folder("");
    std::filesystem::copy(SamplesDir(), folder.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const std::string missing = folder.Path() + "/QuarnLX8000.ppd";
    std::filesystem::remove(missing);
    const DeckrunResult run = RunDeckrun(folder.Path());
    EXPECT_EQ(run.exitStatus, 3) << run.output;
    for (const std::string& line :
         {"JPServer 0: device 1: the description file \"" + missing + "\" did not load\n",
          "deckrun: device 1: the description file " + missing + " is missing",
          std::string("JP1_1BeginUISession (scope 1, millimetres): UI session 0\n")}) {
        EXPECT_TRUE(Contains(run.output, line)) << line << "\nin:\n" << run.output;
    }
    EXPECT_FALSE(Contains(run.output, "Err 0xA002")) << run.output;
}

namespace {

// A samples folder of the test's own holding a copy of the bundled samples.
class SamplesCopy : public SamplesFolder
{
public:
    SamplesCopy() : SamplesFolder("")
    {
        std::filesystem::copy(SamplesDir(), Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    std::string Scenario() const { return Path() + "/printserver.xml"; }
};

// The line of `text` that begins with `start`; empty when there is none.
std::string LineStarting(const std::string& text, const std::string& start)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (text.compare(at, start.size(), start) == 0)
            return text.substr(at, end - at);
        at = end + 1;
    }
    return {};
}

} // namespace

// A jobs file that was missing or a folder used to give a run of no jobs that ended with 0.
TEST(Deckrun, RefusesAJobsFileItCannotRead)
{
    struct Case
    {
        const char* name;
        void (*spoil)(const std::string& jobs);
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const std::string& jobs) { std::filesystem::remove(jobs); },
         "No such file or directory"},
        {"a folder",
         [](const std::string& jobs) {
             std::filesystem::remove(jobs);
             std::filesystem::create_directory(jobs);
         },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        for (const char* road : {"--samples", "--printsim"}) {
            SCOPED_TRACE(std::string(c.name) + " " + road);
            const SamplesCopy folder;
            const std::string jobs = folder.Path() + "/jobs.txt";
            c.spoil(jobs);
            const bool isSamplesRoad = std::string(road) == "--samples";
            const DeckrunResult run =
                RunDeckrun(isSamplesRoad ? folder.Path() : folder.Scenario(), road);
            EXPECT_EQ(run.exitStatus, 1) << run.output;
            EXPECT_TRUE(Contains(run.output, "deckrun: cannot read " + jobs + ": " + c.reason +
                                                 "\n"))
                << run.output;
            EXPECT_FALSE(Contains(run.output, "JP1_1BeginSession")) << run.output;
        }
    }
}

// Status 3 comes from the module's own answer: a description file it refused past deckrun's own
// checks (one above 64 MiB, or not a description file at all) used to end the run with 0, and
// a file of random bytes used to load as a device without options.
TEST(Deckrun, EndsWithStatus3ForEachDescriptionFileTheModuleDidNotLoad)
{
    struct Case
    {
        const char* name;
        const char* road;
        void (*spoil)(const std::string& file);
        const char* said; // after the file's path
    };
    const Case cases[] = {
        {"empty", "--samples", [](const std::string& file) { std::ofstream(file, std::ios::trunc); },
         "is empty"},
        {"above 64 MiB", "--samples",
         [](const std::string& file) {
             std::filesystem::resize_file(file, 64 * 1024 * 1024 + 1);
         },
         "is larger than 64 MiB, the most the module reads"},
        {"random bytes", "--samples",
         [](const std::string& file) {
             std::mt19937 random(146);
             std::string bytes(3000, '\0');
             for (char& byte : bytes)
                 byte = static_cast<char>(random());
             std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
         },
         "did not load: not a PPD or PDD file (it does not begin with \"*PPD-Adobe:\")"},
        {"no *PPD-Adobe line, downloaded from the server", "--printsim",
         [](const std::string& file) {
             std::string text = FileContents(file);
             std::ofstream(file, std::ios::binary | std::ios::trunc)
                 << text.substr(text.find('\n') + 1);
         },
         "did not load: not a PPD or PDD file (it does not begin with \"*PPD-Adobe:\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SamplesCopy folder;
        c.spoil(folder.Path() + "/QuarnLX8000.ppd");
        const bool isSamplesRoad = std::string(c.road) == "--samples";
        const DeckrunResult run =
            RunDeckrun(isSamplesRoad ? folder.Path() : folder.Scenario(), c.road);
        EXPECT_EQ(run.exitStatus, 3) << run.output;
        const std::string line =
            LineStarting(run.output, "deckrun: device 1: the description file /");
        ASSERT_FALSE(line.empty()) << run.output;
        EXPECT_EQ(line.substr(line.size() - std::strlen(c.said)), c.said) << line;
        if (isSamplesRoad) {
            EXPECT_TRUE(Contains(line, folder.Path() + "/QuarnLX8000.ppd " + c.said)) << line;
        }
        // The other devices still load.
        EXPECT_TRUE(Contains(run.output, "JP1_1BeginUISession (scope 1, millimetres): UI session 0\n"))
            << run.output;
    }
}

// --help used to end with status 2, and a refused argument was not named.
TEST(Deckrun, PrintsItsUsageOnHelpAndNamesARefusedArgument)
{
    const std::string samples = SamplesDir();
    const std::string scenario = samples + "/printserver.xml";
    struct Case
    {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string firstLine;
    };
    const Case cases[] = {
        {{"--help"}, 0,
         "usage: deckrun --samples <folder> | --printsim <scenario> [--window] [--locale <code>]"
         " [--module <path>]"},
        {{"--samples", samples, "--bogus"}, 2, "deckrun: unknown option --bogus"},
        {{"--samples", samples, "--locale", "d e"}, 2, "deckrun: not a locale code: \"d e\""},
        {{"--samples", samples, "--printsim", scenario}, 2,
         "deckrun: --samples and --printsim both given: give one road"},
        {{"--window"}, 2, "deckrun: no road given: --samples <folder> or --printsim <scenario>"},
        {{"--samples"}, 2, "deckrun: missing value after --samples"},
        {{"--bridge", "2.0", "--printsim", scenario}, 2,
         "deckrun: --bridge takes 1.1 or 1.0, not 2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        const DeckrunResult run = RunDeckrunWith(c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.output;
        EXPECT_EQ(run.output.substr(0, run.output.find('\n')), c.firstLine) << run.output;
        EXPECT_TRUE(Contains(run.output, "       deckrun --help\n")) << run.output;
    }
}

TEST(Deckrun, NamesAModuleItCannotLoadAndWhy)
{
    const std::string samples = SamplesDir();
    const std::string missing = samples + "/no-such-module.so";
    struct Case
    {
        const char* name;
        std::string module;
        std::string line;
    };
    const Case cases[] = {
        {"a file that is not there", missing,
         "deckrun: cannot load " + missing + ": " + missing +
             ": cannot open shared object file: No such file or directory"},
        {"a library without the module's functions", "libm.so.6",
         "deckrun: the module does not export JP1_1BeginSession"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeckrunResult run = RunDeckrunWith({"--samples", samples, "--module", c.module});
        EXPECT_EQ(run.exitStatus, 1) << run.output;
        EXPECT_EQ(LineStarting(run.output, "deckrun: "), c.line) << run.output;
    }
}

namespace {

// The password of the bundled scenario's user.
constexpr const char* ScenarioPassword = "deck-op-7c2e";

DeckrunResult RunServerRoad(const std::string& scenario)
{
    return RunDeckrun(scenario, "--printsim");
}

std::string BundledScenario()
{
    return std::string(SamplesDir()) + "/printserver.xml";
}

// The description files the summary lists ("    PPD: <path>" and "    PDD: <path>").
std::vector<std::string> DownloadsListed(const std::string& output)
{
    std::vector<std::string> paths;
    for (const char* label : {"    PPD: /", "    PDD: /"}) {
        for (std::size_t at = output.find(label); at != std::string::npos;
             at = output.find(label, at + 1)) {
            const std::size_t start = at + std::string(label).size() - 1;
            paths.push_back(output.substr(start, output.find('\n', start) - start));
        }
    }
    return paths;
}

} // namespace

TEST(DeckrunServerRoad, RunsEveryStepInOrderAgainstTheSimulatedServer)
{
    const DeckrunResult run = RunServerRoad(BundledScenario());
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    const char* const steps[] = {
        "printsimd: serving ",
        "SDMInitialize: server 127.0.0.1, user operator, data flags 0x1d",
        "SDMInitialize: 0, the run goes on without the host\n",
        "Completion: progress 100, result 0\n",
        "Slot 2: a server-data document of ",
        " characters, declared encoding UTF-16\n",
        "User: operator\n",
        "Devices: 3\n",
        "Slot 3 (the server's defaults):\n  [0] PageSize=A4 Duplex=DuplexNoTumble\n"
        "  [1] PageSize=Letter Duplex=(none)\n",
        "JP1_1BeginSession: server handle 0\n",
        "JP1_1IsServerReady: ready\n",
        "JP1_1SetJobKeyValues: 9 attributes and settings\n",
        "IsKeyValueConstrained Duplex = DuplexTumble, job 1: constrained\n",
        "JP1_1BeginUISession (scope 1, millimetres): UI session 0\n",
        "JP1_1DeleteUISession 0: the jobs are back, unchanged\n",
        ("taken, the jobs' changed settings saved\nJP1_1GetJobCount: 2\nJob 0, id 1041\n"
         "  Settings:\n    MediaType = Gloss\n"),
        "JP1_1EndUISession, JP1_1EndSession, JP1_1DllEnd\n",
        "Blocks: 30 from the module, 30 given back through JP1_1Free\n",
        "SDMTerminate: 0; 0 of the 4 downloaded description files left\n",
        "SDMDllEnd: 0\n",
    };
    std::size_t at = 0;
    for (const char* step : steps) {
        const std::size_t found = run.output.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << step << "\nin:\n"
                                            << run.output;
        at = found;
    }
    EXPECT_FALSE(Contains(run.output, ScenarioPassword)) << run.output;
}

TEST(DeckrunServerRoad, SummarisesEachDeviceWithItsNameIdAndServerDefaults)
{
    const DeckrunResult run = RunServerRoad(BundledScenario());
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_FALSE(Contains(run.output, "(none) (id -1)")) << run.output;
    // The names and indexes of the server's devices; the defaults of the Tintwell profile from
    // the colour-defaults walk and of the control bar and trapping from the feature classes.
    const char* const devices[] = {
        "  [0] LX6000_1 (id 0)\n",
        ("    Server defaults: QnControlBar=True QnTintwellProfile=Gloss QnTrapping=False\n"
         "    Choices of QnTintwellProfile: Gloss=Gloss coated Matte=Matte coated\n"),
        "  [1] LX8000_2 (id 1)\n",
        "    Server defaults: QnControlBar=True QnTrapping=False\n",
        "  [2] LX6000_3 (id 2)\n",
        "    Server defaults: QnControlBar=True QnTintwellProfile=Matte QnTrapping=False\n",
    };
    std::size_t at = 0;
    for (const char* line : devices) {
        const std::size_t found = run.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\nin:\n"
                                            << run.output;
        at = found;
    }
}

TEST(DeckrunServerRoad, TheWorkingDayShowsTheScannersAlertsInOrder)
{
    const DeckrunResult run = RunServerRoad(BundledScenario());
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    std::size_t at = run.output.find("What the server did and sent (printsimd's log):\n");
    ASSERT_NE(at, std::string::npos) << run.output;
    // The new scan fills the disk, the old one leaving makes room while the jam stands.
    for (const char* line : {"  scan event 68797 (created): scan job 1002\n",
                             "  scan alert 68851 (disk full): \"Scan disk full: 6 of 5 pages\"\n",
                             "  scan alert 68855 (ADF jam): \"Original caught at the rollers\"\n",
                             "  scan event 68798 (deleted): scan job 1000\n",
                             "  scanner: disk full ends; 1 other alerts stand\n",
                             "  scan alert 68852 (all alerts cleared): \"Feeder cleared at the "
                             "front desk\"\n",
                             "  scan alert 68857 (feeder empty): \"Load the originals\"\n"}) {
        const std::size_t found = run.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "in:\n"
                                            << run.output;
        at = found;
    }
}

TEST(DeckrunServerRoad, TheWorkingDayShowsAnEventOfEveryStream)
{
    const DeckrunResult run = RunServerRoad(BundledScenario());
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const std::size_t day = run.output.find("What the server did and sent (printsimd's log):\n");
    ASSERT_NE(day, std::string::npos) << run.output;
    for (const char* line :
         {"  job event 1 (added): 2001\n", "  device event 51: LX8000_2 Paused\n",
          "  server event 8\n", "  job log record 3: 2001\n",
          "  scan event 68797 (created): scan job 1002\n",
          "  scan event 68798 (deleted): scan job 1000\n",
          "  setup event 75000: TRAPPING ENABLED=YES\n", "  mail event 68814: mails waiting 1\n",
          "  pool event 6000: put 1\n", "  job event 3 (ripping page 2): 1041\n",
          "  thumbnail event 68510: 1041 page 2\n", "  job event 5 (printing page 1): 1041\n"})
        EXPECT_NE(run.output.find(line, day), std::string::npos) << line << "in:\n" << run.output;
}

// After its run the road lists what the module's server-data session received and told its
// hosts, in order: its registration for server events, the feature change's restart and the
// scripted stop and restart of its polling, each handled before the server drops the
// connections; then the lost connection the session reports, and the module's own slot calls.
TEST(DeckrunServerRoad, ListsWhatTheSessionReceivedAndToldItsHostsInOrder)
{
    const DeckrunResult run = RunServerRoad(BundledScenario());
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    std::size_t at =
        run.output.find("What the module's server-data session received and told its hosts, "
                        "in order:\n  the session asked for the server's events\n");
    ASSERT_NE(at, std::string::npos) << run.output;
    for (const char* line :
         {"  slot 2 GetServerData: 0\n", "  slot 3 GetPPDDefaults: 0\n",
          "  slot 9 IsServerFeatureSupported: 1 x3\n", "  slot 13 PerformJobAction: 0\n",
          "  server event 8 received\n"
          "  server event 8 handled: the session restarted its polling\n"
          "  server event 7 received\n"
          "  server event 7 handled: the session stopped its polling\n"
          "  server event 8 received\n"
          "  server event 8 handled: the session restarted its polling\n"
          "  (the timeline has ended: the server dropped every connection and restarted)\n",
          "  slot 13 PerformJobAction: -9 (the connection is lost)\n",
          "  slot 16 RegisterServerDataCallback: 0\n", "  slot 2 GetServerData: 0\n",
          "  slot 18 UpdateOpenUIData: 6098 (the connection failed)",
          "  slot 16 RegisterServerDataCallback: 0\nSDMTerminate: 0;"}) {
        const std::size_t found = run.output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "in:\n"
                                            << run.output;
        at = found;
    }
    // The scripted stop sent after the connections dropped never reached the session.
    const std::size_t dropped = run.output.find("  (the timeline has ended: ");
    const std::string afterDrop = run.output.substr(dropped, at - dropped);
    EXPECT_EQ(afterDrop.find("server event"), std::string::npos) << afterDrop;
}

TEST(DeckrunServerRoad, LeavesNoDownloadBehind)
{
    const DeckrunResult run = RunServerRoad(BundledScenario());
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const std::vector<std::string> downloads = DownloadsListed(run.output);
    ASSERT_EQ(downloads.size(), 4u) << run.output;
    for (const std::string& download : downloads) {
        EXPECT_NE(download.find("/SDMTmp"), std::string::npos) << download;
        EXPECT_FALSE(std::filesystem::exists(download)) << download;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(download).parent_path()))
            << download;
    }
}

TEST(DeckrunServerRoad, ReportsScenariosItCannotUse)
{
    struct Case
    {
        const char* name;
        const char* scenario; // null: no file
        int exitStatus;
        const char* message;
    };
    const Case cases[] = {
        {"missing", nullptr, 4, "deckrun: the simulated print server did not start on "},
        {"not XML", "<printserver><user name=\"u\" password=\"pw-51ac\"", 4,
         "scenario refused: "},
        {"no user", "<printserver><device name=\"D_1\"/></printserver>", 4,
         "names no user to log in as"},
        // The server has no description file for its device: the download fails the run.
        {"no description file",
         "<printserver><user name=\"u\" password=\"pw-51ac\"/>"
         "<device name=\"D_1\"><string locale=\"en\" key=\"k\" text=\"t\"/></device>"
         "</printserver>",
         5, "deckrun: the server's data did not load (result 75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SamplesFolder folder("", "[job]\nID = 1041\n");
        const std::string path = folder.Path() + "/scenario.xml";
        if (c.scenario != nullptr)
            std::ofstream(path) << c.scenario;
        const DeckrunResult run = RunServerRoad(path);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.output;
        EXPECT_TRUE(Contains(run.output, c.message)) << run.output;
        EXPECT_FALSE(Contains(run.output, "pw-51ac")) << run.output;
        EXPECT_FALSE(Contains(run.output, "JP1_1BeginSession")) << run.output;
    }
}

namespace {

// A folder of the test's own below the temporary folder, removed with its contents at the end.
class OwnFolder
{
public:
    OwnFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "deckrun-test.XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~OwnFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The bundled samples in `folder`, with a last timeline step ten minutes on: the road waits for
// the timeline for a minute, long after the test has acted.
std::string ScenarioWithALongDay(const std::filesystem::path& folder)
{
    std::filesystem::copy(SamplesDir(), folder, std::filesystem::copy_options::recursive);
    const std::filesystem::path scenario = folder / "printserver.xml";
    std::string text = FileContents(scenario);
    const std::size_t end = text.find("  </timeline>");
    if (end == std::string::npos)
        return {};
    text.insert(end, "    <at ms=\"600000\" do=\"serverEvent\" code=\"8\"/>\n");
    std::ofstream(scenario, std::ios::trunc) << text;
    return scenario.string();
}

// The names in `folder` that begin with `prefix`.
std::vector<std::string> EntriesNamed(const std::filesystem::path& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    }
    return names;
}

// deckrun on the printsim road, driven step by step: its output (both streams) is read as it
// comes, and it runs with TMPDIR set to a folder of the test's. The reading ends with deckrun,
// also while the server it started still holds the output. Killed and waited for at the end
// when still running.
class SteppedDeckrun
{
public:
    SteppedDeckrun(const std::string& scenario, const std::filesystem::path& tmpFolder)
    {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view entry(*variable);
            if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                entry.rfind("TMPDIR=", 0) != 0)
                variables.emplace_back(entry);
        }
        variables.push_back("TMPDIR=" + tmpFolder.string());
        std::vector<char*> environment;
        for (std::string& variable : variables)
            environment.push_back(variable.data());
        environment.push_back(nullptr);

        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        // The stop signals as a shell's foreground job has them, whatever this program was
        // started with.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&stopSignals, signal);
        posix_spawnattr_setsigdefault(&attributes, &stopSignals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        const char* const arguments[] = {DECKRUN, "--printsim", scenario.c_str(), nullptr};
        if (posix_spawn(&m_pid, DECKRUN, &actions, &attributes,
                        const_cast<char* const*>(arguments), environment.data()) != 0)
            m_pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        m_output = pipeEnds[0];
        // Our child until it is waited for, so the number names no other process.
        if (m_pid > 0)
            m_process = pidfd_open(m_pid, 0);
    }
    ~SteppedDeckrun()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            Wait();
        }
        for (const int fd : {m_output, m_process}) {
            if (fd >= 0)
                close(fd);
        }
    }
    SteppedDeckrun(const SteppedDeckrun&) = delete;
    SteppedDeckrun& operator=(const SteppedDeckrun&) = delete;

    pid_t Pid() const { return m_pid; }
    const std::string& Output() const { return m_text; }

    // Reads until a line that begins with `start` has come; false when the output ends first.
    bool ReadUntil(const std::string& start)
    {
        for (;;) {
            for (std::size_t end; (end = m_text.find('\n', m_lineStart)) != std::string::npos;
                 m_lineStart = end + 1) {
                if (m_text.compare(m_lineStart, start.size(), start) == 0) {
                    m_lineStart = end + 1;
                    return true;
                }
            }
            if (!ReadMore())
                return false;
        }
    }
    // Reads the rest of deckrun's output and waits for it: its wait status.
    int Wait()
    {
        while (ReadMore()) {
        }
        int status = 0;
        if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid)
            m_pid = -1;
        return status;
    }

private:
    // Appends what came next; false once deckrun has ended and all it wrote is read.
    bool ReadMore()
    {
        if (m_output < 0 || m_process < 0)
            return false;
        pollfd waits[] = {{m_output, POLLIN, 0}, {m_process, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0)
            return errno == EINTR;
        if ((waits[0].revents & (POLLIN | POLLHUP)) != 0) {
            char buffer[4096];
            const ssize_t got = read(m_output, buffer, sizeof buffer);
            if (got > 0) {
                m_text.append(buffer, static_cast<std::size_t>(got));
                return true;
            }
            return false;
        }
        // deckrun has ended and nothing of its output waits to be read.
        return false;
    }

    pid_t m_pid = -1;
    int m_process = -1; // deckrun's process descriptor
    int m_output = -1;
    std::string m_text;
    std::size_t m_lineStart = 0; // where the first line not yet looked at begins
};

// The printsimd that `parent` started, as a process descriptor (-1 when there is none): it
// stays this process's even once it has ended.
int PrintsimdOf(pid_t parent)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        const std::size_t open = text.find(" (");
        const std::size_t close = text.rfind(") ");
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        const std::string name = text.substr(open + 2, close - open - 2);
        int parentOfEntry = 0;
        char state = 0;
        if (name != "printsimd" ||
            std::sscanf(text.c_str() + close + 2, "%c %d", &state, &parentOfEntry) != 2 ||
            parentOfEntry != parent)
            continue;
        return pidfd_open(std::stoi(entry.path().filename().string()), 0);
    }
    return -1;
}

// True once the process has ended; a process still running after a minute (a hang, not a
// slow machine) is sent SIGTERM, so that it removes its store, and false is returned.
bool EndsByItself(int processFd)
{
    pollfd ended{processFd, POLLIN, 0};
    if (poll(&ended, 1, 60 * 1000) == 1)
        return true;
    pidfd_send_signal(processFd, SIGTERM, nullptr, 0);
    poll(&ended, 1, 60 * 1000);
    return false;
}

// A printsim road in its working day: the test's folder (samples and deckrun's TMPDIR), deckrun
// and the printsimd it started. deckrun is killed and the folder removed as it goes.
struct DayUnderWay
{
    ~DayUnderWay()
    {
        if (server >= 0)
            close(server);
    }
    std::filesystem::path Temporary() const { return folder.Path() / "tmp"; }

    const OwnFolder folder;
    std::unique_ptr<SteppedDeckrun> run;
    int server = -1; // printsimd's process descriptor
};

// Starts deckrun on the samples with a long day and reads until the day is under way (the first
// job action).
void StartTheDay(DayUnderWay& day)
{
    ASSERT_FALSE(day.folder.Path().empty());
    std::filesystem::create_directory(day.folder.Path() / "samples");
    std::filesystem::create_directory(day.Temporary());
    const std::string scenario = ScenarioWithALongDay(day.folder.Path() / "samples");
    ASSERT_FALSE(scenario.empty());
    day.run = std::make_unique<SteppedDeckrun>(scenario, day.Temporary());
    ASSERT_GT(day.run->Pid(), 0);
    ASSERT_TRUE(day.run->ReadUntil("Slot 13 (job ")) << day.run->Output();
    day.server = PrintsimdOf(day.run->Pid());
    ASSERT_GE(day.server, 0) << "no printsimd below deckrun " << day.run->Pid();
}

} // namespace

// A deckrun that is stopped or killed while its server plays the working day takes the server
// with it, and the server its store.
TEST(DeckrunServerRoad, AKilledRunTakesItsServerAndTheServersStoreWithIt)
{
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        DayUnderWay day;
        ASSERT_NO_FATAL_FAILURE(StartTheDay(day));
        ASSERT_EQ(EntriesNamed(day.Temporary(), "printsim.").size(), 1u);

        ASSERT_EQ(kill(day.run->Pid(), signal), 0);
        const int status = day.run->Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << day.run->Output();
        EXPECT_TRUE(EndsByItself(day.server)) << "printsimd outlived deckrun";
        EXPECT_EQ(EntriesNamed(day.Temporary(), "printsim."), std::vector<std::string>{});
    }
}

// A run stopped by SIGINT, SIGTERM or SIGHUP during the working day used to leave its folder of
// downloaded description files behind: it removes it and still ends as that signal ends it.
TEST(DeckrunServerRoad, AStoppedRunRemovesItsDownloadFolder)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        DayUnderWay day;
        ASSERT_NO_FATAL_FAILURE(StartTheDay(day));
        const std::vector<std::string> downloads = EntriesNamed(day.Temporary(), "deckrun-");
        ASSERT_EQ(downloads.size(), 1u);
        EXPECT_FALSE(std::filesystem::is_empty(day.Temporary() / downloads.front()));

        ASSERT_EQ(kill(day.run->Pid(), signal), 0);
        const int status = day.run->Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << day.run->Output();
        EXPECT_EQ(EntriesNamed(day.Temporary(), "deckrun-"), std::vector<std::string>{});
        EXPECT_TRUE(EndsByItself(day.server)) << "printsimd outlived deckrun";
        EXPECT_EQ(EntriesNamed(day.Temporary(), "printsim."), std::vector<std::string>{});
    }
}

// A server that dies during the working day is reported as ended, at once, not as a timeline
// that did not end.
TEST(DeckrunServerRoad, ReportsAServerThatEndedDuringTheDay)
{
    DayUnderWay day;
    ASSERT_NO_FATAL_FAILURE(StartTheDay(day));

    ASSERT_EQ(pidfd_send_signal(day.server, SIGKILL, nullptr, 0), 0);
    const int status = day.run->Wait();
    const std::string& output = day.run->Output();
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 7) << output;
    for (const char* line : {"deckrun: the simulated print server ended before its timeline did\n"
                             "deckrun: the simulated print server was killed by signal 9\n",
                             "SDMTerminate: 0;", "SDMDllEnd: 0\n"})
        EXPECT_TRUE(Contains(output, line)) << line << "\nin:\n" << output;
    EXPECT_FALSE(Contains(output, "did not end within a minute")) << output;
}
