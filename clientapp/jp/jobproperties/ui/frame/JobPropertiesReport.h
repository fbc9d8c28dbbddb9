#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <functional>
#include <vector>

// The printout of every job's settings: the HTML body (a header with the window's title and the
// server, then one section per job with the rows of its feature groups) and the footer of each
// page (date, time and "Page %d of %d"). Display-free; GUI thread.
class JobPropertiesReport
{
public:
    // Appends the table rows of the job (by index) to the HTML; the rows escape their own text.
    using RowWriter = std::function<void(int job, wxString& html)>;

    // The escaped title, server and job names; without jobs the body has only its header.
    static wxString BuildBody(const wxString& title, const wxString& server,
                              const std::vector<wxString>& jobNames, const RowWriter& rows);
    // The footer of a printout made at that (local) time.
    static wxString BuildFooter(const wxDateTime& time);
    // The translated "Page %d of %d" with the HTML printer's placeholders for the page number
    // and the page count; the translation may put the two in either order ("%2$d", "%1$d").
    static wxString GetPageText();
    static wxString GetPageText(const wxString& translated);
};
