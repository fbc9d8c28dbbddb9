#pragma once
// The fixture of the manager interface's self-test and control tests: a simulated print server
// and a handle connected to it through c10, with what the server kept of each call.
#include "C10Connection.h"
#include "cquarn.h"
#include "printsim/PrintSim.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

class QuarnmDiagnostics : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(connection.result, 0); }

    int32_t Calls(const char* operation) { return sim.Server().CallCount(operation); }

    printsim::DiagnosticsScenario Diagnostics()
    {
        return sim.State().With(
            [](printsim::ServerData& data) { return data.scenario.manager.diagnostics; });
    }
    // What the server kept of the operation's last call.
    std::string Received(const std::string& operation)
    {
        return Diagnostics().received[operation];
    }
    std::vector<std::string> Items(const std::string& operation)
    {
        return Diagnostics().items[operation];
    }
    void SetAnswerCount(std::optional<int32_t> count)
    {
        sim.State().With([count](printsim::ServerData& data) {
            data.scenario.manager.diagnostics.answerCount = count;
        });
    }

    printsim::PrintSim sim{printsim::Scenario{}};
    C10Connection connection{sim.Port()};
    ConcordServerHandle* const& handle = connection.handle;
};
