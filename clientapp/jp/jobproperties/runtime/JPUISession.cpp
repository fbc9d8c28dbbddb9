#include "JPUISession.h"

#include "JPServer.h"

#include "QnControlInfo.h"

JPUISession::JPUISession(JPServer* server, JPUIScope scope, int32_t deviceIndex)
    : m_nDevIndex(deviceIndex), m_pServer(server),
      m_pControlInfo(server->StartUISession(deviceIndex))
{
    // The Corvane model shows its jobs as the changed-settings-only window.
    const bool corvane = m_pControlInfo != nullptr && m_pControlInfo->IsCorvane();
    m_uiType = GetUITypeFromScope(scope == 1 && corvane ? 2 : scope);
}

JPUISession::~JPUISession()
{
    if (m_pControlInfo != nullptr)
        m_pServer->EndUISession(m_pControlInfo);
}

JPRETURN_CODE JPUISession::CreateUIs(int32_t sessionID, const JPUIInfo*, void*, wxLanguage,
                                     const SDMKeyValueList*)
{
    m_nSessionID = sessionID;
    return 1;
}

void JPUISession::CloseUI() {}
