/*
 * Receives the queued update command and passes it on to the session as a server-data callback.
 */
#include "SDMFrame.h"

#include "CSDMToAP.h"

#include "JPToolkit.h"

SDMFrame::SDMFrame(CSDMToAP& session)
    : wxFrame(nullptr, wxID_ANY, "SDM Hidden Frame"), m_session(session)
{
    Bind(wxEVT_MENU, &SDMFrame::OnUpdateSDM, this, kUpdateCommand);
    GetJPToolkit().InitLocale();
}

void SDMFrame::OnUpdateSDM(wxCommandEvent&)
{
    m_session.CallServerDataCallback();
}
