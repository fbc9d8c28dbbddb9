/*
 * Escapes text for HTML in a single pass over the source, so the ampersands of entities already
 * written are not escaped again.
 */
#include "HtmlText.h"

wxString EscapeHtml(const wxString& text, HtmlQuotes quotes)
{
    const bool withQuotes = quotes == HtmlQuotes::Escape;
    // Text without special characters is returned as it is, without building a second string.
    if (text.find_first_of(withQuotes ? "&<>\"'" : "&<>") == wxString::npos)
        return text;
    wxString escaped;
    escaped.reserve(text.length());
    for (const wxUniChar c : text) {
        switch (c.GetValue()) {
        case '&':
            escaped << "&amp;";
            break;
        case '<':
            escaped << "&lt;";
            break;
        case '>':
            escaped << "&gt;";
            break;
        case '"':
            // Under HtmlQuotes::Keep the quote passes through unchanged.
            escaped << (withQuotes ? wxString("&quot;") : wxString(c));
            break;
        case '\'':
            escaped << (withQuotes ? wxString("&#39;") : wxString(c));
            break;
        default:
            escaped << c;
        }
    }
    return escaped;
}
