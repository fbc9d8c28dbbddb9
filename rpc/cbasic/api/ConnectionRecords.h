#pragma once

#include "cbasic.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

namespace cbasic {

// Serialises what connects and disconnects change in records that other threads may watch:
// the caller's handle pointer a connect fills and clears, the fields a connect cycle resets and
// fills, and the release of a record. INIT_waitForServerReady reads a watched record under the
// same lock. Network work and transport closing never run under it.
//
// It also knows the auto-reconnect connects still running, by their record, so that a
// disconnect can wait for the end of the connect it cancelled without touching that connect's
// ticket, which may be gone once the connect has ended.
class ConnectionRecords
{
public:
    static ConnectionRecords& Instance();

    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_mutex); }

    // The following run with the lock held.
    void BeginReconnecting(const ConcordServerHandle* record);
    // Wakes the disconnects waiting for this connect.
    void EndReconnecting(const ConcordServerHandle* record);
    // Disconnects that wait for the connect of this record; their tickets run on it.
    int32_t DisconnectsWaitingFor(const ConcordServerHandle* record) const;
    void WaitUntilReconnectingEnds(std::unique_lock<std::mutex>& lock,
                                   const ConcordServerHandle* record);

private:
    ConnectionRecords() = default;

    struct Reconnecting
    {
        uint64_t serial = 0;             // tells a connect from a later one on a reused address
        int32_t waitingDisconnects = 0;
    };

    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::map<const ConcordServerHandle*, Reconnecting> m_reconnecting; // guarded by m_mutex
    uint64_t m_nextSerial = 1;                                          // guarded by m_mutex
};

} // namespace cbasic
