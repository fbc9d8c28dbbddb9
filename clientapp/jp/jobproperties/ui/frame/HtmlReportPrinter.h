#pragma once

#include "ReportPrinter.h"

#include <memory>

class wxHtmlEasyPrinting;
class wxWindow;

// The toolkit's HTML printing with the print data's defaults and the platform's print dialog,
// in the module's UI face. Owned by the job-properties window.
class HtmlReportPrinter : public ReportPrinter
{
public:
    HtmlReportPrinter(const wxString& title, wxWindow* parent);
    ~HtmlReportPrinter() override;

    bool Print(const wxString& body, const wxString& footer) override;

    // Point sizes of the HTML font sizes 1 to 7.
    static const int FontSizes[7];

private:
    std::unique_ptr<wxHtmlEasyPrinting> m_printing;
};
