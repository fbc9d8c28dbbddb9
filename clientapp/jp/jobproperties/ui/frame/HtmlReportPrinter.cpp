/*
 * Prints an HTML text through wxHtmlEasyPrinting, with one face for both normal and fixed text.
 */
#include "HtmlReportPrinter.h"

#include "UIResourceManager.h"

#include <wx/html/htmprint.h>

const int HtmlReportPrinter::FontSizes[7] = {7, 8, 10, 12, 16, 22, 30};

HtmlReportPrinter::HtmlReportPrinter(const wxString& title, wxWindow* parent)
    : m_printing(std::make_unique<wxHtmlEasyPrinting>(title, parent))
{
    const wxString& face = UIResourceManager::GetUIFontName();
    m_printing->SetFonts(face, face, FontSizes);
}

// Defined here, where wxHtmlEasyPrinting is a complete type, as the unique_ptr's deleter requires.
HtmlReportPrinter::~HtmlReportPrinter() = default;

bool HtmlReportPrinter::Print(const wxString& body, const wxString& footer)
{
    m_printing->SetFooter(footer, wxPAGE_ALL);
    return m_printing->PrintText(body, wxEmptyString);
}
