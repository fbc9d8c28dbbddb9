/*
 * Looks a width up by its text and measures only on a miss, so UseFont must come before Width
 * whenever the font may have changed.
 */
#include "TextWidthMemo.h"

#include <wx/dc.h>

void TextWidthMemo::UseFont(const wxFont& font)
{
    if (m_font.IsOk() && font == m_font)
        return;
    m_font = font;
    m_widths.clear();
}

int TextWidthMemo::Width(wxDC& dc, const wxString& text)
{
    const std::wstring key = text.ToStdWstring();
    const auto found = m_widths.find(key);
    if (found != m_widths.end())
        return found->second;
    // Emptying the full map first keeps it within MaxTexts.
    if (m_widths.size() >= MaxTexts)
        m_widths.clear();
    const int width = dc.GetTextExtent(text).GetWidth();
    m_widths.emplace(key, width);
    return width;
}
