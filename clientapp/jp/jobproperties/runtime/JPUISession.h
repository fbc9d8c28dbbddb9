#pragma once

#include "JPRuntimeTypes.h"

#include <wx/intl.h>

#include <cstdint>

class JPServer;
class QnControlInfo;

// The module's state for one job-properties window over one server session. It borrows the
// server session and the job-option model of the jobs' device, which it takes from the server
// session when it is made and gives back when it ends. The control data keeps it in one of its
// ten slots. GUI thread only.
class JPUISession
{
public:
    JPUISession(JPServer* server, JPUIScope scope, int32_t deviceIndex);
    virtual ~JPUISession();

    JPUISession(const JPUISession&) = delete;
    JPUISession& operator=(const JPUISession&) = delete;

    // Null when the server has no model for the device: such a session must not be used.
    QnControlInfo* GetControlInfo() const { return m_pControlInfo; }
    JPServer* GetServer() const { return m_pServer; }
    int32_t GetDeviceIndex() const { return m_nDevIndex; }
    JP_UI_TYPE GetUIType() const { return m_uiType; }
    void SetUIType(JP_UI_TYPE type) { m_uiType = type; }

    // Runs the session's window and answers how it ended. The module has no window to run
    // yet: the answer is "cancelled" (1), and nothing is saved.
    JPRETURN_CODE CreateUIs(int32_t sessionID, const JPUIInfo* info, void* hostWindow,
                            wxLanguage language, const SDMKeyValueList* list);
    // Asks the session's open window to close; a session without a window has nothing to close.
    void CloseUI();

    int32_t m_nSessionID = kJPNoSession; // the slot, set by the control data

private:
    int32_t m_nDevIndex;
    JPServer* m_pServer;
    QnControlInfo* m_pControlInfo;
    JP_UI_TYPE m_uiType;
};
