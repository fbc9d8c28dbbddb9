#pragma once
// A gateway against a simulated print server whose scan session is open (on the second
// connection, logged in as "admin"), as the connect would leave it, and whose data source
// "server" is connected as "alice".

#include "data/CDataMgr.h"
#include "comm/CDataTransConnect.h"
#include "ServerCommFixture.h"
#include "gateway/SingletonHolderMod.h"

#include "cscan.h"

namespace servercomm {

class ScanSessionTest : public ServerCommTest
{
protected:
    explicit ScanSessionTest(printsim::Scenario scenario) : ServerCommTest(std::move(scenario)) {}

    void SetUp() override
    {
        ServerCommTest::SetUp();
        AddTicket();
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        ASSERT_EQ(
            SCAN_openSession(m_comm->GetSrvHandleEx(Server), ticket->m_pSCANSession.get(), nullptr),
            0);
        CDataMgr* manager = SingletonHolderMod<CDataMgr>::GetInstance();
        manager->AddDataSrc(Server);
        CDataTransConnect payload;
        payload.m_sUser = "alice";
        payload.m_sPswd = "wonder";
        manager->UpdateDataSource(Server, &payload);
    }

    template <class Change> void ChangeScan(Change change)
    {
        m_sim.State().With([&change](printsim::ServerData& data) { change(data.scenario.scan); });
    }
};

} // namespace servercomm
