#pragma once

#include "processing/CWorkingThread.h"

#include "c10.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace quarn_ap_internal_framework {

class CApplicationProcessor;

// Makes a server ticket's second connection, used for file transfers, into the ticket's record.
// Holds the ticket's mutex for the whole connect and clears the ticket's connecting flag at its
// end, so readers of the second handle wait for it from the moment the worker is started.
// The ticket owns the worker and joins it before the record and the mutex go.
class CThreadConnect : public CWorkingThread<CThreadConnect>
{
public:
    struct Target
    {
        ConcordServerHandle* handle; // the ticket's second-connection record
        std::recursive_mutex* mutex; // the ticket's mutex
        bool* connecting;            // set by the ticket before the start, cleared at the end
        std::condition_variable_any* ended;
    };

    // `gateway` counts the worker among its threads and tells it to stay idle once it exits;
    // without one (null) nothing is counted.
    CThreadConnect(CApplicationProcessor* gateway, int32_t timeOut, std::string host,
                   std::string user, std::string password, std::string clientId, Target target);

    // Start, with the worker counted in the gateway's threads from before the start to the end
    // of its work (not counted when it could not start).
    int32_t StartCounted();

    // Naps 50 ms, then connects unless the gateway exits or a stop was asked for. The result is
    // not kept: a failed connection shows as failing calls on the second handle.
    void operator()();

private:
    bool MayConnect() const;
    void Nap() const;

    CApplicationProcessor* m_pGateway;
    int32_t m_nTimeOut;
    std::string m_sHost;
    std::string m_sUser;
    std::string m_sPassword;
    std::string m_sClientId;
    Target m_target;
};

} // namespace quarn_ap_internal_framework
