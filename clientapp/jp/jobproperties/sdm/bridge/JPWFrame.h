#pragma once

#include <wx/frame.h>

class CJPW1_1;

// The hidden frame of a version-1.1 session ("JPW Hidden Frame", never shown): the ticket's
// completion queues the command kJPWConnectFinishedCommand with the ticket as client data, and
// its handler completes the connection on the GUI thread. Owned by its session.
class JPWFrame : public wxFrame
{
public:
    explicit JPWFrame(CJPW1_1& session);

private:
    void OnConnectionFinished(wxCommandEvent& event);

    CJPW1_1& m_session;
};
