#pragma once
// A server-data session over the process's application processor and a simulated print server:
// either as its first run leaves it, connected with an empty set, or new, for a run of its own
// to connect. The session's data source is "127.0.0.1". The data source and the processor end
// with this, before the server goes.

#include "CSDMToAP.h"
#include "SDMTestAccess.h"

#include "gateway/CApplicationProcessor.h"
#include "data/CDataMgr.h"
#include "gateway/SingletonHolderMod.h"
#include "printsim/PrintSim.h"
#include "gateway/stAppSettings.h"
#include "support/PortFamily.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

class SDMBenchSession
{
public:
    enum class Start
    {
        Connected,   // the data source connected, the session holding an empty set
        Unconnected, // nothing connected: the session's first run connects
    };

    explicit SDMBenchSession(printsim::Scenario scenario, Start start = Start::Connected)
        : m_sim(std::move(scenario), ChooseStandardPort({0}))
    {
        using namespace quarn_ap_internal_framework;
        setenv("CONCORD_PORT", std::to_string(m_sim.Port()).c_str(), 1);
        stAppSettings settings;
        settings.m_nFlags = JobPropertiesFlags;
        Gateway().Initialize(kCommProtocolConcord, &settings);
        m_session = std::make_unique<CSDMToAP>("127.0.0.1");
        if (start == Start::Unconnected)
            return;
        Gateway().AddDataSrc(Host, /*asRequest=*/false, /*block=*/false);
        m_isConnected = Gateway().Connect(Host, L"admin", L"secret", /*block=*/true) == 0;
        CSDMToAPTestAccess::SetState(*m_session, CSDMToAP::kStateConnected);
        m_session->SetSDMData(std::make_unique<CSDMData>());
    }
    ~SDMBenchSession()
    {
        using namespace quarn_ap_internal_framework;
        CSDMToAPTestAccess::SetState(*m_session, CSDMToAP::kStateNotConnected);
        m_session.reset();
        // The data manager outlives the processor: a later session must not find this one's
        // connection.
        SingletonHolderMod<CDataMgr>::GetInstance()->RemoveDataSource(Host);
        SingletonHolderMod<CApplicationProcessor>::DestroySingleton();
    }
    SDMBenchSession(const SDMBenchSession&) = delete;
    SDMBenchSession& operator=(const SDMBenchSession&) = delete;

    bool IsConnected() const { return m_isConnected; }
    CSDMToAP& Session() { return *m_session; }
    printsim::ServerState& Server() { return m_sim.State(); }

    // The server notes only its latest MaxNotedCalls calls: a run that counts them stays well
    // below that.
    std::size_t CallCount() { return m_sim.State().Calls().size(); }
    static constexpr std::size_t MaxNotedCalls = 4096;

private:
    static constexpr uint64_t JobPropertiesFlags = 0x1000034b;
    static inline const CStdStr<wchar_t> Host = L"127.0.0.1";

    static quarn_ap_internal_framework::CApplicationProcessor& Gateway()
    {
        using namespace quarn_ap_internal_framework;
        return *SingletonHolderMod<CApplicationProcessor>::GetInstance();
    }

    printsim::PrintSim m_sim;
    bool m_isConnected = false;
    std::unique_ptr<CSDMToAP> m_session;
};
