#pragma once

#include <wx/stattext.h>

// A link text, underlined in blue under a hand cursor (whatever font the window sets): a click
// opens the web page of the UI session's server ("http://" and the server name) through the
// job-properties window, without a shell. GUI thread only.
class JPHyperTextCtrl : public wxStaticText
{
public:
    JPHyperTextCtrl(wxWindow* parent, long session, const wxString& label);
    ~JPHyperTextCtrl() override;

    // "http://" followed by the session's server name, as it is.
    wxString GetAddress() const;
    // Any font, the window's own included, is shown underlined.
    bool SetFont(const wxFont& font) override;

private:
    void OnSetCursor(wxSetCursorEvent& event);
    void OnLButtonUp(wxMouseEvent& event);

    long m_nSession;
};
