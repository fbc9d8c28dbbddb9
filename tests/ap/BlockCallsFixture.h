#pragma once
// A gateway whose data source "server" is connected to a simulated print server with one device:
// the main connection logged in as "admin" with its attribute, job-management and English
// localization sessions, and the data source in state 2.

#include "FamilyRequestFixture.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace servercomm {

class BlockCallsTest : public FamilyRequestTest
{
protected:
    BlockCallsTest() : FamilyRequestTest(1) {}

    void SetUp() override
    {
        FamilyRequestTest::SetUp();
        std::filesystem::create_directories(m_tmp);
        CApplicationProcessorTestAccess::SetTmpPath(m_gateway, m_tmp.wstring());
        WithServer([](printsim::ServerData& data) { data.scenario.devices[0].strings["en"]; });
        Connect(1);
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        ConcordServerHandle* handle = ticket->m_pServerHandle.get();
        ASSERT_EQ(JOBM_openSession(handle, ticket->m_pJOBMSession.get(), nullptr), 0);
        ticket->m_vLOCLSessions.push_back(std::make_unique<ConcordSessionHandle>());
        ASSERT_EQ(LOCL_openSession(handle, 0, "en", "UTF8", ticket->m_vLOCLSessions[0].get(),
                                   nullptr),
                  0);
        SingletonHolderMod<CDataMgr>::GetInstance()->SetDataSurceConnectionState(
            Server, kDataSourceConnected);
    }

    void TearDown() override { std::filesystem::remove_all(m_tmp); }

    void AddJob(printsim::Job job)
    {
        WithServer([&](printsim::ServerData& data) { data.scenario.jobs.push_back(job); });
    }

    printsim::Device& Device(printsim::ServerData& data) { return data.scenario.devices[0]; }

    const std::filesystem::path m_tmp =
        std::filesystem::temp_directory_path() / ("ap-block-" + std::to_string(::getpid()));
};

} // namespace servercomm
