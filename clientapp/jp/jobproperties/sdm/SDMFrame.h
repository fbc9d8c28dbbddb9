#pragma once

#include <wx/frame.h>

class CSDMToAP;

// The hidden frame of a server-data session ("SDM Hidden Frame", never shown): the polling
// thread queues the menu command kUpdateCommand to it, and its handler pushes the session's
// server data on the GUI thread. Made on the GUI thread; it makes sure a locale is in place.
class SDMFrame : public wxFrame
{
public:
    static constexpr int kUpdateCommand = 1002;

    explicit SDMFrame(CSDMToAP& session);

private:
    void OnUpdateSDM(wxCommandEvent& event);

    CSDMToAP& m_session;
};
