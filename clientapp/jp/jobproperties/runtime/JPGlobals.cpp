// The module's one control data object and the accessors the rest of the module reaches it by.
#include "JPCtrlData.h"
#include "JPServer.h"
#include "JPUISession.h"

namespace {

// Built when the module is loaded, destroyed when it is unloaded (which waits for every
// server's loader).
JPCtrlData g_JPCtrlData;

} // namespace

JPCtrlData* GetGlobalData()
{
    return &g_JPCtrlData;
}

JPUISession* GetControlData(int32_t id)
{
    JPUISession* session = g_JPCtrlData.GetUISession(id);
    if (session != nullptr)
        session->EnsureUIData();
    return session;
}

int32_t ServerDataCallback(void* userData, const wchar_t* serverData)
{
    JPServer::DeliverServerData(userData, serverData);
    return 0;
}
