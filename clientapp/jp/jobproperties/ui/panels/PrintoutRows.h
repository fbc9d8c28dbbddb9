#pragma once

#include <wx/string.h>

// The table rows of one job in the printout of the jobs' settings, as fixed HTML fragments with
// the texts between them. Inserted texts have "&", "<" and ">" written as entities; the
// fragments themselves are appended as they stand. Display-free; GUI thread.
class PrintoutRows
{
public:
    // The header row of a feature panel.
    static void AppendGroup(wxString& html, const wxString& title);
    // The header row of a sub-group.
    static void AppendSubHeader(wxString& html, const wxString& name);
    // One option: its name and value text, indented deeper below a sub-header (`deep`); a small
    // value is printed in the small font.
    static void AppendOption(wxString& html, const wxString& name, const wxString& value, bool deep,
                             bool small);
    // The row of a job without mixed-media entries (translated), closed by "</tr>" only.
    static void AppendNoneDefined(wxString& html);
    // The line that parts two mixed-media items.
    static void AppendSeparator(wxString& html);
    // The name with ":" appended unless it holds one already.
    static wxString WithColon(const wxString& name);
};
