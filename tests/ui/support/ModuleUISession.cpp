#include "ModuleUISession.h"

#include "JPCtrlData.h"
#include "JPServer.h"

#include <gtest/gtest.h>

ModuleUISession::ModuleUISession(const std::vector<std::wstring>& devices, JPUIScope scope)
    : m_host(ServingDocument(ServerDocument(devices)))
{
    JPCtrlData& control = *GetGlobalData();
    m_handle = control.AddServer(m_host.Table());
    control.GetServerData(m_handle);
    m_id = control.CreateUISession(m_handle, scope);
    if (m_id == -1) {
        ADD_FAILURE() << "no UI session: the server's data or a device did not load";
        return;
    }
    const JPUIInfo info{};
    control.BeginUISession(m_id, &info);
}

ModuleUISession::~ModuleUISession()
{
    JPCtrlData& control = *GetGlobalData();
    if (m_id != -1)
        control.DeleteUISession(m_id);
    control.DeleteServer(m_handle);
}

JPUISession& ModuleUISession::Session() const
{
    return *GetControlData(m_id);
}
