#pragma once
// A server-data session whose first run has ended, over the process's application processor
// connected to a simulated print server. The session's data source is "127.0.0.1". The
// processor ends with this, before the server goes.

#include "CSDMToAP.h"
#include "SDMTestAccess.h"

#include "CApplicationProcessor.h"
#include "SingletonHolderMod.h"
#include "printsim/PrintSim.h"
#include "stAppSettings.h"
#include "support/PortFamily.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

class SDMBenchSession
{
public:
    explicit SDMBenchSession(printsim::Scenario scenario)
        : m_sim(std::move(scenario), ChooseStandardPort({0}))
    {
        using namespace quarn_ap_internal_framework;
        setenv("CONCORD_PORT", std::to_string(m_sim.Port()).c_str(), 1);
        stAppSettings settings;
        settings.m_nFlags = JobPropertiesFlags;
        Gateway().Initialize(kCommProtocolConcord, &settings);
        Gateway().AddDataSrc(Host, /*asRequest=*/false, /*block=*/false);
        m_isConnected = Gateway().Connect(Host, L"admin", L"secret", /*block=*/true) == 0;
        m_session = std::make_unique<CSDMToAP>("127.0.0.1");
        CSDMToAPTestAccess::SetState(*m_session, CSDMToAP::kStateConnected);
        m_session->SetSDMData(std::make_unique<CSDMData>());
    }
    ~SDMBenchSession()
    {
        CSDMToAPTestAccess::SetState(*m_session, CSDMToAP::kStateNotConnected);
        m_session.reset();
        quarn_ap_internal_framework::SingletonHolderMod<
            quarn_ap_internal_framework::CApplicationProcessor>::DestroySingleton();
    }
    SDMBenchSession(const SDMBenchSession&) = delete;
    SDMBenchSession& operator=(const SDMBenchSession&) = delete;

    bool IsConnected() const { return m_isConnected; }
    CSDMToAP& Session() { return *m_session; }
    printsim::ServerState& Server() { return m_sim.State(); }

    // The server notes only its latest calls: a run that counts them stays well below that.
    std::size_t CallCount() { return m_sim.State().Calls().size(); }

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
