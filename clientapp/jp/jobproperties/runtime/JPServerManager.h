#pragma once

#include "propdeck.h"

#include <cstdint>
#include <memory>
#include <vector>

class JPCtrlData;
class JPServer;

// The server sessions of the process, in slots: a server handle is a slot index. A slot is
// reused once its session ended; the list of slots never shrinks. GUI thread only.
class JPServerManager
{
public:
    // `controlData` embeds this manager.
    explicit JPServerManager(JPCtrlData& controlData);
    virtual ~JPServerManager();

    JPServerManager(const JPServerManager&) = delete;
    JPServerManager& operator=(const JPServerManager&) = delete;

    // A new session over the list in the first free slot (or a new one); its handle. The
    // session's server-data callback is registered with the host.
    int32_t AddServer(SDMFuncList* list);
    // The handle when it is a slot index, else -1.
    int32_t GetServerIndex(int32_t handle) const;
    JPServer* GetServer(int32_t handle) const;
    // Ends the session in the slot (waiting for its loader); nothing for an empty or unknown slot.
    void DeleteServer(int32_t handle);
    // Ends every session; the slots stay.
    void DeleteAllServers();
    int32_t GetSlotCount() const { return static_cast<int32_t>(m_servers.size()); }

private:
    JPCtrlData& m_controlData;
    std::vector<std::unique_ptr<JPServer>> m_servers;
};
