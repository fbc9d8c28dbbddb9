/*
 * Shows a static text as a link and opens the session server's page when the left button is
 * released over it. The session is looked up again at each use, so the address follows its current
 * server.
 */
#include "JPHyperTextCtrl.h"

#include "JPFrameServices.h"

#include "JPCtrlData.h"
#include "JPServer.h"
#include "JPUIManager.h"
#include "JPUISession.h"

#include <wx/cursor.h>

JPHyperTextCtrl::JPHyperTextCtrl(wxWindow* parent, long session, const wxString& label)
    : wxStaticText(parent, wxID_ANY, label), m_nSession(session)
{
    // Passes the inherited font through the override below, so the text is underlined from the
    // start.
    SetFont(GetFont());
    SetForegroundColour(*wxBLUE);
    Bind(wxEVT_SET_CURSOR, &JPHyperTextCtrl::OnSetCursor, this);
    Bind(wxEVT_LEFT_UP, &JPHyperTextCtrl::OnLButtonUp, this);
}

bool JPHyperTextCtrl::SetFont(const wxFont& font)
{
    return wxStaticText::SetFont(font.Underlined());
}

JPHyperTextCtrl::~JPHyperTextCtrl() = default;

wxString JPHyperTextCtrl::GetAddress() const
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(m_nSession));
    const JPServer* server = owner != nullptr ? owner->GetServer() : nullptr;
    return "http://" + (server != nullptr ? wxString(server->GetDataSourceName()) : wxString());
}

void JPHyperTextCtrl::OnSetCursor(wxSetCursorEvent& event)
{
    event.SetCursor(wxCursor(wxCURSOR_HAND));
}

void JPHyperTextCtrl::OnLButtonUp(wxMouseEvent& event)
{
    // Skipping lets the default mouse handling run as well.
    event.Skip();
    JPUISession* owner = GetControlData(static_cast<int32_t>(m_nSession));
    if (owner == nullptr)
        return;
    // A frame that does not offer JPFrameServices, or no frame, makes the click do nothing.
    if (auto* frame = dynamic_cast<JPFrameServices*>(owner->GetUIManager().GetFrame()))
        frame->LaunchHTMLFile(GetAddress());
}
