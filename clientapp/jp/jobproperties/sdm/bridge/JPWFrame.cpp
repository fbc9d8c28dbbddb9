/*
 * Receives the queued completion command and passes the ticket it carries on to the session, which
 * finishes the connection.
 */
#include "JPWFrame.h"

#include "CJPW1_1.h"
#include "JPBridgeCodes.h"

JPWFrame::JPWFrame(CJPW1_1& session)
    : wxFrame(nullptr, wxID_ANY, "JPW Hidden Frame"), m_session(session)
{
    Bind(wxEVT_MENU, &JPWFrame::OnConnectionFinished, this, kJPWConnectFinishedCommand);
}

void JPWFrame::OnConnectionFinished(wxCommandEvent& event)
{
    m_session.JPWConnectFinished(static_cast<SDMNBTicket*>(event.GetClientData()));
}
