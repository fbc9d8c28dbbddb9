#pragma once
// A gateway whose data source "server" is connected to a simulated print server with two
// devices: the record in state 2 with the features given, the ticket's main connection with
// its job-management session. Catalog() and Color() reach the server's paper catalog and
// colour services.

#include "FamilyRequestFixture.h"

#include <utility>
#include <vector>

namespace servercomm {

using Features = std::vector<std::pair<CStdStr<wchar_t>, CStdStr<wchar_t>>>;

inline const Features WithCatalog = {{L"PRODUCTION1_PAPER_CATALOG", L"yes"}};

class CatalogTest : public FamilyRequestTest
{
protected:
    CatalogTest() : FamilyRequestTest(2) {}

    void SetUp() override
    {
        FamilyRequestTest::SetUp();
        Connect(2);
        CServerTicket* ticket = m_comm->GetSrvTicket(Server);
        ASSERT_EQ(JOBM_openSession(ticket->m_pServerHandle.get(), ticket->m_pJOBMSession.get(),
                                   nullptr),
                  0);
        SetState(kDataSourceConnected, WithCatalog);
    }

    void SetState(enumDataSourceConnectionState state, const Features& features)
    {
        CDataMgr& manager = *SingletonHolderMod<CDataMgr>::GetInstance();
        ASSERT_EQ(manager.SetDataSurceConnectionState(Server, state), kApOk);
        auto lock = manager.GetLock();
        CDataSourceUserInfo* record = nullptr;
        ASSERT_EQ(manager.GetDataSourceUserInfo(Server, record), kApOk);
        record->m_mapFeatures.clear();
        for (const auto& [name, value] : features)
            record->m_mapFeatures[name] = value;
    }

    template <typename Body> auto Catalog(Body&& body)
    {
        return WithServer([&](printsim::ServerData& data) { return body(data.paperCatalog); });
    }
    template <typename Body> auto Color(Body&& body)
    {
        return WithServer([&](printsim::ServerData& data) { return body(data.color); });
    }
};

} // namespace servercomm
