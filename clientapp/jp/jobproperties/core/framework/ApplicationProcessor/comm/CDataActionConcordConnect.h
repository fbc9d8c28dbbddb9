#pragma once

#include "comm/CDataActionConcord.h"

#include "c10.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quarn_ap_internal_framework {

// The action data of a connect's first step: the client id, the time-out in seconds and the new
// connection's record, which the connect hands to the data source's server ticket.
class CDataActionConcordConnect : public CDataActionConcord
{
public:
    CDataActionConcordConnect(int32_t timeOutSeconds, bool blocking)
        : CDataActionConcord(blocking), m_nConnectTimeout(timeOutSeconds)
    {}
    // A connect still running writes into the record: end it first.
    ~CDataActionConcordConnect() override { ReleaseTicket(); }

    std::string m_sClientID = "lsv8";
    int32_t m_nConnectTimeout;
    std::unique_ptr<ConcordServerHandle> m_pServerHandle = std::make_unique<ConcordServerHandle>();
};

} // namespace quarn_ap_internal_framework
