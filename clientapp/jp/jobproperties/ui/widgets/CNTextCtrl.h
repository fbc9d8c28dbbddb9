#pragma once

#include "TextEntryRules.h"

#include <wx/arrstr.h>
#include <wx/textctrl.h>

#include <climits>

class wxControl;

// The text field of text options, page ranges and the mixed-media dialogs. Typed characters are
// kept to one class (m_nFilter, TextEntryRules.h); a change that breaks the length, blank or
// line-break rules is undone silently by putting back the last accepted text. Every key (but a
// swallowed Return) and every loss of focus queues a wxEVT_TEXT with the field's id at the
// parent, which is handled after the key has changed the text; accepted changes also reach the
// parent through the field's own text event. GUI thread only.
class CNTextCtrl : public wxTextCtrl
{
public:
    CNTextCtrl(wxWindow* parent, int id, wxPoint position, wxSize size, long style);

    // Only stores the limit; the native field is not limited, so that a paste that would be
    // cut is refused whole.
    void SetMaxLength(unsigned long length) override;
    // "<count> chars allowed.", translated.
    static wxString GetCharAllowedTip(int count);
    // Gives the control a validator that lets through the extra strings and the ten digits.
    static void SetNumValidator(wxControl* control, wxArrayString& extra);
    // BreaksTextRules with this field's limit, filter and lines.
    bool IsWrongFormat(const wxString& text) const;

    unsigned m_nFilter = 0;        // a TextFilter value; set by the owner after construction
    bool m_bReturnPressed = false; // the last character key was Return; the owner clears it
    bool m_bMultiLine = false;     // Return and line breaks are accepted; set by the owner

private:
    void OnKillFocus(wxFocusEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnTextChange(wxCommandEvent& event);
    // Queues a bare wxEVT_TEXT with the field's id at the parent.
    void QueueTextEvent();

    bool m_bChanging = false; // the last accepted text is being put back
    wxString m_strLastValue;  // the last text that passed IsWrongFormat
    unsigned long m_nMaxLength = ULONG_MAX;
};
