/*
 * Creates, looks up and ends server sessions by handle. Lookup and deletion both go through
 * GetServerIndex, so a handle outside the slot range gives null or does nothing. The destructor
 * ends the sessions while the slot list is still whole, because an ending session may call back
 * into the manager.
 */
#include "JPServerManager.h"

#include "JPServer.h"

#include <algorithm>

JPServerManager::JPServerManager(JPCtrlData& controlData) : m_controlData(controlData) {}

JPServerManager::~JPServerManager()
{
    DeleteAllServers();
    m_servers.clear();
}

void JPServerManager::DeleteAllServers()
{
    for (int32_t handle = 0; handle < GetSlotCount(); ++handle)
        DeleteServer(handle);
}

int32_t JPServerManager::AddServer(SDMFuncList* list)
{
    // With slots 0 and 2 filled and 1 empty, the new session gets handle 1; with all three filled,
    // a slot is appended and it gets handle 3.
    auto slot = std::find(m_servers.begin(), m_servers.end(), nullptr);
    if (slot == m_servers.end())
        slot = m_servers.insert(m_servers.end(), nullptr);
    const auto handle = static_cast<int32_t>(slot - m_servers.begin());
    *slot = std::make_unique<JPServer>(handle, list, m_controlData);
    (*slot)->RegisterServerDataCallback();
    return handle;
}

int32_t JPServerManager::GetServerIndex(int32_t handle) const
{
    return handle >= 0 && handle < GetSlotCount() ? handle : -1;
}

JPServer* JPServerManager::GetServer(int32_t handle) const
{
    const int32_t index = GetServerIndex(handle);
    return index < 0 ? nullptr : m_servers[static_cast<std::size_t>(index)].get();
}

void JPServerManager::DeleteServer(int32_t handle)
{
    const int32_t index = GetServerIndex(handle);
    if (index < 0)
        return;
    // Out of its slot first: the destructor lets the toolkit run events, which may call us.
    std::unique_ptr<JPServer> ending = std::move(m_servers[static_cast<std::size_t>(index)]);
    ending.reset();
}
