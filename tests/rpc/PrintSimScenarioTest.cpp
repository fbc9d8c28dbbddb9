// The simulated print server's scenario files: the checked-in scenarios load and are served as
// written, malformed files are refused with a message that names the fault, and the server runs
// as a process of its own on the port it is given.
#include "C10Connection.h"
#include "printsim/PrintSim.h"
#include "printsim/ScenarioFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string Fixture(const char* name)
{
    return std::string(DECK_SCENARIO_DIR) + "/" + name;
}

printsim::Scenario Load(const char* name)
{
    printsim::ScenarioFileResult loaded = printsim::LoadScenarioFile(Fixture(name));
    EXPECT_TRUE(loaded.scenario.has_value()) << loaded.message;
    EXPECT_TRUE(loaded.message.empty());
    return loaded.scenario.value_or(printsim::Scenario{});
}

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

TEST(ScenarioFiles, CheckedInScenariosLoadAsWritten)
{
    const printsim::Scenario one = Load("one-device.xml");
    EXPECT_EQ(one.server.name, "calder-one");
    EXPECT_EQ(one.passwords.at("operator"), "op&1") << "entities decoded";
    ASSERT_EQ(one.devices.size(), 1u);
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
    EXPECT_EQ(three.files.at(three.devices[0].descriptionFiles.at({"PS", "en"})),
              "*PPD-Adobe: \"4.3\"");
    EXPECT_EQ(three.jobLog.size(), 1u);
    ASSERT_EQ(three.scan.mailboxes.size(), 1u);
    ASSERT_EQ(three.scan.jobs.size(), 1u);
    EXPECT_EQ(three.scan.jobs[0].mailbox, "Scans");
    EXPECT_EQ(three.scan.jobs[0].text1, "scan-1");
    EXPECT_EQ(three.scan.jobs[0].pages, 2);
    EXPECT_EQ(three.rips.size(), 2u);

    const printsim::Scenario none = Load("no-device.xml");
    EXPECT_TRUE(none.devices.empty());
    EXPECT_TRUE(none.rips.empty());
}

TEST(ScenarioFiles, ServedByTheSimulatedServer)
{
    printsim::PrintSim three(Load("three-devices.xml"));
    EXPECT_EQ(DeviceNames(three.Port()),
              (std::vector<std::string>{"Printer_1", "Printer_2", "Printer_3"}));
    printsim::PrintSim none(Load("no-device.xml"));
    EXPECT_EQ(DeviceNames(none.Port()), std::vector<std::string>{});
}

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document.substr(0, 80));
        const printsim::ScenarioFileResult result =
            printsim::ParseScenario(c.document, DECK_SCENARIO_DIR);
        EXPECT_FALSE(result.scenario.has_value());
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
    EXPECT_NE(printsim::LoadScenarioFile(Fixture("absent.xml")).message.find("cannot read"),
              std::string::npos);
}

// The server process: its first line names its port; SIGTERM ends it with status 0.
TEST(ScenarioFiles, ServerProcessServesAScenarioUntilTerminated)
{
    const std::string command = std::string(PRINTSIMD) + " " + Fixture("three-devices.xml");
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        execl(PRINTSIMD, PRINTSIMD, Fixture("three-devices.xml").c_str(), nullptr);
        _exit(127);
    }
    close(output[1]);
    FILE* lines = fdopen(output[0], "r");
    unsigned port = 0;
    ASSERT_EQ(std::fscanf(lines, "printsim listening on 127.0.0.1:%u", &port), 1) << command;
    EXPECT_EQ(DeviceNames(static_cast<uint16_t>(port)).size(), 3u);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::fclose(lines);
}

TEST(ScenarioFiles, ServerProcessRefusesABrokenScenario)
{
    const std::string command =
        std::string(PRINTSIMD) + " " + Fixture("absent.xml") + " 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

} // namespace
