#pragma once

#include <wx/string.h>

// Prints an HTML report with a footer on every page. The window's printout goes through it, so
// that tests can render what would be printed instead. GUI thread only.
class ReportPrinter
{
public:
    virtual ~ReportPrinter() = default;

    // Shows the platform's print dialog and prints; false when nothing was printed.
    virtual bool Print(const wxString& body, const wxString& footer) = 0;
};
