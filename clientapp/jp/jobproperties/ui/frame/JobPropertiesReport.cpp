/*
 * Builds the HTML of the settings printout by appending fragments to one string. The body is
 * written in order: a header table, then for each job a heading and a nested table that the
 * caller's callback fills. The footer is a complete HTML document of its own and shares nothing
 * with the body. Its page text carries placeholders rather than numbers, because the page count is
 * known only once the printer has laid out the body.
 */
#include "JobPropertiesReport.h"

#include "HtmlText.h"
#include "UILanguageManager.h"

#include <wx/intl.h>

namespace {

// Numbers the page text is formatted with, then replaced by the printer's placeholders.
constexpr int PageNumberMark = 10;
// The two marks must differ and neither may be contained in the other: with 1 and 11, replacing
// the first would also hit both digits of the second.
constexpr int PageCountMark = 11;

// Title and server are escaped because they are free text; the localized labels go in as they are
// and must already be valid HTML.
void AppendHeader(wxString& html, const wxString& title, const wxString& server)
{
    html << "<html>\n"
         << "<head><meta http-equiv='content-type' content='text/html; charset=utf-8'></head>\n"
         << "<body bgcolor='#FFFFFF'>\n"
         << "<table width='100%' border='0' cellpadding='4' cellspacing='1' id='Header'>\n"
         << "<tr>\n"
         << "<td wrap bgcolor='#003366'><strong><font color='#FFFFFF' size='5'>\n"
         << UILanguageManager::Localize1("Summary") << " | "
         << EscapeHtml(title, HtmlQuotes::Escape) << "</font></strong></td>\n"
         << "</tr>\n"
         << "<tr>\n"
         << "<td nowrap bgcolor='#FFFFFF'><font size='2'><strong>\n"
         << UILanguageManager::Localize1("Server") << ": " << EscapeHtml(server, HtmlQuotes::Escape)
         << "</strong></font></td>\n"
         << "</tr>\n"
         << "</table>\n";
}

void AppendJob(wxString& html, int job, const wxString& name,
               const JobPropertiesReport::RowWriter& rows)
{
    html << "<tr>\n"
         << "<td nowrap bgcolor='#FFFFFF'><font size='2'><strong>\n"
         << UILanguageManager::Localize1("Job") << ": " << EscapeHtml(name, HtmlQuotes::Escape)
         << "</strong></font></td>\n"
         << "</tr>\n"
         << "<tr>\n"
         << "<br>\n<br>\n"
         << "<td><table width='100%' border='0' cellpadding='2' cellspacing='1'>\n";
    // An empty callback is allowed and leaves the job with its heading and an empty table; calling
    // an empty std::function would throw.
    if (rows)
        rows(job, html);
    html << "</table></td>\n"
         << "</tr>\n"
         << "<br><br><br>\n";
}

} // namespace

// The index handed to the callback is the position in jobNames, so the caller must keep both in
// the same order.
wxString JobPropertiesReport::BuildBody(const wxString& title, const wxString& server,
                                        const std::vector<wxString>& jobNames,
                                        const RowWriter& rows)
{
    wxString html;
    AppendHeader(html, title, server);
    for (size_t job = 0; job < jobNames.size(); ++job)
        AppendJob(html, static_cast<int>(job), jobNames[job], rows);
    html << "</body>"
         << "</html>";
    return html;
}

wxString JobPropertiesReport::BuildFooter(const wxDateTime& time)
{
    wxString html;
    html << "<body>\n"
         << "<table width='100%' border='0' cellpadding='5' cellspacing='0' bgcolor='#333366'"
            " id='Header'>\n"
         << "<tr>\n"
         << "<td nowrap><font color='#FFFFFF' size='2'>\n"
         << time.Format("%Y-%m-%d") << " " << time.Format("%H:%M:%S") << "</font></td>\n"
         << "<td nowrap><div align='right'><font color='#FFFFFF' size='2'>\n"
         << GetPageText() << " </font></div></td>"
         << "</tr></table></body></html>";
    return html;
}

// When the catalog has no entry, wxGetTranslation returns the English text, which works equally
// well as the format.
wxString JobPropertiesReport::GetPageText()
{
    // The module's catalog only: other catalogs of the process are in the desktop's language.
    return GetPageText(wxGetTranslation("Page %d of %d", "jp"));
}

wxString JobPropertiesReport::GetPageText(const wxString& translated)
{
    // Formatting with real integers lets wxString resolve positional arguments: "%2$d / %1$d"
    // becomes "11 / 10" and ends as "@PAGESCNT@ / @PAGENUM@".
    wxString text = wxString::Format(translated, PageNumberMark, PageCountMark);
    text.Replace(wxString::Format("%d", PageNumberMark), "@PAGENUM@");
    // The first placeholder has no digits, so this second replacement cannot damage it.
    text.Replace(wxString::Format("%d", PageCountMark), "@PAGESCNT@");
    return text;
}
