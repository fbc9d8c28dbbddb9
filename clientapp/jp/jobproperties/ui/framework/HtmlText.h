#pragma once

#include <wx/string.h>

// Whether EscapeHtml writes quotes as entities too.
enum class HtmlQuotes
{
    Keep,   // only "&", "<" and ">": enough for text between tags
    Escape, // also '"' and "'"
};

// The text with "&", "<" and ">" (and with HtmlQuotes::Escape '"' and "'") written as HTML
// entities, for the printouts' HTML.
wxString EscapeHtml(const wxString& text, HtmlQuotes quotes);
