/*
 * Finds a session's frame services, giving null for an unknown session or a frame without that
 * interface.
 */
#include "JPFrameServices.h"

#include "JPCtrlData.h"
#include "JPUIManager.h"
#include "JPUISession.h"

JPFrameServices* GetFrameServices(long session)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    if (owner == nullptr)
        return nullptr;
    return dynamic_cast<JPFrameServices*>(owner->GetUIManager().GetFrame());
}
