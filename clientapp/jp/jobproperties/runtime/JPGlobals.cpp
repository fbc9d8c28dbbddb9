// The module's one control data object and the accessors the rest of the module reaches it by.
#include "JPCtrlData.h"
#include "JPServer.h"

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
    return g_JPCtrlData.GetUISession(id);
}

int32_t ServerDataCallback(void* userData, const wchar_t* serverData)
{
    JPServer::DeliverServerData(userData, serverData);
    return 0;
}
