#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

// The rules that fit a text into a pixel width: blanks appended or put before, the end cut off
// and "..." appended, line breaks at blanks and commas, and the end or the middle replaced by
// "...". Widths come from the measure it is given, so the rules run without a display; the UI
// items give it one device context with one font for a whole operation.
class TextFitter
{
public:
    // The pixel width of a text.
    using Measure = std::function<int(const wxString&)>;

    explicit TextFitter(Measure widthOf) : m_widthOf(std::move(widthOf)) {}

    // Appends blanks while the text stays within `width`; answers the width of the first text
    // that would not. A text already wider stays as it is.
    int PadWithBlanks(wxString& text, int width) const;
    // How many blanks PadWithBlanks appends, from one measurement of the text, for a font whose
    // widths add up (DejaVu Sans and the toolkit's other hinted faces): as many blanks of
    // `blankWidth` as fit after a text `textWidth` wide; none for a text already wider or a
    // blank of no width.
    static int BlanksThatFit(int textWidth, int width, int blankWidth);
    // Drops characters from the end until the rest and "..." are narrower than `maxWidth` (one
    // character is always kept), then appends "...". False, the text unchanged, when it is
    // narrower than `maxWidth` or shorter than two characters.
    bool ShortenWithDots(wxString& text, int maxWidth) const;
    // Breaks the text into lines not wider than `maxWidth`: after the last blank (else comma)
    // of a line, or, in a word without either, after the character that overflows. With
    // `alignRight` each line gets blanks before it up to the width. False, the text unchanged,
    // when it fits on one line.
    bool BreakIntoLines(wxString& text, int maxWidth, bool alignRight) const;
    // The text's lines, broken only between words: after a blank (which the line drops), before
    // "(" and between two ideographs, each line as much as fits within `maxWidth`. A word wider
    // than `maxWidth` stands whole on a line of its own.
    std::vector<wxString> WordLines(const wxString& text, int maxWidth) const;
    // The text, or, when it is wider than `width`, the text with its end (or its middle)
    // replaced by "...": the number of characters to drop is first estimated by the width of
    // "A", then characters are dropped one at a time until it fits. At the end, a text that
    // loses every character becomes empty; in the middle it becomes "...".
    wxString Truncate(const wxString& text, int width, bool inMiddle) const;

private:
    wxString TruncateEnd(const wxString& text, int width, int dropped) const;
    wxString TruncateMiddle(const wxString& text, int width, int dropped) const;
    // Puts blanks before the line while it stays within `width`.
    void PadBefore(wxString& line, int width) const;

    Measure m_widthOf;
};
