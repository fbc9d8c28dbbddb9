#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include <string>
#include <unordered_map>

class wxDC;

// Pixel widths of texts in one font, each measured once: a window that measures the same names
// at every paint asks the toolkit only about names it has not seen in that font. GUI thread only.
class TextWidthMemo
{
public:
    // Starts over when the font is not the one the widths were measured in.
    void UseFont(const wxFont& font);
    // The text's width; measured in `dc`, which has the memo's font selected, when it is new.
    int Width(wxDC& dc, const wxString& text);

private:
    // A window's names are few; this bounds a memo whose names keep changing.
    static constexpr std::size_t MaxTexts = 4096;

    wxFont m_font;
    std::unordered_map<std::wstring, int> m_widths;
};
